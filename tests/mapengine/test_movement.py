"""Persons moved by their command queues on the real engine, one logical frame
per UpdateMapEngine() from the map's entry script, checked to the pixel and
the frame: every command, immediate chains, speeds 1 and 1.5, command
generators, following with its trail distance and chains, the input person
wrapping around a repeating map (far-out coordinates included), touch scripts
that run once per contact, and a person whose script changes the map."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402
import rss  # noqa: E402

GAME = r"""
function at(n) { return GetPersonXFloat(n) + "," + GetPersonYFloat(n); }
function fresh(n, x, y) {
  CreatePerson(n, "walker.rss", true);
  SetPersonXYFloat(n, x, y);
  return n;
}
// Runs frames, recording what(person) after each.
function trace(frames, what) {
  var out = [];
  for (var i = 0; i < frames; i++) { UpdateMapEngine(); out.push(what()); }
  return out.join(" ");
}
function step(frames) { for (var i = 0; i < frames; i++) UpdateMapEngine(); }
function clear() { var l = GetPersonList(); for (var i = 0; i < l.length; i++) DestroyPerson(l[i]); }

function commands() {
  var a = fresh("a", 40, 40);
  QueuePersonCommand(a, COMMAND_FACE_EAST, true);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, true);
  QueuePersonCommand(a, COMMAND_WAIT, false);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, false);
  same(trace(2, function () { return at(a) + ":" + GetPersonDirection(a); }), "41,40:east 42,40:east",
       "face and move at once, the wait ends the turn, the next move waits a frame");
  for (var i = 0; i < 3; i++) QueuePersonCommand(a, COMMAND_MOVE_SOUTH, true);
  same(trace(1, function () { return at(a); }), "42,43", "three immediate moves in one frame");
  [COMMAND_MOVE_NORTH, COMMAND_MOVE_WEST, COMMAND_MOVE_SOUTH, COMMAND_MOVE_EAST, COMMAND_WAIT]
      .forEach(function (c) { QueuePersonCommand(a, c, false); });
  same(trace(5, function () { return at(a); }), "42,42 41,42 41,43 42,43 42,43", "one move a frame");
  for (var c = COMMAND_FACE_NORTH; c <= COMMAND_FACE_NORTHWEST; c++) QueuePersonCommand(a, c, false);
  same(trace(8, function () { return GetPersonDirection(a); }),
       "north northeast east southeast south southwest west northwest", "the eight faces");
  same(GetPersonFrame(a), 0, "a direction the spriteset lacks shows frame 0");
  QueuePersonCommand(a, COMMAND_FACE_EAST, false);
  QueuePersonCommand(a, COMMAND_ANIMATE, false);
  QueuePersonCommand(a, COMMAND_ANIMATE, false);
  same(trace(3, function () { return at(a) + ":" + GetPersonFrame(a); }), "42,43:0 42,43:1 42,43:0",
       "COMMAND_ANIMATE steps the frame without moving");
  var seen = [];
  this.seen = seen;
  QueuePersonScript(a, "seen.push(GetCurrentPerson() + '@' + GetPersonX('a'))", true);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, true);
  QueuePersonScript(a, "seen.push('then @' + GetPersonX('a'))", false);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, false);
  step(1);
  same(seen.join() + " " + at(a), "a@42,then @43 43,43", "queued scripts in turn, as the person");
  step(1);
  same(at(a), "44,43", "the move after a non-immediate script waits a frame");
  QueuePersonCommand(a, 14, false);
  same(IsCommandQueueEmpty(a), false, "command 14 queues an empty script");
  step(1);
  same(IsCommandQueueEmpty(a), true, "and runs it");
  clear();
}

function speeds() {
  var a = fresh("a", 10, 20);
  SetPersonSpeed(a, 1.5);
  for (var i = 0; i < 3; i++) QueuePersonCommand(a, COMMAND_MOVE_EAST, false);
  same(trace(3, function () { return at(a); }), "11.5,20 13,20 14.5,20", "speed 1.5");
  SetPersonSpeedXY(a, 2, 0.25);
  QueuePersonCommand(a, COMMAND_MOVE_NORTH, true);
  QueuePersonCommand(a, COMMAND_MOVE_WEST, false);
  same(trace(1, function () { return at(a); }), "12.5,19.75", "speeds per axis");
  clear();
}

