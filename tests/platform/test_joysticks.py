"""Joysticks on the real engine, frame-exact through the video driver input.so
(SDL virtual joysticks attached, set and detached at chosen flips). A device
with a mapping in SDL's game controller database (SDL_GAMECONTROLLERCONFIG,
gamecontrollerdb.txt in the base directory or in the user's configuration
directory of an installed base, which replaces the base directory's) reads by
position; one without keeps its own numbers. Pads plugged in and out while
the game runs keep the others' indexes and take the first free one; four are
read at most."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import games  # noqa: E402
import kestal  # noqa: E402

FLIPS = 16
# Each flip, the joysticks as "<buttons>b[<held buttons>]<x>,<y>" when that
# changed since the flip before.
WATCHER = r"""
function pads() {
  GetJoystickX(0);  // refreshes the input state
  var parts = [];
  for (var j = 0; j < GetNumJoysticks(); ++j) {
    var held = [];
    for (var b = 0; b < GetNumJoystickButtons(j); ++b) if (IsJoystickButtonPressed(j, b)) held.push(b);
    parts.push(GetNumJoystickButtons(j) + "b" + (held.length ? "[" + held + "]" : "") +
               Math.round(GetJoystickX(j)) + "," + Math.round(GetJoystickY(j)));
  }
  return parts.join(" ");
}
function game() {
  var lines = [], last = "";
  for (var flip = 1; flip <= %d; ++flip) {
    FlipScreen();
    var now = pads();
    if (now != last) lines.push(flip + ": " + now);
    last = now;
  }
  var f = OpenRawFile("pads.txt", true);
  f.write(CreateByteArrayFromString(lines.join("\n") + "\n"));
  f.close();
  Exit();
}
""" % FLIPS


def guid(vendor, pad):
    """The GUID SDL gives input.so's virtual device: the virtual bus 0xff, no
    name checksum (mappings match any), the vendor id, product 1, version 0,
    'v' and the device type (1 for a game controller)."""
    return "ff000000%02x%02x000001000000000076%02x" % (vendor & 0xFF, vendor >> 8, 1 if pad else 0)


STICK = guid(0x1234, pad=False)
# Raw buttons 3, 2, 1, 0 are the face buttons, 4 and 5 the d-pad's left and
# right; raw axis 1 is across, 0 up and down.
MAPPING = "a:b3,b:b2,x:b1,y:b0,back:b6,start:b7,dpleft:b4,dpright:b5,leftx:a1,lefty:a0"
IDENTITY = "a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1"


def line(mapping):
    return "%s,Test stick,%s,platform:Linux,\n" % (STICK, mapping)


# A stick of eight buttons and two axes: face button A (raw 3), the axis across
# (raw 1), the d-pad's left (raw 4), then both let go.
STICK_EVENTS = ("0 plug stick 1234 8 2; 2 button 0 3 down; 3 axis 0 1 32767; 4 button 0 4 down; "
                "5 button 0 4 up; 5 button 0 3 up")
RAW = ["1: 8b0,0", "2: 8b[3]0,0", "3: 8b[3]0,1", "4: 8b[3,4]0,1", "5: 8b0,1"]
# Fifteen buttons, up to the d-pad's right (14); the d-pad outranks the stick.
MAPPED = ["1: 15b0,0", "2: 15b[0]0,0", "3: 15b[0]1,0", "4: 15b[0,13]-1,0", "5: 15b1,0"]


class Joysticks(unittest.TestCase):
    def play(self, events, env=None, files=None, installed=False):
        """The watcher's lines for a run with input events, extra environment
        variables and files {path below the base directory: text}."""
        with games.Base() as base:
            kestal.use_input_driver(base.dir)
            base.add_game("g", WATCHER, prelude=False)
            kestal.write_tree(base.dir, files or {})
            extra = {"KESTAL_INPUT_EVENTS": events, **(env or {})}
            results = os.path.join(base.dir, "games", "g")
            if installed:
                kestal.write_tree(base.dir, {"installed": ""})
                extra.update(XDG_CONFIG_HOME=os.path.join(base.dir, "user", "config"),
                             XDG_DATA_HOME=os.path.join(base.dir, "user", "data"))
                results = os.path.join(base.dir, "user", "data", "kestal", "games", "g")
            code, out = base.run(["-game", "g"], env=base.env(**extra))
            self.assertEqual(code, 0, out)
            with open(os.path.join(results, "other", "pads.txt")) as f:
                return f.read().splitlines()

    def test_buttons_and_axes_by_position_where_a_mapping_names_them(self):
        config = "user/config/kestal/gamecontrollerdb.txt"
        cases = [
            ("no mapping", {}, {}, False, RAW),
            ("SDL_GAMECONTROLLERCONFIG", {"SDL_GAMECONTROLLERCONFIG": line(MAPPING)},
             {"gamecontrollerdb.txt": line(IDENTITY)}, False, MAPPED),
            ("the base directory's file", {}, {"gamecontrollerdb.txt": line(MAPPING)}, False, MAPPED),
            ("the user's file over the base directory's", {},
             {"gamecontrollerdb.txt": line(IDENTITY), config: line(MAPPING)}, True, MAPPED),
            ("a file line for another system", {},
             {"gamecontrollerdb.txt": line(MAPPING).replace("Linux", "Windows")}, False, RAW),
        ]
        for name, env, files, installed, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.play(STICK_EVENTS, env, files, installed), expected)

    def test_pads_plugged_in_and_out_keep_the_others_indexes(self):
        events = ("0 plug pad a01 2 2; 0 plug pad a02 3 2; 3 button 1 0 down; 5 unplug 0; "
                  "7 plug pad a03 4 2; 9 plug pad a04 5 2; 9 plug pad a05 6 2; 9 plug pad a06 7 2; "
                  "11 button 5 0 down; 13 unplug 1")
        self.assertEqual(self.play(events), [
            "1: 2b0,0 3b0,0",
            "3: 2b0,0 3b[0]0,0",
            "5: 0b0,0 3b[0]0,0",  # the first one out: the second keeps index 1
            "7: 4b0,0 3b[0]0,0",  # a new one takes the free index 0
            "9: 4b0,0 3b[0]0,0 5b0,0 6b0,0",  # four at most: the seventh button pad waits
            "13: 4b0,0 7b[0]0,0 5b0,0 6b0,0",  # and takes index 1 when it is freed, held button and all
        ])


if __name__ == "__main__":
    unittest.main()
