"""F5 restarts the running game by hand, wherever its script is: in its own
frame loop, waiting for a key, on the error screen, inside the map engine,
and running away. Each game counts its runs in a save file; the second run
writes them out and ends."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import maps  # noqa: E402
from games import Base  # noqa: E402

RUNS = """var runs = OpenFile("runs"), run = runs.read("n", 0) + 1;
runs.write("n", run);
runs.flush();
function game() {
  if (run == 2) {
    var f = OpenRawFile("result.txt", true);
    f.write(CreateByteArrayFromString("second run"));
    f.close();
    return;
  }
%s
}
"""

# (where F5 comes, the first run's game() body)
CASES = [
    ("the game's frame loop", "  while (true) FlipScreen();"),
    ("a wait for a key", "  FlipScreen();\n  FlipScreen();\n  GetKey();\n  Abort('a key came');"),
    ("the error screen", "  FlipScreen();\n  undefinedThing();"),
    ("the map engine", "  MapEngine('one.rmp', 60);\n  Abort('the map engine ended');"),
    ("a runaway loop", "  FlipScreen();\n  while (true) {}"),
]


class RestartKey(unittest.TestCase):
    def test_f5_restarts_the_game(self):
        with Base() as base:
            kestal.use_input_driver(base.dir, "[Script]\nConsole=1\nRunawayLimit=200\n")
            for what, body in CASES:
                with self.subTest(what):
                    root = base.add_game("t", RUNS % body, prelude=False, files={
                        "maps/one.rmp": maps.map_file([maps.Layer(2, 2)], maps.tiles(1))})
                    # The runaway loop's notice is its second flip.
                    env = base.env(KESTAL_INPUT_EVENTS="2 key down F5; 3 key up F5")
                    code, out, err = base.run_apart(["-game", "t"], env=env, timeout=20)
                    self.assertEqual(code, 0, out + err)
                    with open(os.path.join(root, "other", "result.txt")) as f:
                        self.assertEqual(f.read(), "second run", out + err)
                    if what != "the error screen":
                        self.assertNotIn("Script error", out)


if __name__ == "__main__":
    unittest.main()
