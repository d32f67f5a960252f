#!/usr/bin/env python3
"""The video drivers side by side, in one run on this machine's OpenGL
(Mesa's llvmpipe where there is no GPU), under an X server of its own:
- `engine -benchmark` with standard32.so and with kestal_gl.so: each of the
  twenty counts for both, and kestal_gl's as a share of standard32's;
- frames per second of a tile frame: two layers of 20 x 15 tiles from 64
  images and a line of text, flipped, for three seconds; shown in the X
  window too, so that both drivers pay for presenting.
Run after a build: python3 bench/driver_figures.py [build directory]"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lib"))
if len(sys.argv) > 1:
    os.environ["KESTAL_BUILD"] = os.path.abspath(sys.argv[1])
    os.environ["KESTAL_BASE"] = os.path.join(os.path.abspath(sys.argv[1]), "base")
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

DRIVERS = ["standard32.so", "kestal_gl.so"]

TILES = """
function game() {
  var tiles = [];
  for (var i = 0; i < 64; ++i) {
    var s = CreateSurface(16, 16, CreateColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256, 255));
    s.rectangle(2, 2, 5, 5, CreateColor(255, 255, 255, 128));
    tiles.push(s.createImage());
  }
  var font = GetSystemFont();
  var frames = 0, start = GetTime();
  while (GetTime() - start < 3000) {
    for (var layer = 0; layer < 2; ++layer)
      for (var y = 0; y < 15; ++y)
        for (var x = 0; x < 20; ++x)
          tiles[(x * 7 + y * 3 + layer) % 64].blit(x * 16, y * 16);
    font.drawText(4, 4, "A line of text for the frame " + frames);
    FlipScreen();
    ++frames;
  }
  var f = OpenRawFile("fps.txt", true);
  f.write(CreateByteArrayFromString("" + frames / 3));
  f.close();
  Exit();
}
"""


def ini(driver):
    return "[Video]\nDriver=%s\n" % driver


class Unchecked:
    """What x11.start_engine expects of a test: somewhere to leave cleanups."""

    def addCleanup(self, cleanup):
        self.cleanup = cleanup


def benchmark(driver):
    """The twenty (name, count) pairs of results.txt."""
    with tempfile.TemporaryDirectory() as base:
        kestal.make_base(base, engine_ini=ini(driver))
        proc, window = x11.start_engine(Unchecked(), base, ["-benchmark"], "^Kestal v1.11$")
        x11.key(window, "space")  # queued: the final screen is skipped
        proc.communicate(timeout=180)
        with open(os.path.join(base, "results.txt")) as f:
            return [re.fullmatch(r"(.*?)\.\.\. +(\d+)", line).groups() for line in f.read().splitlines()]


def tile_fps(driver):
    with tempfile.TemporaryDirectory() as base:
        kestal.make_base(base, games={"tiles": kestal.game(TILES, name="tiles")},
                         engine_ini=ini(driver))
        subprocess.run([kestal.ENGINE, "-game", "tiles"], cwd=base, env=x11.engine_env(base),
                       capture_output=True, timeout=60)
        with open(os.path.join(base, "games", "tiles", "other", "fps.txt")) as f:
            return float(f.read())


results = {driver: benchmark(driver) for driver in DRIVERS}
fps = {driver: tile_fps(driver) for driver in DRIVERS}
print("%-26s %12s %12s %8s" % ("engine -benchmark", *DRIVERS, "gl/sw"))
for (name, software), (_, gl) in zip(*results.values()):
    print("%-26s %12s %12s %8.3f" % (name, software, gl, int(gl) / max(int(software), 1)))
print("%-26s %12.0f %12.0f %8.3f" % ("tile frame, frames/s", fps[DRIVERS[0]], fps[DRIVERS[1]],
                                     fps[DRIVERS[1]] / fps[DRIVERS[0]]))
