"""The map engine's built-in keys under a real X server, pressed with xdotool:
F12 saves a screenshot equal to the map as grabbed by the game, F1 switches
frame-rate throttling off and on again, and Escape ends MapEngine(). Runs
itself under xvfb-run."""
import glob
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, kestal, maps  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

GAME = r"""
var frames = [], renders = 0, start = 0;
function game() {
  SetRenderScript("if (++renders == 5) GrabSurface(0, 0, 320, 240).save('grab.png');");
  SetUpdateScript("var t = GetTime(); if (!start) start = t;"
                  + "var b = Math.floor((t - start) / 250); while (frames.length <= b) frames.push(0);"
                  + "frames[b]++;");
  MapEngine("a.rmp", 60);
  var f = OpenRawFile("frames.txt", true);
  f.write(CreateByteArrayFromString(frames.join(" ") + "\n"));
  f.close();
}
"""


class Keys(unittest.TestCase):
    def test_f12_f1_and_escape(self):
        with games.Base() as base:
            layer = maps.Layer(30, 20, [(x * 3 + y) % 8 for y in range(20) for x in range(30)])
            root = base.add_game("keys", GAME, prelude=False, files={
                "maps/a.rmp": maps.map_file([layer], maps.tiles(8), start=(200, 150, 0, 0)),
                "images/.keep": ""}, screen_width=320, screen_height=240)
            proc, window = x11.start_game(self, base.dir, "keys")
            time.sleep(1.0)
            x11.key(window, "F12")
            time.sleep(1.0)
            x11.hold(window, "F1")
            time.sleep(1.5)
            x11.hold(window, "F1")
            time.sleep(1.5)
            x11.hold(window, "Escape")
            out, err = proc.communicate(timeout=20)
            self.assertEqual(proc.returncode, 0, out + err)

            shots = glob.glob(os.path.join(base.dir, "screenshots", "screenshot *.png"))
            self.assertEqual(len(shots), 1, shots)
            grab = kestal.rgba_pixels(os.path.join(root, "images", "grab.png"))
            self.assertEqual(kestal.rgba_pixels(shots[0]), grab)

            with open(os.path.join(root, "other", "frames.txt")) as f:
                buckets = [int(n) for n in f.read().split()]
            print("frames per quarter second:", buckets)
            # Throttled at 15 frames a quarter second, then free after F1, then
            # throttled again after the second F1; the quarters in which a
            # key was pressed, and the last, are partly one and partly the other.
            free = [i for i, n in enumerate(buckets) if n > 30]
            self.assertGreaterEqual(len(free), 3, buckets)
            self.assertEqual(free, list(range(free[0], free[-1] + 1)), buckets)
            before, after = buckets[1:free[0] - 1], buckets[free[-1] + 2:-1]
            self.assertGreaterEqual(min(len(before), len(after)), 3, buckets)
            for n in before + after:
                self.assertAlmostEqual(n, 15, delta=2, msg=buckets)


if __name__ == "__main__":
    unittest.main()
