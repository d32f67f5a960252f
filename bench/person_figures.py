#!/usr/bin/env python3
"""The persons' figures, each a ratio measured in one run:
- one map frame at 640x480, four layers and 200 persons (bench_map_engine),
  against memcpy of the four layers' pixels, and the same frame without
  persons; each the best of fifteen repetitions, interleaved;
- name lookups: a frame whose update script reads and writes the x of every
  person, with 2,000 persons against 200 (the real engine, timed inside the
  game over many UpdateMapEngine() calls);
- closing a map of 2,000 map persons against one of 200 (the real engine,
  the closes of many ChangeMap() calls timed from the update script to the
  default exit script, which runs once the persons are gone);
the game figures are each the median of five runs, the two sizes in turns.

usage: person_figures.py [build directory] (default: ./build)"""
import json
import os
import subprocess
import sys
from collections import defaultdict

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
os.environ.setdefault("KESTAL_BUILD", build)
os.environ.setdefault("KESTAL_BASE", os.path.join(build, "base"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lib"))
import games  # noqa: E402
import maps  # noqa: E402
import rss  # noqa: E402


def frame_figures():
    out = subprocess.run([os.path.join(build, "bench_map_engine"), "--benchmark_format=json",
                          "--benchmark_filter=MapFrame|Memcpy", "--benchmark_repetitions=15",
                          "--benchmark_min_time=0.1", "--benchmark_enable_random_interleaving=true"],
                         check=True, capture_output=True, text=True,
                         env=dict(os.environ, SDL_VIDEODRIVER="offscreen")).stdout
    runs = defaultdict(list)
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            runs[b["run_name"]].append(b["real_time"])
    best = {name: min(times) for name, times in runs.items()}
    copy = best["BM_MemcpyFourLayers"]
    print("map frame, 640x480, 4 layers, 200 persons: %.0f us = %.2f x memcpy of the four layers (%.0f us)"
          % (best["BM_MapFrameWithPersons"] / 1000, best["BM_MapFrameWithPersons"] / copy, copy / 1000))
    print("  the same frame without persons: %.2f x memcpy" % (best["BM_MapFrame"] / copy))


SPRITE = rss.version3(8, 8, [rss.solid(8, 8, (255, 0, 0, 255))], [("south", [(0, 8)])])

LOOKUPS = r"""
function measure() {
  var t = GetTime();
  for (var k = 0; k < %(frames)d; k++) UpdateMapEngine();
  var f = OpenRawFile("time.txt", true);
  f.write(CreateByteArrayFromString(String((GetTime() - t) / %(frames)d)));
  f.close();
  ExitMapEngine();
}
function game() {
  for (var i = 0; i < %(persons)d; i++) CreatePerson("p" + i, "p.rss", false);
  names = GetPersonList();
  SetUpdateScript("for (var i = 0; i < names.length; i++) SetPersonX(names[i], GetPersonX(names[i]) + 1);");
  MapEngine("m.rmp", 60);
  Exit();
}
"""

CLOSES = r"""
var closes = 0, total = 0, t0 = 0, timing = false;
function game() {
  SetDefaultMapScript(SCRIPT_ON_LEAVE_MAP, "if (timing) { total += GetTime() - t0; timing = false; }");
  SetUpdateScript("if (closes++ < %(closes)d) { timing = true; t0 = GetTime(); ChangeMap('m.rmp'); }"
                  + " else ExitMapEngine();");
  MapEngine("m.rmp", 1000);
  var f = OpenRawFile("time.txt", true);
  f.write(CreateByteArrayFromString(String(total / %(closes)d)));
  f.close();
  Exit();
}
"""


def game_time(base, name, script, entities=()):
    layer = maps.Layer(64, 64)
    root = base.add_game(name, script, prelude=False, files={
        "spritesets/p.rss": SPRITE,
        "maps/m.rmp": maps.map_file([layer], entities=entities, scripts={0: "measure()"}
                                    if "measure" in script else None)})
    code, out = base.run(["-game", name], timeout=600)
    with open(os.path.join(root, "other", "time.txt")) as f:
        return float(f.read())


def median_pair(base, name, small, large):
    """The median of five runs of each game, taken in turns, so a busy spell
    of the machine hits both sizes alike. A median, not the best: the closes
    are timed on the millisecond clock, whose steps make the smallest of
    several sums too small."""
    times = {"small": [], "large": []}
    for _ in range(5):
        for size, (script, entities) in (("small", small), ("large", large)):
            times[size].append(game_time(base, name + size, script, entities))
    return sorted(times["small"])[2], sorted(times["large"])[2]


def lookup_figures(base):
    small, large = median_pair(base, "look", (LOOKUPS % {"persons": 200, "frames": 3000}, ()),
                               (LOOKUPS % {"persons": 2000, "frames": 300}, ()))
    print("update script reading and writing every person's x: %.3f ms with 2,000 persons,"
          " %.3f ms with 200: %.1f x" % (large, small, large / small))


def close_figures(base):
    def people(n):
        return [maps.person(16 + (i % 60) * 16, 16 + (i // 60) * 16, 0, "m%d" % i, "p.rss")
                for i in range(n)]
    small, large = median_pair(base, "close", (CLOSES % {"closes": 5000}, people(200)),
                               (CLOSES % {"closes": 500}, people(2000)))
    print("closing a map: %.3f ms with 2,000 map persons, %.3f ms with 200: %.1f x"
          % (large, small, large / small))


frame_figures()
with games.Base(engine_ini="[Video]\nDriver=null.so\n") as base:
    lookup_figures(base)
    close_figures(base)
