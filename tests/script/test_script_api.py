"""System and input functions, constants and object properties, checked by a
game from inside and reported through its result file."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, assert_checks  # noqa: E402

CHECKS = r"""
function game() {
  // Constants: values, read-only, permanent, not enumerable.
  var values = {KEY_ESCAPE: 1, KEY_F12: 13, KEY_TILDE: 14, KEY_0: 15, KEY_9: 24, KEY_A: 29,
                KEY_Z: 54, KEY_SHIFT: 55, KEY_SPACE: 58, KEY_ENTER: 67, KEY_UP: 74,
                KEY_LEFT: 77, KEY_NUM_0: 78, KEY_NUM_9: 87, REPLACE: 0, BLEND: 1,
                MOUSE_RIGHT: 2, COMMAND_FACE_NORTHWEST: 9, COMMAND_MOVE_WEST: 13,
                SCRIPT_COMMAND_GENERATOR: 4, SCRIPT_ON_LEAVE_MAP_WEST: 5};
  var wrong = [];
  for (var name in values) if (this[name] !== values[name]) wrong.push(name);
  same(wrong.join(","), "", "constant values");
  KEY_ENTER = 5;
  delete KEY_ENTER;
  same(KEY_ENTER, 67, "KEY_ENTER after assignment and delete");
  var listed = [];
  for (var k in this) if (/^(KEY_|BLEND|REPLACE|MOUSE_|COMMAND_|SCRIPT_)/.test(k)) listed.push(k);
  same(listed.length, 0, "constants listed by for-in");

  // Colour channels: accessors, not enumerable, low 8 bits on writing.
  var c = CreateColor("10", 300, -5);
  same(c.red + "," + c.green + "," + c.blue + "," + c.alpha, "10,255,0,255", "CreateColor clamps");
  var keys = [];
  for (var k in c) keys.push(k);
  same(keys.join(","), "", "colour properties listed by for-in");
  c.alpha = 256; c.red = 300; c.green = -1;
  same(c.alpha + "," + c.red + "," + c.green, "0,44,255", "channel writes keep the low 8 bits");
  delete c.red;
  same(c.red, 44, "red is permanent");

  // Games list: sorted without regard to case, entries enumerable and read-only.
  var games = GetGameList();
  var names = [];
  for (var i = 0; i < games.length; ++i) names.push(games[i].name);
  same(names.join(","), "A,b,checks", "games list names and order");
  var fields = [];
  for (var k in games[0]) fields.push(k);
  same(fields.join(","), "name,directory,author,description", "game entry fields listed");
  same(games[0].directory + "/" + games[0].author, "zz/Unknown", "entry directory and author");
  games[0].name = "changed";
  same(games[0].name, "A", "entry name is read-only");

  var clip = GetClippingRectangle();
  same([clip.x, clip.y, clip.width, clip.height].join(","), "0,0,320,240", "clipping rectangle");
  SetClippingRectangle(10, 20, 30, 40);
  clip = GetClippingRectangle();
  same([clip.x, clip.y, clip.width, clip.height].join(","), "10,20,30,40", "clipping set");

  same(GetVersion(), 1.11, "GetVersion");
  same(GetVersionString(), "v1.11", "GetVersionString");
  same(CreateStringFromCode(65), "A", "CreateStringFromCode(65)");
  same(CreateStringFromCode(65536), "", "CreateStringFromCode(65536)");
  same(CreateStringFromCode(0x263A).charCodeAt(0), 0x263A, "a 16-bit character code");
  same(typeof GetTime(), "number", "GetTime");
  same(typeof SetFrameRate(0) + "," + typeof ApplyColorMask(CreateColor(0, 0, 0, 0)),
       "undefined,undefined", "natives without a result give undefined");
  same(Line.length + "," + FlipScreen.length + "," + GetKeyString.length, "5,0,2",
       "declared argument counts");

  same(GetKeyString(KEY_A, false), "a", "GetKeyString(KEY_A, false)");
  same(GetKeyString(KEY_A, true), "A", "GetKeyString(KEY_A, true)");
  same(GetKeyString(KEY_ENTER, false), "", "GetKeyString(KEY_ENTER)");
  same(GetKeyString(KEY_NUM_5, true), "5", "GetKeyString(KEY_NUM_5, true)");
  same(IsMouseButtonPressed(MOUSE_LEFT), 0, "IsMouseButtonPressed gives an integer");
  same(IsKeyPressed(KEY_A), false, "IsKeyPressed");
  same(IsKeyPressed(300), false, "IsKeyPressed outside the key range");
  same(GetJoystickX(0), 0, "GetJoystickX without a joystick");
  same(IsJoystickButtonPressed(0, 33), false, "IsJoystickButtonPressed without a joystick");
  same(AreKeysLeft(), false, "AreKeysLeft");

  SetFrameRate(20);
  same(GetFrameRate(), 20, "GetFrameRate");
  // Fall behind: the next frame is skipped, and screen drawing then returns
  // before looking at its arguments.
  var until = GetTime() + 300;
  while (GetTime() < until) {}
  FlipScreen();
  Point(0, 0, 42);
  check(true, "Point with a non-colour while the frame is skipped");
  SetFrameRate(-3);
  same(GetFrameRate(), 0, "a rate of 0 or less is unlimited");
  var start = GetTime();
  for (var i = 0; i < 30; ++i) FlipScreen();
  check(GetTime() - start < 500, "unlimited flips do not wait");
  finish();
}
"""


class SystemFunctions(unittest.TestCase):
    def test_checks_from_inside_a_game(self):
        with Base() as base:
            base.add_game("checks", CHECKS)
            base.add_game("zz", "", prelude=False, name="A")
            base.add_game("yy", "", prelude=False, name="b")
            base.add_game("nn", "", prelude=False, name="")
            code, out = base.run(["-game", "checks"], timeout=30)
            self.assertEqual(code, 0, out)
            assert_checks(self, base.result("checks"), 35)


if __name__ == "__main__":
    unittest.main()
