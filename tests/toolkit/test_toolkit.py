"""The system-script toolkit in real games, each driven by the frame-exact
input driver: input edges (pressed, released, held, repeat, consume, the
joystick), dialogue pages and the typewriter, menus, save slots, tweens and
fades. A game counts its flips, so each check names the frame a screen saw
a key or ended; screenshots are read back with ImageMagick."""
import glob
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402
from games import Base, assert_checks  # noqa: E402

def held(*spans):
    """Input events for keys held over flips: (key, down flip, up flip)..."""
    return ["%d key %s %s" % (flip, way, key) for key, down, up in spans
            for flip, way in ((down, "down"), (up, "up"))]


COMMON = r"""
var flips = 0;
var realFlip = FlipScreen;
FlipScreen = function() { flips++; realFlip(); };
function note(name, value) {
  var f = OpenRawFile(name + ".json", true);
  f.write(CreateByteArrayFromString(JSON.stringify(value)));
  f.close();
}
"""

INPUT = COMMON + r"""
RequireSystemScript("input.js");
function game() {
  Input.repeatDelay = 3;
  Input.repeatInterval = 2;
  var seen = {pressed: [], released: [], held: [], repeated: [], key: [], button: []};
  for (var frame = 1; frame <= 16; frame++) {
    FlipScreen();
    Input.update();
    if (Input.pressed("confirm")) seen.pressed.push(frame);
    if (Input.released("confirm")) seen.released.push(frame);
    if (Input.held("confirm")) seen.held.push(frame);
    if (Input.repeated("down")) seen.repeated.push(frame);
    if (Input.pressed(KEY_A)) seen.key.push(frame);
    if (Input.pressed("back")) seen.button.push(frame);
    if (frame == 12) Input.consume("confirm");
  }
  var consumed = [];
  Input.onConsume = function(key) { consumed.push(key); };
  Input.consume("confirm");
  same(JSON.stringify(consumed), JSON.stringify([KEY_SPACE, KEY_ENTER]), "onConsume hears each key");
  note("input", seen);
  finish();
}
"""
INPUT_EVENTS = ["joysticks 1 4", "5 button 0 1 down", "6 button 0 1 up"] + held(
    ("Space", 2, 4), ("Return", 6, 7), ("Space", 11, 15), ("Down", 3, 13), ("A", 1, 8),
    ("A", 9, 10))

DIALOGUE = COMMON + r"""
RequireSystemScript("dialogue.js");
function game() {
  var text = "The bell rang hollow this morning and its clapper is gone. Without the bell " +
             "the fishers cannot tell when to come home, so go and ask the baker.";
  var pages = Dialogue.pages("Maren", text);
  var lines = Dialogue.options.font.wordWrapString(text, GetScreenWidth() - 32);
  same(JSON.stringify([].concat.apply([], pages)), JSON.stringify(lines),
       "the pages hold the font's own lines");
  check(pages.length >= 2 && pages.every(function(p) { return p.length <= 2; }),
        "two lines a page under the name");
  var opened = [];
  Dialogue.say("Maren", text, {onPage: function() { opened.push(flips); }});
  same(JSON.stringify(opened), JSON.stringify(pages.map(function(p, i) { return [0, 4, 8][i]; })),
       "each page opens after the confirm that turned the last");
  var portrait = CreateSurface(24, 30, CreateColor(255, 0, 0)).createImage();
  var start = flips;
  Dialogue.say("Pip", "abcdefghijklmnop", {speed: 1, portrait: portrait});
  same(flips - start, 7, "a press shows the page being typed, the next turns it");
  var box = Dialogue.layout(Dialogue.settings({portrait: portrait}));
  box.typed = Dialogue.options.font.getStringWidth("ab");
  note("box", box);
  finish();
}
"""

MENU = COMMON + r"""
RequireSystemScript("menu.js");
function game() {
  var moves = 0, refused = 0;
  var items = ["New game", {text: "Continue", enabled: false}, "Quit"];
  var hooks = {onMove: function() { moves++; }, onRefuse: function() { refused++; }};
  same(Menu.choose(items, hooks), 2, "down, refused, down, confirm");
  same(flips, 9, "chosen in the frame the key went down");
  same(moves + " " + refused, "2 1", "two moves, one refusal");
  same(Menu.choose(items), -1, "back leaves the menu; the held confirm chose nothing");
  same(flips, 14, "left in the frame back went down");
  Input.repeatDelay = 4;
  Input.repeatInterval = 3;
  moves = 0;
  same(Menu.choose(items, {onMove: function() { moves++; }, cancel: false, at: 2}), 2,
       "held down wraps round; back does nothing when the menu cannot be left");
  same(moves, 3, "a press and two repeats");
  finish();
}
"""
MENU_EVENTS = held(("Down", 3, 4), ("Space", 5, 6), ("Down", 7, 8), ("Space", 9, 12),
                   ("Escape", 14, 15), ("Down", 16, 24), ("Escape", 25, 26), ("Space", 27, 28))

