"""The map engine's frame schedule, with a video driver that shows nothing so
the times are the engine's own: 120 logical frames at 60 a second take two
seconds; when every render is slower than a frame, one iteration in eleven
renders and the updates keep their rate; and halving the rate with
SetMapEngineFrameRate restarts the schedule instead of freezing the game."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, use_null_driver, maps  # noqa: E402

GAME = r"""
var frames = 0, renders = 0, start = 0, marks = {};
function game() {
  SetRenderScript("renders++; if (slow) { var t = GetTime(); while (GetTime() - t < 30) {} }");
  SetUpdateScript("if (frames == 0) start = GetTime(); frames++; tick();");
  MapEngine("a.rmp", 60);
  finish();
}
"""

STEADY = GAME.replace("function game", r"""
var slow = false;
function tick() {
  if (frames == 121) {
    var took = GetTime() - start;
    check(Math.abs(took - 2000) <= 20, "120 frames at 60 a second took " + took + " ms");
    check(renders >= 118 && renders <= 121, renders + " renders in 120 frames");
    ExitMapEngine();
  }
}
function game""", 1)

# No update script here: it would restart a schedule that has fallen behind,
# and so would every other per-frame script. The render script reads the
# logical frame from the screen instead: the map's one cell shows tile 0,
# which steps one tile along a chain every frame.
SLOW = r"""
var seen = [], times = [];
function game() {
  SetRenderScript("var p = GrabSurface(0, 0, 1, 1).getPixel(0, 0);"
                  + "seen.push(p.red + 256 * p.green); times.push(GetTime());"
                  + "var t = GetTime(); while (GetTime() - t < RENDER_MS) {}"
                  + "if (seen[seen.length - 1] >= LAST) ExitMapEngine();");
  MapEngine("chain.rmp", 60);
  var gaps = [];
  for (var i = 4; i < seen.length; i++) gaps.push(seen[i] - seen[i - 1]);
  var frames = seen[seen.length - 1] - seen[3], took = times[times.length - 1] - times[3];
  check(gaps.every(function (g) { return GAPS.indexOf(g) >= 0; }) && gaps.length >= 8,
        "frames between renders: " + gaps.join(","));
  var due = DUE;
  // The renders' own drawing and flips add a little, more so in a
  // sanitizer build.
  check(took >= due - 50 && took <= due * 1.1 + 50,
        frames + " frames took " + took + " ms, expected " + due);
  finish();
}
"""


def slow_game(render_ms, last, gaps, due):
    return (SLOW.replace("RENDER_MS", str(render_ms)).replace("LAST", str(last))
            .replace("GAPS", str(gaps)).replace("DUE", due))


def chain_map():
    """One cell of tile 0, whose animation walks tiles 1, 2, 3, ... one a frame."""
    tiles = maps.tiles(300, 1, 1)
    for i, t in enumerate(tiles):
        t.delay, t.next = 0, (i + 1) % 300
    tiles[0].animated = True
    return maps.map_file([maps.Layer(1, 1)], tiles, tw=1, th=1)


RATE = GAME.replace("function game", r"""
var slow = false, half = 0;
function tick() {
  if (frames == 61) { SetMapEngineFrameRate(30); half = GetTime(); }
  if (frames == 91) {
    var took = GetTime() - half;
    // Before the schedule restarted, the old due time in the old rate's units
    // lay hours ahead: a change of rate froze the game.
    check(took >= 1000 - 40 && took <= 1200, "30 frames at 30 a second took " + took + " ms");
    same(GetMapEngineFrameRate(), 30, "the new rate");
    SetMapEngineFrameRate(120);
    half = GetTime();
  }
  if (frames == 211) {
    var took = GetTime() - half;
    check(took >= 1000 - 40 && took <= 1200, "120 frames at 120 a second took " + took + " ms");
    ExitMapEngine();
  }
}
function game""", 1)


class Schedule(unittest.TestCase):
    def run_game(self, name, script, checks, driver=True):
        with games.Base() as base:
            if driver:
                use_null_driver(base)
            base.add_game(name, script, files={"maps/a.rmp": maps.map_file([maps.Layer(4, 4)]),
                                               "maps/chain.rmp": chain_map()})
            code, out = base.run(["-game", name], timeout=60)
            self.assertEqual(code, 0, out)
            print("; ".join(base.result(name) or []))
            games.assert_checks(self, base.result(name), checks)

    def test_sixty_frames_a_second(self):
        self.run_game("steady", STEADY, 2)

    def test_late_renders_are_skipped_ten_in_a_row_at_most(self):
        # Grabs need a driver that draws. A render of two frames' time is
        # caught up by skipping the next one, and the updates keep their
        # rate; a render longer than eleven frames renders one frame in
        # eleven, and the time is the renders'.
        self.run_game("slow", slow_game(30, 100, list(range(1, 12)), "frames * 1000 / 60"), 2,
                      driver=False)
        self.run_game("slower", slow_game(250, 120, [11], "frames / 11 * 250"), 2, driver=False)

    def test_a_new_frame_rate_restarts_the_schedule(self):
        self.run_game("rate", RATE, 3)


if __name__ == "__main__":
    unittest.main()
