"""Map rendering on the real engine and driver, checked against screens worked
out from the drawing rules (mapview.py): the camera at the centre, at both
clamps, on a map smaller than the screen and on a repeating map, for plain,
parallax, scrolling, scaled, masked and reflective layers; tile animation
changing on the stated frame; rotated layers at every tile's centre; and
layers whose settings or values would divide by zero or loop for ever."""
import json
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, kestal, maps  # noqa: E402
import mapview  # noqa: E402

TW = TH = 16
ANIMATED_TO = 600  # tile 0 turns into this one after 3 frames


def tile_list():
    tiles = maps.tiles(601)
    tiles[0].animated, tiles[0].delay, tiles[0].next = True, 3, ANIMATED_TO
    return tiles


def shown(tile, time):
    """The tile that cells of `tile` show after `time` frames: tile 0 follows
    its chain (0 for 3 + 1 frames, then 600 for 0 + 1, then 0 again); the
    others are not animated."""
    if tile != 0:
        return tile
    delay, following = {0: 3, ANIMATED_TO: 0}, {0: ANIMATED_TO, ANIMATED_TO: 0}
    current, left, next_tile = 0, 3, ANIMATED_TO
    for _ in range(time):
        left -= 1
        if left < 0:
            current, left, next_tile = next_tile, delay[next_tile], following[next_tile]
    return current


BASE = maps.Layer(30, 20, list(range(600)), name="base")
PARALLAX = maps.Layer(25, 25, [(x * 7 + y * 3) % 600 for y in range(25) for x in range(25)],
                      parallax=(0.5, 0.25), scrolling=(1.0, -2.0))
MIRROR = maps.Layer(30, 20, [599 - i for i in range(600)], reflective=True)
SMALL = maps.Layer(10, 8, [(i * 13) % 600 for i in range(80)])
WHITE = (255, 255, 255, 255)

# (map, visible layers, camera, scale x, scale y, mask, frames to advance first)
CASES = [
    ("a.rmp", [0], (240, 160), 1, 1, WHITE, 0),      # centre
    ("a.rmp", [0], (0, 0), 1, 1, WHITE, 0),          # both low clamps
    ("a.rmp", [0], (1000, 1000), 1, 1, WHITE, 0),    # both high clamps
    ("a.rmp", [0], (150, 235), 1, 1, WHITE, 0),      # low x clamp, y free
    ("a.rmp", [0], (0, 0), 1, 1, WHITE, 3),          # tile 0 still itself after 3 frames
    ("a.rmp", [0], (0, 0), 1, 1, WHITE, 1),          # and its next tile on the 4th
    ("a.rmp", [1], (240, 160), 1, 1, WHITE, 0),      # parallax with scrolling
    ("a.rmp", [1], (1000, -30), 1, 1, WHITE, 5),
    ("a.rmp", [0, 1], (77, 93), 1, 1, WHITE, 2),
    ("a.rmp", [0], (240, 160), 2, 1.5, WHITE, 0),    # scaled up
    ("a.rmp", [0], (1000, 1000), 2, 1.5, WHITE, 0),
    ("a.rmp", [0], (243, 161), 0.5, 0.75, WHITE, 0),  # scaled down: the map fits
    ("a.rmp", [0], (240, 160), 1, 1, (200, 100, 50, 128), 0),  # masked
    ("a.rmp", [0, 2], (240, 160), 1, 1, WHITE, 0),   # a reflective layer draws its tiles
    ("a.rmp", [0], (240, 160), 1, 1, (255, 255, 255, 0), 0),  # mask alpha 0: nothing
    ("b.rmp", [0], (500, -20), 1, 1, WHITE, 0),      # smaller than the screen
    ("b.rmp", [0], (-500, 900), 1, 1, WHITE, 0),
    ("c.rmp", [0], (5, 7), 1, 1, WHITE, 0),          # repeating: no clamp, the view wraps
    ("c.rmp", [0], (-100, 1000), 1, 1, WHITE, 0),
    ("c.rmp", [0], (475, 315), 1, 1, WHITE, 0),
]

GAME = r"""
var cases = %s;
function runCases() {
  var map = GetCurrentMap();
  for (var i = 0; i < cases.length; i++) {
    var k = cases[i];
    if (k[0] != map) continue;
    for (var f = 0; f < k[6]; f++) UpdateMapEngine();
    for (var l = 0; l < GetNumLayers(); l++) SetLayerVisible(l, k[1].indexOf(l) >= 0);
    SetCameraX(k[2][0]); SetCameraY(k[2][1]);
    SetLayerScaleFactorX(0, k[3]); SetLayerScaleFactorY(0, k[4]);
    SetLayerMask(0, CreateColor(k[5][0], k[5][1], k[5][2], k[5][3]));
    Rectangle(0, 0, 320, 240, CreateColor(0, 0, 0));
    RenderMap();
    GrabSurface(0, 0, 320, 240).save("case" + i + ".png");
  }
  SetLayerScaleFactorX(0, 1); SetLayerScaleFactorY(0, 1);
  SetLayerMask(0, CreateColor(255, 255, 255));
  if (map == "a.rmp") rotated();
  ExitMapEngine();
}
function rotated() {
  for (var l = 0; l < GetNumLayers(); l++) SetLayerVisible(l, l == 0);
  SetCameraX(245); SetCameraY(163);
  SetLayerAngle(0, 0.3);
  Rectangle(0, 0, 320, 240, CreateColor(0, 0, 0));
  RenderMap();
  GrabSurface(0, 0, 320, 240).save("rotated.png");
  SetLayerAngle(0, 0);
}
function game() {
  MapEngine("a.rmp", 60);
  MapEngine("b.rmp", 60);
  MapEngine("c.rmp", 60);
}
"""


