"""The Quiet Bell packed by the packer runs from its package, started as
engine quietbell.kpk: the title plays the MIDI song from the package, the
house opens with its playlist of that song, and the game saved from the pause menu lands on disk below
packages/quietbell.kpk/. Played by scripted input (mainpath.py)."""
import os
import shutil
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402
import mainpath  # noqa: E402
from test_playthrough import OPENING, save_file, short  # noqa: E402

EXPECTED = OPENING + """
mossford.rmp q1 104,216 menu Resume -> Save
mossford.rmp q1 104,216 menu Slot 1   empty -> Slot 1   empty
mossford.rmp q1 104,216 box : Saved in slot 1.
mossford.rmp q1 104,216 menu Resume -> Quit to title
title q1 menu New game -> Quit
""".strip().splitlines()


class Package(unittest.TestCase):
    def test_the_packed_game_plays(self):
        with games.Base() as base:
            kestal.use_input_driver(base.dir, "[Audio]\nPreference=2\n")
            source = mainpath.watched_game(base.dir, "unpacked")
            packed = kestal.run_tool("packer", "create", source, os.path.join(base.dir, "quietbell.kpk"))
            self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
            shutil.rmtree(os.path.join(base.dir, "games"))
            e = mainpath.Events()
            mainpath.new_game_to_maren(e)
            mainpath.out_of_the_house(e)
            mainpath.save_and_quit(e)
            e.wait(20)
            e.quit()
            events = os.path.join(base.dir, "events.txt")
            with open(events, "w") as f:
                f.write(e.text())
            code, out = base.run(["quietbell.kpk"], env=base.env(KESTAL_INPUT_FILE=events),
                                 timeout=300)
            self.assertNotIn("error", out.lower(), out)
            self.assertEqual(code, 0, out)
            area = os.path.join(base.dir, "packages", "quietbell.kpk")
            self.assertEqual([short(line) for line in mainpath.seen(area)], EXPECTED)
            slot = save_file(area, "slot1.sav")
            self.assertEqual((slot["map"], slot["quest"], slot["x"], slot["y"]),
                             ("mossford.rmp", "1", "104", "216"))


if __name__ == "__main__":
    unittest.main()
