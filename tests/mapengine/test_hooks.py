"""The engine-wide hooks and map scripts on the real engine: the colour
mask's value at each frame (read back through the screen), delay scripts
running in frame d + 1, entry, exit and default map scripts in order,
ChangeMap from a delay script, and scripts that ask the game to stop or
restart from inside the map engine."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, js, maps  # noqa: E402

BLACK = maps.Tile(maps.solid(16, 16, (0, 0, 0, 255)))


def black_map(**extra):
    return maps.map_file([maps.Layer(20, 15)], tile_list=[BLACK], **extra)


def fade(start, target, frames, steps):
    """The mask after each of `steps` logical frames, worked out from the rule."""
    if start[3] == 0:
        start = (target[0], target[1], target[2], 0)
    values = []
    for k in range(1, steps + 1):
        left = frames - k + 1
        if left > 0:
            values.append(tuple((left * f + (frames - left) * t) // frames
                                for f, t in zip(start, target)))
        else:
            values.append(tuple(target))
    return values


def on_black(mask):
    """What the mask rectangle leaves on an opaque black screen."""
    a = mask[3]
    return tuple(c * a // 255 for c in mask[:3])


FADE_GAME = r"""
var frame = 0, seen = [];
function grab() {
  RenderMap();
  var p = GrabSurface(0, 0, 1, 1).getPixel(0, 0);
  seen.push([p.red, p.green, p.blue].join(","));
}
function game() {
  SetUpdateScript("frame++; grab(); if (frame == 1) SetColorMask(CreateColor(40, 80, 120, 255), 4);"
                  + "if (frame == 7) SetColorMask(CreateColor(200, 100, 50, 255), 0);"
                  + "if (frame == 8) SetColorMask(CreateColor(0, 0, 0, 0), 0);"
                  + "if (frame == 9) SetColorMask(CreateColor(255, 0, 120, 255), 4);"
                  + "if (frame == 15) SetColorMask(CreateColor(255, 255, 255, 255), 20000000);"
                  + "if (frame == 17) ExitMapEngine();");
  SetColorMask(CreateColor(255, 255, 255, 255), 0);
  MapEngine("black.rmp", 60);
  var f = OpenRawFile("fade.txt", true);
  f.write(CreateByteArrayFromString(seen.join("\n") + "\n"));
  f.close();
}
"""

ORDER_GAME = r"""
var log = [], frame = 0;
function note(text) { log.push(text); }
function again() { note("again " + frame); if (frame < 6) SetDelayScript(0, "again()"); }
function game() {
  SetDefaultMapScript(SCRIPT_ON_ENTER_MAP, "note('default enter ' + GetCurrentMap())");
  SetDefaultMapScript(SCRIPT_ON_LEAVE_MAP, "note('default exit ' + GetCurrentMap())");
  SetUpdateScript("frame++; note('update ' + frame);"
                  + "if (frame == 1) { SetDelayScript(0, \"note('delay 0 set in 1')\");"
                  + "  SetDelayScript(2, \"note('delay 2 set in 1')\"); SetDelayScript(-5, \"note('delay -5 set in 1')\"); }"
                  + "if (frame == 2) again();"
                  + "if (frame == 8) SetDelayScript(1, \"ChangeMap('b.rmp'); note('changed to ' + GetCurrentMap())\");"
                  + "if (frame == 11) ExitMapEngine();");
  MapEngine("a.rmp", 60);
  note("returned " + IsMapEngineRunning());
  SetDefaultMapScript(SCRIPT_ON_ENTER_MAP, "note('default enter, no map running')");
  CallDefaultMapScript(SCRIPT_ON_ENTER_MAP);
  var f = OpenRawFile("order.txt", true);
  f.write(CreateByteArrayFromString(log.join("\n") + "\n"));
  f.close();
}
"""

# Delay scripts run before the frame's update script, so one set in frame f
# with d frames logs the frame counter f + d; again() re-arms itself with 0
# frames and runs once a frame, never twice in one.
ORDER = """default enter a.rmp
entry a
update 1
delay 0 set in 1
delay -5 set in 1
update 2
again 2
again 2
update 3
delay 2 set in 1
again 3
update 4
again 4
update 5
again 5
update 6
again 6
update 7
update 8
update 9
default exit a.rmp
exit a
default enter b.rmp
entry b
changed to b.rmp
update 10
update 11
default exit b.rmp
exit b
returned false
default enter, no map running""".split("\n")


class Hooks(unittest.TestCase):
    def test_colour_mask_fade_frame_by_frame(self):
        with games.Base() as base:
            root = base.add_game("fade", FADE_GAME, files={"maps/black.rmp": black_map()})
            code, out = base.run(["-game", "fade"])
            self.assertEqual(code, 0, out)
            with open(os.path.join(root, "other", "fade.txt")) as f:
                seen = [tuple(int(v) for v in line.split(",")) for line in f.read().split()]
            white, clear = (255, 255, 255, 255), (0, 0, 0, 0)
            masks = [clear]                                       # frame 1: Run wiped the mask
            masks += fade(clear, (40, 80, 120, 255), 4, 6)        # frames 2-7: alpha only
            masks += [(200, 100, 50, 255)]                        # frame 8: at once
            masks += [(0, 0, 0, 0)]                               # frame 9
            masks += fade((0, 0, 0, 0), (255, 0, 120, 255), 4, 6)  # frames 10-15: alpha only
            masks += fade((255, 0, 120, 255), white, 20000000, 2)  # frames 16-17, 64-bit sums
            expected = [(255, 255, 255) if m == white else on_black(m) for m in masks]
            # An opaque white mask is not drawn at all: the black tiles show.
            expected = [(0, 0, 0) if m == white else e for m, e in zip(masks, expected)]
            self.assertEqual(seen, expected)

    def test_map_scripts_delay_scripts_and_a_change_of_map_in_order(self):
        with games.Base() as base:
            root = base.add_game("order", ORDER_GAME, files={
                "maps/a.rmp": black_map(scripts={0: "note('entry a')", 1: "note('exit a')"}),
                "maps/b.rmp": black_map(scripts={0: "note('entry b')", 1: "note('exit b')"})})
            code, out = base.run(["-game", "order"])
            self.assertEqual(code, 0, out)
            with open(os.path.join(root, "other", "order.txt")) as f:
                self.assertEqual(f.read().splitlines(), ORDER)


STOPS = {
    # Exit() inside the loop ends the game: no exit script, nothing after MapEngine().
    "exit": ("SetUpdateScript('Exit()'); MapEngine('a.rmp', 60); mark('after');", 0, ""),
    "exit-entry": ("MapEngine('exiting.rmp', 60); mark('after');", 0, ""),
    "exit-delay": ("SetUpdateScript('SetDelayScript(1, \"Exit()\")'); MapEngine('a.rmp', 60);"
                   " mark('after');", 0, ""),
    # Abort's text is the whole error, as at top level.
    "abort": ("SetUpdateScript('Abort(\"boom\\\\n\")'); MapEngine('a.rmp', 60); mark('after');",
              None, "boom\n"),
}


class StopRequests(unittest.TestCase):
    def test_stop_inside_the_map_engine_ends_the_game(self):
        with games.Base() as base:
            files = {"maps/a.rmp": black_map(scripts={1: "mark('exit script')"}),
                     "maps/exiting.rmp": black_map(scripts={0: "Exit()", 1: "mark('exit script')"})}
            prelude = "function mark(what) { OpenRawFile(what, true).close(); }\n"
            for name, (body, code, text) in STOPS.items():
                root = base.add_game(name, prelude + "function game() {\n%s\n}\n" % body,
                                     files=files, prelude=False)
                with self.subTest(name):
                    if code is None:
                        out = base.run_until(["-game", name], text, quiet=0.5)
                        self.assertIn('Parameters: ""\nboom\n', out)
                        self.assertNotIn("failed", out)
                    else:
                        got, out = base.run(["-game", name], timeout=30)
                        self.assertEqual(got, code, out)
                    self.assertFalse(os.path.exists(os.path.join(root, "other", "after")))
                    self.assertFalse(os.path.exists(os.path.join(root, "other", "exit script")))

    def test_restart_inside_the_map_engine_restarts_the_game(self):
        with games.Base() as base:
            script = r"""
function game() {
  var runs = OpenFile("runs");
  var n = runs.read("n", 0) + 1;
  runs.write("n", n);
  runs.flush();
  if (n == 2) Exit();
  SetDelayScript(2, "RestartGame()");
  MapEngine("a.rmp", 60);
  runs.write("after", 1);
  runs.flush();
}
"""
            SCRIPT = script.replace("SetDelayScript(2", "SetUpdateScript('SetDelayScript(2") \
                .replace("RestartGame()\");", "RestartGame()\")');", 1)
            root = base.add_game("restart", SCRIPT, files={"maps/a.rmp": black_map()},
                                 prelude=False)
            code, out = base.run(["-game", "restart"], timeout=30)
            self.assertEqual(code, 0, out)
            with open(os.path.join(root, "save", "runs")) as f:
                self.assertEqual(f.read().split(), ["n=2"])


if __name__ == "__main__":
    unittest.main()
