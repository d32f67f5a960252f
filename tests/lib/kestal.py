"""Helpers for tests that run the real engine on temporary base directories:
run environments, base directories and game files, test drivers, and pictures
read back through ImageMagick. games.py builds on them for games that check
things and report results."""
import os
import shutil
import subprocess
import tempfile
import time

BUILD = os.environ.get("KESTAL_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
BASE = os.environ.get("KESTAL_BASE", os.path.join(BUILD, "base"))
ENGINE = os.path.join(BASE, "engine")
TOOLS = os.environ.get("KESTAL_TOOLS", os.path.join(BUILD, "tools"))
SOURCE = os.environ.get("KESTAL_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
STUB_DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stub_driver.cc")
# Every 3D call written to the file named by KESTAL_DRIVER_LOG: build_driver's
# sources for it.
RECORDING_DRIVER = (STUB_DRIVER,
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "recording_driver.cc"),
                    os.path.join(SOURCE, "drivers", "null", "Images.cpp"))
# standard32.so with SDL events at chosen flips (tests/lib/input_driver.cpp).
INPUT_DRIVER = os.path.join(BUILD, "testdrivers", "input.so")


def sanitized():
    """Whether the build under test is the sanitizer build. Its engine reserves
    terabytes of shadow memory at start, so it cannot run under prlimit's
    memory limits."""
    try:
        with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
            return "KESTAL_SANITIZE:BOOL=ON" in f.read()
    except OSError:
        return False


def headless_env(base, **extra):
    """Environment for a headless run on the base directory `base`."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)  # a message box on a real display would wait for a click
    env.update(KESTAL_DIRECTORY=base, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
               SDL_AUDIODRIVER="dummy")
    env.update({k: str(v) for k, v in extra.items()})
    return env


def make_base(root, games=None, startup=None, engine_ini=None, copy=("system",)):
    """Builds a base directory in `root`: the entries `copy` of the built one
    (its system/ directory unless told otherwise), optional games {folder:
    {relative path: text or bytes}}, an optional start-up game and an optional
    engine.ini text."""
    for name in copy:
        source, target = os.path.join(BASE, name), os.path.join(root, name)
        if os.path.isdir(source):
            shutil.copytree(source, target, symlinks=True)
        else:
            shutil.copy2(source, target)
    for folder, files in (games or {}).items():
        write_tree(os.path.join(root, "games", folder), files)
    if startup is not None:
        write_tree(os.path.join(root, "startup"), startup)
    if engine_ini is not None:
        write_tree(root, {"engine.ini": engine_ini})
    return root


def write_tree(directory, files):
    """Writes `files` {relative path: text or bytes} below `directory`."""
    for path, content in files.items():
        full = os.path.join(directory, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(full, mode) as f:
            f.write(content)


def kgm(**keys):
    """The text of a game.kgm with `keys` in order."""
    return "".join(f"{k}={v}\n" for k, v in keys.items())


def game(script, **keys):
    """Files of a minimal game whose scripts/main.js is `script`."""
    description = {"name": "test", "script": "main.js", "screen_width": 320, "screen_height": 240}
    description.update(keys)
    return {"game.kgm": kgm(**description), "scripts/main.js": script}


def run_engine(base, *args, timeout=60, env=None, **extra):
    """Runs the engine on `base`; returns the CompletedProcess (text output)."""
    return subprocess.run([ENGINE, *args], cwd=base, env=env or headless_env(base, **extra),
                          capture_output=True, text=True, timeout=timeout)


def run_tool(name, *args, cwd=None, timeout=60):
    """Runs the built tool `name`; returns the CompletedProcess (text output)."""
    return subprocess.run([os.path.join(TOOLS, name), *args], cwd=cwd, capture_output=True,
                          text=True, timeout=timeout)


def build_driver(path, hidden=(), sources=(STUB_DRIVER,)):
    """Compiles a test video driver (by default the one whose every entry point
    does nothing) to `path`, hiding the symbols in `hidden`."""
    command = ["g++", "-std=c++17", "-shared", "-fPIC", "-I", SOURCE, *sources, "-o", path]
    if hidden:
        script = path + ".map"
        with open(script, "w") as f:
            f.write("{ global: *; local: %s };\n" % "".join(s + "; " for s in hidden))
        command.append("-Wl,--version-script=" + script)
    subprocess.run(command, check=True)


def use_input_driver(base, ini=""):
    """Makes input.so the video driver of the base directory `base`, with
    further engine.ini text `ini`. Runs then take their events from
    KESTAL_INPUT_EVENTS (lines, or ";" between them) or KESTAL_INPUT_FILE."""
    shutil.copy2(INPUT_DRIVER, os.path.join(base, "system", "video", "input.so"))
    write_tree(base, {"engine.ini": "[Video]\nDriver=input.so\n" + ini})


def cpu_seconds(pid):
    """User and system CPU time the process `pid` has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def core_share(proc, seconds):
    """The share of one core the running process `proc` uses over the next
    `seconds`; the process is stopped afterwards."""
    cpu, wall = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(proc.pid) - cpu) / (time.monotonic() - wall)
    proc.kill()
    proc.wait()
    return share


def rgba_pixels(path, *operations, cwd=None):
    """A picture's pixels as 8-bit RGBA bytes, row by row, decoded by ImageMagick
    after its `operations` (a crop, for example)."""
    return subprocess.run(["convert", path, *operations, "-depth", "8", "rgba:-"], cwd=cwd,
                          capture_output=True, check=True).stdout


def picture_size(path):
    """(width, height) of a picture, as ImageMagick reads it."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    return int(size[0]), int(size[1])


class TempBase:
    """A temporary base directory, removed afterwards."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="kestal-base-")
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)
