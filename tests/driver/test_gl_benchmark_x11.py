"""-benchmark with kestal_gl.so under an X server of its own (Xvfb, OpenGL
through GLX on Mesa's llvmpipe): all twenty tests run and results.txt holds a
count for each. A key pressed at the start stays queued, so the final screen
is skipped. Like the software driver's benchmark test it keeps the machine
busy for twenty seconds, so it runs alone."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()


class GlBenchmark(unittest.TestCase):
    def test_benchmark_runs_all_its_tests(self):
        with kestal.TempBase() as tmp:
            kestal.make_base(tmp, engine_ini="[Video]\nDriver=kestal_gl.so\n")
            proc, window = x11.start_engine(self, tmp, ["-benchmark"], "^Kestal v1.11$")
            x11.key(window, "space")
            out, err = proc.communicate(timeout=120)
            self.assertEqual(proc.returncode, 0, out + err)
            with open(os.path.join(tmp, "results.txt")) as f:
                lines = f.read().splitlines()
            self.assertEqual(len(lines), 20)
            for line in lines:
                self.assertGreater(int(re.search(r"(\d+)$", line).group(1)), 0, line)


if __name__ == "__main__":
    unittest.main()
