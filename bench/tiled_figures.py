#!/usr/bin/env python3
"""The Tiled maps' figures:
- opening a 200 x 200, 4-layer .tmx directly against opening the map file
  map_from_tmx makes of it, and one map frame of a converted map with flipped
  tiles, a group and opacity against the same map without them
  (bench_tiled_maps): ratios of the medians of one run, ten repetitions each;
- the peak memory (maximum resident set) of map_from_tmx on a map whose
  256 x 256 layer is 1.4 MB of zlib data that would inflate to 1.4 GB, also
  for a second map_from_tmx when one is given (an older build, say).

usage: tiled_figures.py [build directory] [other map_from_tmx]"""
import base64
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import zlib

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
others = sys.argv[2:]


def bench_ratios():
    out = subprocess.run([os.path.join(build, "bench_tiled_maps"), "--benchmark_repetitions=10",
                          "--benchmark_format=json"], capture_output=True, text=True,
                         check=True, env=dict(os.environ, KESTAL_BASE=os.path.join(build, "base")))
    times = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], []).append(b["real_time"])
    median = {name: statistics.median(values) for name, values in times.items()}
    for a, b in (("BM_OpenTmx", "BM_OpenConvertedRmp"),
                 ("BM_FrameFlippedGroupedFaded", "BM_FramePlain")):
        print("%s / %s: %.3g / %.3g = %.2f x" % (a, b, median[a], median[b], median[a] / median[b]))


def bomb(path):
    """A 256 x 256 map whose layer is 1.4 MB of zlib data of zeros."""
    packer = zlib.compressobj(9)
    chunks, packed = bytes(64 << 20), []
    while sum(len(p) for p in packed) < 1400000:
        packed.append(packer.compress(chunks))
    packed.append(packer.flush())
    data = b"".join(packed)
    subprocess.run(["convert", "-size", "32x16", "xc:red", os.path.join(os.path.dirname(path),
                                                                       "t.png")], check=True)
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<map orientation="orthogonal" width="256" height="256" '
                'tilewidth="16" tileheight="16"><tileset firstgid="1" name="t" tilewidth="16" '
                'tileheight="16"><image source="t.png"/></tileset>'
                '<layer name="l" width="256" height="256">'
                '<data encoding="base64" compression="zlib">%s</data></layer></map>\n'
                % base64.b64encode(data).decode())
    return len(data)


def peak_memory(tool, tmx):
    run = subprocess.run(["/usr/bin/time", "-v", tool, tmx, tmx + ".rmp"], capture_output=True,
                         text=True)
    kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    return kb / 1024, run.returncode, run.stdout.strip()


def memory_figures():
    with tempfile.TemporaryDirectory() as d:
        tmx = os.path.join(d, "bomb.tmx")
        size = bomb(tmx)
        print("zlib layer: %.2f MB" % (size / 1e6))
        for tool in [os.path.join(build, "tools", "map_from_tmx"), *others]:
            mb, code, out = peak_memory(tool, tmx)
            print("%s: peak %.1f MB, exit %d: %s" % (tool, mb, code, out[-120:]))


bench_ratios()
memory_figures()
