"""A walk and a talk from real X key events under Xvfb, pressed with xdotool:
holding the right arrow walks the player east until the person standing there
blocks it, holding space talks to that person once, Escape ends the map
engine. Runs itself under xvfb-run."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402
import rss  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

GAME = r"""
var talks = 0;
function setup() {
  CreatePerson("h", "p.rss", false);
  SetPersonXYFloat("h", 100, 100);
  CreatePerson("q", "p.rss", false);
  SetPersonXYFloat("q", 160, 100);
  SetPersonScript("q", SCRIPT_ON_ACTIVATE_TALK, "talks++");
  AttachInput("h");
}
function game() {
  MapEngine("m.rmp", 60);
  same(GetPersonX("h") + "," + GetPersonY("h") + " " + GetPersonDirection("h"), "143,100 east",
       "walked east until q's base blocked it");
  same(talks, 1, "talked to q once while space was held");
  finish();
}
"""


class WalkAndTalk(unittest.TestCase):
    def test_walk_and_talk(self):
        names = ["north", "east", "south", "west"]
        sprite = rss.version3(16, 16, [rss.solid(16, 16, (200, 0, 0, 255))],
                              [(n, [(0, 1)]) for n in names], base=(0, 0, 15, 15))
        with games.Base() as base:
            base.add_game("walk", GAME, files={
                "spritesets/p.rss": sprite,
                "maps/m.rmp": maps.map_file([maps.Layer(20, 15)], start=(100, 100, 0, 0),
                                            scripts={0: "setup()"})}, screen_width=320, screen_height=240)
            proc, window = x11.start_game(self, base.dir, "walk")
            time.sleep(1.0)
            x11.hold(window, "Right", 1.5)  # 43 steps reach q; 90 frames pass
            time.sleep(0.3)
            x11.hold(window, "space", 0.5)
            time.sleep(0.3)
            x11.hold(window, "Escape")
            out, err = proc.communicate(timeout=20)
            self.assertEqual(proc.returncode, 0, out + err)
            games.assert_checks(self, base.result("walk"), 2)


if __name__ == "__main__":
    unittest.main()
