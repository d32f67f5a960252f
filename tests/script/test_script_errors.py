"""Script error texts as the engine reports them on standard output: location
headers, messages that end in a line feed, argument messages, and natives that
fail uncatchably once an error was reported."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base  # noqa: E402

HEADER = "Script error in '%s', line: %d\n\n"

# (what, scripts/main.js, the exact error text, or a regular expression)
CASES = [
    ("error on line 1", "foo();\n",
     HEADER % ("scripts/main.js", 1) + "ReferenceError: foo is not defined\n"),
    ("syntax error shows the source line", "var a = 1;\nvar x = ;\n",
     re.compile(re.escape(HEADER % ("scripts/main.js", 2)) + r"SyntaxError: [^\n]+\nvar x = ;\n\Z")),
    ("the entry call has no file name", "var nothing = 1;\n",
     HEADER % ("(no filename)", 1) + "ReferenceError: game is not defined\n"),
    ("Abort with a final line feed", 'function game() {\n  Abort("stop here\\n");\n}\n',
     "stop here\n\n"),
    ("Abort without a final line feed", 'function game() {\n  Abort("stop here");\n}\n',
     HEADER % ("scripts/main.js", 2) + "stop here\n"),
    ("too few arguments", "function game() {\n  Line(0, 0, 10, 10);\n}\n",
     HEADER % ("scripts/main.js", 2) + "Line called with less than 5 parameters\n"),
    ("a bad colour: converter message, then the argument pattern",
     "function game() {\n  Line(0, 0, 10, 10, 5);\n}\n",
     HEADER % ("scripts/main.js", 2) + "Invalid color object\n" +
     HEADER % ("scripts/main.js", 2) + 'Line - Argument 4, invalid Color...\n"5"\n'),
    ("a null colour", "function game() { Point(1, 1, null); }\n",
     HEADER % ("scripts/main.js", 1) + "Invalid color object\n" +
     HEADER % ("scripts/main.js", 1) + 'Point - Argument 2, invalid Color...\n"null"\n'),
    ("a double argument rejects numeric strings",
     "function game() {\n  var c = CreateColor(0, 0, 0);\n  BlendColorsWeighted(c, c, '1', 1);\n}\n",
     HEADER % ("scripts/main.js", 3) + "Invalid double.\n" +
     HEADER % ("scripts/main.js", 3) + 'BlendColorsWeighted - Argument 2, invalid double...\n"1"\n'),
    ("a method on an object of another class",
     "function game() {\n  GetSystemFont().getHeight.call(GetSystemWindowStyle());\n}\n",
     HEADER % ("scripts/main.js", 2) + "ksFontGetHeight called on invalid object\n"),
    ("a colour channel read on another object",
     "function game() {\n  var c = CreateColor(1, 2, 3);\n"
     "  Object.getOwnPropertyDescriptor(c, 'green').get.call({});\n}\n",
     HEADER % ("scripts/main.js", 3) + "ksColorGreen called on invalid object\n"),
    ("an image where a colour is wanted", "function game() { Point(1, 1, GrabImage(0, 0, 1, 1)); }\n",
     HEADER % ("scripts/main.js", 1) + "Invalid color object\n" +
     HEADER % ("scripts/main.js", 1) + 'Point - Argument 2, invalid Color...\n"[object Object]"\n'),
    ("a colour where a font is wanted: an object of another class",
     "function game() {\n  var s = CreateSurface(2, 2, CreateColor(0, 0, 0));\n"
     "  s.drawText(CreateColor(1, 2, 3), 0, 0, 'a');\n}\n",
     HEADER % ("scripts/main.js", 3) + "Invalid font object magic\n" +
     HEADER % ("scripts/main.js", 3) +
     'ksSurfaceDrawText - Argument 0, invalid Font...\n"[object Object]"\n'),
    ("a caught exception cannot swallow a native's error",
     "function game() {\n  try {\n    Line(0, 0, 10, 10);\n  } catch (e) {\n"
     "    Abort('caught');\n  } finally {\n    Abort('finally');\n  }\n}\n",
     HEADER % ("scripts/main.js", 3) + "Line called with less than 5 parameters\n"),
    # The first toString fails in Line; the argument pattern converts the value
    # again, and there GetTime fails although its own work succeeded, so the
    # value shown is empty and `reached` is never set.
    ("a native fails after an earlier error",
     "var calls = 0;\nfunction game() {\n  Abort({toString: function() {\n"
     "    if (calls++ == 0) Line(0);\n    GetTime(); reached = true; return 'x';\n  }});\n}\n",
     HEADER % ("scripts/main.js", 4) + "Line called with less than 5 parameters\n" +
     "Stack:\n  toString() at scripts/main.js:4\n  game() at scripts/main.js:3\n" +
     HEADER % ("scripts/main.js", 3) + 'Abort - Argument 0, invalid string...\n""\n'),
]


def error_text(output):
    """What was written after the launch lines."""
    return output.split('Parameters: ""\n', 1)[1]


class ErrorTexts(unittest.TestCase):
    def test_error_texts(self):
        with Base() as base:
            for what, script, expected in CASES:
                with self.subTest(what):
                    base.add_game("t", script, prelude=False)
                    # Waits for the whole report (however slowly it comes), then
                    # for a quiet spell that shows nothing else follows it.
                    until = expected if isinstance(expected, str) else "SyntaxError"
                    text = error_text(base.run_until(["-game", "t"], until, quiet=0.3))
                    if isinstance(expected, str):
                        self.assertEqual(text, expected)
                    else:
                        self.assertRegex(text, expected)

    def test_exit_ends_the_run_without_an_error(self):
        with Base() as base:
            base.add_game("t", "function game() { Exit(); Abort('after exit'); }\n", prelude=False)
            code, out = base.run(["-game", "t"], timeout=20)
            self.assertEqual(code, 0)
            self.assertEqual(error_text(out), "")


if __name__ == "__main__":
    unittest.main()
