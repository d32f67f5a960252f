"""F12 screenshots are opaque, as the window showed the frame: a half
transparent picture blitted over black leaves the back buffer's alpha below
255 there, and the PNG, decoded by ImageMagick, holds the blended colours
with alpha 255 everywhere."""
import glob
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402
from games import Base  # noqa: E402

MAIN = r"""
function game() {
  var half = CreateSurface(40, 30, CreateColor(200, 100, 50, 128)).createImage();
  for (var frame = 0; frame < 30; frame++) {
    half.blit(10, 20);
    FlipScreen();
  }
}
"""


class Screenshots(unittest.TestCase):
    def test_a_screenshot_is_opaque(self):
        with Base() as base:
            kestal.use_input_driver(base.dir)
            base.add_game("shot", MAIN, prelude=False, screen_width=64, screen_height=64)
            code, out = base.run(["-game", "shot"],
                                 env=base.env(KESTAL_INPUT_EVENTS="3 key down F12; 4 key up F12"))
            shots = glob.glob(os.path.join(base.dir, "screenshots", "*.png"))
            self.assertEqual(len(shots), 1, out)
            data = kestal.rgba_pixels(shots[0])
            pixel = lambda x, y: tuple(data[(y * 64 + x) * 4:(y * 64 + x) * 4 + 4])  # noqa: E731
            blended = (200 * 128 // 255, 100 * 128 // 255, 50 * 128 // 255)
            self.assertEqual(pixel(10, 20), blended + (255,))
            self.assertEqual(pixel(49, 49), blended + (255,))
            self.assertEqual(pixel(0, 0), (0, 0, 0, 255))
            self.assertEqual({data[i] for i in range(3, len(data), 4)}, {255})


if __name__ == "__main__":
    unittest.main()
