#!/usr/bin/env python3
"""Runs bench_script_calls and prints each per-call figure with its ratio to
GetTime() (a trivial native) and to an empty script function, all measured in
the same process. Each figure is the best of several repetitions, the one
least disturbed by other load on the machine.

usage: script_call_ratios.py [build directory] (default: ./build)
"""
import json
import os
import subprocess
import sys
from collections import defaultdict

build = sys.argv[1] if len(sys.argv) > 1 else "build"
REPS = "9"

out = subprocess.run([os.path.join(build, "bench_script_calls"), "--benchmark_format=json",
                      "--benchmark_repetitions=" + REPS], check=True, capture_output=True,
                     text=True, env=dict(os.environ, SDL_VIDEODRIVER="offscreen")).stdout
rates = defaultdict(list)
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") == "iteration":
        rates[b["run_name"]].append(b["items_per_second"])
ns = {name: 1e9 / max(values) for name, values in rates.items()}

rows = [("empty script function", "BM_EmptyScriptFunction"),
        ("empty script function, not inlined", "BM_EmptyScriptFunctionNotInlined"),
        ("GetTime()", "BM_TrivialNative"),
        ("CreateColor(1, 2, 3)", "BM_CreateColor"),
        ("CreateColor(1, 2, 3).red", "BM_CreateColorAndReadIt")]
print(f"{'call':36} {'ns':>8} {'x GetTime':>10} {'x empty':>8}")
for label, name in rows:
    print(f"{label:36} {ns[name]:8.1f} {ns[name] / ns['BM_TrivialNative']:10.2f} "
          f"{ns[name] / ns['BM_EmptyScriptFunctionNotInlined']:8.2f}")
print(f"(best of {REPS} repetitions, one process; 'empty' is the not-inlined call)")
