"""Animation objects in a real game run: FLIC and MNG files opened from the
game's animations directory, frames drawn plain and zoomed and read back
from the screen, and the messages of failed calls."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base  # noqa: E402


def chunk(kind, data):
    return struct.pack("<IH", 6 + len(data), kind) + data


def frame(*chunks):
    body = b"".join(chunks)
    return struct.pack("<IHH8x", 16 + len(body), 0xF1FA, len(chunks)) + body


def flic(frames, count, w=10, h=10, depth=8, speed=70):
    header = struct.pack("<IHHHHHHI", 0, 0xAF12, count, w, h, depth, 0, speed)
    header += bytes(80 - len(header)) + struct.pack("<II", 128, 128 + len(frames[0]))
    header += bytes(128 - len(header))
    return header + b"".join(frames)


def fill(index, w=10, h=10):
    return chunk(16, bytes([index]) * (w * h))


# Palette 1 = red, 2 = green (64 levels: 63 is 252); frame 1 red, frame 2 green.
PALETTE = chunk(11, struct.pack("<HBB", 1, 1, 2) + bytes([63, 0, 0, 0, 63, 0]))
LOOP = flic([frame(PALETTE, fill(1)), frame(fill(2)), frame(fill(1))], 2)

MAIN = r"""
function px(x, y) { var c = GrabSurface(x, y, 1, 1).getPixel(0, 0); return [c.red, c.green, c.blue].join(); }
function game() {
  Rectangle(0, 0, GetScreenWidth(), GetScreenHeight(), CreateColor(0, 0, 90, 255));
  var a = LoadAnimation("loop.flc");
  same(a.width + "x" + a.height, "10x10", "size");
  same(a.getNumFrames(), 2, "frame count");
  same(a.getDelay(), 70, "delay");
  a.drawFrame(0, 0);
  same(px(0, 0) + " " + px(9, 9), "252,0,0 252,0,0", "a new animation holds its first frame");
  same(px(10, 10), "0,0,90", "nothing drawn beside it");
  a.readNextFrame();
  a.drawFrame(20, 0);
  same(px(20, 0), "0,252,0", "the second frame");
  a.drawZoomedFrame(40, 0, 2);
  same(px(40, 0) + " " + px(59, 19), "0,252,0 0,252,0", "zoomed by 2 covers twice the size");
  same(px(61, 21), "0,0,90", "and no more");
  a.readNextFrame();
  a.drawFrame(80, 0);
  same(px(80, 0), "252,0,0", "the ring frame turns back to the first picture");

  same(LoadAnimation("/common/shared.flc").getNumFrames(), 2, "an animation below the base directory");
  var m = LoadAnimation("anim.mng");
  same(m.width + "x" + m.height, "8x6", "MNG size");
  same(m.getNumFrames(), 0, "MNG frame count");
  m.drawFrame(0, 30);
  same(px(0, 30), "255,0,0", "MNG first frame");
  m.readNextFrame();
  m.drawFrame(0, 30);
  same(px(7, 35), "0,255,0", "MNG second frame");
  same(m.getDelay(), 100, "MNG delay from the stream's timer");
  finish();
}
"""

ERRORS = [
    ('LoadAnimation("missing.flc")', "Could not load animation 'missing.flc'\n"
     "Looked for animations/missing.flc in the game's folder: there is no such file"),
    ('LoadAnimation("intro.FLC")', "Could not load animation 'intro.FLC'\n"
     "Found animations/intro.FLC in the game's folder, but could not read it"),
    ('LoadAnimation("deep.flc")', "Could not load animation 'deep.flc'\n"
     "Found animations/deep.flc in the game's folder, but could not read it"),
    ('LoadAnimation("../../loop.flc")', "Invalid filename: '../../loop.flc'"),
    ('LoadAnimation("loop.flc").drawFrame(0)',
     "ksAnimationDrawFrame called with less than 2 parameters"),
    ('LoadAnimation("loop.flc").drawZoomedFrame(0, 0, "x")',
     "ksAnimationDrawZoomedFrame - Argument 2, invalid double...\n\"x\""),
    ('LoadAnimation("loop.flc").getDelay.call(LoadSpriteset)',
     "ksAnimationGetDelay called on invalid object"),
]


def files():
    tree = {"animations/loop.flc": LOOP, "animations/intro.FLC": LOOP,
            "animations/deep.flc": flic([frame(fill(1))], 1, depth=16)}
    with tempfile.TemporaryDirectory() as work:
        subprocess.run("convert -size 8x6 xc:red a.png && convert -size 8x6 xc:lime b.png && "
                       "convert -delay 10 a.png b.png anim.mng", shell=True, cwd=work, check=True)
        with open(os.path.join(work, "anim.mng"), "rb") as f:
            tree["animations/anim.mng"] = f.read()
    return tree


class AnimationObjects(unittest.TestCase):
    def test_frames_draw_plain_and_zoomed(self):
        with Base() as base:
            base.add_game("anim", MAIN, files())
            os.makedirs(os.path.join(base.dir, "common"))
            with open(os.path.join(base.dir, "common", "shared.flc"), "wb") as f:
                f.write(LOOP)
            code, out = base.run(["-game", "anim"])
            lines = base.result("anim")
            self.assertIsNotNone(lines, out)
            self.assertEqual([l for l in lines if not l.startswith("ok")], [], out)

    def test_failed_calls_report_their_messages(self):
        with Base() as base:
            base.add_game("anim", "function game(which) {\n%s\n}\n" % "\n".join(
                "  if (which == %d) %s;" % (i, call) for i, (call, _) in enumerate(ERRORS)),
                files(), prelude=False)
            for i, (call, message) in enumerate(ERRORS):
                with self.subTest(call):
                    out = base.run_until(["-game", "anim", "-parameters", str(i)], message,
                                         timeout=20)
                    self.assertTrue(out.endswith("\n\n" + message + "\n"), out)


if __name__ == "__main__":
    unittest.main()
