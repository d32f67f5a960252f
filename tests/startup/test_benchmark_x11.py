"""-benchmark: twenty driver tests of one second each, then results.txt. A key
pressed while they run stays queued, so the final screen is skipped."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

NAMES = ["BlitImage (empty)", "BlitImage (filled)", "BlitImage (random)", "BlitImageMask",
         "TransformBlit", "DirectBlit", "DirectTransformBlit", "Points", "Lines",
         "Gradient Lines", "Triangles", "Gradient Triangles", "Rectangles",
         "Gradient Rectangles", "GrabImage", "DirectGrab", "ClearScreen", "ClearScreenMemset",
         "test_BlitImageBlackScreen", "FlipScreen"]


class Benchmark(unittest.TestCase):
    def test_results_file(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            proc, window = x11.start_engine(self, base, ["-benchmark"], "^Kestal v1.11$")
            x11.key(window, "space")
            proc.communicate(timeout=90)
            self.assertEqual(proc.returncode, 0)
            with open(os.path.join(base, "results.txt")) as f:
                lines = f.read().split("\n")
            self.assertEqual(lines[-1], "")
            self.assertEqual(len(lines[:-1]), 20)
            for name, line in zip(NAMES, lines):
                match = re.fullmatch(r"(.{20,})\.\.\. ( {0,9}\d{1,10})", line)
                self.assertIsNotNone(match, line)
                self.assertEqual(match.group(1).rstrip(), name)
                self.assertEqual(len(match.group(2)), 10, line)
                self.assertGreater(int(match.group(2)), 0, line)
            self.assertTrue(lines[18].startswith("test_BlitImageBlackScreen... "))


if __name__ == "__main__":
    unittest.main()
