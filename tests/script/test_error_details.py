"""What errors add below their text to point at the cause: where an unclosed
construct began, the stack when the failing line was called from others, and
for resources where the loader looked and whether a file was there. Each case
is a small game that makes the mistake; the text is the whole report."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import maps  # noqa: E402
from games import Base  # noqa: E402

HEADER = "Script error in '%s', line: %d\n\n"
MISSING = "in the game's folder: there is no such file\n"

# A 125-line file whose function on line 27 is never closed.
UNCLOSED = "".join("var v%d = %d;\n" % (i, i) for i in range(1, 27)) + "function talk() {\n" + \
    "".join("  var w%d = %d;\n" % (i, i) for i in range(28, 126))

STACKED = """function hurt(person) {
  person.health -= undefinedDamage;
}
function fight() {
  hurt({health: 3});
}
function game() {
  fight();
}
"""

NATIVE_STACKED = "function box() {\n  Rectangle(0, 0);\n}\nfunction game() {\n  box();\n}\n"

# (what, scripts/main.js, further files, the report's whole text or a pattern)
CASES = [
    ("an unclosed brace names the line it opened on", UNCLOSED, {},
     # The engine finds the mistake at the end of the file, line 126.
     re.compile(re.escape(HEADER % ("scripts/main.js", 126)) +
                r"SyntaxError: missing } after function body\n\{ opened at line 27, column \d+\n\Z")),
    ("an error in a called function shows the stack", STACKED, {},
     HEADER % ("scripts/main.js", 2) + "ReferenceError: undefinedDamage is not defined\n"
     "Stack:\n  hurt() at scripts/main.js:2\n  fight() at scripts/main.js:5\n"
     "  game() at scripts/main.js:8\n"),
    ("a native's error in a called function shows the stack", NATIVE_STACKED, {},
     HEADER % ("scripts/main.js", 2) + "Rectangle called with less than 5 parameters\n"
     "Stack:\n  box() at scripts/main.js:2\n  game() at scripts/main.js:5\n"),
    ("a missing sound", "function game() {\n  LoadSound('boom.wav');\n}\n", {},
     HEADER % ("scripts/main.js", 2) + "Could not load sound 'boom.wav'\n"
     "Looked for sounds/boom.wav " + MISSING),
    ("a picture that is there but unreadable", "function game() {\n  LoadImage('hero.png');\n}\n",
     {"images/hero.png": "not a picture"},
     HEADER % ("scripts/main.js", 2) + "Could not load image 'hero.png'\n"
     "Found images/hero.png in the game's folder, but could not read it\n"),
    ("a surface from the common folder", "function game() {\n  LoadSurface('/common/sky.png');\n}\n",
     {}, HEADER % ("scripts/main.js", 2) + "Could not load surface '/common/sky.png'\n"
     "Looked for common/sky.png in the base directory: there is no such file\n"),
    ("a font from the game's own folder", "function game() {\n  LoadFont('~/big.rfn');\n}\n", {},
     HEADER % ("scripts/main.js", 2) + "Could not load font '~/big.rfn'\n"
     "Looked for big.rfn " + MISSING),
    ("a window style", "function game() {\n  LoadWindowStyle('blue.rws');\n}\n", {},
     HEADER % ("scripts/main.js", 2) + "Could not load windowstyle 'blue.rws'\n"
     "Looked for windowstyles/blue.rws " + MISSING),
    ("a script", "function game() {\n  RequireScript('menu.js');\n}\n", {},
     HEADER % ("scripts/main.js", 2) + "RequireScript() failed: Could not load script 'menu.js'\n"
     "Looked for scripts/menu.js " + MISSING),
    ("a map's music", "function game() {\n  MapEngine('one.rmp', 60);\n}\n",
     {"maps/one.rmp": maps.map_file([maps.Layer(2, 2)], maps.tiles(1), music="theme.ogg")},
     HEADER % ("scripts/main.js", 2) + "MapEngine() failed\n"
     "Could not load background music 'theme.ogg'\nLooked for sounds/theme.ogg " + MISSING),
]


class ErrorDetails(unittest.TestCase):
    def test_reports_point_at_the_cause(self):
        with Base() as base:
            for what, script, files, expected in CASES:
                with self.subTest(what):
                    base.add_game("t", script, files=files, prelude=False)
                    until = expected if isinstance(expected, str) else "opened at line"
                    out = base.run_until(["-game", "t"], until, quiet=0.3)
                    text = out.split('Parameters: ""\n', 1)[1]
                    text = re.sub(r"\A(Could not open \w+ file: [^\n]*\n)+", "", text)  # the reader's own
                    if isinstance(expected, str):
                        self.assertEqual(text, expected)
                    else:
                        self.assertRegex(text, expected)


if __name__ == "__main__":
    unittest.main()
