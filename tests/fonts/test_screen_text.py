"""Text the engine itself draws, under a real X server: the frame counter
(F11 shows "FPS: <n>" at the top left) and the error screen (the message in a
text box 16 pixels down), both in the game's system font and read back from
F12 screenshots. Runs itself under xvfb-run."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()
from resource_files import blend_masked, png_pixels, read_font  # noqa: E402

BLACK_FRAMES = """
function game() {
  var black = CreateColor(0, 0, 0, 255);
  while (true) {
    Rectangle(0, 0, 320, 240, black);
    FlipScreen();
  }
}
"""


def system_font():
    return read_font(os.path.join(kestal.BASE, "system", "system.rfn"))[1]


def text_over_black(chars, text):
    """Pixels of text drawn at (0, 0) with an opaque white mask over black, as
    a screenshot holds them: opaque."""
    pixels = {}
    x = 0
    for c in text.encode("latin-1"):
        w, h, glyph = chars[c]
        for j in range(h):
            for i in range(w):
                pixels[(x + i, j)] = blend_masked((0, 0, 0, 255), glyph[j * w + i],
                                                  (255, 255, 255, 255))[:3] + (255,)
        x += w
    return pixels


class ScreenText(unittest.TestCase):
    def screenshot(self, keys, script=BLACK_FRAMES):
        with kestal.TempBase() as tmp:
            kestal.make_base(tmp, games={"count": kestal.game(script, name="count")})
            proc, window = x11.start_game(self, tmp, "count")
            time.sleep(0.3)
            for key in keys:
                x11.key(window, key)
                time.sleep(1.5)
            return png_pixels(x11.screenshot_and_quit(self, proc, window, tmp))

    def test_f11_draws_the_rate_with_the_system_font(self):
        w, h, px = self.screenshot(["F11"])
        chars = system_font()
        label = text_over_black(chars, "FPS: ")
        wrong = [p for p, c in label.items() if px[p[1] * w + p[0]] != c]
        self.assertEqual(wrong[:5], [])
        # Read the number back glyph by glyph.
        x, number = sum(chars[c][0] for c in b"FPS: "), ""
        while True:
            for digit in "0123456789":
                drawn = text_over_black(chars, digit)
                if all(px[j * w + x + i] == c for (i, j), c in drawn.items()):
                    number += digit
                    x += chars[ord(digit)][0]
                    break
            else:
                break
        self.assertRegex(number, r"^[1-9]\d*$", "a frame rate follows the label")
        self.assertTrue(all(px[i] == (0, 0, 0, 255) for i in range(20 * w, w * h)),
                        "nothing below the counter")

    def test_counter_is_off_until_f11(self):
        w, h, px = self.screenshot([])
        self.assertEqual(set(px), {(0, 0, 0, 255)})

    def test_error_screen_shows_the_message_in_the_system_font(self):
        message = "Broken on purpose: the error screen wraps this message"
        w, h, px = self.screenshot([], 'function game() { Abort("%s\\n"); }' % message)
        chars = system_font()
        # The text box is as wide as the screen; the first line holds the
        # words that fit, with the space after each.
        words, line = message.split(" "), ""
        for word in words:
            if sum(chars[ord(c)][0] for c in line + word + " ") > w:
                break
            line += word + " "
        expected = {(x, y + 16): c for (x, y), c in text_over_black(chars, line.strip()).items()}
        wrong = [p for p, c in expected.items() if px[p[1] * w + p[0]] != c]
        self.assertEqual(wrong[:5], [])
        self.assertTrue(all(p == (0, 0, 0, 255) for p in px[:16 * w]), "nothing above y 16")


if __name__ == "__main__":
    unittest.main()
