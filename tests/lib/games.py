"""Small games run by the real engine on a temporary copy of the built base directory.

A game that checks things starts its script with PRELUDE: check(condition, what)
and same(actual, expected, what) collect lines, finish() writes them to
other/result.txt and calls Exit(). Runs that end in a script error are read
from standard output, where every error report is written; the error screen
then waits for a key, so such runs are stopped here once the text has come.
"""
import os
import shutil
import subprocess
import tempfile
import time

import kestal

PRELUDE = r"""
var __lines = [];
function check(condition, what) { __lines.push((condition ? "ok " : "FAIL ") + what); }
function same(actual, expected, what) {
  check(actual === expected, what + " (got " + actual + ", expected " + expected + ")");
}
function finish() {
  var f = OpenRawFile("result.txt", true);
  f.write(CreateByteArrayFromString(__lines.join("\n") + "\n"));
  f.close();
  Exit();
}
"""


class Base:
    """A temporary copy of the built base directory with an empty games/,
    optionally with its own engine.ini; removed afterwards."""

    def __init__(self, engine_ini=None):
        self.dir = tempfile.mkdtemp(prefix="kestal-base-")
        kestal.make_base(self.dir, engine_ini=engine_ini,
                         copy=[name for name in os.listdir(kestal.BASE) if name != "games"])
        os.makedirs(os.path.join(self.dir, "games"))
        self.engine = os.path.join(self.dir, "engine")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.dir, ignore_errors=True)

    def engine_ini(self, text):
        kestal.write_tree(self.dir, {"engine.ini": text})

    def game_dir(self, folder, where="games"):
        return os.path.join(self.dir, where, folder) if folder else os.path.join(self.dir, where)

    def add_game(self, folder, main, files=None, prelude=True, where="games", **keys):
        """Writes a game (replacing one of the same folder) whose scripts/main.js
        is `main`, after PRELUDE unless `prelude` is false; `files` maps further
        relative paths to text or bytes and `keys` adds game.kgm keys."""
        root = self.game_dir(folder, where)
        shutil.rmtree(root, ignore_errors=True)
        description = {"name": folder or where, "script": "main.js", **keys}
        kestal.write_tree(root, {"game.kgm": kestal.kgm(**description),
                                 "scripts/main.js": (PRELUDE if prelude else "") + main,
                                 **(files or {})})
        return root

    def env(self, **extra):
        return kestal.headless_env(self.dir, **extra)

    def command(self, args, limits=None):
        """The engine's command line, under prlimit when `limits` names resource
        limits ({"data": bytes, "nofile": count}, as prlimit spells them)."""
        limited = ["prlimit"] + ["--%s=%d" % item for item in limits.items()] if limits else []
        return [*limited, self.engine, *args]

    def popen(self, args, env=None, limits=None, **streams):
        """Starts the engine; its standard output and errors come through one pipe
        unless `streams` says otherwise."""
        streams = {"stdout": subprocess.PIPE, "stderr": subprocess.STDOUT, **streams}
        return subprocess.Popen(self.command(args, limits), cwd=self.dir, env=env or self.env(),
                                stdin=subprocess.DEVNULL, **streams)

    def run(self, args, timeout=60, env=None, limits=None):
        """Runs to the end; returns (exit code, standard output)."""
        proc = subprocess.run(self.command(args, limits), cwd=self.dir, env=env or self.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=timeout)
        return proc.returncode, proc.stdout.decode("latin-1")

    def run_apart(self, args, timeout=60, env=None):
        """Runs to the end; returns (exit code, standard output, standard error),
        the two streams apart."""
        proc = subprocess.run(self.command(args), cwd=self.dir, env=env or self.env(),
                              capture_output=True, stdin=subprocess.DEVNULL, timeout=timeout)
        return proc.returncode, proc.stdout.decode("latin-1"), proc.stderr.decode("latin-1")

    def watch(self, args, text, quiet=0.0, timeout=30, env=None, limits=None):
        """Runs until `text` has appeared on standard output and nothing more came
        for `quiet` seconds, or the process ended, or the time is up; then stops
        it. Returns (the output, whether the process was still running)."""
        proc = self.popen(args, env=env, limits=limits)
        os.set_blocking(proc.stdout.fileno(), False)
        wanted = text.encode("latin-1")
        seen, last = b"", time.time()
        deadline = time.time() + timeout
        while time.time() < deadline:
            chunk = proc.stdout.read()
            if chunk:
                seen, last = seen + chunk, time.time()
            elif proc.poll() is not None:
                break
            elif wanted in seen and time.time() - last >= quiet:
                break
            else:
                time.sleep(0.02)
        alive = proc.poll() is None
        if alive:
            proc.kill()
        proc.wait()
        seen += proc.stdout.read() or b""
        proc.stdout.close()
        return seen.decode("latin-1"), alive

    def run_until(self, args, text, quiet=0.0, timeout=30, env=None, limits=None):
        """The output of watch()."""
        return self.watch(args, text, quiet, timeout, env, limits)[0]

    def result(self, folder, root=None, where="games"):
        """The lines of a game's other/result.txt, or None when it wrote none."""
        path = os.path.join(root or self.game_dir(folder, where), "other", "result.txt")
        if not os.path.exists(path):
            return None
        with open(path, encoding="latin-1") as f:
            return f.read().splitlines()


def check_problems(lines, count):
    """What is wrong with a game's check lines: no result at all, failed
    checks, or a number of checks other than `count`."""
    if lines is None:
        return ["the game wrote no result"]
    problems = [line for line in lines if not line.startswith("ok ")]
    if len(lines) != count:
        problems.append("%d checks, expected %d" % (len(lines), count))
    return problems


def assert_checks(test, lines, count):
    """All of a game's check lines passed, and there were `count` of them."""
    test.assertEqual(check_problems(lines, count), [], "\n".join(lines or []))


def run_checks(test, base, folder, count, timeout=60):
    """Runs the game in `folder` to its end and asserts its check lines (all
    passed, `count` of them); the engine's output shows when it wrote none."""
    code, out = base.run(["-game", folder], timeout=timeout)
    lines = base.result(folder)
    test.assertIsNotNone(lines, out)
    assert_checks(test, lines, count)


class Checker:
    """Collects failures for test programs that are plain scripts."""

    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL:", what)

    def lines(self, lines, expected_count, what):
        """A game's check() lines: all ok, and as many as expected."""
        for problem in check_problems(lines, expected_count):
            self.check(False, what + ": " + problem)

    def exit(self):
        raise SystemExit(1 if self.failures else 0)
