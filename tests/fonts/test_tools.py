"""The font converter and the window style builder, run as programs on real
inputs: a TrueType font from the system, a BDF font written here, and PNG
pieces made with ImageMagick. Outputs are parsed from their byte layouts."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
from resource_files import png_pixels, read_font  # noqa: E402

run = kestal.run_tool
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

BDF = """STARTFONT 2.1
FONT -test-tiny-medium-r-normal--5-50-75-75-c-50-iso8859-1
SIZE 5 75 75
FONTBOUNDINGBOX 5 5 0 -1
STARTPROPERTIES 4
FONT_ASCENT 4
FONT_DESCENT 1
CHARSET_REGISTRY "ISO8859"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 2
STARTCHAR space
ENCODING 32
SWIDTH 600 0
DWIDTH 3 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 5 0
BBX 4 4 0 0
BITMAP
60
90
F0
90
ENDCHAR
ENDFONT
"""


class FontConverter(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.dir.name, "out.rfn")

    def tearDown(self):
        self.dir.cleanup()

    def convert(self, *args):
        result = run("font_converter", *args, self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        return read_font(self.out)

    def test_truetype_latin1_on_one_baseline(self):
        for mono in (False, True):
            with self.subTest(mono=mono):
                version, chars = self.convert(*(["-mono"] if mono else []), "-size", "14", DEJAVU)
                self.assertEqual((version, len(chars)), (2, 256))
                self.assertEqual(chars[10][:2], (0, 0), "control characters are empty")
                drawn = [c for c in chars if c[0] > 0]
                self.assertEqual(len({c[1] for c in drawn}), 1, "one line height for all")
                self.assertGreaterEqual(drawn[0][1], 14)
                self.assertGreater(chars[ord("W")][0], chars[ord("i")][0])
                self.assertGreater(chars[0xE9][0], 0, "Latin-1 letters are rendered")
                alphas = {p[3] for c in drawn for p in c[2]}
                self.assertTrue({0, 255} <= alphas)
                self.assertEqual({p[:3] for c in drawn for p in c[2]}, {(255, 255, 255)})
                partial = alphas - {0, 255}
                self.assertEqual(bool(partial), not mono, "antialiasing gives partial alpha")
                # The bottom of a "g" reaches below the bottom of an "a".
                lowest = lambda c: max(i // c[0] for i, p in enumerate(c[2]) if p[3])  # noqa
                self.assertGreater(lowest(chars[ord("g")]), lowest(chars[ord("a")]))

    def test_range_limits_the_characters(self):
        _, chars = self.convert("-range", "65-90", DEJAVU)
        self.assertEqual(len(chars), 91)
        self.assertEqual(chars[48][:2], (0, 0), "codes below the range are empty")
        self.assertGreater(chars[90][0], 0)

    def test_bdf_bitmap_is_copied_exactly(self):
        bdf = os.path.join(self.dir.name, "tiny.bdf")
        with open(bdf, "w") as f:
            f.write(BDF)
        _, chars = self.convert("-size", "5", bdf)
        w, h, pixels = chars[ord("A")]
        self.assertEqual((w, h), (5, 5))
        rows = ["".join("#" if pixels[y * w + x][3] == 255 else "." for x in range(w))
                for y in range(h)]
        self.assertEqual(rows, [".##..", "#..#.", "####.", "#..#.", "....."])
        self.assertEqual({p[3] for p in pixels}, {0, 255})
        self.assertEqual(chars[ord(" ")][:2], (3, 5))

    def test_bad_input(self):
        missing = run("font_converter", os.path.join(self.dir.name, "none.ttf"), self.out)
        self.assertEqual(missing.returncode, 1)
        self.assertIn("cannot read font", missing.stderr)
        self.assertFalse(os.path.exists(self.out))
        self.assertEqual(run("font_converter", "-range", "9-3", DEJAVU, self.out).returncode, 2)
        self.assertEqual(run("font_converter", DEJAVU).returncode, 2)


PIECES = ["upper_left", "top", "upper_right", "right", "lower_right", "bottom", "lower_left",
          "left", "background"]


class WindowStyleBuilder(unittest.TestCase):
    def test_pieces_and_settings_reach_the_file(self):
        with tempfile.TemporaryDirectory() as d:
            for i, name in enumerate(PIECES):
                # Each piece its own size and a half transparent gradient.
                subprocess.run(["convert", "-size", f"{i + 1}x{9 - i}",
                                f"gradient:rgba(255,{20 * i},0,0.5)-rgba(0,0,{25 * i},1)",
                                f"PNG32:{os.path.join(d, name + '.png')}"], check=True)
            out = os.path.join(d, "style.rws")
            result = run("windowstyle_builder", "-mode", "4", "-colors", "11223344", "55667788",
                         "99aabbcc", "ddeeff00", "-extensions", "1", "2", "3", "4", d, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(out, "rb") as f:
                data = f.read()
            self.assertEqual(data[:6], b".rws\x02\x00")
            self.assertEqual(data[7], 4)
            self.assertEqual(data[8:24], bytes.fromhex("11223344556677889" "9aabbccddeeff00"))
            self.assertEqual(data[24:28], bytes([1, 2, 3, 4]))
            offset = 64
            for name in PIECES:
                w, h = struct.unpack_from("<HH", data, offset)
                offset += 4
                pw, ph, pixels = png_pixels(os.path.join(d, name + ".png"))
                self.assertEqual((w, h), (pw, ph), name)
                self.assertEqual(data[offset:offset + 4 * w * h], b"".join(bytes(p) for p in pixels),
                                 name)
                offset += 4 * w * h
            self.assertEqual(offset, len(data))

            os.remove(os.path.join(d, "left.png"))
            missing = run("windowstyle_builder", d, out)
            self.assertEqual(missing.returncode, 1)
            self.assertIn("left.png", missing.stderr)


if __name__ == "__main__":
    unittest.main()
