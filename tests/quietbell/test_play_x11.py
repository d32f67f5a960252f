"""The Quiet Bell in a window under Xvfb, played with real key presses from
xdotool at the game's own pace: New game, the intro, a walk to Maren (blocked
by her), the talk, a walk along the bottom wall and out of the door, where
the pause menu saves the game. The saved game says where Wren got to; F12
in the pause menu saves a screenshot equal to the screen as the game grabbed
it while the menu showed. Runs itself under xvfb-run."""
import glob
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402
import mainpath  # noqa: E402
import x11  # noqa: E402
from test_playthrough import save_file, short  # noqa: E402

x11.run_under_xvfb()

# The watcher grabs every frame of the first pause menu, whose map stands
# still, until a key is pressed there. That menu runs unpaced: a paced frame
# that falls behind is drawn only in part (the map, not the menu) and not
# shown, and a grab of it would not be what the screen showed.
GRABBER = r"""
var pause = Pause, frame = Frame, pace = Pace, grabbing = false, pauses = 0;
Pause = function() { grabbing = ++pauses == 1; pause(); };
Pace = function() { if (grabbing) SetFrameRate(0); else pace(); };
Frame = function() {
  if (grabbing) GrabSurface(0, 0, GetScreenWidth(), GetScreenHeight()).save("grab.png");
  frame();
  for (var action in Controls.keys) if (Pressed(action)) grabbing = false;
};
"""


def hold(window, keys, seconds=0.15, after=0.4):
    """Holds the keys (names separated by spaces) down together."""
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
    subprocess.run(["xdotool", "keydown", *keys.split()], check=True)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", *keys.split()], check=True)
    time.sleep(after)


class RealKeys(unittest.TestCase):
    def test_walk_talk_door_and_screenshot(self):
        with games.Base("[Audio]\nPreference=2\n") as base:
            root = mainpath.watched_game(base.dir)
            with open(os.path.join(root, "scripts", "watcher.js"), "a") as f:
                f.write(GRABBER)
            proc, window = x11.start_engine(self, base.dir, ["-game", "quietbell"],
                                            "^The Quiet Bell - ")
            time.sleep(1.5)
            hold(window, "Return")  # New game
            hold(window, "space")
            hold(window, "space")  # the intro's two boxes
            hold(window, "Right", 0.8, 0.2)  # 48 steps: below Maren
            hold(window, "Up", 2.5)  # until she is in the way
            for _ in range(4):  # talk, and her three boxes
                hold(window, "space")
            hold(window, "Down", 2.5, 0.2)  # down to the bottom wall
            hold(window, "Left Down", 2.0, 0.8)  # along it, and out at the door
            hold(window, "Escape", after=0.8)  # the pause menu
            x11.key(window, "F12")
            time.sleep(0.8)
            hold(window, "Down")
            hold(window, "Return")  # Save
            hold(window, "Return")  # slot 1
            hold(window, "space")  # "Saved in slot 1."
            hold(window, "Escape")
            hold(window, "Up")
            hold(window, "Return")  # Quit to title
            hold(window, "Up")
            hold(window, "Return")  # Quit
            out, err = proc.communicate(timeout=30)
            self.assertEqual(proc.returncode, 0, out + err)
            self.assertNotIn("error", (out + err).lower(), out + err)

            boxes = [short(line) for line in mainpath.seen(root) if " box Maren" in line]
            self.assertEqual(len(boxes), 3, "\n".join(mainpath.seen(root)))
            slot = save_file(root, "slot1.sav")
            self.assertEqual((slot["map"], slot["quest"]), ("mossford.rmp", "1"),
                             "\n".join(mainpath.seen(root)))

            shots = glob.glob(os.path.join(base.dir, "screenshots", "screenshot *.png"))
            self.assertEqual(len(shots), 1, shots)
            # The screenshot is the grabbed frame made opaque.
            grab = bytearray(kestal.rgba_pixels(os.path.join(root, "images", "grab.png")))
            grab[3::4] = b"\xff" * (len(grab) // 4)
            self.assertEqual(kestal.rgba_pixels(shots[0]), bytes(grab))


if __name__ == "__main__":
    unittest.main()