function generators() {
  var a = fresh("a", 0, 0);
  this.runs = 0;
  SetPersonScript(a, SCRIPT_COMMAND_GENERATOR,
                  "runs++; QueuePersonCommand(GetCurrentPerson(), COMMAND_MOVE_EAST, true)");
  same(trace(4, function () { return GetPersonX(a); }), "1 2 3 4", "one immediate step a frame");
  same(runs, 4, "the generator ran once a frame");
  SetPersonScript(a, SCRIPT_COMMAND_GENERATOR,
                  "QueuePersonCommand('a', COMMAND_MOVE_EAST, true); QueuePersonCommand('a', COMMAND_MOVE_EAST, true)");
  same(trace(3, function () { return GetPersonX(a); }), "5 7 9",
       "all immediate: the command after the generator ends the turn, the one left goes first next frame");
  ClearPersonCommands(a);
  SetPersonScript(a, SCRIPT_COMMAND_GENERATOR,
                  "QueuePersonCommand('a', COMMAND_MOVE_SOUTH, true); QueuePersonCommand('a', COMMAND_MOVE_SOUTH, false)");
  same(trace(2, function () { return GetPersonY(a); }), "2 4", "a non-immediate command ends the turn");
  SetPersonScript(a, SCRIPT_COMMAND_GENERATOR, "");
  ClearPersonCommands(a);
  same(trace(2, function () { return at(a); }), "9,4 9,4", "a generator that queues nothing");
  clear();
}

function following() {
  var b = fresh("b", 100, 100), a = fresh("a", 10, 10), c = fresh("c", 0, 0);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, false);
  FollowPerson(a, b, 3);
  same(at(a) + ":" + IsCommandQueueEmpty(a), "100,100:true", "the follower stands on its leader, its queue emptied");
  FollowPerson(c, a, 1);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, false);
  same(IsCommandQueueEmpty(a), true, "a follower's queue takes nothing");
  QueuePersonCommand(b, COMMAND_FACE_EAST, true);
  for (var i = 0; i < 4; i++) QueuePersonCommand(b, COMMAND_MOVE_EAST, false);
  QueuePersonCommand(b, COMMAND_FACE_SOUTH, true);
  QueuePersonCommand(b, COMMAND_MOVE_SOUTH, false);
  QueuePersonCommand(b, COMMAND_MOVE_SOUTH, false);
  for (var i = 0; i < 3; i++) QueuePersonCommand(b, COMMAND_WAIT, false);
  for (var i = 0; i < 3; i++) QueuePersonCommand(b, COMMAND_MOVE_SOUTH, false);
  var line = function () {
    return [b, a, c].map(function (n) { return at(n) + GetPersonDirection(n)[0]; }).join("/");
  };
  same(trace(12, line), [
    "101,100e/100,100n/100,100n", "102,100e/100,100n/100,100n", "103,100e/100,100n/100,100n",
    "104,100e/101,100e/100,100n", "104,101s/102,100e/101,100e", "104,102s/103,100e/102,100e",
    "104,102s/103,100e/102,100e", "104,102s/103,100e/102,100e", "104,102s/103,100e/102,100e",
    "104,103s/104,100e/103,100e", "104,104s/104,101s/104,100e", "104,105s/104,102s/104,101s"].join(" "),
    "three steps behind through its leader's base, turning where it turned; the chain one behind; waits move nobody");
  SetPersonX(a, 0);
  same(GetPersonX(a), 104, "SetPersonX does nothing to a follower");
  FollowPerson(a, "", 0);
  same(GetPersonData(a).leader, "", "an empty leader ends following, whatever the distance");
  SetPersonXYFloat(b, 300, 300);
  QueuePersonCommand(a, COMMAND_MOVE_EAST, false);
  step(1);
  same(at(a) + " " + at(c), "105,102 104,102", "it walks on its own again, its follower after it");
  DestroyPerson(a);
  same(GetPersonData(c).leader, "", "a destroyed leader's followers stop following");
  clear();
}

function wrapping() {
  var h = fresh("h", 159, 5), o = fresh("o", 159, 40);
  AttachInput(h);
  SetPersonSpeed(h, 1.5);
  QueuePersonCommand(h, COMMAND_MOVE_EAST, false);
  QueuePersonCommand(o, COMMAND_MOVE_EAST, false);
  step(1);
  same(at(h) + " " + at(o), "0.5,5 160,40", "only the input person wraps");
  QueuePersonCommand(h, COMMAND_MOVE_WEST, false);
  QueuePersonCommand(h, COMMAND_MOVE_NORTH, true);
  QueuePersonCommand(h, COMMAND_MOVE_NORTH, true);
  QueuePersonCommand(h, COMMAND_MOVE_NORTH, true);
  QueuePersonCommand(h, COMMAND_MOVE_NORTH, false);
  same(trace(2, function () { return at(h); }), "159,5 159,159", "west of 0 and north of 0, one axis at a time");
  SetPersonXYFloat(h, 1e300, -Infinity);
  QueuePersonCommand(h, COMMAND_MOVE_EAST, false);
  step(1);
  var x = GetPersonXFloat(h);
  same(x >= 0 && x < 160 && x === 1e300 % 160, true, "a huge x wraps at once (" + x + ")");
  same(GetPersonYFloat(h), -Infinity, "an infinite y stays");
  SetPersonXYFloat(h, NaN, 3);
  QueuePersonCommand(h, COMMAND_MOVE_SOUTH, false);
  step(1);
  same(isNaN(GetPersonXFloat(h)) + " " + GetPersonYFloat(h), "true 4.5", "NaN stays");
  DetachInput();
  clear();
}

