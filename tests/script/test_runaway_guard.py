"""The runaway-script guard, with a short limit in engine.ini: a script that
goes the limit without a flip, an input query or a return to the engine is
named by file and line on standard error and on screen, and Escape then stops
the game with that place as a script error; a native past the limit is named
while it runs; a script waiting for a key is not running away."""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import maps  # noqa: E402
from games import Base  # noqa: E402

LIMIT = "[Script]\nRunawayLimit=300\n"
NOTICE = "The script has run for 0.3 s without a flip or a return to the engine."
STOPPED = "Script stopped: it ran for 0.3 s without a flip or a return to the engine\n"

LOOP = "function game() {\n  FlipScreen();\n  var i = 0;\n  while (true)\n    i++;\n}\n"
MAP_LOOP = ("function game() {\n  SetUpdateScript('for (;;) {}');\n"
            "  MapEngine('one.rmp', 60);\n}\n")


class RunawayGuard(unittest.TestCase):
    def stop_with_escape(self, base, script, notice_flip, files=None):
        """Runs the game with Escape pressed at the notice's present and a key
        for the error screen after its first second; returns (standard output
        after the launch lines, standard error)."""
        base.add_game("t", script, prelude=False, files=files)
        env = base.env(KESTAL_INPUT_EVENTS="%d key down Escape; %d key up Escape; "
                       "70 key down Space; 71 key up Space" % (notice_flip, notice_flip + 1))
        code, out, err = base.run_apart(["-game", "t"], env=env, timeout=30)
        self.assertEqual(code, 0, out + err)
        return out.split('Parameters: ""\n', 1)[1], err

    def test_an_endless_loop_is_named_and_stopped(self):
        with Base() as base:
            kestal.use_input_driver(base.dir, LIMIT)
            out, err = self.stop_with_escape(base, LOOP, 2)  # after the game's one flip
            self.assertIn("scripts/main.js:%d: error: %s Escape stops the game.\n" % (4, NOTICE), err)
            self.assertEqual(out, "Script error in 'scripts/main.js', line: 4\n\n" + STOPPED)

    def test_a_script_run_by_a_native_is_named_and_stopped(self):
        with Base() as base:
            kestal.use_input_driver(base.dir, LIMIT)
            # The map engine's first frame runs the update script before any flip.
            out, err = self.stop_with_escape(base, MAP_LOOP, 1, files={
                "maps/one.rmp": maps.map_file([maps.Layer(2, 2)], maps.tiles(1))})
            self.assertIn("(no filename):1: error: " + NOTICE, err)
            self.assertTrue(out.startswith("Script error in '(no filename)', line: 1\n\n" + STOPPED),
                            out)

    def test_a_long_native_call_is_named_while_it_runs(self):
        with Base() as base:
            kestal.use_input_driver(base.dir, LIMIT)
            base.add_game("t", "function game() {\n  for (var i = 0; i < 4; ++i) FlipScreen();\n}\n",
                          prelude=False)
            # The second flip's present takes a second.
            proc = base.popen(["-game", "t"], env=base.env(KESTAL_INPUT_EVENTS="2 stall 1000"),
                              stderr=__import__("subprocess").PIPE)
            start = time.time()
            line = b""
            while b"\n" not in line and time.time() - start < 10:
                line += proc.stderr.read(1)
            named_after = time.time() - start
            out, err = proc.communicate(timeout=20)
            self.assertEqual(line.decode(), NOTICE + " It is inside FlipScreen().\n")
            self.assertLess(named_after, 5)
            self.assertEqual(proc.returncode, 0)
            # Once the flip is over the script is not running away.
            self.assertNotIn(b"The script has run", err)

    def test_waiting_for_a_key_is_not_running_away(self):
        with Base() as base:
            base.engine_ini(LIMIT)
            base.add_game("t", "function game() {\n  FlipScreen();\n  GetKey();\n}\n", prelude=False)
            out, alive = base.watch(["-game", "t"], "never", timeout=1.2)
            self.assertTrue(alive, out)
            self.assertNotIn("The script has run", out)


if __name__ == "__main__":
    unittest.main()
