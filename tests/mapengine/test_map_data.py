"""Layers, tiles, zone data, coordinates and the map and tileset objects from
a script, on the real engine: every getter after its setter, resizes, tile
images and surfaces in and out, tile animation settings, the coordinate
mapping table, and map.save / tileset.save read back by the tests' own
parser of the file layouts."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402
import rmp  # noqa: E402

TILES = maps.tiles(4)
TILES[2].name, TILES[2].delay, TILES[2].next, TILES[2].animated = "water", 5, 3, True
TILES[3].segments = [(0, 0, 15, 0)]

LAYERS = [maps.Layer(10, 6, [(x + y) % 4 for y in range(6) for x in range(10)], name="ground",
                     segments=[(0, 0, 32, 0), (5, 5, 9, 9)]),
          maps.Layer(8, 8, [1] * 64, name="sky", parallax=(0.5, 0.5), reflective=True)]

# The entry scripts run the checks.
FILES = {
    "maps/a.rmp": maps.map_file(LAYERS, TILES, start=(40, 24, 1, 2),
                                zones=[maps.zone(50, 10, 20, 40, 1, 3, "z0"),
                                       maps.zone(0, 0, 16, 16, 0, 1, "")],
                                entities=[maps.trigger(8, 8, 0, "t")], scripts={0: "data()"}),
    "maps/big.rmp": maps.map_file([maps.Layer(100, 100)], maps.tiles(1),
                                  scripts={0: "coordinates()"}),
}

CHECKS = r"""
function pixel(x, y) { var p = GrabSurface(x, y, 1, 1).getPixel(0, 0); return [p.red, p.green, p.blue].join(","); }
function render() { Rectangle(0, 0, 320, 240, CreateColor(0, 0, 0)); RenderMap(); }
function data() {
  same(GetNumLayers(), 2, "layers");
  same(GetLayerName(0) + " " + GetLayerName(1), "ground sky", "names");
  same(GetLayerWidth(0) + "x" + GetLayerHeight(0), "10x6", "size");
  same(IsLayerVisible(0), true, "visible");
  SetLayerVisible(0, false); same(IsLayerVisible(0), false, "hidden");
  SetLayerVisible(0, true);
  same(IsLayerReflective(1), true, "reflective from the file");
  SetLayerReflective(1, false); same(IsLayerReflective(1), false, "reflective set");
  same(GetNumObstructionSegments(0), 2, "segments");
  same(GetLayerAngle(0), 0, "angle"); SetLayerAngle(0, -7.25); same(GetLayerAngle(0), -7.25, "angle set");
  SetLayerAngle(0, 0);
  var m = GetLayerMask(1); same([m.red, m.green, m.blue, m.alpha].join(","), "255,255,255,255", "mask");
  SetLayerMask(1, CreateColor(1, 2, 3, 4)); m = GetLayerMask(1);
  same([m.red, m.green, m.blue, m.alpha].join(","), "1,2,3,4", "mask set");
  SetLayerMask(1, CreateColor(255, 255, 255));
  same(GetNumTiles() + " " + GetTileWidth() + "x" + GetTileHeight(), "4 16x16", "tileset");
  same(GetTileName(2), "water", "tile name");
  same(GetTileDelay(2), 5, "delay"); SetTileDelay(2, 0); same(GetTileDelay(2), 0, "delay 0 accepted");
  same(GetNextAnimatedTile(2), 2, "a tile of delay 0 is its own next");
  SetTileDelay(2, 5); same(GetNextAnimatedTile(2), 3, "next tile");
  SetNextAnimatedTile(2, 1); same(GetNextAnimatedTile(2), 1, "next tile set");
  same(GetTile(3, 2, 0), 1, "tile");
  SetTile(3, 2, 0, 3); same(GetTile(3, 2, 0), 3, "tile set");
  ReplaceTilesOnLayer(0, 3, 2); same(GetTile(3, 2, 0), 2, "replaced");
  SetLayerWidth(0, 12);
  same(GetLayerWidth(0) + " " + GetTile(9, 0, 0) + " " + GetTile(10, 0, 0) + " " + GetTile(11, 5, 0),
       "12 1 0 0", "grown layer keeps its columns, new ones hold tile 0");
  SetLayerHeight(0, 3); same(GetLayerHeight(0) + " " + GetTile(2, 2, 0), "3 0", "shrunk");
  same(GetNumZones(), 2, "zones");
  same([GetZoneX(0), GetZoneY(0), GetZoneWidth(0), GetZoneHeight(0), GetZoneLayer(0)].join(","),
       "20,10,30,30,1", "zone stored with x1 > x2 reads swapped");
  SetZoneLayer(0, 0); same(GetZoneLayer(0), 0, "zone layer set");
  same(GetCameraX() + "," + GetCameraY(), "40,24", "camera at the start");
  // Tiles in and out.
  var red = CreateSurface(16, 16, CreateColor(255, 0, 0));
  SetTileSurface(1, red);
  same(GetTileSurface(1).getPixel(3, 3).red, 255, "tile surface set");
  SetTileImage(0, CreateSurface(16, 16, CreateColor(0, 0, 255)).createImage());
  same(GetTileSurface(0).getPixel(0, 0).blue, 255, "tile image set");
  var img = GetTileImage(1);
  same(img.width + "x" + img.height, "16x16", "tile image");
  SetLayerVisible(1, false);
  SetCameraX(0); SetCameraY(0);
  render();
  same(pixel(0, 0), "0,0,255", "the new tile 0 is drawn");
  same(pixel(16, 0), "255,0,0", "the new tile 1 is drawn");
  // The map object: appended tiles get images and animation entries.
  var map = GetMapEngine();
  map.tileset.appendTiles(3);
  same(GetNumTiles(), 7, "appended tiles");
  SetTile(0, 0, 0, 6);
  SetNextAnimatedTile(6, 1); same(GetNextAnimatedTile(6), 6, "appended tile has delay 0");
  render();
  same(pixel(0, 0), "0,0,0", "an appended tile is opaque black");
  map.appendLayer(5, 4, 2);
  same(GetNumLayers() + " " + GetLayerWidth(2) + "x" + GetLayerHeight(2) + " " + GetTile(4, 3, 2),
       "3 5x4 2", "appended layer");
  // Saving leaves the running start layer's parallax as it was.
  SetLayerVisible(0, false); SetLayerVisible(2, false); SetLayerVisible(1, true);
  SetCameraX(100); SetCameraY(90);
  render(); var before = GrabSurface(0, 0, 320, 240);
  same(map.save("saved.rmp"), true, "map saved");
  map.tileset.save("saved.rts");
  render(); var after = GrabSurface(0, 0, 320, 240);
  var differ = 0;
  for (var y = 0; y < 240; y += 3) for (var x = 0; x < 320; x += 3)
    if (before.getPixel(x, y).red != after.getPixel(x, y).red) differ++;
  same(differ, 0, "the start layer still scrolls with parallax after the save");
  ExitMapEngine();
}
function coordinates() {
  var rows = [];
  var xs = [0, 150, 800, 1590, 1600];
  for (var i = 0; i < xs.length; i++) {
    SetCameraX(xs[i]);
    rows.push(xs[i] + ":" + ScreenToMapX(0, 0) + "/" + MapToScreenX(0, 640));
  }
  same(rows.join(" "), "0:0/640 150:0/640 800:640/0 1590:1280/-640 1600:1280/-640",
       "left edge of the screen on a 100 x 100 map");
  SetCameraY(1595);
  same(ScreenToMapY(0, 239) + " " + MapToScreenY(0, 1599), "1599 239", "bottom clamp");
  ExitMapEngine();
}
function game() {
  MapEngine("a.rmp", 60);
  same(GetNextAnimatedTile(6), 6, "the last map's tiles after the map engine stopped");
  MapEngine("big.rmp", 60);
  finish();
}
"""


class MapData(unittest.TestCase):
    def test_layers_tiles_zones_and_saves(self):
        with games.Base() as base:
            root = base.add_game("data", CHECKS, files=FILES)
            code, out = base.run(["-game", "data"], timeout=60)
            self.assertEqual(code, 0, out)
            games.assert_checks(self, base.result("data"), 42)

            with open(os.path.join(root, "maps", "saved.rmp"), "rb") as f:
                saved = rmp.parse_map(f.read())
            self.assertEqual(saved["start"], (40, 24, 1, 2))
            self.assertEqual([l["name"] for l in saved["layers"]], ["ground", "sky", ""])
            ground, sky, added = saved["layers"]
            self.assertEqual((ground["width"], ground["height"]), (12, 3))
            self.assertEqual(ground["tiles"][:3], [6, 1, 2])
            self.assertEqual(ground["segments"], [(0, 0, 32, 0), (5, 5, 9, 9)])
            # The file's start layer has parallax cleared, as the writer stores it.
            self.assertEqual(sky["flags"], 0)
            self.assertEqual((added["width"], added["height"], set(added["tiles"])), (5, 4, {2}))
            self.assertEqual([z["rect"] for z in saved["zones"]], [(20, 10, 50, 40), (0, 0, 16, 16)])
            self.assertEqual(saved["zones"][0]["layer"], 0)
            self.assertEqual(saved["triggers"], [dict(x=8, y=8, layer=0, script="t")])
            tiles = saved["tileset"]["tiles"]
            self.assertEqual(len(tiles), 7)
            self.assertEqual(tiles[1]["pixels"], maps.solid(16, 16, (255, 0, 0, 255)))
            self.assertEqual(tiles[6]["pixels"], maps.solid(16, 16, (0, 0, 0, 255)))
            self.assertEqual((tiles[2]["name"], tiles[2]["next"], tiles[2]["delay"]), ("water", 1, 5))
            self.assertEqual(tiles[3]["segments"], [(0, 0, 15, 0)])
            with open(os.path.join(root, "maps", "saved.rts"), "rb") as f:
                self.assertEqual(rmp.parse_tileset(rmp.Reader(f.read())), saved["tileset"])


if __name__ == "__main__":
    unittest.main()
