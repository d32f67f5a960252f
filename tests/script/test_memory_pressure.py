"""Memory pressure from scripts, on the real engine under prlimit's data limit
(RLIMIT_DATA, which counts the heap and every private mapping; an address
space limit would stop the software GL driver first).

Loops that drop what they make keep at most a few objects alive, so they must
finish under a limit far below what they allocate in all: the collector has
to know what the objects hold natively. A script heap of a few hundred MB must
be usable, an endless allocation loop must end with a script error rather than
the kernel's out-of-memory killer, and a spriteset too large to allocate must
say so.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, Checker  # noqa: E402
import kestal  # noqa: E402

MB = 1 << 20

# (name, loop body run `count` times with the index i, data limit in MB):
# each loop makes about 1.5 to 3 times the limit in all.
DROPPED = [
    ("surfaces", "CreateSurface(5000, 5000, CreateColor(1, 2, 3))", 25, 1024),
    ("byte_arrays", "CreateByteArray(100000000)", 25, 1024),
    ("images", 'LoadImage("big.png")', 25, 1024),
    ("spritesets", "CreateSpriteset(2000, 2000, 4, 1, 1)", 12, 1024),
    ("sounds", 'LoadSound("long.wav", false)', 300, 1024),
    ("fonts", 'LoadFont("big.rfn")', 60, 1024),
]

DROPPED_GAME = r"""
function game() {
  for (var i = 0; i < %d; i++) {
    if (!(%s)) { check(false, "item " + i + " was made"); finish(); }
  }
  check(true, "all made");
  finish();
}
"""

# A script heap of about 200 MB of small objects, kept alive.
OBJECT_ROWS = r"""
function game() {
  var rows = [];
  for (var y = 0; y < 1000; y++) {
    var row = [];
    for (var x = 0; x < 1000; x++) row.push({x: x, y: y});
    rows.push(row);
  }
  same(rows[999][999].x + rows[999][999].y, 1998, "last object");
  finish();
}
"""

ENDLESS = "function game() { var kept = []; for (;;) kept.push({n: kept.length}); }"
HUGE_SPRITESET = "function game() { CreateSpriteset(4096, 4096, 1000, 1, 1); }"


def resources(directory):
    """A 4000x4000 PNG, a 30-second stereo WAV and a font with large glyphs."""
    for sub in ("images", "sounds", "fonts"):
        os.makedirs(os.path.join(directory, sub), exist_ok=True)
    subprocess.run(["convert", "-size", "4000x4000", "xc:#336699",
                    os.path.join(directory, "images", "big.png")], check=True)
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16",
                    os.path.join(directory, "sounds", "long.wav"), "synth", "30", "sine", "440"],
                   check=True)
    made = kestal.run_tool("font_converter", "-size", "120",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           os.path.join(directory, "fonts", "big.rfn"))
    if made.returncode != 0:
        raise RuntimeError("font_converter failed: " + made.stdout + made.stderr)


def main():
    checker = Checker()
    with Base() as base:
        base.add_game("object_rows", OBJECT_ROWS)
        out, alive = base.watch(["-game", "object_rows"], "Script error in", quiet=0.5,
                                timeout=120)
        checker.check(not alive, "object rows: error\n%s" % out[-800:])
        checker.lines(base.result("object_rows"), 1, "object rows")
        if kestal.sanitized():
            print("the sanitizer build cannot run under memory limits: limited cases skipped")
            checker.exit()

        for name, body, count, limit in DROPPED:
            root = base.add_game(name, DROPPED_GAME % (count, body))
            if name in ("images", "sounds", "fonts"):
                resources(root)
            # A failure stops on the error screen, which waits for a key.
            out, alive = base.watch(["-game", name], "Script error in", quiet=0.5, timeout=120,
                                    limits={"data": limit * MB})
            checker.check(not alive, "%s: error under %d MB\n%s" % (name, limit, out[-800:]))
            checker.lines(base.result(name), 1, name)

        for name, script, text in [("endless", ENDLESS, "out of memory"),
                                   ("huge_spriteset", HUGE_SPRITESET, "CreateSpriteset() failed!!")]:
            base.add_game(name, script, prelude=False)
            out, alive = base.watch(["-game", name], text, timeout=120,
                                    limits={"data": 1536 * MB})
            checker.check(text in out and alive,
                          "%s: expected %r on the error screen\n%s" % (name, text, out[-800:]))
    checker.exit()


if __name__ == "__main__":
    main()
