#!/usr/bin/env python3
"""Runs bench_blend and bench_driver and prints each blend figure with its
ratio to memcpy/memset and to pixman OVER measured in the same run. The
repetitions of all benchmarks run interleaved in random order, so figures
and references meet the same load from the rest of the machine; each figure
is the best of its repetitions, the one least disturbed.

usage: blend_ratios.py [build directory] (default: ./build)
"""
import json
import os
import subprocess
import sys
from collections import defaultdict

build = sys.argv[1] if len(sys.argv) > 1 else "build"
REPS = "15"


def run(program):
    out = subprocess.run(
        [os.path.join(build, program), "--benchmark_format=json",
         "--benchmark_repetitions=" + REPS, "--benchmark_min_time=0.1",
         "--benchmark_enable_random_interleaving=true"],
        check=True, capture_output=True, text=True,
        env=dict(os.environ, SDL_VIDEODRIVER="offscreen")).stdout
    runs = defaultdict(list)
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration" and "items_per_second" in b:
            runs[b["run_name"]].append(b["items_per_second"])
    return {name: max(v) for name, v in runs.items()}


blend = run("bench_blend")
driver = run("bench_driver")
best = max((n.rsplit("/", 1)[1] for n in blend if n.startswith("BM_BlendBlit/")), key=int)
targets = {"0": "320x240", "1": "640x480"}

rows = []
for t, size in targets.items():
    copy, fill = blend[f"BM_Memcpy/{t}"], blend[f"BM_Memset/{t}"]
    over, over_sprite = blend[f"BM_PixmanOver/{t}/0"], blend[f"BM_PixmanOver/{t}/1"]
    rows += [
        (size, "BLEND blit, random alpha", blend[f"BM_BlendBlit/{t}/0/{best}"], copy, over),
        (size, "BLEND blit, sprite alpha", blend[f"BM_BlendBlit/{t}/1/{best}"], copy,
         over_sprite),
        (size, "REPLACE blit", blend[f"BM_ReplaceBlit/{t}"], copy, over),
        (size, "BLEND rectangle", blend[f"BM_BlendRectangle/{t}/{best}"], fill,
         blend[f"BM_PixmanOverSolid/{t}"]),
        (size, "masked blit", blend[f"BM_MaskBlit/{t}/{best}"], copy, over),
        (size, "transformed blit 0.3 rad", blend[f"BM_TransformBlit/{t}"], copy,
         blend[f"BM_PixmanOverRotated/{t}"]),
        (size, "driver DrawRectangle opaque", driver[f"BM_DriverRectangle/{t}/255"],
         driver[f"BM_Memset/{t}"], None),
        (size, "driver DrawRectangle alpha 128", driver[f"BM_DriverRectangle/{t}/128"],
         driver[f"BM_Memset/{t}"], None),
    ]
copy = blend["BM_Memcpy/0"]
rows += [
    ("256x256", "Image32 rescale x2 (incl. copy)", blend["BM_Image32Rescale2x"], copy,
     blend["BM_PixmanOver/0/0"]),
    ("256x256", "Image32 rotate 0.3 (incl. copy)", blend["BM_Image32Rotate"], copy,
     blend["BM_PixmanOver/0/0"]),
]

print(f"{'target':8} {'operation':34} {'Mpx/s':>8} {'x memcpy/memset':>16} {'x pixman':>9}")
for size, name, value, ref, pix in rows:
    p = f"{value / pix:9.2f}" if pix else f"{'':9}"
    print(f"{size:8} {name:34} {value / 1e6:8.0f} {value / ref:16.2f} {p}")
print(f"(kernel level {best}; best of {REPS} interleaved repetitions, references in the same "
      "process)")
