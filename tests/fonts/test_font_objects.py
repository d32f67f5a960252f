"""Font and window style objects in a real game run: masks, text pixels and
window frames read back through GrabSurface, text box heights, saving,
glyph replacement, and the messages of failed calls."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base  # noqa: E402
from resource_files import (blend_masked, font_file, png_pixels, solid,  # noqa: E402
                            window_style_file)

A = (2, 3, [(250, 120, 30, 255), (90, 180, 255, 128), (250, 120, 30, 255),
            (250, 120, 30, 255), (0, 0, 0, 0), (250, 120, 30, 255)])
B = solid(3, 1, (10, 220, 140, 200))
TEST_FONT = font_file({ord("A"): A, ord("B"): B})

BACKGROUND, TINT = (40, 60, 80, 255), (255, 128, 0, 160)
UL, TOP, BG = (250, 0, 0, 255), (10, 20, 30, 255), (200, 100, 50, 255)
GRADIENT = ((255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255))


def style_file(mode):
    pieces = [solid(2, 2, UL), solid(4, 2, TOP), solid(2, 2, UL), solid(2, 4, TOP),
              solid(2, 2, UL), solid(4, 2, TOP), solid(2, 2, UL), solid(2, 4, TOP),
              solid(4, 4, BG)]
    return window_style_file(pieces, mode=mode, corners=GRADIENT)


MAIN = r"""
function mask(c) { return [c.red, c.green, c.blue, c.alpha].join(","); }
function game() {
  var a = GetSystemFont(), b = GetSystemFont();
  same(mask(a.getColorMask()), "255,255,255,255", "a new font object's mask is opaque white");
  a.setColorMask(CreateColor(1, 2, 3, 4));
  same(mask(b.getColorMask()), "255,255,255,255", "system font objects keep their own masks");
  same(mask(GetSystemWindowStyle().getColorMask()), "255,255,255,255", "window style mask");

  same(LoadFont("/common/shared.rfn").getStringWidth("A"), 2, "a font below /common/");
  same(LoadWindowStyle("/common/shared.rws") != null, true, "a window style below /common/");
  var f = LoadFont("test.rfn");
  Rectangle(0, 0, GetScreenWidth(), GetScreenHeight(), CreateColor(40, 60, 80, 255));
  f.setColorMask(CreateColor(255, 128, 0, 160));
  f.drawText(5, 7, "AB");
  GrabSurface(0, 0, 32, 16).save("text.png");

  var text = "Kestal draws text in boxes: words wrap at spaces,\nline feeds start new lines, " +
             "and averyveryverylongwordthatdoesnotfit breaks at the edge.";
  Rectangle(0, 0, GetScreenWidth(), GetScreenHeight(), CreateColor(0, 0, 0, 255));
  b.drawTextBox(10, 20, 100, 400, 0, text);
  GrabSurface(0, 0, GetScreenWidth(), GetScreenHeight()).save("box.png");
  result_height = b.getStringHeight(text, 100);
  same(b.getStringHeight(text, 0), b.getHeight(), "width 0 gives the font height");

  same(f.save("copy.png"), true, "save returns true");
  same(f.getHeight(), 3, "font height");
  f.setCharacterImage(66, CreateSurface(3, 9, CreateColor(9, 8, 7, 255)).createImage());
  same(f.getHeight(), 9, "a taller glyph raises the height");
  var g = f.getCharacterImage(66);
  same(g.width + "x" + g.height, "3x9", "getCharacterImage gives the new glyph");
  same(f.clone().getHeight(), 9, "clone");
  same(f.getStringWidth("AB\u00c8"), 5, "codes beyond the font have no width");

  var ws = GetSystemWindowStyle();
  same(ws.clone(), null, "window styles do not clone");
  same(ws.save("x.rws"), false, "window styles do not save");
  for (var mode = 0; mode <= 5; ++mode) {
    Rectangle(0, 0, 64, 48, CreateColor(0, 0, 0, 255));
    LoadWindowStyle("mode" + mode + ".rws").drawWindow(12, 10, 20, 12);
    GrabSurface(0, 0, 64, 48).save("window" + mode + ".png");
  }
  RequireSystemScript("message_box.js");
  same(DrawMessageBox("A system script's box", 4, 4, 120),
       b.getStringHeight("A system script's box", 120), "the system script draws a box");
  check(true, "height " + result_height);
  finish();
}
"""

ERRORS = [
    ('LoadFont("missing.rfn")', "Could not load font 'missing.rfn'"),
    ('LoadWindowStyle("missing.rws")', "Could not load windowstyle 'missing.rws'"),
    ('LoadFont("../../x.rfn")', "Invalid filename: '../../x.rfn'"),
    ('LoadFont("test.rfn").setCharacterImage(65, 5)', "Invalid image object"),
    ('LoadFont("test.rfn").getCharacterImage(300)', "font.getCharacter() failed"),
    ('GetSystemFont().drawText.call(GetSystemWindowStyle(), 0, 0, "x")',
     "ksFontDrawText called on invalid object"),
    ('GetSystemFont().drawTextBox(0, 0, 10, 10, 0)',
     "ksFontDrawTextBox called with less than 6 parameters"),
    ('RequireSystemScript("Message_Box.js")',
     "RequireSystemScript() failed: Could not load script 'Message_Box.js'"),
    ('GetSystemWindowStyle().setColorMask(3)',
     "ksWindowStyleSetColorMask - Argument 0, invalid Color...\n\"3\""),
]


def files():
    tree = {"fonts/test.rfn": TEST_FONT, "images/.keep": ""}
    for mode in range(6):
        tree[f"windowstyles/mode{mode}.rws"] = style_file(mode)
    return tree


def add_game(base):
    """The test game, with a font and a window style below /common/."""
    root = base.add_game("fonts", MAIN, files())
    os.makedirs(os.path.join(base.dir, "common"))
    with open(os.path.join(base.dir, "common", "shared.rfn"), "wb") as f:
        f.write(font_file({ord("A"): A}, version=1))
    with open(os.path.join(base.dir, "common", "shared.rws"), "wb") as f:
        f.write(style_file(2))
    return root


class FontObjects(unittest.TestCase):
    def test_objects_draw_measure_and_save(self):
        with Base() as base:
            root = add_game(base)
            code, out = base.run(["-game", "fonts"])
            lines = base.result("fonts")
            self.assertIsNotNone(lines, out)
            self.assertEqual([l for l in lines if not l.startswith("ok")], [], out)
            height = int(next(l for l in lines if l.startswith("ok height ")).split()[-1])

            # Glyphs blended through the mask over the background.
            w, h, px = png_pixels(os.path.join(root, "images", "text.png"))
            expected = [BACKGROUND] * (w * h)
            for glyph, x0 in ((A, 5), (B, 7)):
                gw, gh, gp = glyph
                for j in range(gh):
                    for i in range(gw):
                        k = (7 + j) * w + x0 + i
                        expected[k] = blend_masked(expected[k], gp[j * gw + i], TINT)
            self.assertEqual(px, expected)

            # The box's text ends exactly where getStringHeight says.
            w, h, px = png_pixels(os.path.join(root, "images", "box.png"))
            rows = [y for y in range(h) if any(px[y * w + x][:3] != (0, 0, 0) for x in range(w))]
            columns = [x for x in range(w) if any(px[y * w + x][:3] != (0, 0, 0) for y in range(h))]
            self.assertLessEqual(rows[-1], 20 + height - 1)
            self.assertGreater(rows[-1], 20 + height - 1 - 10, "the last line is drawn")
            self.assertGreaterEqual(columns[0], 10)
            self.assertLess(columns[-1], 110)

            with open(os.path.join(root, "fonts", "copy.png"), "rb") as f:
                saved = f.read()
            self.assertEqual(saved[:6], b".rfn\x02\x00", "the font format, whatever the name")
            self.assertEqual(len(saved), len(font_file({ord("A"): A, ord("B"): B})))

    def test_window_frames_for_each_background_mode(self):
        with Base() as base:
            root = add_game(base)
            base.run(["-game", "fonts"])
            for mode in range(6):
                with self.subTest(mode=mode):
                    w, h, px = png_pixels(os.path.join(root, "images", f"window{mode}.png"))
                    at = lambda x, y: px[y * w + x]  # noqa: E731
                    self.assertEqual(at(10, 8), UL)
                    self.assertEqual(at(12 + 20, 10 + 12), UL)
                    self.assertEqual(at(12, 8), TOP)
                    self.assertEqual(at(12 + 19, 9), TOP)
                    self.assertEqual(at(12 + 20 + 2, 9), (0, 0, 0, 255))
                    inner = at(12, 10), at(12 + 19, 10 + 11)
                    if mode in (0, 1):
                        self.assertEqual(inner, (BG, BG))
                    elif mode in (2, 3, 4):
                        # Opaque gradient: the upper-left colour in the first pixel; the
                        # last pixel stops one step short of the lower-right colour.
                        self.assertEqual(inner[0], GRADIENT[0])
                        self.assertNotEqual(inner[1], inner[0])
                    else:
                        self.assertEqual(inner, ((0, 0, 0, 255),) * 2)

    def test_failed_calls_report_their_messages(self):
        with Base() as base:
            calls = "".join("  if (which == %d) %s;\n" % (i, call)
                            for i, (call, _) in enumerate(ERRORS))
            base.add_game("fonts", "function game(which) {\n%s}\n" % calls, files())
            for i, (call, message) in enumerate(ERRORS):
                with self.subTest(call):
                    out = base.run_until(["-game", "fonts", "-parameters", str(i)], message,
                                         timeout=20)
                    self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
