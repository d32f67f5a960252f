"""Triggers, zones and map edges on the real engine, with maps written here:
the trigger and zone functions, the current zone inside nested zone scripts,
the edge scripts in the real loop (counted in logical frames), and ChangeMap
from trigger, zone, edge and entry scripts, to another map and to the same
one. Scripts append to a log that the game writes out at the end."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, js, maps, standard_map  # noqa: E402

LOG = """
var log = [], frames = 0;
function note(text) { log.push(text); }
// a.rmp in the real loop: each frame's update script counts the frame, then
// calls step(); the log is written when the map engine ends.
function play(fps) {
  SetUpdateScript("++frames; step()");
  MapEngine("a.rmp", fps);
  dump();
}
function dump() {
  var f = OpenRawFile("log.txt", true);
  f.write(CreateByteArrayFromString(log.join("\\n") + "\\n"));
  f.close();
  Exit();
}
"""


def read_log(base, folder):
    path = os.path.join(base.game_dir(folder), "other", "log.txt")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return [line for line in f.read().splitlines() if line]


def run_log(test, base, folder, script, files):
    base.add_game(folder, LOG + script, files=files, prelude=False)
    code, out = base.run(["-game", folder])
    lines = read_log(base, folder)
    test.assertIsNotNone(lines, out)
    return lines


def zone_map():
    """16-pixel tiles; triggers at (40, 40) twice and at (200, 100); zones 0
    and 1 overlap at (40, 40) on layer 0, zone 2 covers it on layer 1, zone 3
    runs zone 0 from inside itself."""
    entities = [maps.trigger(40, 40, 0, "note('t0')"), maps.trigger(40, 40, 1, "note('t1')"),
                maps.trigger(200, 100, 2, "note('t2 ' + GetCurrentMap())")]
    zones = [maps.zone(0, 0, 64, 64, 0, 1, "note('z0 ' + GetCurrentZone())"),
             maps.zone(32, 32, 96, 96, 0, 1, "note('z1 ' + GetCurrentZone())"),
             maps.zone(32, 32, 96, 96, 1, 1, "note('z2')"),
             maps.zone(500, 500, 510, 510, 0, 1, "note('z3 in ' + GetCurrentZone());"
                       " ExecuteZoneScript(0); note('z3 back ' + GetCurrentZone())")]
    return standard_map(entities=entities, zones=zones, scripts={0: "note('enter')"})


class TriggerAndZoneFunctions(unittest.TestCase):
    def test_functions_and_the_current_zone(self):
        script = """
function game() {
  SetUpdateScript("checks(); ExitMapEngine()");
  MapEngine("z.rmp", 60);
  dump();
}
function checks() {
  note("trigger at 33,33: " + IsTriggerAt(33, 33, 0));
  note("trigger at 48,48 on 2: " + IsTriggerAt(48, 48, 2));
  note("trigger at 32,40: " + IsTriggerAt(32, 40, 0));
  note("trigger at 40,49: " + IsTriggerAt(40, 49, 0));
  ExecuteTrigger(40, 40, 0);
  ExecuteTrigger(199, 95, 2);
  note("zones at 40,40: " + AreZonesAt(40, 40, 0) + " " + AreZonesAt(40, 40, 1) + " "
       + AreZonesAt(40, 40, 2) + " " + AreZonesAt(96, 40, 0));
  ExecuteZones(40, 40, 0);
  ExecuteZones(63, 32, 1);
  ExecuteZoneScript(3);
  ExecuteZoneScript(1);
}
"""
        with games.Base() as base:
            lines = run_log(self, base, "functions", script, {"maps/z.rmp": zone_map()})
        self.assertEqual(lines, [
            "enter",
            "trigger at 33,33: true", "trigger at 48,48 on 2: true",
            "trigger at 32,40: false", "trigger at 40,49: false",
            "t0", "t2 z.rmp",
            "zones at 40,40: true true false false",
            "z0 0", "z1 1", "z2",
            "z3 in 3", "z0 0", "z3 back 3",
            "z1 1"])

    def test_change_map_from_trigger_and_zone_scripts(self):
        """A zone script that changes the map, to the same map too, ends
        ExecuteZones: the zone after it belonged to the closed map."""
        zones = [maps.zone(0, 0, 64, 64, 0, 1, "note('z0'); ChangeMap(next)"),
                 maps.zone(0, 0, 64, 64, 0, 1, "note('z1')")]
        changing = standard_map(zones=zones, entities=[maps.trigger(40, 40, 0, "ChangeMap('b.rmp')")],
                                scripts={0: "note('enter ' + GetCurrentMap())"})
        other = standard_map(scripts={0: "note('enter ' + GetCurrentMap())"})
        script = """
var next;
function game() { play(60); }
function step() {
  note("frame " + frames + " " + GetCurrentMap());
  if (frames == 1) { next = "a.rmp"; ExecuteZones(10, 10, 0); }
  if (frames == 2) { next = "b.rmp"; ExecuteZones(10, 10, 0); }
  if (frames == 3) ExitMapEngine();
}
"""
        trigger = """
