#!/usr/bin/env python3
"""Whole-program start-up figures, median of 20 runs of the real engine:
- `engine -version`: process start, engine.ini, window, driver, teardown;
- `engine -game flip` whose script presents one frame and exits: start to the
  first presented frame, plus the (short) teardown.
Run after a build: python3 bench/startup_time.py [build directory]"""
import statistics
import subprocess
import sys
import tempfile
import time

import build_dir  # noqa: F401  (first: it sets the paths)
import kestal  # noqa: E402


def median_ms(base, *args, runs=20):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        out = kestal.run_engine(base, *args)
        times.append((time.perf_counter() - start) * 1000)
        if out.returncode != 0:
            raise SystemExit("engine failed: %s" % out.stdout + out.stderr)
    return statistics.median(times)


with tempfile.TemporaryDirectory() as base:
    kestal.make_base(base, games={"flip": kestal.game("function game() { FlipScreen(); Exit(); }")})
    version = median_ms(base, "-version")
    flip = median_ms(base, "-game", "flip")
    print("engine -version:            %7.1f ms (median of 20)" % version)
    print("engine -game flip (1 frame): %7.1f ms (median of 20)" % flip)
