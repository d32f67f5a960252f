"""kestal_gl.so under a real X server (Xvfb, OpenGL through GLX on Mesa's
llvmpipe): the window shows the screen integer-scaled as kestal_gl.ini says,
and F12 saves the presented frame (tests/window/ has its mouse positions).
Runs itself under xvfb-run."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

GL = "[Video]\nDriver=kestal_gl.so\n"

DRAWING = """
function game() {
  var back = CreateColor(10, 20, 30, 255);
  var orange = CreateColor(200, 100, 50, 255);
  var white = CreateColor(255, 255, 255, 128);
  while (true) {
    Rectangle(0, 0, 320, 240, back);
    Rectangle(10, 20, 30, 40, orange);
    Rectangle(50, 60, 70, 80, white);
    Point(300, 200, orange);
    FlipScreen();
  }
}
"""


def near(got, want):
    """Within the driver's blending tolerance: one per channel."""
    return all(abs(g - w) <= 1 for g, w in zip(got, want))


def expected_pixel(x, y):
    if 10 <= x < 40 and 20 <= y < 60:
        return (200, 100, 50, 255)
    if 50 <= x < 120 and 60 <= y < 140:
        return (132, 137, 142, 255)  # (10 * 127 + 255 * 128) / 255 and so on
    if (x, y) == (300, 200):
        return (200, 100, 50, 255)
    return (10, 20, 30, 255)


class GlWindow(unittest.TestCase):
    def base(self, tmp, script=DRAWING, settings=None):
        kestal.make_base(tmp, games={"draw": kestal.game(script, name="draw")}, engine_ini=GL)
        if settings:
            with open(os.path.join(tmp, "system", "video", "kestal_gl.ini"), "w") as f:
                f.write(settings)
        return tmp

    def shown(self, window, path):
        """What the window shows, read back from the X server."""
        subprocess.run(["import", "-window", str(window), path], check=True)
        return kestal.picture_size(path), kestal.rgba_pixels(path)

    def check_scaled(self, size, raw, scale):
        """The window shows each screen pixel as `scale` x `scale`."""
        self.assertEqual(size, (320 * scale, 240 * scale))
        width = 320 * scale
        wrong = [(x, y) for y in range(0, 240 * scale, 3) for x in range(0, width, 3)
                 if not near(raw[(y * width + x) * 4:(y * width + x) * 4 + 3],
                             expected_pixel(x // scale, y // scale)[:3])]
        self.assertEqual(wrong[:5], [])

    def test_the_window_shows_the_screen_scaled_and_f12_saves_the_frame(self):
        with kestal.TempBase() as tmp:
            proc, window = x11.start_game(self, self.base(tmp), "draw")
            time.sleep(0.5)
            self.check_scaled(*self.shown(window, os.path.join(tmp, "shown.png")), 2)
            raw = kestal.rgba_pixels(x11.screenshot_and_quit(self, proc, window, tmp))
            wrong = [(x, y) for y in range(240) for x in range(320)
                     if not near(raw[(y * 320 + x) * 4:(y * 320 + x) * 4 + 4], expected_pixel(x, y))]
            self.assertEqual(wrong[:5], [])

    def test_the_scale_comes_from_the_ini_beside_the_driver(self):
        with kestal.TempBase() as tmp:
            proc, window = x11.start_game(self, self.base(tmp, settings="Scale=3\n"), "draw")
            time.sleep(0.5)
            self.check_scaled(*self.shown(window, os.path.join(tmp, "shown.png")), 3)
            x11.key(window, "alt+F4")
            proc.communicate(timeout=10)

    def test_one_to_one_the_window_is_drawn_into_and_a_larger_window_still_shows_it(self):
        # Pixel for pixel the driver draws into the window itself; a window
        # made twice as large shows the screen doubled, and back at the
        # screen's size it is pixel for pixel again.
        with kestal.TempBase() as tmp:
            proc, window = x11.start_game(self, self.base(tmp, settings="Scale=1\n"), "draw")
            time.sleep(0.5)
            self.check_scaled(*self.shown(window, os.path.join(tmp, "shown.png")), 1)
            for scale in (2, 1):
                subprocess.run(["xdotool", "windowsize", "--sync", str(window), str(320 * scale),
                                str(240 * scale)], check=True)
                time.sleep(0.5)
                self.check_scaled(*self.shown(window, os.path.join(tmp, "%d.png" % scale)), scale)
            raw = kestal.rgba_pixels(x11.screenshot_and_quit(self, proc, window, tmp))
            wrong = [(x, y) for y in range(240) for x in range(320)
                     if not near(raw[(y * 320 + x) * 4:(y * 320 + x) * 4 + 4], expected_pixel(x, y))]
            self.assertEqual(wrong[:5], [])

if __name__ == "__main__":
    unittest.main()
