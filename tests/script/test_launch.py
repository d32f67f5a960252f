"""Game launch: the launch stack of ExecuteGame, RestartGame from top-level
code, screen sizes from game.kgm and launch parameters."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, assert_checks  # noqa: E402

# Counts this game's runs in a save file; `n` is the run number from 1.
COUNT_RUNS = """
var runs = OpenFile("runs");
var n = runs.read("n", 0) + 1;
runs.write("n", n);
runs.close();
"""


def launched(out):
    return re.findall(r'^Game: "(.*)"$', out, re.M)


class LaunchStack(unittest.TestCase):
    def test_execute_game_from_the_start_up_game_and_back(self):
        with Base() as base:
            base.add_game(None, COUNT_RUNS + 'function game() { if (n == 1) ExecuteGame("x"); }\n',
                          prelude=False, where="startup")
            base.add_game("x", "function game() {}\n", prelude=False)
            base.add_game("y", "function game() {}\n", prelude=False)
            code, out = base.run([], timeout=30)
            self.assertEqual(code, 0, out)
            self.assertEqual(launched(out), ["startup", base.dir + "/games/x", "startup"])

    def test_execute_game_two_levels_deep(self):
        with Base() as base:
            base.add_game(None, COUNT_RUNS + 'function game() { if (n == 1) ExecuteGame("x"); }\n',
                          prelude=False, where="startup")
            base.add_game("x", COUNT_RUNS + 'function game() { if (n == 1) ExecuteGame("y"); }\n',
                          prelude=False)
            base.add_game("y", "function game() { Exit(); }\n", prelude=False)
            code, out = base.run([], timeout=30)
            self.assertEqual(code, 0, out)
            x, y = base.dir + "/games/x", base.dir + "/games/y"
            self.assertEqual(launched(out), ["startup", x, y, x, "startup"])

    def test_restart_from_top_level_code_skips_game(self):
        script = COUNT_RUNS + """
if (n < 3) RestartGame();
function game() {
  same(n, 3, "game() runs after the last restart only");
  var calls = OpenFile("calls");
  calls.write("game", calls.read("game", 0) + 1);
  calls.close();
  finish();
}
"""
        with Base() as base:
            root = base.add_game("r", script)
            code, out = base.run(["-game", "r"], timeout=30)
            self.assertEqual(code, 0, out)
            self.assertEqual(launched(out), ["r"])
            assert_checks(self, base.result("r"), 1)
            with open(os.path.join(root, "save", "calls")) as f:
                self.assertIn("game=1", f.read())

    def test_top_level_code_that_stops_the_script_does_not_start_game(self):
        game = ('function game() { var f = OpenFile("calls"); f.write("game", f.read("game", 0) + 1);'
                ' f.close(); }\n')
        with Base() as base:
            base.add_game("y", "function game() {}\n", prelude=False)
            y = base.dir + "/games/y"
            # (top-level code of the first run, games launched, game() calls)
            for stop, games, calls in (("Exit();", ["s"], None),
                                       ('ExecuteGame("y");', ["s", y, "s"], "game=1")):
                with self.subTest(stop=stop):
                    root = base.add_game("s", COUNT_RUNS + "if (n == 1) " + stop + "\n" + game,
                                         prelude=False)
                    code, out = base.run(["-game", "s"], timeout=30)
                    self.assertEqual(code, 0, out)
                    self.assertEqual(launched(out), games)
                    path = os.path.join(root, "save", "calls")
                    self.assertEqual(open(path).read().strip() if os.path.exists(path) else None,
                                     calls)

class GameDescription(unittest.TestCase):
    def test_screen_sizes(self):
        cases = [({"screen_width": 0, "screen_height": -1}, "320x240"),
                 ({"screen_width": 400, "screen_height": 300}, "400x300"),
                 ({}, "320x240")]
        script = ('function game() { same(GetScreenWidth() + "x" + GetScreenHeight(), "%s", '
                  '"screen size"); finish(); }\n')
        with Base() as base:
            for keys, size in cases:
                with self.subTest(keys=keys):
                    base.add_game("s", script % size, **keys)
                    code, out = base.run(["-game", "s"], timeout=30)
                    self.assertEqual(code, 0, out)
                    assert_checks(self, base.result("s"), 1)

    def test_launch_parameters(self):
        cases = [("5", "number:5"), ("1, 'two'", "number:1,two"),
                 ('say "hi"', 'string:say "hi"'), ("", "undefined:")]
        script = ('function game(a, b) { same(typeof a + ":" + [a, b].filter(function(v) {'
                  ' return v !== undefined; }).join(","), %r, "parameters"); finish(); }\n')
        with Base() as base:
            for parameters, expected in cases:
                with self.subTest(parameters=parameters):
                    base.add_game("p", script % expected)
                    code, out = base.run(["-game", "p", "-parameters", parameters], timeout=30)
                    self.assertEqual(code, 0, out)
                    self.assertIn('Parameters: "%s"' % parameters, out)
                    assert_checks(self, base.result("p"), 1)

    def test_missing_game_directory_is_fatal(self):
        with Base() as base:
            code, out = base.run(["-game", "absent"], timeout=30)
            self.assertEqual(code, 1)
            self.assertIn("Could not open game...\n'absent'", out)


if __name__ == "__main__":
    unittest.main()