function touching() {
  var h = fresh("h", 50, 50), w = fresh("w", 70, 50);
  this.touches = [];
  SetPersonScript(w, SCRIPT_ON_ACTIVATE_TOUCH, "touches.push(GetCurrentPerson() + ':' + GetPersonX('h'))");
  AttachInput(h);
  var walk = function (c, n) { for (var i = 0; i < n; i++) QueuePersonCommand(h, c, false); };
  walk(COMMAND_MOVE_EAST, 7);
  same(trace(7, function () { return GetPersonX(h); }), "51 52 53 53 53 53 53", "blocked by w's base");
  same(touches.join(), "w:53", "the touch script ran once while contact lasted");
  walk(COMMAND_MOVE_WEST, 1); walk(COMMAND_MOVE_EAST, 2);
  step(3);
  same(touches.join(), "w:53,w:53", "a frame without contact lets it run again");
  walk(COMMAND_MOVE_WEST, 1);
  step(1);
  SetPersonXYFloat(h, 62, 46);  // inside w: every step stays in contact
  touches.length = 0;
  QueuePersonCommand(h, COMMAND_MOVE_NORTH, true);
  QueuePersonCommand(h, COMMAND_MOVE_EAST, false);
  step(1);
  same(touches.join() + " " + at(h), "w:62 62,46", "a diagonal step blocked by the same person touches it once");
  AttachInput(w);
  touches.length = 0;
  QueuePersonCommand(h, COMMAND_MOVE_EAST, false);
  step(1);
  same(touches.join(), "", "a person that is not the input person touches nobody");
  DetachInput();
  clear();
}

function mapChange() {
  CreatePerson("k", "walker.rss", false);
  CreatePerson("f", "walker.rss", false);
  FollowPerson("f", "k", 1);
  QueuePersonScript("k", "ChangeMap('walled.rmp')", true);
  QueuePersonCommand("k", COMMAND_MOVE_EAST, false);
  UpdateMapEngine();
  same(GetCurrentMap() + " " + at("k") + " " + at("f") + " " + GetPersonFrame("k"), "walled.rmp 30,30 30,30 0",
       "after its script changed the map the person stands at the new start: not put back, not animated");
  same(IsCommandQueueEmpty("k"), true, "the queue was emptied by the change");
  DestroyPerson("f"); DestroyPerson("k");
  ExitMapEngine();
}

function run() {
  commands(); speeds(); generators(); following(); wrapping(); touching(); mapChange();
}
function game() {
  MapEngine("m.rmp", 60);
  finish();
}
"""


def walker():
    """16 x 16 frames, two a direction with delay 1; base (0, 0)-(15, 15)."""
    images = [rss.solid(16, 16, (i * 30, 0, 0, 255)) for i in range(8)]
    names = ["north", "east", "south", "west"]
    return rss.version3(16, 16, images, [(n, [(2 * i, 1), (2 * i + 1, 1)]) for i, n in enumerate(names)],
                        base=(0, 0, 15, 15))


def open_map(**options):
    return maps.map_file([maps.Layer(10, 10, name="ground")], **options)


class Movement(unittest.TestCase):
    def test_commands_frame_by_frame(self):
        # The walled map starts the person inside a segment, which a
        # person whose update went on after the change would be put back from.
        walled = maps.map_file([maps.Layer(10, 10, segments=[(30, 0, 30, 100)])], start=(30, 30, 0, 0))
        with games.Base() as base:
            base.add_game("walk", GAME, files={
                "spritesets/walker.rss": walker(),
                "maps/m.rmp": open_map(repeating=True, scripts={0: "run()"}),
                "maps/walled.rmp": walled,
            })
            games.run_checks(self, base, "walk", 36)


if __name__ == "__main__":
    unittest.main()