SLOTS = COMMON + r"""
RequireSystemScript("save_slots.js");
function game() {
  var slots = new SaveSlots({count: 3});
  same(JSON.stringify(slots.list().map(function(s) { return s.state; })),
       '["empty","empty","empty"]', "a new game has empty slots");
  slots.save(1, {place: "Mossford", seconds: 192, data: {quest: 2, talked: ["maren"]}});
  slots.save(2, {place: "Hollow", seconds: 3725, data: {note: "caf\u00e9 \u2603 = ok"}});
  var f = OpenFile("slot3.sav");
  f.write("data", "{broken");
  f.close();
  var list = slots.list();
  same(list[0].text, "Mossford  3:12", "a slot described by place and play time");
  same(list[1].text, "Hollow  1:02:05", "hours shown from an hour on");
  same(list[2].state, "damaged", "data that does not read back");
  same(JSON.stringify(slots.load(1)),
       JSON.stringify({place: "Mossford", seconds: 192, data: {quest: 2, talked: ["maren"]}}),
       "load gives back what was saved");
  same(slots.load(2).data.note, "caf\u00e9 \u2603 = ok", "any text survives");
  same(slots.load(3), null, "a damaged slot does not load");
  slots.remove(1);
  same(slots.describe(1).state, "empty", "a removed slot is empty");
  same(slots.load(1), null, "and does not load");
  slots.remove(4);
  same(FileExists("slot4.sav"), false, "removing an absent slot writes nothing");
  finish();
}
"""

FADE = COMMON + r"""
RequireSystemScript("tween.js");
function game() {
  var t = new Tween(10, 20, 4, Easing.easeOut), values = [t.value];
  while (!t.done) values.push(t.step());
  same(JSON.stringify(values), "[10,14.375,17.5,19.375,20]", "an eased tween, frame by frame");
  same(new Tween(0, 5, 0).value, 5, "a tween of no frames is at its end");
  Screen.backdrop = function() { Rectangle(0, 0, 64, 64, CreateColor(0, 0, 255)); };
  Fade.out(4, CreateColor(255, 0, 0, 200));
  same(flips, 4, "a fade of four frames");
  Fade.in(2, CreateColor(255, 0, 0, 200));
  same(flips, 6, "and back");
  finish();
}
"""


def play(test, main, events, checks, **keys):
    """Runs the game with the input events; returns its notes, its screenshots
    and its save files {name: text}."""
    with Base() as base:
        kestal.use_input_driver(base.dir)
        root = base.add_game("kit", main, **keys)
        code, out = base.run(["-game", "kit"], env=base.env(KESTAL_INPUT_EVENTS="; ".join(events)),
                             timeout=30)
        assert_checks(test, base.result("kit"), checks)
        notes = {}
        for path in glob.glob(os.path.join(root, "other", "*.json")):
            with open(path) as f:
                notes[os.path.basename(path)[:-5]] = json.load(f)
        shots = sorted(glob.glob(os.path.join(base.dir, "screenshots", "*.png")))
        saves = {}
        for path in glob.glob(os.path.join(root, "save", "*")):
            with open(path, encoding="latin-1") as f:
                saves[os.path.basename(path)] = f.read()
        return notes, [kestal.rgba_pixels(s) for s in shots], saves


class Toolkit(unittest.TestCase):
    def test_input_edges(self):
        notes, _, _ = play(self, INPUT, INPUT_EVENTS, 1)
        self.assertEqual(notes["input"], {
            "pressed": [2, 6, 11], "released": [4, 7, 15], "held": [2, 3, 6, 11, 12],
            "repeated": [3, 6, 8, 10, 12],
            "key": [9],          # held before it was first asked about: no press then
            "button": [5]})

    def test_dialogue(self):
        events = held(("Space", 4, 5), ("Space", 8, 9), ("Space", 13, 14), ("Space", 15, 16),
                      ("F12", 10, 11))  # the screenshot: the typewriter's third frame
        notes, shots, _ = play(self, DIALOGUE, events, 4)
        box, shot = notes["box"], shots[0]
        pixel = lambda x, y: tuple(shot[(y * 320 + x) * 4:(y * 320 + x) * 4 + 4])  # noqa: E731
        self.assertEqual(pixel(box["x"] + 1, box["y"] + 1), (255, 0, 0, 255), "the portrait")
        name = [pixel(x, y) for x in range(box["textX"], box["textX"] + 40)
                for y in range(box["y"], box["y"] + box["line"])]
        self.assertIn((255, 214, 120, 255), name, "the name in its colour")
        white = [x for x in range(box["textX"], box["x"] + box["width"])
                 for y in range(box["y"] + box["line"], box["y"] + 2 * box["line"])
                 if pixel(x, y) == (255, 255, 255, 255)]
        self.assertTrue(white, "the typed letters")
        self.assertLess(max(white), box["textX"] + box["typed"], "two letters typed so far")

    def test_menu(self):
        play(self, MENU, MENU_EVENTS, 7)

    def test_save_slots(self):
        _, _, saves = play(self, SLOTS, [], 10)
        self.assertEqual(sorted(saves), ["slot1.sav", "slot2.sav", "slot3.sav"])
        saved = dict(line.split("=", 1) for line in saves["slot2.sav"].splitlines() if "=" in line)
        self.assertEqual(saved["place"], "Hollow")
        self.assertEqual(json.loads(saved["data"]), {"note": "caf\u00e9 \u2603 = ok"})
        self.assertTrue(saved["data"].isascii())

    def test_fades(self):
        _, shots, _ = play(self, FADE, ["2 key down F12", "3 key up F12"], 4,
                           screen_width=64, screen_height=64)
        self.assertEqual(len(shots), 1)
        # Frame 3 of the fade: blue under red at alpha 150 of 200's way.
        a = 150
        self.assertEqual(tuple(shots[0][:4]), (255 * a // 255, 0, 255 * (255 - a) // 255, 255))


if __name__ == "__main__":
    unittest.main()
