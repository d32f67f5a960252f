"""Runs with real X events under Xvfb: a window close ends an endless script
loop, the error screen ignores keys in its first second, and the start-up
game's menu starts the chosen game with the keys. Runs itself under its own
Xvfb server."""
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, PRELUDE  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()


class XBase(Base):
    def env(self, **extra):
        return x11.engine_env(self.dir, **extra)


class Output:
    """Everything the process wrote to standard output so far."""

    def __init__(self, proc):
        self.proc, self.text = proc, ""
        os.set_blocking(proc.stdout.fileno(), False)

    def until(self, pattern, timeout=10.0):
        """Reads until the output matches the regular expression `pattern`."""
        deadline = time.time() + timeout
        while not re.search(pattern, self.text) and time.time() < deadline:
            self.text += (self.proc.stdout.read() or b"").decode("latin-1")
            if self.proc.poll() is not None:
                self.text += (self.proc.stdout.read() or b"").decode("latin-1")
                break
            time.sleep(0.01)
        return re.search(pattern, self.text) is not None


def ended_within(proc, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if proc.poll() is not None:
            return True
        time.sleep(0.005)
    return False


class WindowEvents(unittest.TestCase):
    def setUp(self):
        self.base = XBase()

    def tearDown(self):
        self.base.__exit__()

    def start(self, args):
        proc = self.base.popen(args, env=self.base.env())
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        self.addCleanup(proc.stdout.close)
        return proc

    def test_endless_loop_ends_soon_after_a_window_close(self):
        mark = "OpenRawFile('looping', true).close(); "
        # (what, game, its files, seconds into the loop before the close)
        cases = [("in game()", "function game() { %s while (true) {} }\n" % mark, {}, 0.5),
                 ("in a loaded file", "function game() { %s RequireScript('loop.js'); }\n" % mark,
                  {"scripts/loop.js": "while (true) {}\n"}, 0.5),
                 # Nearly all the time goes to the native.
                 ("in a drawing loop", "function game() { var c = CreateColor(1, 2, 3); %s"
                  "while (true) Rectangle(0, 0, 10, 10, c); }\n" % mark, {}, 0.5),
                 ("in script a native runs",
                  "function game() { %s LoadImage({toString: function () { for (;;) {} }}); }\n"
                  % mark, {}, 0.5),
                 # Four seconds make a heap of some hundred megabytes, whose
                 # collection takes longer than the half second allowed.
                 ("in an allocation loop", "function game() { %s var kept = []; "
                  "for (;;) kept.push({n: kept.length}); }\n" % mark, {}, 4.0)]
        for what, main, files, into_loop in cases:
            with self.subTest(what):
                self.base.add_game("loop", main, files=files)
                proc = self.start(["-game", "loop"])
                window = x11.find_window(proc.pid, "Kestal v1.11")
                marker = os.path.join(self.base.dir, "games", "loop", "other", "looping")
                deadline = time.time() + 10
                while not os.path.exists(marker) and time.time() < deadline:
                    time.sleep(0.01)
                time.sleep(into_loop)
                closed = time.time()
                x11.close(window)
                self.assertTrue(ended_within(proc, 0.5), "still running 0.5 s after the close")
                print("%s: ended %.0f ms after the close" % (what, 1000 * (time.time() - closed)))
                self.assertEqual(proc.returncode, 0)

    def test_error_screen_ignores_keys_in_its_first_second(self):
        self.base.add_game("err", "function game() { Abort('broken\\n'); }\n")
        proc = self.start(["-game", "err"])
        window = x11.find_window(proc.pid, "Kestal v1.11")
        self.assertTrue(Output(proc).until("broken"))
        shown = time.time()
        x11.key(window, "Return")
        self.assertFalse(ended_within(proc, 0.9 - (time.time() - shown)),
                         "a key in the first second ended the error screen")
        time.sleep(max(0.0, 1.2 - (time.time() - shown)))
        x11.key(window, "Return")
        self.assertTrue(ended_within(proc, 2.0), "a key after the first second was ignored")
        self.assertEqual(proc.returncode, 0)

    def test_start_up_menu_starts_the_chosen_game_and_comes_back(self):
        chosen = PRELUDE + "function game() { same(GetKeyString(KEY_B, true), 'B', 'ran'); finish(); }\n"
        self.base.add_game("a", "function game() { Exit(); }\n", prelude=False, name="Alpha")
        self.base.add_game("b", chosen, prelude=False, name="Beta")
        proc = self.start([])
        out = Output(proc)
        window = x11.find_window(proc.pid, "Game Menu - Kestal v1.11")
        time.sleep(0.3)
        x11.key(window, "Down")
        x11.key(window, "Return")
        b = re.escape(self.base.dir + "/games/b")
        self.assertTrue(out.until('Game: "%s"\n(.|\n)*Game: "startup"' % b),
                        "Beta did not run, or the menu did not come back:\n" + out.text)
        self.assertTrue(os.path.exists(os.path.join(self.base.dir, "games", "b", "other",
                                                    "result.txt")))
        window = x11.find_window(proc.pid, "Game Menu - Kestal v1.11")
        time.sleep(0.3)
        x11.key(window, "Escape")
        self.assertTrue(ended_within(proc, 5.0))
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(re.findall(r'^Game: "(.*)"$', out.text, re.M),
                         ["startup", self.base.dir + "/games/b", "startup"])

if __name__ == "__main__":
    unittest.main()
