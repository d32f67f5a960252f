"""Person properties on the real engine: one game reads every getter after
every setter, with the clamps and wraps (frames, drawing sizes, positions
far outside the int range), the spriteset round trip and the objects
SetPersonSpriteset accepts, person data with its kinds and computed names,
first-match lookups among namesakes, and the start position persons take when
a map opens."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps, standard_map  # noqa: E402
import rss  # noqa: E402


def seven():
    """7 x 7 frames; north has four frames (delays 3, 1, 2, 5), East two;
    the base is stored reversed, (6, 1, 2, 5)."""
    images = [rss.solid(7, 7, (i * 40, 0, 0, 255)) for i in range(4)]
    return rss.version3(7, 7, images, [("north", [(0, 3), (1, 1), (2, 2), (3, 5)]),
                                       ("East", [(3, 4), (2, 6)])], base=(6, 1, 2, 5))


GAME = r"""
function keys(o) { var k = []; for (var n in o) k.push(n); return k.join(); }
function width(n) { return GetPersonData(n).width + "x" + GetPersonData(n).height; }
function mask(c) { return [c.red, c.green, c.blue, c.alpha].join(); }

function lists() {
  same(GetPersonList().length, 0, "no persons yet");
  CreatePerson("a", "seven.rss", false);
  CreatePerson("b", "seven.rss", false);
  CreatePerson("a", "seven.rss", true);
  same(GetPersonList().join(), "a,b,a", "list in creation order, namesakes kept");
  SetPersonX("a", 12);
  DestroyPerson("a");
  same(GetPersonList().join(), "b,a", "DestroyPerson removes the first namesake");
  same(GetPersonX("a"), 0, "the second namesake was never touched");
  DestroyPerson("a");
}

function positions() {
  same(GetPersonX("b"), 0, "x before any map"); same(GetPersonLayer("b"), 0, "layer before any map");
  SetPersonX("b", 12); SetPersonY("b", -7);
  same(GetPersonXFloat("b"), 12, "SetPersonX stores the integer"); same(GetPersonY("b"), -7, "y");
  SetPersonXYFloat("b", 10.75, -3.5);
  same(GetPersonX("b"), 10, "x truncated"); same(GetPersonY("b"), -3, "y truncated toward zero");
  same(GetPersonXFloat("b"), 10.75, "exact x"); same(GetPersonYFloat("b"), -3.5, "exact y");
  SetPersonXYFloat("b", 1e300, -Infinity);
  same(GetPersonX("b"), 2147483647, "huge x saturates"); same(GetPersonY("b"), -2147483648, "-inf saturates");
  same(GetPersonXFloat("b"), 1e300, "huge x kept exactly");
  SetPersonXYFloat("b", NaN, 4e9);
  same(GetPersonX("b"), 0, "NaN reads as 0"); same(GetPersonY("b"), 2147483647, "beyond the int range");
  SetPersonXYFloat("b", 0, 0);
}

function animation() {
  same(GetPersonDirection("b"), "north", "first direction");
  same(GetPersonFrame("b"), 0, "frame 0");
  SetPersonFrame("b", 7); same(GetPersonFrame("b"), 3, "frame 7 of 4");
  SetPersonFrame("b", -2); same(GetPersonFrame("b"), 0, "frame -2");
  SetPersonFrame("b", 4); same(GetPersonFrame("b"), 0, "frame 4 of 4");
  SetPersonFrame("b", 3);
  SetPersonDirection("b", "EAST");
  same(GetPersonDirection("b"), "EAST", "direction kept as given, found regardless of case");
  same(GetPersonFrame("b"), 1, "frame 3 wraps into 2 frames");
  same(GetPersonValue("b", "num_frames"), 2, "num_frames of the current direction");
  SetPersonDirection("b", "north");
  same(GetPersonFrameRevert("b"), 0, "revert 0");
  SetPersonFrameRevert("b", -5); same(GetPersonFrameRevert("b"), -5, "revert stored unchanged");
  SetPersonFrameRevert("b", 0);
  same(GetPersonSpeedX("b") + "," + GetPersonSpeedY("b"), "1,1", "speed 1, 1");
  SetPersonSpeed("b", 1.5); same(GetPersonSpeedX("b") + "," + GetPersonSpeedY("b"), "1.5,1.5", "SetPersonSpeed");
  SetPersonSpeedXY("b", 2, -0.25); same(GetPersonSpeedX("b") + "," + GetPersonSpeedY("b"), "2,-0.25", "speed xy");
}

