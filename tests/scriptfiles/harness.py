"""Runs small games on the real engine in a temporary copy of the base directory.

A test game's script gets a prelude with check(condition, what) and finish(),
which writes the collected lines to other/result.txt and calls Exit(). Tests
that expect a script error read the engine's standard output instead (the
error screen then waits for a key, so such runs are stopped by the harness).
"""
import os
import shutil
import subprocess
import tempfile
import time

BASE = os.environ["KESTAL_BASE"]
TOOLS = os.environ.get("KESTAL_TOOLS", "")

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
    def __init__(self, engine_ini=None):
        self.dir = tempfile.mkdtemp(prefix="kestal_files2_")
        shutil.rmtree(self.dir)
        shutil.copytree(BASE, self.dir, symlinks=True)
        if engine_ini is not None:
            with open(os.path.join(self.dir, "engine.ini"), "w") as f:
                f.write(engine_ini)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def game_dir(self, folder):
        return os.path.join(self.dir, "games", folder)

    def add_game(self, folder, main, files=None, prelude=True):
        root = self.game_dir(folder)
        os.makedirs(os.path.join(root, "scripts"), exist_ok=True)
        with open(os.path.join(root, "game.kgm"), "w") as f:
            f.write("name=%s\nscript=main.js\n" % folder)
        with open(os.path.join(root, "scripts", "main.js"), "w") as f:
            f.write((PRELUDE if prelude else "") + main)
        for name, data in (files or {}).items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb" if isinstance(data, bytes) else "w") as f:
                f.write(data)
        return root

    def env(self):
        env = dict(os.environ)
        env["KESTAL_DIRECTORY"] = self.dir
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
        env.setdefault("ALSOFT_DRIVERS", "null")
        return env

    def engine(self):
        return os.path.join(self.dir, "engine")

    def run(self, args, timeout=60):
        """Runs to the end; returns (exit code, standard output)."""
        proc = subprocess.run([self.engine(), *args], cwd=self.dir, env=self.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=timeout)
        return proc.returncode, proc.stdout.decode("latin-1")

    def run_until(self, args, text, timeout=30):
        """Runs until text appears on standard output (or the process ends or
        the time is up), then stops it. Returns the output seen."""
        proc = subprocess.Popen([self.engine(), *args], cwd=self.dir, env=self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL)
        os.set_blocking(proc.stdout.fileno(), False)
        seen = b""
        deadline = time.time() + timeout
        while time.time() < deadline and text.encode("latin-1") not in seen:
            chunk = proc.stdout.read()
            if chunk:
                seen += chunk
            elif proc.poll() is not None:
                break
            else:
                time.sleep(0.02)
        proc.kill()
        proc.wait()
        rest = proc.stdout.read()
        return (seen + (rest or b"")).decode("latin-1")

    def result(self, folder, root=None):
        path = os.path.join(root or self.game_dir(folder), "other", "result.txt")
        if not os.path.exists(path):
            return None
        with open(path, encoding="latin-1") as f:
            return f.read().splitlines()


class Checker:
    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL:", what)

    def lines(self, lines, expected_count, what):
        """A game's check() lines: all ok, and as many as expected."""
        if lines is None:
            self.check(False, what + ": no result file")
            return
        for line in lines:
            self.check(line.startswith("ok "), what + ": " + line)
        self.check(len(lines) == expected_count,
                   "%s: %d checks, expected %d" % (what, len(lines), expected_count))

    def exit(self):
        raise SystemExit(1 if self.failures else 0)
