"""font.wordWrapString in a real game: the lines for a table of texts and
widths, their count against getStringHeight, and each line drawn with
drawText covering exactly the pixels drawTextBox covers for the whole text.
The test font's letters are 4 pixels wide with a gap in their last column,
in a colour of their own, so a word drawn over another shows."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, assert_checks  # noqa: E402
from resource_files import font_file  # noqa: E402


def letter(code):
    color = (code * 37 % 256, code * 91 % 256, 200, 255)
    return (4, 5, [color if x < 3 else (0, 0, 0, 0) for y in range(5) for x in range(4)])


GLYPHS = {code: letter(code) for code in range(ord("a"), ord("z") + 1)}
GLYPHS[ord(" ")] = (4, 5, [(0, 0, 0, 0)] * 20)
GLYPHS[9] = (2, 5, [(255, 0, 0, 255)] * 10)  # a tab's own glyph is never drawn in a box

# (text, width, the lines); a letter and a space are 4 pixels, a tab 12.
CASES = [
    ("ab cd ef", 20, ["ab", "cd ef"]),       # "cd" moves down at its space, "ef" follows it
    ("ab cd", 40, ["ab cd"]),
    ("a\n\nb", 40, ["a", "", "b"]),
    ("abcdefgh", 20, ["abcde", "fgh"]),      # a word wider than the box breaks at the edge
    ("a\tb", 20, ["a   b"]),
    ("ab   \ncd ", 40, ["ab", "cd"]),        # gaps that end a line are left off
    ("", 40, [""]),
    ("ab cd", 0, ["ab cd"]),                 # width 0: one line, as getStringHeight says
]

MAIN = r"""
var CASES = %s;
function pixels(surface) {
  var out = [];
  for (var y = 0; y < surface.height; y++)
    for (var x = 0; x < surface.width; x++) {
      var c = surface.getPixel(x, y);
      out.push(c.red + "," + c.green + "," + c.blue + "," + c.alpha);
    }
  return out.join(" ");
}
function game() {
  var font = LoadFont("wrap.rfn"), clear = CreateColor(0, 0, 0, 0);
  for (var i = 0; i < CASES.length; i++) {
    var text = CASES[i][0], width = CASES[i][1], what = JSON.stringify(text) + " at " + width;
    var lines = font.wordWrapString(text, width);
    same(JSON.stringify(lines), JSON.stringify(CASES[i][2]), what + ": lines");
    same(lines.length * font.getHeight(), font.getStringHeight(text, width),
         what + ": as high as getStringHeight");
    var box = CreateSurface(48, 20, clear), drawn = CreateSurface(48, 20, clear);
    box.drawTextBox(font, 0, 0, width, 20, 0, text);
    for (var n = 0; n < lines.length; n++) drawn.drawText(font, 0, n * font.getHeight(), lines[n]);
    check(width == 0 || pixels(box) == pixels(drawn), what + ": drawn as drawTextBox draws it");
  }
  finish();
}
""" % json.dumps([list(c) for c in CASES])


class WordWrap(unittest.TestCase):
    def test_lines_are_the_text_box_lines(self):
        with Base() as base:
            base.add_game("wrap", MAIN, {"fonts/wrap.rfn": font_file(GLYPHS)})
            code, out = base.run(["-game", "wrap"])
            assert_checks(self, base.result("wrap"), 3 * len(CASES))


if __name__ == "__main__":
    unittest.main()
