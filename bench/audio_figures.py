#!/usr/bin/env python3
"""Whole-program audio figures of the real engine, each against a reference
measured in the same run (OpenAL's null back end, which mixes in real time):
- CPU of the process while 32 streamed Ogg sounds play, as a share of one
  core, against the same game's frame loop with no sound playing;
- resident memory of one 10-minute Ogg file streamed and loaded whole, each
  above the same game holding no sound.
Run after a build: python3 bench/audio_figures.py [build directory]"""
import os
import subprocess
import sys
import time

import build_dir  # noqa: F401  (first: it sets the paths)
import games  # noqa: E402
import kestal  # noqa: E402

SCRIPT = r"""
function game() {
  SetFrameRate(60);
  var sounds = [];
  %s
  var f = OpenRawFile("ready", true); f.close();
  var t = GetTime();
  while (GetTime() - t < %d) FlipScreen();
  Exit();
}
"""


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def run(base, setup, seconds=6, window=4.0):
    """Runs a game that does setup, then flips frames; returns (CPU share of
    one core over window seconds, resident MiB) measured once it is ready."""
    game = base.game_dir("bench")
    kestal.write_tree(game, {"scripts/main.js": SCRIPT % (setup, seconds * 1000)})
    ready = os.path.join(game, "other", "ready")
    if os.path.exists(ready):
        os.remove(ready)
    proc = base.popen(["-game", "bench"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(ready):
        if proc.poll() is not None:
            raise SystemExit("the game ended before it was ready")
        time.sleep(0.02)
    time.sleep(0.5)
    cpu0, wall0 = kestal.cpu_seconds(proc.pid), time.monotonic()
    time.sleep(window)
    cpu1, wall1 = kestal.cpu_seconds(proc.pid), time.monotonic()
    rss = rss_mib(proc.pid)
    proc.wait()
    return (cpu1 - cpu0) / (wall1 - wall0), rss


def main():
    with games.Base() as base:
        game = base.game_dir("bench")
        sounds = os.path.join(game, "sounds")
        os.makedirs(sounds)
        kestal.write_tree(game, {"game.kgm": kestal.kgm(name="bench", script="main.js")})
        for name, seconds in (("short.ogg", 8), ("long.ogg", 600)):
            subprocess.run("sox -V1 -n -r 44100 -c 2 -b 16 -t wav - synth %d sine 440 sine 660 vol 0.3 "
                           "| oggenc -Q -o %s -" % (seconds, os.path.join(sounds, name)),
                           shell=True, check=True)

        idle_cpu, idle_rss = run(base, "")
        streams_cpu, _ = run(base, """
          for (var i = 0; i < 32; ++i) {
            sounds.push(LoadSound("short.ogg", true));
            sounds[i].setVolume(8);
            sounds[i].play(true);
          }""")
        _, streamed_rss = run(base, 'sounds.push(LoadSound("long.ogg", true)); sounds[0].play(true);',
                              seconds=3, window=2.0)
        _, whole_rss = run(base, 'sounds.push(LoadSound("long.ogg", false)); sounds[0].play(true);',
                           seconds=3, window=2.0)

        print("CPU, frame loop without sound (reference): %5.1f %% of a core" % (100 * idle_cpu))
        print("CPU, 32 streamed Ogg sounds playing:       %5.1f %% of a core "
              "(+%.1f points over the reference)" % (100 * streams_cpu, 100 * (streams_cpu - idle_cpu)))
        print("Resident memory without sound (reference): %6.1f MiB" % idle_rss)
        print("10-minute Ogg streamed:                    %6.1f MiB (+%.1f MiB)"
              % (streamed_rss, streamed_rss - idle_rss))
        print("10-minute Ogg loaded whole:                %6.1f MiB (+%.1f MiB)"
              % (whole_rss, whole_rss - idle_rss))
        extra_streamed = max(streamed_rss - idle_rss, 0.1)
        print("loaded whole / streamed, memory above the reference: %.0fx"
              % ((whole_rss - idle_rss) / extra_streamed))


main()