function looks() {
  same(width("b"), "7x7", "frame size");
  SetPersonScaleFactor("b", 0.01, 0.01); same(width("b"), "1x1", "scale 0.01 gives 1 x 1");
  SetPersonScaleFactor("b", 2, 3); same(width("b"), "14x21", "scale 2, 3");
  SetPersonScaleAbsolute("b", 61, 61); same(width("b"), "61x61", "61 asked on 7-pixel frames is 61");
  SetPersonScaleAbsolute("b", 0, -5); same(width("b"), "1x1", "absolute sizes at least 1");
  SetPersonScaleFactor("b", 1e300, NaN); same(width("b"), "2147483647x1", "huge and NaN factors saturate");
  SetPersonScaleFactor("b", 1, 1);
  var base = GetPersonBase("b");
  same([base.x1, base.y1, base.x2, base.y2].join(), "2,1,6,5", "base normalised");
  base.x1 = 99; same(base.x1, 2, "base is read-only");
  same(keys(base), "x1,y1,x2,y2", "base properties");
  same(GetPersonAngle("b"), 0, "angle 0");
  SetPersonAngle("b", -1.25); same(GetPersonAngle("b"), -1.25, "angle");
  same(mask(GetPersonMask("b")), "255,255,255,255", "mask opaque white");
  SetPersonMask("b", CreateColor(1, 2, 3, 4)); same(mask(GetPersonMask("b")), "1,2,3,4", "mask");
  check(GetPersonMask("b") !== GetPersonMask("b"), "a new Color each time");
  same(IsPersonVisible("b"), true, "visible"); SetPersonVisible("b", false);
  same(IsPersonVisible("b"), false, "invisible"); SetPersonVisible("b", true);
}

function spritesets() {
  var s = GetPersonSpriteset("b");
  same(s.filename, LoadSpriteset("seven.rss").filename, "the person's spriteset is the loaded one");
  same(s.directions.length + "," + s.images.length, "2,4", "its directions and images");
  SetPersonFrame("b", 2);
  SetPersonSpriteset("b", CreateSpriteset(10, 12, 1, 1, 3));
  same(GetPersonDirection("b"), "unnamed", "a direction the new spriteset lacks: its first");
  same(GetPersonFrame("b"), 2, "frame 2 of 3 stays");
  same(width("b"), "10x12", "frame size of the new spriteset");
  var base = GetPersonBase("b"); same([base.x1, base.y1, base.x2, base.y2].join(), "0,0,10,12", "its base");
  SetPersonScaleFactor("b", 2, 2);
  SetPersonDirection("b", "UNNAMED");
  var image = CreateSurface(4, 3, CreateColor(9, 9, 9)).createImage();
  SetPersonSpriteset("b", {images: [image], base: {x1: 3, y1: 2, x2: 0, y2: 0},
                           directions: [{name: "x", frames: [{index: 0, delay: 2}]},
                                        {name: "unnamed", frames: [{index: 0, delay: 1}, {index: 0, delay: 1}]}]});
  same(GetPersonDirection("b"), "UNNAMED", "a plain object is accepted; the direction it has stays");
  same(GetPersonFrame("b"), 0, "frame 2 of 2 wraps");
  same(width("b"), "4x3", "the stored scale is not applied again");
  base = GetPersonBase("b"); same([base.x1, base.y1, base.x2, base.y2].join(), "0,0,3,2", "base normalised");
  SetPersonSpriteset("b", GetPersonSpriteset("b"));
  same(GetPersonSpriteset("b").directions[1].frames.length, 2, "a person's own spriteset set back");
  SetPersonSpriteset("b", LoadSpriteset("seven.rss"));
  SetPersonDirection("b", "north");
}

