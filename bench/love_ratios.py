#!/usr/bin/env python3
"""kestal_gl.so and standard32.so against LÖVE, a peer engine on the same
OpenGL (Mesa's llvmpipe where there is no GPU), all under one Xvfb server of
this run's own, 640 x 480 windows at scale 1, vsync off:
- tiles: 4 layers of 41 x 30 16-pixel tiles (the first opaque, the others with
  fully clear parts) scrolling 1 pixel a frame, frames a second;
- sprites: the same with 200 animated 16 x 32 sprites, frames a second;
- idle: one small image at 60 frames a second, share of a core.
The engine draws each scene from bench/love_scenes.js, LÖVE from
bench/love_peer/. Rounds are interleaved (every program runs every workload
in each round, in an order that turns each round), unpinned; each figure is
the median over the rounds with its spread, and its ratio to LÖVE's figure
of the same round.

Needs LÖVE 11: apt-get install love (Debian's package).
usage: love_ratios.py [build directory] [rounds] (defaults: ./build, 5)"""
import os
import shutil
import statistics
import subprocess
import sys
import time

import build_dir  # noqa: F401  (first: it sets the paths)
import games  # noqa: E402
import kestal  # noqa: E402
import x11  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
WARM_UP, SECONDS = 1.5, 4.0      # frame-rate workloads
IDLE_WARM_UP, IDLE_WINDOW = 2.0, 6.0
WORKLOADS = ("tiles", "sprites", "idle")
DRIVERS = ("kestal_gl.so", "standard32.so")
PROGRAMS = ("LÖVE",) + DRIVERS
WINDOW_INI = "Scale=1\nFullscreen=false\nFilter=nearest\nVSync=false\n"


def engine_base(driver):
    base = games.Base("[Video]\nDriver=%s\n" % driver)
    kestal.write_tree(os.path.join(base.dir, "system", "video"),
                      {driver.replace(".so", ".ini"): WINDOW_INI})
    with open(os.path.join(HERE, "love_scenes.js")) as f:
        scenes = f.read()
    for workload in WORKLOADS:
        seconds = IDLE_WARM_UP + IDLE_WINDOW + 5 if workload == "idle" else SECONDS
        header = "var WORKLOAD = '%s', WARM_UP = %g, SECONDS = %g;\n" % (workload, WARM_UP, seconds)
        base.add_game(workload, header + scenes, prelude=False, screen_width=640,
                      screen_height=480)
    return base


def env():
    return dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")


def start(program, bases, workload, *times):
    if program == "LÖVE":
        return subprocess.Popen(["love", os.path.join(HERE, "love_peer"), workload,
                                 *map(str, times)], env=env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    base = bases[program]
    result = os.path.join(base.game_dir(workload), "other", "result.txt")
    if os.path.exists(result):
        os.remove(result)
    return subprocess.Popen([base.engine, "-game", workload], cwd=base.dir,
                            env=dict(env(), KESTAL_DIRECTORY=base.dir), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def frame_rate(program, bases, workload):
    proc = start(program, bases, workload, WARM_UP, SECONDS)
    out, _ = proc.communicate(timeout=120)
    if program == "LÖVE":
        return float(out.split()[-1])
    with open(os.path.join(bases[program].game_dir(workload), "other", "result.txt")) as f:
        return float(f.read())


def idle_share(program, bases):
    proc = start(program, bases, "idle", IDLE_WARM_UP + IDLE_WINDOW + 5)
    time.sleep(IDLE_WARM_UP)
    if proc.poll() is not None:
        raise SystemExit("%s ended early on the idle workload" % program)
    return kestal.core_share(proc, IDLE_WINDOW)


def measure(program, bases, workload):
    if workload == "idle":
        return idle_share(program, bases)
    return frame_rate(program, bases, workload)


def spread(values):
    return "%.4g (%.4g-%.4g)" % (statistics.median(values), min(values), max(values))


def main():
    if not shutil.which("love"):
        raise SystemExit("LÖVE is not installed: apt-get install love")
    x11.run_under_xvfb()
    bases = {driver: engine_base(driver) for driver in DRIVERS}
    figures = {(p, w): [] for p in PROGRAMS for w in WORKLOADS}
    try:
        for r in range(ROUNDS):
            order = PROGRAMS[r % 3:] + PROGRAMS[:r % 3]
            for workload in WORKLOADS:
                for program in order:
                    figures[program, workload].append(measure(program, bases, workload))
            print("round %d of %d done (load %s)" % (r + 1, ROUNDS, os.getloadavg()[0]),
                  file=sys.stderr)
    finally:
        for base in bases.values():
            base.__exit__()
    units = {"tiles": "frames/s", "sprites": "frames/s", "idle": "% of a core"}
    print("%-8s %-14s %-28s %s" % ("workload", "program", "median (least-most)",
                                   "ratio to LÖVE, median (least-most)"))
    for workload in WORKLOADS:
        scale = 100 if workload == "idle" else 1
        love = figures["LÖVE", workload]
        for program in PROGRAMS:
            values = figures[program, workload]
            ratios = [v / l if l else float("inf") for v, l in zip(values, love)]
            print("%-8s %-14s %-28s %s" % (workload, program,
                                           spread([v * scale for v in values]) + " " +
                                           units[workload], spread(ratios)))
    print("(%d rounds, interleaved; frame rates over %g s after %g s, idle CPU over %g s)"
          % (ROUNDS, SECONDS, WARM_UP, IDLE_WINDOW))


if __name__ == "__main__":
    main()
