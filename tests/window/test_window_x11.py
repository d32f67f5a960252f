"""The engine's window under a real X server: what it shows, at 24 and 16 bits
a pixel, F12 screenshots, Alt+F4 and the window manager's close request. Runs
itself under xvfb-run."""
import glob
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

DRAWING = """
function game() {
  var black = CreateColor(0, 0, 0, 255);
  var orange = CreateColor(200, 100, 50, 255);
  var white = CreateColor(255, 255, 255, 128);
  while (true) {
    Rectangle(0, 0, 320, 240, black);
    Rectangle(10, 20, 30, 40, orange);
    Rectangle(50, 60, 70, 80, white);
    FlipScreen();
  }
}
"""


def expected_pixel(x, y):
    if 10 <= x < 40 and 20 <= y < 60:
        return (200, 100, 50, 255)
    if 50 <= x < 120 and 60 <= y < 140:
        return (128, 128, 128, 255)  # (0 * 127 + 255 * 128) / 255 over opaque black
    return (0, 0, 0, 255)


class Window(unittest.TestCase):
    def finish(self, proc):
        proc.communicate(timeout=10)
        return proc.returncode

    def start(self, base):
        return x11.start_game(self, base, "draw")

    def base(self, tmp, script=DRAWING, engine_ini=None):
        return kestal.make_base(tmp, games={"draw": kestal.game(script, name="draw")},
                                engine_ini=engine_ini)

    def screenshots(self, tmp):
        return glob.glob(os.path.join(tmp, "screenshots", "screenshot *.png"))

    def shown_wrongly(self, window, tolerance=12):
        """Window pixels that do not show the screen pixel under them, each
        screen pixel covering 2 x 2 window pixels."""
        width, height, raw = x11.window_pixels(window)
        self.assertEqual((width, height), (640, 480))
        wrong = []
        for y in range(height):
            for x in range(width):
                got = raw[(y * width + x) * 4:(y * width + x) * 4 + 3]
                want = expected_pixel(x // 2, y // 2)[:3]
                if any(abs(a - b) > tolerance for a, b in zip(got, want)):
                    wrong.append((x, y, tuple(got)))
        return wrong

    def test_the_window_shows_each_screen_pixel_as_two_by_two(self):
        with kestal.TempBase() as tmp:
            proc, window = self.start(self.base(tmp))
            time.sleep(0.5)
            self.assertEqual(self.shown_wrongly(window)[:5], [])
            x11.key(window, "alt+F4")
            self.assertEqual(self.finish(proc), 0)

    def test_a_sixteen_bit_display_shows_the_frame_too(self):
        # SDL converts to the 5-6-5 window format, so channels lose their low
        # bits, and ImageMagick reads a 5-bit channel back about a step high
        # (black as 8, 0, 8).
        with x11.Xvfb(depth=16) as server, kestal.TempBase() as tmp:
            display = os.environ["DISPLAY"]
            os.environ["DISPLAY"] = server.display
            try:
                proc, window = self.start(self.base(tmp))
                time.sleep(0.5)
                self.assertEqual(self.shown_wrongly(window, tolerance=12)[:5], [])
                x11.key(window, "alt+F4")
                self.assertEqual(self.finish(proc), 0)
            finally:
                os.environ["DISPLAY"] = display

    def test_f12_saves_one_screenshot_of_the_presented_frame(self):
        with kestal.TempBase() as tmp:
            proc, window = self.start(self.base(tmp))
            time.sleep(0.5)
            x11.key(window, "F12")
            time.sleep(0.5)
            x11.key(window, "alt+F4")
            self.assertEqual(self.finish(proc), 0)
            shots = self.screenshots(tmp)
            self.assertEqual(len(shots), 1, shots)
            self.assertRegex(os.path.basename(shots[0]),
                             r"^screenshot \d{4}\.\d\d\.\d\d \d\d\.\d\d\.\d\d\.\d{4}\.png$")
            raw = kestal.rgba_pixels(shots[0])
            self.assertEqual(kestal.picture_size(shots[0]), (320, 240))
            wrong = [(x, y) for y in range(240) for x in range(320)
                     if tuple(raw[(y * 320 + x) * 4:(y * 320 + x) * 4 + 4]) != expected_pixel(x, y)]
            self.assertEqual(wrong[:5], [])

    def test_timed_captures(self):
        paced = DRAWING.replace("function game() {", "function game() { SetFrameRate(60);")
        # Mode 1: every fifth frame for one second at 60 frames per second, about 12 files.
        with kestal.TempBase() as tmp:
            ini = "[Video]\nDriver=standard32.so\n[VideoCapture]\nMode=1\nTimer=1000\nFrameRate=5\n"
            proc, window = self.start(self.base(tmp, paced, ini))
            x11.key(window, "F12")
            time.sleep(2.0)
            count = len(self.screenshots(tmp))
            time.sleep(0.5)
            self.assertEqual(len(self.screenshots(tmp)), count)  # the capture has ended
            x11.key(window, "alt+F4")
            self.assertEqual(self.finish(proc), 0)
            self.assertTrue(4 <= count <= 14, count)
        # Mode 2: once requested, captures go on until the end.
        with kestal.TempBase() as tmp:
            ini = "[Video]\nDriver=standard32.so\n[VideoCapture]\nMode=2\nFrameRate=10\n"
            proc, window = self.start(self.base(tmp, paced, ini))
            x11.key(window, "F12")
            time.sleep(1.5)
            first = len(self.screenshots(tmp))
            time.sleep(1.0)
            self.assertGreater(len(self.screenshots(tmp)), first)
            x11.key(window, "alt+F4")
            self.assertEqual(self.finish(proc), 0)

    def test_mouse_positions_are_screen_pixels_clamped_to_the_screen(self):
        script = """
        function game() {
          while (!IsMouseButtonPressed(MOUSE_LEFT)) FlipScreen();
          var down = GetMouseX() + " " + GetMouseY();
          while (IsMouseButtonPressed(MOUSE_LEFT)) FlipScreen();
          var f = OpenRawFile("mouse.txt", true);
          f.write(CreateByteArrayFromString(down + " " + GetMouseX() + " " + GetMouseY()));
          f.close();
          Exit();
        }"""
        # Both drivers show each screen pixel as 2 x 2 window pixels.
        for driver in ["standard32.so", "kestal_gl.so"]:
            with kestal.TempBase() as tmp:
                ini = "[Video]\nDriver=%s\n" % driver
                proc, window = self.start(self.base(tmp, script, engine_ini=ini))
                subprocess.run(["xdotool", "mousemove", "--window", str(window), "101", "61",
                                "sleep", "0.3", "mousedown", "1", "sleep", "0.3",
                                "mousemove", "--window", str(window), "100", "700", "sleep",
                                "0.3", "mouseup", "1"], check=True)
                self.assertEqual(self.finish(proc), 0)
                with open(os.path.join(tmp, "games", "draw", "other", "mouse.txt")) as f:
                    # A drag below the window stops at the last row.
                    self.assertEqual(f.read(), "50 30 50 239", driver)

    def test_closing_the_window_ends_with_exit_code_zero(self):
        with kestal.TempBase() as tmp:
            proc, window = self.start(self.base(tmp))
            time.sleep(0.3)
            x11.close(window)
            self.assertEqual(self.finish(proc), 0)
            self.assertFalse(os.path.exists(os.path.join(tmp, "screenshots")))


if __name__ == "__main__":
    unittest.main()
