"""Small games run by the real engine on a temporary copy of the base directory.

A game that checks things gets a prelude: check(condition, what) and
same(actual, expected, what) collect lines, finish() writes them to
other/result.txt and calls Exit(). Runs that end in a script error are read
from standard output, where every error report is written.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402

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


def kgm(name="test", script="main.js", **keys):
    keys = dict(name=name, script=script, **keys)
    return "".join("%s=%s\n" % (k, v) for k, v in keys.items())


class Base:
    """A temporary base directory made from the built one."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kestal-script-")
        shutil.rmtree(self.dir)
        shutil.copytree(kestal.BASE, self.dir, symlinks=True)
        shutil.rmtree(os.path.join(self.dir, "games"), ignore_errors=True)
        os.makedirs(os.path.join(self.dir, "games"))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.dir, ignore_errors=True)

    def add_game(self, folder, main, prelude=True, where="games", files=None, **keys):
        root = os.path.join(self.dir, where, folder) if folder else os.path.join(self.dir, where)
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "game.kgm"), "w") as f:
            f.write(kgm(**{"name": folder or where, **keys}))
        with open(os.path.join(root, "scripts", "main.js"), "w", encoding="latin-1") as f:
            f.write((PRELUDE if prelude else "") + main)
        for name, text in (files or {}).items():
            with open(os.path.join(root, name), "w", encoding="latin-1") as f:
                f.write(text)
        return root

    def env(self, **extra):
        env = kestal.headless_env(self.dir)
        env.update(extra)
        return env

    def popen(self, args, env=None):
        return subprocess.Popen([kestal.ENGINE, *args], cwd=self.dir, env=env or self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL)

    def run(self, args, timeout=60):
        """Runs to the end; returns (exit code, standard output)."""
        proc = subprocess.run([kestal.ENGINE, *args], cwd=self.dir, env=self.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=timeout)
        return proc.returncode, proc.stdout.decode("latin-1")

    def run_until_quiet(self, args, text, quiet=0.3, timeout=30):
        """Runs until text has appeared on standard output and nothing more
        came for `quiet` seconds (the error screen is then waiting), or the
        process ended; stops it and returns the output."""
        proc = self.popen(args)
        os.set_blocking(proc.stdout.fileno(), False)
        seen, last = b"", time.time()
        deadline = time.time() + timeout
        while time.time() < deadline:
            chunk = proc.stdout.read()
            if chunk:
                seen, last = seen + chunk, time.time()
            elif proc.poll() is not None:
                break
            elif text.encode("latin-1") in seen and time.time() - last > quiet:
                break
            else:
                time.sleep(0.02)
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        rest = proc.stdout.read() or b""
        return (seen + rest).decode("latin-1")

    def result(self, folder):
        path = os.path.join(self.dir, "games", folder, "other", "result.txt")
        if not os.path.exists(path):
            return None
        with open(path, encoding="latin-1") as f:
            return f.read().splitlines()


def assert_checks(test, lines, count):
    """All of a game's check lines passed, and there were `count` of them."""
    test.assertIsNotNone(lines, "the game wrote no result")
    failed = [line for line in lines if not line.startswith("ok ")]
    test.assertEqual(failed, [])
    test.assertEqual(len(lines), count, "\n".join(lines))
