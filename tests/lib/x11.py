"""Real X events for engine windows under Xvfb: xdotool for keys, Xlib through
ctypes for the window manager's close request."""
import ctypes
import ctypes.util
import glob
import os
import subprocess
import sys
import time

import kestal


def run_under_xvfb():
    """Starts this test program again under an Xvfb server of its own (once),
    so that it never depends on the display it was started from. The server
    must not reset when its last client leaves: an engine started during the
    reset finds no display."""
    if os.environ.get("KESTAL_UNDER_XVFB"):
        return
    os.environ["KESTAL_UNDER_XVFB"] = "1"
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24 -noreset", sys.executable,
                           os.path.abspath(sys.argv[0]), *sys.argv[1:]])


class Xvfb:
    """An Xvfb server of its own on a free display, for a screen depth other
    than the one the tests run under; stopped at the end of the with block."""

    def __init__(self, depth=24):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                      "1024x768x%d" % depth, "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.proc.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.proc.kill()
        self.proc.wait()


def engine_env(base, **extra):
    """Environment for a run on the base directory `base` whose window shows on
    this X display."""
    env = kestal.headless_env(base, **extra)
    env.update(DISPLAY=os.environ["DISPLAY"], SDL_VIDEODRIVER="x11")
    return env


def start_engine(test, base, args, title):
    """Starts the engine with `args` on the base directory `base` and this
    display; the test kills it at its end if it still runs. Returns (the
    process, its window, whose title matches `title`)."""
    proc = subprocess.Popen([kestal.ENGINE, *args], cwd=base, env=engine_env(base),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    test.addCleanup(lambda: proc.poll() is None and proc.kill())
    return proc, find_window(proc.pid, title)


def start_game(test, base, folder):
    """start_engine() for the game `folder`, whose name is `folder` too."""
    return start_engine(test, base, ["-game", folder], "^%s - " % folder)


def find_window(pid, title, timeout=30.0):
    """The X window id of the process `pid` once it shows a window whose title
    matches `title` (the window may be re-created when the driver sets up)."""
    deadline = time.time() + timeout
    previous = None
    while time.time() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                              "--name", title], capture_output=True, text=True)
        ids = out.stdout.split()
        if ids and ids == previous:
            return int(ids[-1])
        previous = ids
        time.sleep(0.3)
    raise TimeoutError("no window for process %d" % pid)


def window_pixels(window, display=None):
    """What the X server shows in the window: (width, height, 8-bit RGBA rows),
    read by ImageMagick."""
    env = dict(os.environ, DISPLAY=display or os.environ["DISPLAY"])
    size = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], env=env,
                          capture_output=True, text=True, check=True).stdout
    geometry = dict(line.split("=", 1) for line in size.split())
    raw = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgba:-"], env=env,
                         capture_output=True, check=True).stdout
    return int(geometry["WIDTH"]), int(geometry["HEIGHT"]), raw


def key(window, name):
    """Presses and releases a key through XTEST with the window focused."""
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
    subprocess.run(["xdotool", "key", name], check=True)


def screenshot_and_quit(test, proc, window, base):
    """Presses F12, then Alt+F4; checks that the engine ended with exit code 0
    and saved one screenshot below `base`, and returns its path."""
    key(window, "F12")
    time.sleep(0.5)
    key(window, "alt+F4")
    proc.communicate(timeout=10)
    test.assertEqual(proc.returncode, 0)
    shots = glob.glob(os.path.join(base, "screenshots", "screenshot *.png"))
    test.assertEqual(len(shots), 1, shots)
    return shots[0]


def hold(window, name, seconds=0.1):
    """Holds a key down for `seconds` with the window focused, as a player
    does: a game that reads the key state once a frame sees it pressed."""
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
    subprocess.run(["xdotool", "keydown", name], check=True)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", name], check=True)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close(window):
    """Sends WM_DELETE_WINDOW, as a window manager does when the user closes it."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    event = _Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)
