#!/usr/bin/env python3
"""Whole logical frames of the real map engine with four players walking one
pixel a frame on a 256 x 256 map of 16-pixel tiles that holds n triggers and
n zones (16 to 64 pixels square, each running once on entry) at random
places, every one with a script: n = 10,000 (with scripts, and without)
against n = 100, in the same run, with the null display driver at 240
frames a second (every frame renders).
The figure is the main thread's CPU time (from /proc, in nanoseconds) over
1,200 frames after the first 100, so the loop's waits do not count: at each
end of the stretch the game drops its frame rate to 1 and writes a marker,
and the time is read while it waits. Best of two runs of each, interleaved.
Run after a build: python3 bench/map_triggers.py [build directory]"""
import os
import random
import time

import build_dir  # noqa: F401  (first: it sets the paths)
import games  # noqa: E402
import maps  # noqa: E402
import rss  # noqa: E402

SIZE, TILE, WARM, FRAMES, FPS = 256, 16, 100, 1200, 240
SPAN = SIZE * TILE

GAME = """
var frames = 0, hits = 0;
var starts = [[1000, 1000], [3000, 1000], [1000, 3000], [3000, 3000]];
var walk = [COMMAND_MOVE_EAST, COMMAND_MOVE_SOUTH, COMMAND_MOVE_WEST, COMMAND_MOVE_NORTH];
function game() {
  for (var p = 0; p < 4; ++p) {
    CreatePerson("p" + p, "s.rss", false);
    AttachPlayerInput("p" + p, p);
  }
  SetUpdateScript("step()");
  MapEngine("a.rmp", %d);
}
function mark(name) {
  OpenRawFile(name, true).close();
  SetMapEngineFrameRate(1);  // the next frame waits a second
}
function step() {
  ++frames;
  if (frames == 1) {
    for (var p = 0; p < 4; ++p) {
      SetPersonXYFloat("p" + p, starts[p][0], starts[p][1]);
      // squares of 300 pixels a side, one pixel a frame
      for (var i = 0; i < %d; ++i)
        QueuePersonCommand("p" + p, walk[Math.floor(i / 300) %% 4], false);
    }
  }
  if (frames == %d) { mark("start"); hits = 0; }
  if (frames == %d) SetMapEngineFrameRate(%d);
  if (frames == %d) mark("end " + hits);
  if (frames == %d) Exit();
}
""" % (FPS, WARM + FRAMES + 10, WARM, WARM + 1, FPS, WARM + 1 + FRAMES, WARM + FRAMES + 3)


def thread_ns(pid):
    """CPU time of the process's main thread so far, in nanoseconds."""
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        return int(f.read().split()[0])


def wait_for(directory, prefix, proc):
    while proc.poll() is None:
        names = [n for n in os.listdir(directory) if n.startswith(prefix)] \
            if os.path.isdir(directory) else []
        if names:
            return names[0]
        time.sleep(0.005)
    raise RuntimeError("the game ended early")


def world(n, script="++hits"):
    rng = random.Random(7)
    triggers = [maps.trigger(rng.randrange(SPAN), rng.randrange(SPAN), 0, script)
                for _ in range(n)]
    zones = []
    for _ in range(n):
        x, y = rng.randrange(SPAN - 64), rng.randrange(SPAN - 64)
        zones.append(maps.zone(x, y, x + rng.randint(16, 64), y + rng.randint(16, 64), 0, 65535,
                               script))
    layer = maps.Layer(SIZE, SIZE, [(x + y) % 4 for y in range(SIZE) for x in range(SIZE)])
    return maps.map_file([layer], entities=triggers, zones=zones)


def frame_time(base, folder):
    """(CPU seconds a frame, script runs during the stretch)."""
    other = os.path.join(base.game_dir(folder), "other")
    proc = base.popen(["-game", folder])
    wait_for(other, "start", proc)
    start = thread_ns(proc.pid)
    end_name = wait_for(other, "end", proc)
    used = thread_ns(proc.pid) - start
    proc.wait(timeout=60)
    for name in os.listdir(other):
        os.remove(os.path.join(other, name))
    return used / 1e9 / FRAMES, int(end_name.split()[1])


def main():
    sprite = rss.version3(16, 16, [rss.solid(16, 16, (9, 9, 9, 255))], [("north", [(0, 1)])],
                          base=(0, 0, 15, 15))
    with games.Base() as base:
        base.engine_ini("[Video]\nDriver=null.so\n")
        # The third map has the 10,000 without scripts: the difference to the
        # second is what 20,000 compiled scripts cost the script runtime.
        kinds = {"100": world(100), "10,000": world(10000), "10,000 without scripts": world(10000, "")}
        for i, (name, data) in enumerate(kinds.items()):
            base.add_game("n%d" % i, GAME, prelude=False,
                          files={"maps/a.rmp": data, "spritesets/s.rss": sprite})
        best = {}
        for _ in range(2):
            for i, name in enumerate(kinds):
                t, hits = frame_time(base, "n%d" % i)
                if name not in best or t < best[name][0]:
                    best[name] = (t, hits)
        for name, (t, hits) in best.items():
            print("%-23s triggers and zones: %.1f us of CPU a frame (%d script runs in %d frames),"
                  " %.2f x the 100" % (name, 1e6 * t, hits, FRAMES, t / best["100"][0]))


if __name__ == "__main__":
    main()
