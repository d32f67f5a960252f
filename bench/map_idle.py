#!/usr/bin/env python3
"""Whole-process CPU of an idle map at 60 frames a second (a 40 x 30 map of
16-pixel tiles, no scripts running) against the idle game without a map
(SetFrameRate(60) and a FlipScreen loop), in the same run, each for five
seconds, with the null display driver and with standard32.so under SDL's
offscreen driver.
Run after a build: python3 bench/map_idle.py [build directory]"""
import os
import sys
import time

import build_dir  # noqa: F401  (first: it sets the paths)
import games  # noqa: E402
import kestal  # noqa: E402
import maps  # noqa: E402

SECONDS = 5

GAMES = {
    "plain": "function game() { OpenRawFile('ready', true).close(); SetFrameRate(60);"
             " while (true) FlipScreen(); }",
    "map": "function game() { OpenRawFile('ready', true).close(); MapEngine('a.rmp', 60); }",
}


def cpu_share(base, folder):
    """CPU seconds per second of the game's process over SECONDS."""
    marker = os.path.join(base.game_dir(folder), "other", "ready")
    proc = base.popen(["-game", folder])
    while not os.path.exists(marker):
        time.sleep(0.01)
    time.sleep(0.5)
    return kestal.core_share(proc, SECONDS)


def main():
    layer = maps.Layer(40, 30, [(x * 3 + y) % 16 for y in range(30) for x in range(40)])
    for driver in ["null.so", "standard32.so"]:
        with games.Base() as base:
            base.engine_ini("[Video]\nDriver=%s\n" % driver)
            for folder, script in GAMES.items():
                base.add_game(folder, script, prelude=False, screen_width=320, screen_height=240,
                              files={"maps/a.rmp": maps.map_file([layer], maps.tiles(16))})
            plain, mapped = cpu_share(base, "plain"), cpu_share(base, "map")
            print("%-14s idle game %5.1f %% of a core, idle map %5.1f %%: ratio %.2f"
                  % (driver, 100 * plain, 100 * mapped, mapped / plain if plain else float("inf")))


if __name__ == "__main__":
    main()
