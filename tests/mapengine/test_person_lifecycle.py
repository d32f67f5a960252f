"""Persons coming and going on the real engine: the order of the default and
own OnCreate and OnDestroy scripts across CreatePerson, MapEngine, ChangeMap
and the close of a map; an OnCreate that destroys its own person, and a
default OnCreate that destroys the person before its own OnCreate; persons
destroyed from their own OnDestroy (which does nothing more) and from
another's; namesakes; the update pass going on with the next person after one
destroys itself or an earlier one; and what survives a map change."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, js, maps, standard_map  # noqa: E402
import rss  # noqa: E402

SPRITE = rss.version3(4, 4, [rss.solid(4, 4, (255, 0, 0, 255))], [("south", [(0, 8)])])


def person(name, on_create="", on_destroy="", x=16, y=16):
    return maps.person(x, y, 0, name, "p.rss", (on_create, on_destroy, "", "", ""))


def log(text):
    return "log.push(%s);" % js(text)


FIRST = [
    person("A", log("oc:A"), log("od:A")),
    person("D", log("oc:D"), log("od:D")),
    person("F", log("oc:F") + "DestroyPerson('F');", "log.push('od:F:' + GetCurrentPerson());"),
    person("G", "", log("od:G") + "DestroyPerson('H');"),
    person("H", "", log("od:H")),
    person("I", "", log("od:I") + "DestroyPerson('I');" + log("after:I")),
    person("J", "", log("od:J1") + "DestroyPerson('J');"),
    person("J", "", log("od:J2")),
]
SECOND = [person("K", log("oc:K"), log("od:K"))]

GAME = r"""
var log = [], queued = [];
function second() {
  log.push("enter2");
  same(GetPersonX("S") + "," + GetPersonY("S"), "48,64", "S stands at the new map's start");
  same(IsCommandQueueEmpty("S"), true, "S's queue was emptied by the change");
  same(GetPersonList().join(), "S,K", "the first map's persons are gone");
  updatePass();
  namesakes();
  ExitMapEngine();
}
function updatePass() {
  var names = ["W", "X", "Y", "Z"];
  for (var i = 0; i < names.length; i++) CreatePerson(names[i], "p.rss", true);
  queued = [];
  QueuePersonScript("W", "queued.push('W')", false);
  QueuePersonScript("X", "queued.push('X'); DestroyPerson('X')", false);
  QueuePersonScript("Y", "queued.push('Y'); DestroyPerson('W')", false);
  QueuePersonScript("Z", "queued.push('Z')", false);
  AttachCamera("Z");
  UpdateMapEngine();
  same(queued.join(), "W,X,Y,Z", "no person skipped after one destroyed itself or an earlier one");
  DestroyPerson("Z");
  same(IsCameraAttached(), false, "destroying the camera's person detaches the camera");
  same(GetPersonList().join(), "S,K,Y", "persons left");
}
function namesakes() {
  CreatePerson("N", "p.rss", true);
  CreatePerson("N", "p.rss", true);
  queued = [];
  QueuePersonScript("N", "queued.push('n1'); DestroyPerson('N')", true);
  QueuePersonCommand("N", COMMAND_MOVE_EAST, true);
  QueuePersonCommand("N", COMMAND_MOVE_EAST, false);
  UpdateMapEngine();
  same(queued.join(), "n1", "the first N ran its script and went");
  same(GetPersonX("N"), 48, "its moves did not pass to its namesake");
  same(IsCommandQueueEmpty("N"), true, "the namesake's own queue was empty");
}
function game() {
  SetDefaultPersonScript(SCRIPT_ON_CREATE,
    "log.push('dc:' + GetCurrentPerson()); if (GetCurrentPerson() == 'D') DestroyPerson('D');");
  SetDefaultMapScript(SCRIPT_ON_LEAVE_MAP, "log.push('exit')");
  CreatePerson("S", "p.rss", false);
  SetUpdateScript("if (GetCurrentMap() == 'first.rmp') { QueuePersonCommand('S', COMMAND_MOVE_EAST, false); ChangeMap('second.rmp'); }");
  MapEngine("first.rmp", 60);
  same(log.join(" "), %s, "the order of every person script");
  same(GetPersonList().join(), "S", "only the kept person is left");
  finish();
}
"""

ORDER = " ".join([
    "dc:S",
    "dc:A", "oc:A", "dc:D", "od:D", "dc:F", "oc:F", "od:F:F", "dc:G", "dc:H", "dc:I", "dc:J", "dc:J",
    "enter1",
    "od:A", "od:G", "od:H", "od:I", "after:I", "od:J1", "od:J2", "exit", "exit1",
    "dc:K", "oc:K", "enter2",
    "dc:W", "dc:X", "dc:Y", "dc:Z", "dc:N", "dc:N",
    "od:K", "exit", "exit2",
])


class Lifecycle(unittest.TestCase):
    def test_scripts_in_order_and_destruction_by_identity(self):
        with games.Base() as base:
            base.add_game("life", GAME % js(ORDER), files={
                "spritesets/p.rss": SPRITE,
                "maps/first.rmp": standard_map(entities=FIRST, scripts={0: log("enter1"), 1: log("exit1")}),
                "maps/second.rmp": standard_map(entities=SECOND, start=(48, 64, 0, 0),
                                                scripts={0: "second()", 1: log("exit2")}),
            })
            games.run_checks(self, base, "life", 11)


if __name__ == "__main__":
    unittest.main()