function data() {
  SetPersonData("b", {hp: 10, name: "Bo", ratio: 0.5, alive: true, big: 3e10, neg: -7, width: 99,
                      leader: "x", num_frames: 1});
  var d = GetPersonData("b");
  same(keys(d), "hp,name,ratio,alive,big,neg,width,leader,num_frames,num_directions,height,destroy_with_map",
       "stored keys, computed ones in their place or after");
  same(d.hp, 10, "integer"); same(d.name, "Bo", "string"); same(d.ratio, 0.5, "double");
  same(d.alive, true, "boolean"); same(d.big, 30000000000, "beyond 32 bits kept as a number");
  same(d.neg, -7, "negative integer");
  same(d.width, 7, "width computed"); same(d.height, 7, "height computed");
  same(d.leader, "", "leader computed: none"); same(d.num_frames, 4, "num_frames computed");
  same(d.num_directions, 2, "num_directions"); same(d.destroy_with_map, false, "destroy_with_map");
  SetPersonData("b", {x: 1});
  same(GetPersonValue("b", "hp"), "", "the data is replaced as a whole; a missing key is empty");
  same(GetPersonValue("b", "num_frames"), 4, "a computed key never stored");
  var kinds = [[1, true], [true, true], [2, false], [1.9, true], ["1", false], [0, false]];
  for (var i = 0; i < kinds.length; i++) {
    SetPersonData("b", {destroy_with_map: kinds[i][0]});
    same(GetPersonValue("b", "destroy_with_map"), kinds[i][1], "destroy_with_map from " + JSON.stringify(kinds[i][0]));
  }
  var values = [10, 10.5, true, "str", 2147483648, -2147483648, -0.5];
  for (var i = 0; i < values.length; i++) {
    SetPersonValue("b", "v", values[i]);
    same(GetPersonValue("b", "v"), values[i], "SetPersonValue of " + values[i]);
  }
  SetPersonValue("b", "o", {});
  same(GetPersonValue("b", "o"), "[object Object]", "any other value as its string");
  check(keys(GetPersonData("b")).indexOf("num_frames") >= 0, "SetPersonValue stores the computed keys too");
  SetPersonValue("b", "destroy_with_map", true);
  same(GetPersonData("b").destroy_with_map, true, "SetPersonValue sets the flag");
  SetPersonValue("b", "destroy_with_map", false);
}

function onMap() {
  same(GetPersonX("b") + "," + GetPersonY("b") + "," + GetPersonLayer("b"), "24,40,2",
       "an existing person goes to the map's start");
  CreatePerson("c", "seven.rss", true);
  same(GetPersonX("c") + "," + GetPersonY("c") + "," + GetPersonLayer("c"), "24,40,2",
       "a person created on a map starts at its start");
  SetPersonLayer("b", 1); same(GetPersonLayer("b"), 1, "SetPersonLayer");
  SetPersonXYFloat("b", 5.5, 6.5);
  ExitMapEngine();
}

function game() {
  lists(); positions(); animation(); looks(); spritesets(); data();
  MapEngine("start.rmp", 60);
  same(GetPersonList().join(), "b", "the map-bound person went with the map");
  same(GetPersonX("b") + "," + GetPersonLayer("b"), "5,1", "a kept person keeps its place after the map");
  finish();
}
"""


class PersonProperties(unittest.TestCase):
    def test_every_getter_after_every_setter(self):
        with games.Base() as base:
            base.add_game("props", GAME, files={
                "spritesets/seven.rss": seven(),
                "maps/start.rmp": standard_map(start=(24, 40, 2, 0), scripts={0: "onMap()"}),
            })
            games.run_checks(self, base, "props", 93)


if __name__ == "__main__":
    unittest.main()
