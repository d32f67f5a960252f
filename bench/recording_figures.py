#!/usr/bin/env python3
"""What recording costs and what a replay gains, whole-program runs in one go,
headless (standard32.so under SDL's offscreen driver unless said):
- the idle frame (320x240, a square moving) and the map frame (640x480, four
  layers, 200 persons, the map engine's update, drawing and flip): the CPU
  of a whole run of unpaced frames less that of a run of none, a
  frame's share, recorded (-record) against not, in turns, the median of
  ROUNDS rounds;
- The Quiet Bell's main path (tests/quietbell/mainpath.py) played at its
  pace, as a player plays it, and recorded; then replayed with null.so as
  fast as the machine allows: the recorded run's wall time over the
  replay's, both from start to exit;
- a 10-minute play of The Quiet Bell (the opening, then walking the village
  and talking), recorded: the recording's size.

Run after a build: python3 bench/recording_figures.py [build directory]
(about 15 minutes: the 10-minute play is played at its pace)."""
import os
import resource
import statistics
import sys
import time

import build_dir  # noqa: F401  (first: it sets the paths)
import games  # noqa: E402
import kestal  # noqa: E402
import maps  # noqa: E402
import rss  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "quietbell"))
import mainpath  # noqa: E402

FRAMES = {"idle": 20000, "map": 3000}  # about a second of CPU each
ROUNDS, PLAY_MINUTES = 7, 10

# The frames run unpaced: a paced frame's share of a core is mostly the sleep
# and wake-up around it, whose noise is larger than what recording adds.
IDLE = r"""
function game() {
  var white = CreateColor(255, 255, 255), n = 0;
  while (n < %d) { Rectangle(n %% 300, 100, 20, 20, white); FlipScreen(); n++; }
}
"""

# Each frame the map engine's: the world updated, the map drawn, the flip.
MAP = r"""
function frames() {
  for (var n = 0; n < %d; n++) { UpdateMapEngine(); RenderMap(); FlipScreen(); }
  ExitMapEngine();
}
function game() { SetUpdateScript("frames()"); MapEngine("m.rmp", 60); }
"""
SPRITE = rss.version3(16, 32, [rss.solid(16, 32, (200, 60, 40, 255))], [("south", [(0, 8)])])


def map_files():
    size = 40, 30  # 640x480 of 16-pixel tiles
    layers = [maps.Layer(*size, [(x * 3 + y + l) % 16 for y in range(size[1]) for x in range(size[0])])
              for l in range(4)]
    persons = [maps.person(8 + (i % 20) * 32, 16 + (i // 20) * 46, 1, "p%d" % i, "p.rss")
               for i in range(200)]
    return {"maps/m.rmp": maps.map_file(layers, maps.tiles(16), entities=persons),
            "spritesets/p.rss": SPRITE}


def cpu_seconds(base, args):
    """User and system CPU of one whole run of the engine."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    code, out = base.run(args, timeout=300)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if code != 0:
        raise SystemExit("%s failed: %s" % (" ".join(args), out))
    return after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def frame_us(base, folder, record):
    """Microseconds of CPU a frame: a run of FRAMES[folder] frames less a run
    of none (the start-up and the end)."""
    rec = ["-record", os.path.join(base.dir, "cost.krec")] if record else []
    full = cpu_seconds(base, ["-game", folder] + rec)
    empty = cpu_seconds(base, ["-game", folder + "0"] + rec)
    return (full - empty) / FRAMES[folder] * 1e6


def cost_figures():
    with games.Base(engine_ini="[Video]\nDriver=standard32.so\n") as base:
        for full, suffix in ((True, ""), (False, "0")):
            base.add_game("idle" + suffix, IDLE % (FRAMES["idle"] if full else 0), prelude=False,
                          screen_width=320, screen_height=240)
            base.add_game("map" + suffix, MAP % (FRAMES["map"] if full else 0), prelude=False,
                          screen_width=640, screen_height=480, files=map_files())
        for folder, what in (("idle", "idle frame, 320x240"),
                             ("map", "map frame, 640x480, 4 layers, 200 persons")):
            live, recorded = [], []
            for _ in range(ROUNDS):
                live.append(frame_us(base, folder, False))
                recorded.append(frame_us(base, folder, True))
            a, b = statistics.median(live), statistics.median(recorded)
            print("%s: %.1f us of CPU a frame live, %.1f us recorded: %.3f x"
                  % (what, a, b, b / a), flush=True)


def paced(events):
    """The same events without F1, which the main path holds down to run
    unpaced: the game then runs at its own 60 frames a second."""
    events.lines.remove("1 key down F1")
    return events


def ten_minutes():
    e = paced(mainpath.Events())
    mainpath.new_game_to_maren(e)
    mainpath.out_of_the_house(e)
    while e.flip < PLAY_MINUTES * 60 * 60:
        e.hold("Right", 150)
        e.press("Space")
        e.stick(-1, 0, 150)
        e.mark()
        e.press("Escape")
        e.press("Escape")
    e.quit()
    return e


def record(base, events, name):
    """Plays the events while recording; the recording's path and the run's
    wall time."""
    path = os.path.join(base.dir, name + ".txt")
    with open(path, "w") as f:
        f.write(events.text())
    rec = os.path.join(base.dir, name + ".krec")
    start = time.monotonic()
    code, out = base.run(["-game", "quietbell", "-record", rec],
                         env=base.env(KESTAL_INPUT_FILE=path), timeout=PLAY_MINUTES * 120)
    if code != 0:
        raise SystemExit("the recorded run failed: " + out)
    return rec, time.monotonic() - start


def replay_figures():
    with games.Base() as base:
        kestal.use_input_driver(base.dir, "[Audio]\nPreference=2\n")
        mainpath.watched_game(base.dir)
        main = paced(mainpath.main_path())
        rec, played = record(base, main, "mainpath")
        kestal.write_tree(base.dir, {"engine.ini": "[Audio]\nPreference=2\n[Video]\nDriver=null.so\n"})
        start = time.monotonic()
        code, out = base.run(["-replay", rec], timeout=600)
        replayed = time.monotonic() - start
        if code != 0 or "Replay matched" not in out:
            raise SystemExit("the replay differed: " + out)
        print("The Quiet Bell's main path: played in %.1f s, replayed with null.so in %.2f s: "
              "%.1f x real time (%s)" % (played, replayed, played / replayed,
                                         out.strip().splitlines()[-1]), flush=True)

        kestal.use_input_driver(base.dir, "[Audio]\nPreference=2\n")
        rec, played = record(base, ten_minutes(), "ten")
        print("a %.1f-minute play of The Quiet Bell: its recording is %d bytes (%.0f KiB)"
              % (played / 60, os.path.getsize(rec), os.path.getsize(rec) / 1024), flush=True)


cost_figures()
replay_figures()
