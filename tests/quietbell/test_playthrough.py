"""The Quiet Bell played through by scripted input (tests/quietbell/mainpath.py),
headless: from the title through the house, the village (walked and talked
with the joystick, saved there from the pause menu), the cave and back to the
tower, the ending and the title, where the saved game is continued, loaded
again from the pause menu and left. Every box and menu the player met comes
in order, with the map, the quest and where Wren stood; no script error; the
save file and the record hold the game; and the screenshots taken on the way
are the README's."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402
import mainpath  # noqa: E402

SHOTS = os.path.join(kestal.SOURCE, "docs", "screenshots")

# What the watcher notes: map (or title), quest, Wren's position, then the
# box (speaker: its first words), menu (first item -> choice), F5 mark or
# music loaded by the game. OPENING is a new game to Maren and out of the
# house (mainpath.new_game_to_maren, mainpath.out_of_the_house).
OPENING = """
title q0 music theme.mid
title q0 menu New game -> New game
elder_house.rmp q0 152,200 box : Mossford, the morning after
elder_house.rmp q0 152,200 box Wren: Maren wanted to see
elder_house.rmp q0 191,88 mark east
elder_house.rmp q1 191,88 box Maren: Wren, there you are.
elder_house.rmp q1 191,88 box Maren: Without the bell the
elder_house.rmp q1 191,88 box Maren: It nests in Jackdaw
mossford.rmp q1 104,216 mark south
""".strip().splitlines()

EXPECTED = OPENING + """
mossford.rmp q1 494,216 mark east
mossford.rmp q2 494,216 box Ilse: The jackdaw has the
mossford.rmp q2 494,216 box Ilse: Here, take my lantern.
mossford.rmp q2 494,216 menu Resume -> Save
mossford.rmp q2 494,216 menu Slot 1   empty -> Slot 1   empty
mossford.rmp q2 494,216 box : Saved in slot 1.
hollow.rmp q2 224,312 mark north
hollow.rmp q2 200,194 mark west
hollow.rmp q2 200,145 box : Bats! A cloud of
hollow.rmp q2 200,93 mark north
hollow.rmp q2 200,93 box : There, beside the nest,
hollow.rmp q2 200,93 box Wren: Got it. Sorry, jackdaw:
hollow.rmp q3 224,313 mark west
mossford.rmp q3 232,216 mark west
mossford.rmp q3 232,192 box : Wren climbs the tower
mossford.rmp q4 232,192 box Maren: Listen to that. Out
mossford.rmp q4 232,192 box Pip: Can I ring it
title q4 menu New game -> Continue
title q4 menu Slot 1   Mossford  m:ss -> Slot 1   Mossford  m:ss
mossford.rmp q2 494,216 mark east
mossford.rmp q2 494,216 menu Resume -> Load
mossford.rmp q2 494,216 menu Slot 1   Mossford  m:ss -> Slot 1   Mossford  m:ss
mossford.rmp q2 494,216 mark east
mossford.rmp q2 494,216 menu Resume -> Quit to title
title q2 menu New game -> Quit
""".strip().splitlines()


def short(line):
    """A noted line with its play times as m:ss and a box's text cut to its
    first words."""
    line = re.sub(r"\d+:\d\d\b", "m:ss", line)
    head, box, text = line.partition(" box ")
    if not box:
        return line
    speaker, _, words = text.partition(": ")
    return "%s box %s: %s" % (head, speaker, " ".join(words.split()[:4]))


def save_file(root, name):
    with open(os.path.join(root, "save", name)) as f:
        return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)


class Playthrough(unittest.TestCase):
    def test_main_path(self):
        with games.Base() as base:
            kestal.use_input_driver(base.dir, "[Audio]\nPreference=2\n")
            root = mainpath.watched_game(base.dir)
            events = os.path.join(base.dir, "events.txt")
            with open(events, "w") as f:
                f.write(mainpath.main_path().text())
            code, out = base.run(["-game", "quietbell"], env=base.env(KESTAL_INPUT_FILE=events),
                                 timeout=300)
            self.assertNotIn("error", out.lower(), out)
            self.assertEqual(code, 0, out)
            self.assertEqual([short(line) for line in mainpath.seen(root)], EXPECTED)

            slot = save_file(root, "slot1.sav")
            self.assertEqual({k: slot[k] for k in ("map", "x", "y", "direction", "quest", "talked")},
                             {"map": "mossford.rmp", "x": "494", "y": "216", "direction": "east",
                              "quest": "2", "talked": "maren,ilse"})
            self.assertGreaterEqual(int(slot["seconds"]), 0)
            self.assertEqual(save_file(root, "record.sav")["rung"], "1", "the bell rang once")
            self.assertEqual(sorted(os.listdir(os.path.join(root, "save"))),
                             ["record.sav", "slot1.sav"], "only the slot saved was written")

            shots = sorted(os.listdir(os.path.join(base.dir, "screenshots")))
            self.assertEqual(len(shots), 3, shots)
            for name, shot in zip(("house", "village", "cave"), shots):
                # The README's pictures are these, drawn twice as large. A
                # screenshot keeps the back buffer's alpha, which the screen
                # does not show (nor the README's opaque pictures).
                got = kestal.rgba_pixels(os.path.join(base.dir, "screenshots", shot), "-alpha",
                                         "off", "-scale", "200%")
                want = kestal.rgba_pixels(os.path.join(SHOTS, name + ".png"))
                self.assertTrue(got == want, "docs/screenshots/%s.png is not what the game shows "
                                "now: python3 docs/screenshots/take.py makes it again" % name)


if __name__ == "__main__":
    unittest.main()