function game() {
  SetUpdateScript("note(GetCurrentMap()); if (GetCurrentMap() == 'b.rmp') ExitMapEngine();"
                  + " else ExecuteTrigger(40, 40, 0)");
  MapEngine("a.rmp", 60);
  dump();
}
"""
        with games.Base() as base:
            files = {"maps/a.rmp": changing, "maps/b.rmp": other}
            lines = run_log(self, base, "zones", script, files)
            self.assertEqual(lines, ["enter a.rmp", "frame 1 a.rmp", "z0", "enter a.rmp",
                                     "frame 2 a.rmp", "z0", "enter b.rmp", "frame 3 b.rmp"])
            lines = run_log(self, base, "trigger", trigger, files)
            self.assertEqual(lines, ["enter a.rmp", "a.rmp", "enter b.rmp", "b.rmp"])


# Each frame's update script puts the camera at the next position, which the
# following frame's edge check sees (the 10 x 10 map of 16-pixel tiles spans
# 0 to 160 each way, 160 itself inside).
POSITIONS = [(-1, 50), (160, 50), (161, 50), (50, -1), (50, 161), (-1, -1), (200, 200),
             (170, 50), (170, 50), (0, 160)]
EXPECTED_EDGES = {
    (-1, 50): ["dwest", "west"], (161, 50): ["deast", "east"], (50, -1): ["dnorth", "north"],
    (50, 161): ["dsouth", "south"], (-1, -1): ["dwest", "west", "dnorth", "north"],
    (200, 200): ["deast", "east", "dsouth", "south"], (170, 50): ["deast", "east"],
}
EDGES = {2: "north", 3: "east", 4: "south", 5: "west"}


class Edges(unittest.TestCase):
    def test_edge_scripts_in_every_frame_outside(self):
        own = {which: "note(%s)" % js(name) for which, name in EDGES.items()}
        defaults = "".join("SetDefaultMapScript(%d, %s);\n" % (which, js("note('d%s')" % name))
                           for which, name in EDGES.items())
        script = """
var positions = %s;
function game() {
  %s
  play(60);
}
function step() {
  note("frame " + frames);
  if (frames > positions.length) return ExitMapEngine();
  SetCameraX(positions[frames - 1][0]);
  SetCameraY(positions[frames - 1][1]);
}
""" % ([list(p) for p in POSITIONS], defaults)
        expected = []
        for frame in range(1, len(POSITIONS) + 2):
            if frame >= 2:
                expected += EXPECTED_EDGES.get(POSITIONS[frame - 2], [])
            expected.append("frame %d" % frame)
        with games.Base() as base:
            lines = run_log(self, base, "edges", script, {"maps/a.rmp": standard_map(scripts=own)})
        self.assertEqual(lines, expected)

    def test_change_map_from_edge_and_default_scripts(self):
        """An edge script changes the map, to another map or to the same one;
        a default edge script that changes the map ends the step, so the new
        map's own edge script does not run on it (nor does the other axis)."""
        enter = "note('enter ' + GetCurrentMap())"
        files = {
            "maps/a.rmp": standard_map(scripts={0: enter, 5: "note('west'); ChangeMap(next)",
                                                3: "note('a east')"}),
            "maps/b.rmp": standard_map(scripts={0: enter, 3: "note('b east')", 2: "note('b north')"}),
        }
        script = """
var next;
function game() { play(60); }
function step() {
  note("frame " + frames + " " + GetCurrentMap() + " " + GetCameraX());
  if (frames == 1) { next = "a.rmp"; SetCameraX(-5); }
  if (frames == 3) { next = "b.rmp"; SetCameraX(-5); }
  if (frames == 5) {
    SetDefaultMapScript(SCRIPT_ON_LEAVE_MAP_EAST, "note('default east'); ChangeMap('b.rmp')");
    SetCameraX(500);
    SetCameraY(-5);
  }
  if (frames == 7) ExitMapEngine();
}
"""
        with games.Base() as base:
            lines = run_log(self, base, "edge", script, files)
            self.assertEqual(lines, [
                "enter a.rmp", "frame 1 a.rmp 0", "west", "enter a.rmp", "frame 2 a.rmp 0",
                "frame 3 a.rmp 0", "west", "enter b.rmp", "frame 4 b.rmp 0", "frame 5 b.rmp 0",
                # the default east script changes the map: no east script and
                # no north check follow on the map it opened
                "default east", "enter b.rmp", "frame 6 b.rmp 0", "frame 7 b.rmp 0"])

    def test_default_entry_script_that_changes_the_map(self):
        """The map it opened has run its own entry script; the first map's
        step ends there instead of running that script a second time."""
        enter = "note('enter ' + GetCurrentMap())"
        files = {"maps/a.rmp": standard_map(scripts={0: enter}),
                 "maps/b.rmp": standard_map(scripts={0: enter})}
        entry = """
function game() {
  // A default script that is running is not entered again, so this one
  // puts another in its place before it changes the map.
  SetDefaultMapScript(SCRIPT_ON_ENTER_MAP,
                      "SetDefaultMapScript(SCRIPT_ON_ENTER_MAP, \\"note('next default')\\");"
                      + " note('default enter ' + GetCurrentMap()); ChangeMap('b.rmp')");
  SetUpdateScript("ExitMapEngine()");
  MapEngine("a.rmp", 60);
  dump();
}
"""
        with games.Base() as base:
            lines = run_log(self, base, "entry", entry, files)
            self.assertEqual(lines, ["default enter a.rmp", "next default", "enter b.rmp"])


if __name__ == "__main__":
    unittest.main()