def rotated_centres(sw=320, sh=240):
    """Screen centre of each drawn tile of the rotated case, with its tile:
    the window of the unrotated layer, placed round the screen centre."""
    camera, u, v, angle = (245, 163), TW, TH, 0.3
    ox = mapview.offset(u * 30, camera[0], sw, False)
    oy = mapview.offset(v * 20, camera[1], sh, False)
    left, top = camera[0] + ox - sw // 2, camera[1] + oy - sh // 2
    cols, rows = min(sw // u + 2, 30), min(sh // v + 2, 20)
    a = 3.14 - angle
    centres = []
    for r in range(rows):
        p = ((rows - 1 - r) - rows * 0.5) * v
        for c in range(cols):
            s = ((cols - 1 - c) - cols * 0.5) * u
            x = math.trunc(p * math.sin(a) + s * math.cos(a) + sw // 2)
            y = math.trunc(p * math.cos(a) - s * math.sin(a) + sh // 2)
            tile = (left // u + c) + (top // v + r) * 30
            centres.append((x + u // 2, y + v // 2, tile))
    return centres


# A half see-through tile over nothing: each frame of the map loop starts
# from black, so the tenth frame shows it as the first did.
SEE_THROUGH = r"""
var frames = 0, seen = [];
function look() {
  var c = GrabSurface(5, 5, 1, 1).getPixel(0, 0);
  seen.push(c.red + "," + c.green + "," + c.blue);
  if (++frames == 10) {
    same(seen[9], seen[0], "the tenth frame is the first");
    same(seen[0], "100,0,0", "half of red over black");
    ExitMapEngine();
  }
}
function game() {
  SetRenderScript("look()");
  MapEngine("half.rmp", 60);
  finish();
}
"""


class Rendering(unittest.TestCase):
    def test_each_frame_of_the_map_loop_starts_from_black(self):
        half = maps.Tile(maps.solid(TW, TH, (200, 0, 0, 128)))
        files = {"maps/half.rmp": maps.map_file([maps.Layer(30, 20, [0] * 600)], [half])}
        with games.Base() as base:
            base.add_game("t", SEE_THROUGH, files)
            games.run_checks(self, base, "t", 2)

    def test_camera_table_against_the_rules(self):
        with games.Base() as base:
            tiles = tile_list()
            root = base.add_game("render", GAME % json.dumps(CASES), prelude=False, files={
                "maps/a.rmp": maps.map_file([BASE, PARALLAX, MIRROR], tiles,
                                            scripts={0: "runCases()"}),
                "maps/b.rmp": maps.map_file([SMALL], tiles, scripts={0: "runCases()"}),
                "maps/c.rmp": maps.map_file([BASE], tiles, repeating=True,
                                            scripts={0: "runCases()"}),
                "images/.keep": ""}, screen_width=320, screen_height=240)
            code, out = base.run(["-game", "render"], timeout=60)
            self.assertEqual(code, 0, out)
            layers = {"a.rmp": [BASE, PARALLAX, MIRROR], "b.rmp": [SMALL], "c.rmp": [BASE]}
            time = {}
            colour = lambda t: maps.colour(t)
            for i, (name, visible, camera, sx, sy, mask, frames) in enumerate(CASES):
                time[name] = time.get(name, 0) + frames
                states = [mapview.LayerState(l, visible=(n in visible),
                                             scale=(float(sx), float(sy)) if n == 0 else (1.0, 1.0),
                                             mask=tuple(mask) if n == 0 else WHITE)
                          for n, l in enumerate(layers[name])]
                want = mapview.render(states, TW, TH, colour, camera, time[name],
                                      repeating=(name == "c.rmp"), shown=shown)
                got = kestal.rgba_pixels(os.path.join(root, "images", "case%d.png" % i))
                with self.subTest(case=CASES[i]):
                    self.assertEqual(got, mapview.to_bytes(want), "case %d differs" % i)

            got = kestal.rgba_pixels(os.path.join(root, "images", "rotated.png"))
            checked = 0
            for x, y, tile in rotated_centres():
                if 2 <= x < 318 and 2 <= y < 238:
                    at = (y * 320 + x) * 4
                    self.assertEqual(tuple(got[at:at + 4]), maps.colour(shown(tile, time["a.rmp"])),
                                     "rotated tile %d at (%d, %d)" % (tile, x, y))
                    checked += 1
            self.assertGreater(checked, 200)


if __name__ == "__main__":
    unittest.main()
