"""The animation rule frame by frame on the real engine, driven by
UpdateMapEngine() from a script so every step is one logical frame and
nothing is rendered: a person that moved (or was told to animate) counts its
frame delay down and steps on when it runs out; one standing still counts
its still frames and returns to frame 0 once they reach its frame revert.
The expected frames come from the rule written out here."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, standard_map  # noqa: E402
import rss  # noqa: E402

WAIT, ANIMATE, FACE_NORTH, FACE_EAST, FACE_WEST = 0, 1, 2, 4, 8
NORTH, EAST, SOUTH, WEST = 10, 11, 12, 13
DELAYS = {"north": [3, 1, 2, 0], "east": [2, 5]}
FACES = {FACE_NORTH: "north", FACE_EAST: "east", FACE_WEST: "west"}

# (what it shows, frame revert, speed, commands per frame)
SCENARIOS = [
    ("walking through every delay", 0, 1, [[EAST]] * 12),
    ("COMMAND_ANIMATE counts as moving", 0, 1, [[ANIMATE]] * 7),
    ("standing returns to frame 0 after the revert", 3, 1, [[EAST]] * 5 + [[]] * 6),
    ("a revert of 0 never returns", 0, 1, [[EAST]] * 5 + [[]] * 8),
    ("moving restarts the still count", 2, 1, [[EAST]] * 4 + [[], [], [EAST], [], [], [], []]),
    ("a move of speed 0 is standing", 1, 0, [[ANIMATE]] * 3 + [[EAST]] * 3),
    ("there and back in one frame is standing", 1, 1,
     [[EAST]] * 4 + [[EAST, WEST]] * 3 + [[NORTH, SOUTH]]),
    ("turning wraps the frame", 0, 1, [[EAST]] * 6 + [[FACE_EAST, EAST]] + [[EAST]] * 4),
    ("a direction the spriteset lacks resets the frame", 0, 1,
     [[EAST]] * 6 + [[FACE_WEST, EAST]] + [[EAST]] * 5),
    ("waiting is standing", 2, 1, [[EAST]] * 3 + [[WAIT]] * 4),
]


def frames_of(revert, speed, steps):
    """The frame after each logical frame, by the rule."""
    direction, frame, still = "north", 0, 0
    left = DELAYS["north"][0]

    def delays():  # a missing direction draws and counts with the first
        return DELAYS.get(direction, DELAYS["north"])

    out = []
    for commands in steps:
        x = y = 0.0
        animated = False
        for c in commands:
            if c in FACES:
                direction = FACES[c]
            elif c == EAST:
                x += speed
            elif c == WEST:
                x -= speed
            elif c == NORTH:
                y -= speed
            elif c == SOUTH:
                y += speed
            elif c == ANIMATE:
                animated = True
            frame = frame % len(DELAYS[direction]) if direction in DELAYS else 0
        if animated or x != 0 or y != 0:
            still = 0
            before, left = left, left - 1
            if before <= 1:
                frame = (frame + 1) % len(delays())
                left = delays()[frame]
        elif revert > 0:
            before, still = still, still + 1
            if before >= revert and frame != 0:
                frame, left = 0, delays()[0]
        out.append(frame)
    return out


GAME = r"""
var scenarios = %s;
function run() {
  for (var i = 0; i < scenarios.length; i++) {
    var s = scenarios[i], name = "p" + i, seen = [];
    CreatePerson(name, "walker.rss", true);
    SetPersonFrameRevert(name, s[1]);
    SetPersonSpeed(name, s[2]);
    for (var f = 0; f < s[3].length; f++) {
      var commands = s[3][f];
      for (var c = 0; c < commands.length; c++)
        QueuePersonCommand(name, commands[c], c + 1 < commands.length);
      UpdateMapEngine();
      seen.push(GetPersonFrame(name));
    }
    same(seen.join(), s[4], s[0]);
    DestroyPerson(name);
  }
  ExitMapEngine();
}
function game() {
  MapEngine("m.rmp", 60);
  finish();
}
"""


def walker():
    images = [rss.solid(4, 4, (i * 50, 0, 0, 255)) for i in range(6)]
    return rss.version3(4, 4, images, [("north", [(i, d) for i, d in enumerate(DELAYS["north"])]),
                                       ("east", [(4 + i, d) for i, d in enumerate(DELAYS["east"])])])


class Animation(unittest.TestCase):
    def test_frames_by_the_rule(self):
        table = [list(s) + [",".join(map(str, frames_of(*s[1:])))] for s in SCENARIOS]
        with games.Base() as base:
            base.add_game("anim", GAME % json.dumps(table), files={
                "spritesets/walker.rss": walker(),
                "maps/m.rmp": standard_map(scripts={0: "run()"}),
            })
            games.run_checks(self, base, "anim", len(SCENARIOS))


if __name__ == "__main__":
    unittest.main()
