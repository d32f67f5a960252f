"""Frame pacing: SetFrameRate(60) then 120 FlipScreen calls take two seconds to
within a frame, and the process uses under a tenth of a core meanwhile. The
run uses the null video driver, which shows nothing, so the CPU figure is the
engine's own and not the cost of presenting through a software GL on a
headless box."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, assert_checks  # noqa: E402
import kestal  # noqa: E402


SCRIPT = r"""
function game() {
  OpenRawFile("pacing_started", true).close();
  SetFrameRate(60);
  var start = GetTime();
  for (var i = 0; i < 120; ++i) FlipScreen();
  var first = GetTime() - start;
  for (var i = 0; i < 120; ++i) FlipScreen();
  var both = GetTime() - start;
  check(Math.abs(first - 2000) <= 17, "120 frames at 60 per second took " + first + " ms");
  check(Math.abs(both - 4000) <= 17, "240 frames at 60 per second took " + both + " ms");
  finish();
}
"""


class FramePacing(unittest.TestCase):
    def test_sixty_frames_a_second_without_holding_a_core(self):
        with Base() as base:
            base.engine_ini("[Video]\nDriver=null.so\n")
            root = base.add_game("pace", SCRIPT)
            marker = os.path.join(root, "other", "pacing_started")
            proc = base.popen(["-game", "pace"])
            deadline = time.time() + 30
            while not os.path.exists(marker) and time.time() < deadline:
                time.sleep(0.005)
            self.assertTrue(os.path.exists(marker), "the game did not start")
            cpu_before, wall_before = kestal.cpu_seconds(proc.pid), time.time()
            _, status, usage = os.wait4(proc.pid, 0)
            wall = time.time() - wall_before
            proc.returncode = os.waitstatus_to_exitcode(status)
            cpu = usage.ru_utime + usage.ru_stime - cpu_before
            out = proc.stdout.read().decode("latin-1")
            self.assertEqual(proc.returncode, 0, out)
            print("%s; %.3f s of CPU in %.2f s (%.1f %% of a core)"
                  % ("; ".join(base.result("pace") or []), cpu, wall, 100 * cpu / wall))
            assert_checks(self, base.result("pace"), 2)
            self.assertGreater(wall, 3.9)
            self.assertLess(cpu / wall, 0.10, "%.3f s of CPU in %.2f s" % (cpu, wall))


if __name__ == "__main__":
    unittest.main()
