#!/usr/bin/env python3
"""Whole-process CPU of an idle frame: a game that flips a nearly unchanged
320x240 screen at 60 frames a second at scale 2, against the reference
program present.c presenting the same frames three ways (its own conversion
into the window surface, a streaming texture with SDL's default renderer, the
same with SDL's software renderer; and the first with SDL's framebuffer
acceleration off), all measured in the same run, under SDL's `dummy` video
driver and under an Xvfb server of our own. Each figure is the
share of one core over a 10-second window, median of the rounds.

usage: idle_frame.py [build directory] [present.c] [rounds]
(defaults: ./build, ../shared/bench/present.c beside the checkout, 3)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lib"))
if len(sys.argv) > 1:
    os.environ["KESTAL_BUILD"] = os.path.abspath(sys.argv[1])
    os.environ["KESTAL_BASE"] = os.path.join(os.path.abspath(sys.argv[1]), "base")
import games  # noqa: E402
import kestal  # noqa: E402
import x11  # noqa: E402

REFERENCE = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "shared",
                                                                "bench", "present.c")
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
WARM_UP, WINDOW = 1.5, 10.0
# (name, present.c mode, environment). "direct" is the surface mode with
# SDL's own renderer behind the window surface turned off, which is how the
# engine presents without a GPU.
REFERENCES = (("surface", "surface", {}),
              ("direct", "surface", {"SDL_FRAMEBUFFER_ACCELERATION": "0"}),
              ("render", "render", {}),
              ("soft", "soft", {}))

# A small square moves; the rest of the screen stays black.
GAME = r"""
function game() {
  SetFrameRate(60);
  var white = CreateColor(255, 255, 255), t = GetTime(), n = 0;
  while (GetTime() - t < %d) {
    Rectangle(n %% 300, 100, 20, 20, white);
    FlipScreen();
    ++n;
  }
  Exit();
}
"""


def share_of_core(proc):
    """CPU of the running process over WINDOW seconds after WARM_UP, as a share
    of one core; the process is stopped afterwards."""
    time.sleep(WARM_UP)
    if proc.poll() is not None:
        raise SystemExit("the program ended early: %s" % (proc.stdout.read() if proc.stdout else ""))
    return kestal.core_share(proc, WINDOW)


def video_env(env, display):
    env = dict(env)
    if display:
        env.update(SDL_VIDEODRIVER="x11", DISPLAY=display)
    else:
        env.pop("DISPLAY", None)
        env["SDL_VIDEODRIVER"] = "dummy"
    return env


def measure(base, present, display):
    """{program: share of a core} for the engine and each reference mode."""
    seconds = int((WARM_UP + WINDOW) * 1000) + 5000
    kestal.write_tree(base.game_dir("idle"), {"scripts/main.js": GAME % seconds})
    figures = {}
    env = video_env(base.env(), display)
    figures["engine"] = share_of_core(base.popen(["-game", "idle"], env=env,
                                                 stdout=subprocess.DEVNULL))
    for name, mode, extra in REFERENCES:
        proc = subprocess.Popen([present, mode, str(int(WARM_UP + WINDOW) + 5)],
                                env=dict(env, **extra), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        figures[name] = share_of_core(proc)
    return figures


def main():
    with tempfile.TemporaryDirectory() as scratch, games.Base() as base:
        present = os.path.join(scratch, "present")
        flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", REFERENCE, *flags, "-o", present], check=True)
        base.add_game("idle", "", prelude=False, screen_width=320, screen_height=240)
        with x11.Xvfb() as server:
            rounds = {"dummy": [], "Xvfb": []}
            for _ in range(ROUNDS):
                rounds["dummy"].append(measure(base, present, None))
                rounds["Xvfb"].append(measure(base, present, server.display))
    names = [name for name, _, _ in REFERENCES]
    print("%-6s %-8s %7s" % ("video", "program", "% core") +
          "".join("%10s" % ("x " + name) for name in names))
    for video, runs in rounds.items():
        median = {name: statistics.median(r[name] for r in runs) for name in runs[0]}
        for name, value in median.items():
            ratios = "".join("%10.2f" % (value / median[m]) if median[m] else "%10s" % "-"
                             for m in names)
            print("%-6s %-8s %7.2f" % (video, name, 100 * value) + ratios)
    print("(median of %d rounds of %g s each; engine first, then the reference modes)"
          % (ROUNDS, WINDOW))


main()
