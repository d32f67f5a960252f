"""Every message of the command generators, touch scripts, following, the
obstruction functions, key and button bindings and player attachment that a
game can reach without pressing anything, each from a game that triggers it
on the real engine (the pressed ones are in test_input.py). A touch needs
contact: persons that exist when a map opens all stand at its start, so the
input person's first step is blocked by the other."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import assert_messages, standard_map  # noqa: E402
import rss  # noqa: E402

SPRITE = rss.version3(4, 4, [rss.solid(4, 4, (255, 0, 0, 255))], [("south", [(0, 8)])],
                      base=(0, 0, 3, 3))
A = "CreatePerson('a', 'p.rss', false); "
AB = A + "CreatePerson('b', 'p.rss', false); "
NOBODY = "Person 'nobody' doesn't exist"


def failed(call, message):
    """The failure of the call's last statement."""
    last = call.split("; ")[-1]
    return (call, last[:last.index("(")] + "() failed\n" + message)


CASES = [failed(call, NOBODY) for call in [
    "IgnorePersonObstructions('nobody', true)", "IsIgnoringPersonObstructions('nobody')",
    "IgnoreTileObstructions('nobody', true)", "IsIgnoringTileObstructions('nobody')",
    "GetPersonIgnoreList('nobody')", "SetPersonIgnoreList('nobody', [])",
    "GetObstructingTile('nobody', 0, 0)", "GetObstructingPerson('nobody', 0, 0)",
    "IsPersonObstructed('nobody', 0, 0)", "ClearPersonCommands('nobody')",
    "IsCommandQueueEmpty('nobody')", "AttachInput('nobody')", "AttachPlayerInput('nobody', 1)",
    "DetachPlayerInput('nobody')", "QueuePersonCommand('nobody', 0, true)",
]] + [
    failed("FollowPerson('nobody', 'a', 1)", "Follower person 'nobody' not found"),
    failed(A + "FollowPerson('a', 'nobody', 1)", "Leader person 'nobody' not found"),
    failed(AB + "FollowPerson('a', 'b', 0)", "Invalid following distance: 0"),
    failed(AB + "FollowPerson('a', 'b', 1); FollowPerson('b', 'a', 1)",
           "Circular reference in following chain"),
    failed(A + "FollowPerson('a', 'a', 1)", "Circular reference in following chain"),
    (A + "SetPersonScript('a', SCRIPT_COMMAND_GENERATOR, 'nope()'); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nError executing person command generator\nPerson:name=[a]\nError:"),
    (AB + "SetPersonScript('b', SCRIPT_ON_ACTIVATE_TOUCH, 'nope()'); AttachInput('a');"
     " QueuePersonCommand('a', COMMAND_MOVE_EAST, false); MapEngine('a.rmp', 60)",
     "MapEngine() failed\nError executing person activation (touch) script\nPerson:name=[a]\nError:"),
    failed("BindKey(KEY_A, '(', '')", "OnKeyDown script compile failed in BindKey()\n"),
    failed("BindKey(KEY_A, '', '(')", "OnKeyUp script compile failed in BindKey()\n"),
    failed("UnbindKey(KEY_A)", "UnbindKey() called on an unbound key"),
    failed("BindKey(KEY_A, '', ''); UnbindKey(KEY_A); UnbindKey(KEY_A)",
           "UnbindKey() called on an unbound key"),
    failed("BindJoystickButton(0, 1, '(', '')",
           "OnKeyDown script compile failed in BindJoystickButton()\n"),
    failed("BindJoystickButton(0, 1, '', '(')",
           "OnKeyUp script compile failed in BindJoystickButton()\n"),
    failed("UnbindJoystickButton(0, 1)", "UnbindJoystickButton() called on an unbound joystick"),
    failed("BindJoystickButton(0, 1, '', ''); UnbindJoystickButton(0, 2)",
           "UnbindJoystickButton() called on an unbound button"),
    failed(A + "AttachPlayerInput('a', -1)", "Player index must be greater than zero"),
    failed(A + "AttachPlayerInput('a', 4)", "Player index must be less than four"),
    failed("GetInputPerson()", "Input not attached!"),
    failed(A + "AttachInput('a'); DetachInput(); GetInputPerson()", "Input not attached!"),
    # Attached again as another player, the person is no longer player 0.
    failed(A + "AttachInput('a'); AttachPlayerInput('a', 1); GetInputPerson()", "Input not attached!"),
    ("SetPersonIgnoreList('a')", "SetPersonIgnoreList called with less than 2 parameters"),
    (A + "SetPersonIgnoreList('a', 5)", "SetPersonIgnoreList - Argument 1, invalid Array..."),
    ("BindJoystickButton(0, 1, '')", "BindJoystickButton called with less than 4 parameters"),
    ("FollowPerson('a', 'b')", "FollowPerson called with less than 3 parameters"),
    ("IsPersonObstructed('a', 1)", "IsPersonObstructed called with less than 3 parameters"),
]


class WalkMessages(unittest.TestCase):
    def test_every_message_from_a_game(self):
        assert_messages(self, CASES, {"maps/a.rmp": standard_map(), "spritesets/p.rss": SPRITE})


if __name__ == "__main__":
    unittest.main()
