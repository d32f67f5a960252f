"""Player input, bindings and talk on the real engine, frame-exact: the video
driver input.so (standard32.so plus SDL key and virtual joystick events at
chosen flips) feeds the window's event queue. Every event script starts with
F1, which switches throttling off, so from then on each logical frame flips
once, and a bound F5 at flip 2 marks the frame whose input step read it. The
update script logs every logical frame; changes() names each frame by the
flip whose events it is the first to show (an input step's scripts and the
moves it queues show in the next frame's log).

Shown here: holding up and left, holding up and down; talking once per hold,
at the inclusive edge of the talk distance, never through a wall nor for a
player ignoring persons; bound keys that fire while the update script reads
the keys itself, a bound Escape, bound movement keys, typed keys that never
reach the game; four players on their engine.ini keys; joystick buttons,
axes and the talk button; and the failures of key, button and talk scripts."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402
import kestal  # noqa: E402
import rss  # noqa: E402

THROTTLE_OFF = "1 key down F1; 2 key up F1; 2 key down F5; 3 key up F5; "

# log[f] is what the update script saw in logical frame f + 1.
COMMON = r"""
var frames = 0, log = [], last = 60, mark = 0;
BindKey(KEY_F5, "if (!mark) mark = frames", "");
function at(n) { return GetPersonX(n) + "," + GetPersonY(n); }
function logged(what) {
  SetUpdateScript("frames++; log.push(" + what + "); if (frames == last) ExitMapEngine();");
}
// Made from the map's entry script: persons that exist when a map opens are
// all put at its start.
function person(n, x, y) {
  CreatePerson(n, "p.rss", false);
  SetPersonXYFloat(n, x, y);
  return n;
}
// Where the logged value changed, with its new value; log[i] is frame i + 1,
// which shows the events of flip i + 1 - mark + 1.
function changes() {
  var out = [];
  for (var i = 1; i < log.length; i++) if (log[i] !== log[i - 1]) out.push((i + 2 - mark) + ":" + log[i]);
  return out.join(" ");
}
"""

WALK = COMMON + r"""
function setup() {
  person("h", 100, 100);
  AttachInput("h");
  logged("at('h') + ' ' + GetPersonDirection('h')");
}
function game() {
  MapEngine("m.rmp", 60);
  same(changes(), "10:99,99 northwest 11:98,98 northwest 12:97,97 northwest 13:96,96 northwest 14:95,95 northwest",
       "up and left held for five frames: a step north-west a frame, facing north-west");
  same(log[log.length - 1], "95,95 northwest", "up and down held together neither move nor turn");
  finish();
}
"""

# Player 0's up key named as a key engine.ini cannot name: mapped to none.
UNMAPPED = WALK.replace("""  same(changes(), "10:99,99 northwest 11:98,98 northwest 12:97,97 northwest 13:96,96 northwest 14:95,95 northwest",
       "up and left held for five frames: a step north-west a frame, facing north-west");
  same(log[log.length - 1], "95,95 northwest", "up and down held together neither move nor turn");""",
                        """  same(changes(), "10:99,100 west 11:98,100 west 12:97,100 west 13:96,100 west 14:95,100 west",
       "an up key mapped to none is never pressed");""")

TALK = COMMON + r"""
var talks = 0;
function setup() {
  person("h", 100, 100);
  person("q", 100, 78);  // standing bottom 85: the talk point's rectangle reaches it
  SetPersonScript("q", SCRIPT_ON_ACTIVATE_TALK, "talks++; same(GetCurrentPerson(), 'q', 'the talked-to person is current')");
  AttachInput("h");
  BindKey(KEY_F6, "SetPersonY('q', 77)", "");
  BindKey(KEY_F7, "SetPersonXYFloat('h', 250, 100); SetPersonXYFloat('q', 250, 78)", "");
  BindKey(KEY_F8, "SetPersonXYFloat('h', 100, 100); SetPersonXYFloat('q', 100, 78); IgnorePersonObstructions('h', true)", "");
  same(GetTalkDistance() + " " + GetTalkActivationKey() + " " + GetTalkActivationButton(), "8 58 2",
       "talk distance, key and button before any setter");
  last = 150;
  logged("talks");
}
function game() {
  MapEngine("m.rmp", 60);
  same(changes(), "11:1 46:2", "held for 30 frames it talks once (a frame after the key); released, again");
  same(talks, 2, "one pixel further, out of reach; behind a wall; ignoring persons: nobody");
  finish();
}
"""

BOUND = COMMON + r"""
var downs = 0, ups = 0, escapes = 0, polled = 0;
function setup() {
  person("h", 100, 100);
  AttachInput("h");
  BindKey(KEY_A, "downs++", "ups++");
  BindKey(KEY_ESCAPE, "escapes++", "");
  BindKey(KEY_UP, "", "");
  logged("(IsKeyPressed(KEY_A) ? polled++ : 0) + ':' + downs + ups + ':' + at('h')");
}
function game() {
  MapEngine("m.rmp", 60);
  same(downs + "," + ups + "," + polled, "2,2,20", "the bound key fired on every press and release while polled");
  same(escapes + " " + frames, "1 60", "a bound Escape runs its script and leaves the map engine running");
  same(log[log.length - 1].split(":")[2], "100,100", "a bound movement key never moves the player");
  same(AreKeysLeft(), false, "keys typed in the map engine never reach the game");
  finish();
}
"""

PLAYERS = COMMON + r"""
var names = ["p0", "p1", "p2", "p3"];
function setup() {
  for (var i = 0; i < 4; i++) person(names[i], 40 + 60 * i, 40);
  person("z", 40, 200);
  AttachPlayerInput("z", 1);
  for (var i = 0; i < 4; i++) AttachPlayerInput(names[i], i);
  AttachInput("p0");
  same(GetPersonData("z").leader + IsInputAttached() + GetInputPerson(), "truep0", "p1 took player 1 from z");
  logged("names.map(at).join(' ') + ' ' + at('z')");
}
function game() {
  MapEngine("m.rmp", 60);
  same(log[log.length - 1], "43,42 103,38 163,42 223,42 40,200",
       "each player walks on its own keys from engine.ini; z lost player 1");
  finish();
}
"""
PLAYERS_INI = "".join(
    "[Input player %d]\nKEY_UP=%s\nKEY_DOWN=%s\nKEY_LEFT=%s\nKEY_RIGHT=%s\n" % ((p,) + keys)
    for p, keys in enumerate([("KEY_UP", "KEY_DOWN", "KEY_LEFT", "KEY_RIGHT"),
                              ("KEY_W", "KEY_S", "KEY_A", "KEY_D"),
                              ("KEY_I", "KEY_K", "KEY_J", "KEY_L"),
                              ("KEY_T", "KEY_G", "KEY_F", "KEY_H")]))


def hold(keys, first, frames):
    """Presses keys at flip first and releases them frames flips later."""
    return "".join("%d key down %s; %d key up %s; " % (first, k, first + frames, k) for k in keys)


JOYSTICK = COMMON + r"""
var jd = 0, ju = 0, held = 0, talks = 0;
function setup() {
  person("h", 100, 100);
  person("q", 127, 100);  // east of h once it has walked three steps
  SetPersonScript("q", SCRIPT_ON_ACTIVATE_TALK, "talks++");
  AttachInput("h");
  BindJoystickButton(0, 1, "jd++", "ju++");
  BindKey(KEY_F7, "BindJoystickButton(0, 3, 'held++', '')", "");
  logged("at('h') + ' ' + jd + ju + held + talks");
}
function game() {
  MapEngine("m.rmp", 60);
  same(GetNumJoysticks() + "," + GetNumJoystickButtons(0), "1,4", "one virtual joystick of four buttons");
  same(changes(), "6:100,100 1000 9:100,100 1100 11:101,100 1100 12:102,100 1100 13:103,100 1100 " +
       "36:103,100 1110 41:103,100 1111", "button scripts on press and release; the axis moves the player; " +
       "a button held while bound fires only when pressed again; the talk button talks at once, once");
  finish();
}
"""
JOYSTICK_EVENTS = ("joysticks 1 4; " + THROTTLE_OFF +
                   "6 button 0 1 down; 9 button 0 1 up; 11 axis 0 0 32767; 14 axis 0 0 0; "
                   "20 button 0 3 down; 25 key down F7; 26 key up F7; 30 button 0 3 up; "
                   "36 button 0 3 down; 38 button 0 3 up; 41 button 0 2 down; 60 button 0 2 up")

FAILING = r"""
function game() {
  CreatePerson("h", "p.rss", false);
  CreatePerson("q", "p.rss", false);  // both stand at the map's start
  AttachInput("h");
  %s;
  MapEngine("m.rmp", 60);
}
function setup() {}
"""
FAILURES = [
    ("BindKey(KEY_A, 'nope()', '')", "5 key down A", "Could not execute key down script\n"),
    ("BindKey(KEY_A, '', 'nope()')", "5 key down A; 6 key up A", "Could not execute key up script\n"),
    ("BindJoystickButton(0, 1, 'nope()', '')", "joysticks 1 2; 5 button 0 1 down",
     "Could not execute button down script\n"),
    ("BindJoystickButton(0, 1, '', 'nope()')", "joysticks 1 2; 5 button 0 1 down; 6 button 0 1 up",
     "Could not execute button up script\n"),
    ("SetPersonScript('q', SCRIPT_ON_ACTIVATE_TALK, 'nope()')", "5 key down Space",
     "Error executing person activation (talk) script\nPerson:name=[h]\nError:"),
]


def sprite():
    """16 x 16, base (0, 0)-(15, 15), one frame in each of the eight directions."""
    names = ["north", "northeast", "east", "southeast", "south", "southwest", "west", "northwest"]
    return rss.version3(16, 16, [rss.solid(16, 16, (200, 0, 0, 255))], [(n, [(0, 1)]) for n in names],
                        base=(0, 0, 15, 15))


def files():
    wall = maps.Layer(20, 20, segments=[(200, 86, 300, 86)])  # between (250, 100) and (250, 78)
    return {"spritesets/p.rss": sprite(),
            "maps/m.rmp": maps.map_file([wall], start=(100, 100, 0, 0), scripts={0: "setup()"})}


class Input(unittest.TestCase):
    def play(self, script, events, checks, ini=""):
        with games.Base() as base:
            kestal.use_input_driver(base.dir, ini)
            base.add_game("g", script, files=files())
            code, out = base.run(["-game", "g"], env=base.env(KESTAL_INPUT_EVENTS=events))
            games.assert_checks(self, base.result("g"), checks)

    def test_walking(self):
        self.play(WALK, THROTTLE_OFF + hold(["Up", "Left"], 10, 5) + hold(["Up", "Down"], 20, 5), 2)

    def test_unmapped_key(self):
        self.play(UNMAPPED, THROTTLE_OFF + hold(["Up", "Left"], 10, 5), 1,
                  "[Input player 0]\nKEY_UP=KEY_ENTER\n")

    def test_talking(self):
        self.play(TALK, THROTTLE_OFF + hold(["Space"], 10, 30) + hold(["Space"], 45, 5) +
                  hold(["F6"], 55, 1) + hold(["Space"], 60, 10) + hold(["F7"], 75, 1) +
                  hold(["Space"], 80, 10) + hold(["F8"], 95, 1) + hold(["Space"], 100, 10), 5)

    def test_bound_keys(self):
        self.play(BOUND, THROTTLE_OFF + hold(["A"], 10, 10) + hold(["A"], 30, 10) +
                  hold(["Escape"], 45, 2) + hold(["Up"], 50, 5), 4)

    def test_four_players(self):
        keys = [("Right", "Down"), ("D", "S"), ("L", "K"), ("H", "G")]
        events = THROTTLE_OFF + hold([k[0] for k in keys], 10, 3) + hold([k[1] for k in keys], 20, 2)
        self.play(PLAYERS, events + hold(["W"], 30, 4), 2, PLAYERS_INI)

    def test_joystick(self):
        self.play(JOYSTICK, JOYSTICK_EVENTS, 2)

    def test_failing_scripts(self):
        with games.Base() as base:
            kestal.use_input_driver(base.dir)
            for i, (setup, events, message) in enumerate(FAILURES):
                base.add_game("f%d" % i, FAILING % setup, files=files(), prelude=False)
                out = base.run_until(["-game", "f%d" % i], message, timeout=30,
                                     env=base.env(KESTAL_INPUT_EVENTS=events))
                self.assertIn("MapEngine() failed\n" + message, out, setup)


if __name__ == "__main__":
    unittest.main()
