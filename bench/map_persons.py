#!/usr/bin/env python3
"""Logical frames of walking persons, timed inside one engine run with the
null display driver, each figure the best of five repeats:
- obstruction: 100 and then 1,000 persons (20,000 and 2,000 frames) on a
  128 x 128 map with 5,000 layer segments, each executing 1 to 3 queued
  commands a frame (immediate moves and a last move, face or wait) in
  headings that drift, so many moves end obstructed by walls or by each
  other;
- following: a leader walking a square (250 steps a side) with 10 and then
  100 followers, as a chain (each following the one before, distance 4) and
  as a fan (all following the leader, distance 1 to 100), on a layer
  without segments.
Commands are queued a frame at a time, outside the timing, which adds up
GetTime() around the UpdateMapEngine() calls; each figure is milliseconds per
logical frame.
Run after a build: python3 bench/map_persons.py [build directory]"""
import random
import sys

import build_dir  # noqa: F401  (first: it sets the paths)
import games  # noqa: E402
import maps  # noqa: E402
import rss  # noqa: E402

REPEATS = 5

GAME = r"""
var seed = 12345, out = [];
function rand() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; }
function clear() { var l = GetPersonList(); for (var i = 0; i < l.length; i++) DestroyPerson(l[i]); }
// Milliseconds per frame, the best of REPEATS runs of frames frames. Each
// run is timed in windows of WINDOW frames, before each of which queue()
// queues that window's commands (not timed), so queues stay as short as a
// game keeps them; the windows' whole milliseconds add up without bias, as
// a window starts anywhere within one.
var WINDOW = 1;
function best(frames, queue) {
  var b = Infinity;
  for (var r = 0; r < REPEATS; r++) {
    var total = 0;
    for (var w = 0; w < frames; w += WINDOW) {
      queue(WINDOW);
      var t = GetTime();
      for (var f = 0; f < WINDOW; f++) UpdateMapEngine();
      total += GetTime() - t;
    }
    b = Math.min(b, total / frames);
  }
  return b;
}
function walkers(n, frames) {
  var moves = [COMMAND_MOVE_NORTH, COMMAND_MOVE_EAST, COMMAND_MOVE_SOUTH, COMMAND_MOVE_WEST];
  var headings = [];
  for (var i = 0; i < n; i++) {
    CreatePerson("w" + i, "p.rss", true);
    SetPersonXYFloat("w" + i, 16 + rand() * 2016, 16 + rand() * 2016);
    headings.push(Math.floor(rand() * 4));
  }
  var ms = best(frames, function (frames) {
    for (var i = 0; i < n; i++) {
      var name = "w" + i;
      for (var f = 0; f < frames; f++) {
        if (rand() < 0.1) headings[i] = Math.floor(rand() * 4);
        var heading = headings[i], count = 1 + Math.floor(rand() * 3);
        for (var c = 1; c < count; c++) QueuePersonCommand(name, moves[(heading + c - 1) % 4], true);
        var last = rand();
        QueuePersonCommand(name, last < 0.6 ? moves[heading] : last < 0.8 ? COMMAND_FACE_NORTH + 2 * heading
                                                                       : COMMAND_WAIT, false);
      }
    }
  });
  clear();
  return ms;
}
function party(n, chain, frames) {
  CreatePerson("L", "p.rss", true);
  SetPersonLayer("L", 1);
  SetPersonXYFloat("L", 600, 600);
  for (var i = 0; i < n; i++) {
    CreatePerson("f" + i, "p.rss", true);
    if (chain) FollowPerson("f" + i, i ? "f" + (i - 1) : "L", 4);
    else FollowPerson("f" + i, "L", 1 + i);
  }
  var square = [COMMAND_MOVE_EAST, COMMAND_MOVE_SOUTH, COMMAND_MOVE_WEST, COMMAND_MOVE_NORTH];
  var step = 0;
  var ms = best(frames, function (frames) {
    for (var f = 0; f < frames; f++) QueuePersonCommand("L", square[Math.floor(step++ / 250) % 4], false);
  });
  clear();
  return ms;
}
function run() {
  out.push("walkers 100 " + walkers(100, 20000));
  out.push("walkers 1000 " + walkers(1000, 2000));
  out.push("chain 10 " + party(10, true, 100000));
  out.push("chain 100 " + party(100, true, 20000));
  out.push("fan 10 " + party(10, false, 100000));
  out.push("fan 100 " + party(100, false, 20000));
  ExitMapEngine();
}
function game() {
  MapEngine("m.rmp", 60);
  var f = OpenRawFile("result.txt", true);
  f.write(CreateByteArrayFromString(out.join("\n") + "\n"));
  f.close();
  Exit();
}
""".replace("REPEATS", str(REPEATS))


def walls(count, tiles):
    """count tile edges picked at random, as a maze of short walls."""
    pick = random.Random(5)
    out = []
    for _ in range(count):
        x, y = pick.randrange(tiles) * 16, pick.randrange(tiles) * 16
        out.append((x, y, x + 16, y) if pick.random() < 0.5 else (x, y, x, y + 16))
    return out


def main():
    sprite = rss.version3(16, 16, [rss.solid(16, 16, (200, 0, 0, 255))],
                          [(n, [(0, 4), (0, 4)]) for n in ["north", "east", "south", "west"]],
                          base=(0, 0, 15, 15))
    layers = [maps.Layer(128, 128, segments=walls(5000, 128)), maps.Layer(128, 128)]
    with games.Base() as base:
        base.engine_ini("[Video]\nDriver=null.so\n")
        base.add_game("persons", GAME, prelude=False, screen_width=320, screen_height=240, files={
            "spritesets/p.rss": sprite,
            "maps/m.rmp": maps.map_file(layers, scripts={0: "run()"})})
        code, out = base.run(["-game", "persons"], timeout=600)
        lines = base.result("persons")
        if not lines:
            sys.exit(out)
    ms = {" ".join(line.split()[:2]): float(line.split()[2]) for line in lines}
    for line in lines:
        print("%-14s %8.4f ms a frame" % tuple([" ".join(line.split()[:2]), float(line.split()[2])]))
    print("1,000 walkers / 100: %.2f x (target <= 15)" % (ms["walkers 1000"] / ms["walkers 100"]))
    print("chain of 100 / of 10: %.2f x (target <= 12)" % (ms["chain 100"] / ms["chain 10"]))
    print("fan of 100 / of 10: %.2f x (target <= 12)" % (ms["fan 100"] / ms["fan 10"]))


if __name__ == "__main__":
    main()
