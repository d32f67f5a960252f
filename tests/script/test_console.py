"""The game maker's console: console.log, warn, error and print on standard
error after the script's file and line; with engine.ini's Script/Console the `
key opens the overlay, whose input line evaluates in the game's global scope,
typed through the frame-exact input driver; without it both keys are the
game's."""
import glob
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
from games import Base  # noqa: E402

OUTPUT = """var score = 3;
console.log("score", score, {a: [1, "b"]}, [1, 2], null);
function game() {
  print("in game");
  console.warn("low", 1.5);
  console.error("bad");
  EvaluateScript("other.js");
  Exit();
}
"""

# Keys the game saw, written when it ends after 40 frames of white.
KEYS_GAME = """var score = 41, typed = "no", names = {};
names[KEY_A] = "A"; names[KEY_B] = "B"; names[KEY_TILDE] = "TILDE"; names[KEY_ENTER] = "ENTER";
names[KEY_F5] = "F5";
function game() {
  var keys = [], white = CreateColor(255, 255, 255);
  for (var frame = 0; frame < 40; ++frame) {
    while (AreKeysLeft()) { var key = GetKey(); keys.push(names[key] || key); }
    Rectangle(0, 0, GetScreenWidth(), GetScreenHeight(), white);
    FlipScreen();
  }
  var f = OpenRawFile("result.txt", true);
  f.write(CreateByteArrayFromString("score " + score + " typed " + typed + " keys " + keys));
  f.close();
}
"""

TYPING = ("3 key down `; 3 key up `; 4 text score = score + 1; 5 key down Return;"
          "6 text nothing(); 7 key down Return; 8 text typed = 'yes'; 9 key down Return;"
          "10 key down A; 10 key up A; 11 key down F12; 13 key down `; 13 key up `;"
          "15 key down B; 15 key up B")


def stderr_lines(err):
    return [line for line in err.splitlines() if "scripts/" in line or "other.js" in line]


class Console(unittest.TestCase):
    def test_output_names_the_file_and_line(self):
        with Base() as base:
            base.add_game("t", OUTPUT, prelude=False, files={"scripts/other.js": "console.log('from other');\n"})
            code, out, err = base.run_apart(["-game", "t"], timeout=20)
            self.assertEqual(code, 0, out + err)
            self.assertNotIn("error", out.lower())
            self.assertEqual(stderr_lines(err), [
                'scripts/main.js:2: score 3 {"a":[1,"b"]} [1,2] null',
                "scripts/main.js:4: in game",
                "scripts/main.js:5: warning: low 1.5",
                "scripts/main.js:6: error: bad",
                "other.js:1: from other",
            ])

    def test_a_game_s_own_print_and_console_stay_its_own(self):
        with Base() as base:
            base.add_game("t", "function print(t) { said.push(t); }\nvar said = [];\n"
                          "var console = {log: print};\nfunction game() {\n"
                          "  print('a'); console.log('b');\n"
                          "  same(said.join(), 'a,b', 'the game\\'s own functions ran');\n"
                          "  finish();\n}\n")
            code, out, err = base.run_apart(["-game", "t"], timeout=20)
            self.assertEqual(base.result("t"), ["ok the game's own functions ran (got a,b, expected a,b)"],
                             out + err)
            self.assertEqual(stderr_lines(err), [])

    def test_typed_lines_evaluate_in_the_global_scope(self):
        with Base() as base:
            kestal.use_input_driver(base.dir, "[Script]\nConsole=1\n")
            root = base.add_game("t", KEYS_GAME, prelude=False)
            code, out, err = base.run_apart(["-game", "t"], env=base.env(KESTAL_INPUT_EVENTS=TYPING),
                                            timeout=20)
            with open(os.path.join(root, "other", "result.txt")) as f:
                # Only B reached the game: the console took everything while open.
                self.assertEqual(f.read(), "score 42 typed yes keys B", out + err)
            self.assertIn("> score = score + 1\n42\n> nothing()\n"
                          "error: Script error in 'console', line: 1\n\n"
                          "ReferenceError: nothing is not defined\n> typed = 'yes'\nyes\n", err)
            # F12's screenshot holds the overlay: shaded rows over the game's white.
            shots = glob.glob(os.path.join(base.dir, "screenshots", "*.png"))
            self.assertEqual(len(shots), 1, err)
            pixels = kestal.rgba_pixels(shots[0])
            width = kestal.picture_size(shots[0])[0]
            top, bottom = pixels[4 * (width + 1):4 * (width + 1) + 3], pixels[-4:-1]
            self.assertLess(max(top), 100, "the overlay shades the top")
            self.assertEqual(bottom, b"\xff\xff\xff", "the game shows below it")

    def test_without_the_switch_the_keys_are_the_game_s(self):
        with Base() as base:
            kestal.use_input_driver(base.dir)
            root = base.add_game("t", KEYS_GAME, prelude=False)
            events = "3 key down `; 4 text score = 0; 5 key down Return; 6 key down F5"
            code, out, err = base.run_apart(["-game", "t"], env=base.env(KESTAL_INPUT_EVENTS=events),
                                            timeout=20)
            with open(os.path.join(root, "other", "result.txt")) as f:
                # KEY_TILDE, KEY_ENTER and KEY_F5 in the queue; no restart, no evaluation.
                self.assertEqual(f.read(), "score 41 typed no keys TILDE,ENTER,F5", out + err)


if __name__ == "__main__":
    unittest.main()
