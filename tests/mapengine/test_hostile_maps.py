"""Maps and settings that would divide by zero, loop for ever or index past a
list: each draws nothing where it names nothing, or ends with a clear
message, and the game goes on. Run in the sanitizer build too."""
import concurrent.futures
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402

TILES = maps.tiles(4)
TILES[1].animated, TILES[1].next, TILES[1].delay = True, 60000, 0  # a next tile that is not there

GOOD = maps.map_file([maps.Layer(30, 20, [(x + y) % 4 for y in range(20) for x in range(30)])],
                     TILES, scripts={0: "checks()"})

CHECKS = r"""
function pixel(x, y) { var p = GrabSurface(x, y, 1, 1).getPixel(0, 0); return [p.red, p.green, p.blue].join(","); }
function render() { Rectangle(0, 0, 320, 240, CreateColor(9, 9, 9)); RenderMap(); }
function blank() {
  var s = GrabSurface(0, 0, 320, 240);
  for (var y = 0; y < 240; y += 7) for (var x = 0; x < 320; x += 7) {
    var p = s.getPixel(x, y);
    if (p.red != 9 || p.green != 9 || p.blue != 9) return false;
  }
  return true;
}
function checks() {
  var name = GetCurrentMap();
  if (name == "good.rmp") {
    for (var i = 0; i < 5; i++) UpdateMapEngine();  // tile 1's next tile is not there
    render(); same(pixel(16, 0), "1,0,90", "an animation whose next tile is missing stays");
    var scales = [1e-300, 1 / 17, 1e300, Infinity, 3e9];
    for (var i = 0; i < scales.length; i++) {
      SetLayerScaleFactorX(0, scales[i]); SetLayerScaleFactorY(0, scales[i]);
      SetCameraX(2000000000); SetCameraY(-2000000000);
      render();
      if (scales[i] < 1 / 16) check(blank(), "a scale of " + scales[i] + " draws no tiles");
      SetLayerAngle(0, 1.5); render();
      SetLayerAngle(0, 0);
    }
    SetLayerScaleFactorX(0, 1); SetLayerScaleFactorY(0, 1);
    SetLayerAngle(0, NaN); render(); check(blank(), "a NaN angle draws nothing");
    SetLayerAngle(0, 1e300); render();
    SetLayerAngle(0, 0);
    check(true, "huge settings drew and returned");
  }
  if (name == "cells.rmp") {
    same(GetTile(0, 0, 0), 60000, "a stored cell value past the tiles reads back");
    SetCameraX(0); SetCameraY(0);
    render();
    same(pixel(0, 0) + " " + pixel(16, 0), "9,9,9 1,0,90", "a cell naming no tile draws nothing");
  }
  if (name == "nolayers.rmp") {
    same(GetNumLayers(), 0, "no layers");
    render(); check(blank(), "a map without layers draws nothing");
  }
  if (name == "startlayer.rmp") {
    same(GetNumLayers(), 1, "a start layer past the layers opens");
    render();
    same(pixel(0, 0), "0,0,90", "and draws");
  }
  if (name == "floats.rmp") {
    for (var i = 0; i < 3; i++) { UpdateMapEngine(); render(); }
    check(blank(), "parallax of NaN and scrolling of infinity draw nothing");
  }
  if (name == "farscroll.rmp") {
    for (var i = 0; i < 3; i++) { UpdateMapEngine(); render(); }
    check(true, "scrolling of 1e30 pixels a frame draws and returns");
  }
  ExitMapEngine();
}
function game() {
  var names = ["good.rmp", "cells.rmp", "nolayers.rmp", "startlayer.rmp", "floats.rmp", "farscroll.rmp"];
  for (var i = 0; i < names.length; i++) MapEngine(names[i], 60);
  finish();
}
"""

FILES = {
    "maps/good.rmp": GOOD,
    "maps/cells.rmp": maps.map_file([maps.Layer(2, 1, [60000, 1])], TILES, scripts={0: "checks()"}),
    "maps/nolayers.rmp": maps.map_file([], TILES, scripts={0: "checks()"}),
    "maps/startlayer.rmp": maps.map_file([maps.Layer(3, 3)], TILES, start=(0, 0, 9, 0),
                                         scripts={0: "checks()"}),
    "maps/floats.rmp": maps.map_file(
        [maps.Layer(3, 3, parallax=(float("nan"), 1.0), scrolling=(0.0, 0.0)),
         maps.Layer(3, 3, parallax=(1.0, 1.0), scrolling=(float("inf"), 0.0))],
        TILES, scripts={0: "checks()"}),
    "maps/farscroll.rmp": maps.map_file(
        [maps.Layer(3, 3, parallax=(1e30, -1e30), scrolling=(1e30, -1e30))], TILES,
        scripts={0: "checks()"}),
}


def truncations():
    """The good map cut short inside each of its parts."""
    cuts = [10, 256, 300, 1000, 256 + 40 + 30 + 5, len(GOOD) - 400, len(GOOD) - 1]
    return {"maps/cut%d.rmp" % n: GOOD[:n] for n in cuts}


class HostileMaps(unittest.TestCase):
    def test_hostile_values_draw_nothing_and_return(self):
        with games.Base() as base:
            base.add_game("hostile", CHECKS, files=FILES)
            code, out = base.run(["-game", "hostile"], timeout=120)
            self.assertEqual(code, 0, out)
            games.assert_checks(self, base.result("hostile"), 13)

    def test_truncated_and_broken_files_end_with_a_message(self):
        with games.Base() as base:
            broken = dict(truncations())
            broken["maps/notiles.rmp"] = maps.map_file([maps.Layer(2, 2)], [], tileset_bytes=maps.tileset([], count=0))
            broken["maps/notileset.rmp"] = maps.map_file([maps.Layer(2, 2)], tileset_file="gone.rts")
            broken["maps/wide.rmp"] = maps.map_file([maps.Layer(4097, 1, [0] * 4097)], TILES)
            names = sorted(broken)
            for i, name in enumerate(names):
                base.add_game("b%d" % i, "function game() { MapEngine(%r, 60); }" % name[5:],
                              files={name: broken[name]}, prelude=False)

            def run(i):
                wanted = "MapEngine() failed\nCould not load map '%s'" % names[i][5:]
                return wanted, base.run_until(["-game", "b%d" % i], wanted, timeout=60)

            with concurrent.futures.ThreadPoolExecutor(6) as pool:
                results = list(pool.map(run, range(len(names))))
            missing = [wanted for wanted, out in results if wanted not in out]
            self.assertEqual(missing, [])


if __name__ == "__main__":
    unittest.main()
