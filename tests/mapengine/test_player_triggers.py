"""Players on triggers and in zones, in the real loop, counted in logical
frames in the update script; the expected runs come from the rules worked out
here frame by frame. Triggers fire once on arrival and again only after the
player left; zones run every stated number of steps on their own layer; a
step across the seam of a repeating map is one step; edges fire off a map
that does not repeat and never round one that does; ChangeMap from a trigger,
a zone and the update script, to the same map too, clears the players' marks
and ends the step."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402
from test_triggers import LOG, read_log  # noqa: E402

# The player p, then a.rmp in the real loop at 200 frames a second.
PLAYER = LOG + """
function game() {
  CreatePerson("p", "s.rss", false);
  AttachInput("p");
  setup();
  play(200);
}
"""
import rss  # noqa: E402

SPRITE = rss.version3(4, 4, [rss.solid(4, 4, (9, 9, 9, 255))], [("north", [(0, 1)])])


def plain_map(triggers=(), zones=(), start=(0, 0), repeating=False, scripts=None, size=10):
    layers = [maps.Layer(size, size, name="L%d" % i) for i in range(2)]
    return maps.map_file(layers, entities=[maps.trigger(*t) for t in triggers],
                         zones=[maps.zone(*z) for z in zones], start=(start[0], start[1], 0, 0),
                         repeating=repeating, scripts=scripts)


def run(test, script, files, folder="g"):
    with games.Base() as base:
        base.add_game(folder, PLAYER + script, files={"spritesets/s.rss": SPRITE, **files},
                      prelude=False)
        code, out = base.run(["-game", folder], timeout=120)
        lines = read_log(base, folder)
    test.assertIsNotNone(lines, out)
    return lines


def first_trigger(triggers, x, y, tw=16, th=16):
    for i, (tx, ty, *_) in enumerate(triggers):
        if -(tw // 2) <= tx - x < tw // 2 and -(th // 2) <= ty - y < th // 2:
            return i
    return -1


class Triggers(unittest.TestCase):
    # Trigger 0 at (40, 40) matches x 33 to 48, trigger 1 at (56, 40) x 49 to 64.
    TRIGGERS = [(40, 40, 0, "note('t0 ' + (frames + 1))"), (56, 40, 1, "note('t1 ' + (frames + 1))")]
    # The player's x in each frame's trigger check, y staying 40.
    XS = [20, 33, 34, 40, 40, 48, 49, 64, 65, 64, 48, 48, 32, 33, 20, 40]

    def test_a_trigger_fires_once_on_arrival(self):
        script = """
var xs = %s;
function setup() { CreatePerson("q", "s.rss", false); }
function step() {
  if (frames > xs.length) return ExitMapEngine();
  // q walks the same way but is no player: it fires nothing
  SetPersonXYFloat("p", xs[frames - 1], 40);
  SetPersonXYFloat("q", xs[frames - 1], 40.5);
}
""" % self.XS
        lines = run(self, script, {"maps/a.rmp": plain_map(self.TRIGGERS, start=(0, 0))})
        expected, marked, last = [], False, -1
        for k, x in enumerate(self.XS):
            t = first_trigger(self.TRIGGERS, x, 40)
            if marked and t != last:
                if t < 0:
                    marked = False
                else:
                    expected.append("t%d %d" % (t, k + 2))
                last = t
            elif not marked and t >= 0:
                expected.append("t%d %d" % (t, k + 2))
                marked, last = True, t
        self.assertEqual(lines, expected)
        self.assertGreater(len(expected), 5)

    def test_players_in_list_order(self):
        script = """
function setup() {
  // r joins the players first
  DetachInput();
  CreatePerson("r", "s.rss", false);
  AttachPlayerInput("r", 1);
  AttachInput("p");
}
function step() {
  if (frames == 1) { SetPersonXYFloat("p", 40, 40); SetPersonXYFloat("r", 56, 40); }
  if (frames == 3) ExitMapEngine();
}
"""
        lines = run(self, script, {"maps/a.rmp": plain_map(self.TRIGGERS, start=(0, 0))})
        self.assertEqual(lines, ["t1 2", "t0 2"])

    def test_change_map_clears_the_marks(self):
        """A player standing on trigger 0 of one map lands on trigger 0 of the
        next: the mark of the old map's trigger is gone, so the new one fires,
        whether a trigger, the update script or a zone changed the map, and
        also when the map opened is the same one."""
        enter = "note('enter ' + GetCurrentMap() + ' ' + (frames + 1))"
        files = {
            # a.rmp: the player starts on trigger 0, which opens b.rmp
            "maps/a.rmp": plain_map([(40, 40, 0, "note('a0 ' + (frames + 1)); ChangeMap('b.rmp')")],
                                    start=(40, 40), scripts={0: enter}),
            # b.rmp: its start is on trigger 0 too
            "maps/b.rmp": plain_map([(100, 100, 0, "note('b0 ' + (frames + 1))")],
                                    start=(100, 100), scripts={0: enter}),
            # c.rmp: trigger 0 at the start opens c.rmp itself twice
            "maps/c.rmp": plain_map([(40, 40, 0, "note('c0 ' + (frames + 1));"
                                     " if (++opens < 3) ChangeMap('c.rmp')")],
                                    start=(40, 40), scripts={0: enter}),
        }
        script = """
var opens = 0;
function setup() {}
function step() {
  // on b.rmp the player stays on trigger 0 (marked) while the update script
  // opens b.rmp again, then c.rmp
  if (frames == 3 || frames == 5) ChangeMap(frames == 3 ? "b.rmp" : "c.rmp");
  if (frames == 10) ExitMapEngine();
}
"""
        lines = run(self, script, files)
        self.assertEqual(lines, [
            "enter a.rmp 1", "a0 1", "enter b.rmp 1", "b0 2",
            "enter b.rmp 4", "b0 4",
            "enter c.rmp 6", "c0 6", "enter c.rmp 6", "c0 7", "enter c.rmp 7", "c0 8"])


def zone_runs(plan, zones, start, tw=16, repeat=None):
    """The zone runs, frame by frame, of a player that in frame k + 2 moves by
    plan[k] = (speed, east moves, layer), from the rule: one step per whole
    pixel of the larger axis (the short way round on a repeating map of width
    repeat), each at the final position."""
    counters = [0] * len(zones)
    x, y = start
    runs = []
    for k, (speed, moves, layer) in enumerate(plan):
        end = x + speed * moves
        if repeat:
            end %= repeat
        d = abs(end - x)
        if repeat:
            d = min(d, repeat - d)
        for _ in range(int(d)):
            for i, (x1, y1, x2, y2, zlayer, steps, _) in enumerate(zones):
                if x1 <= int(end) < x2 and y1 <= y < y2 and zlayer == layer:
                    counters[i] -= 1
                    if counters[i] < 0:
                        counters[i] = steps - 1
                        runs.append("z%d %d" % (i, k + 2))
        x = end
    return runs


ZONE_SCRIPT = """
var plan = %s;
function setup() {}
function step() {
  if (frames > plan.length) return ExitMapEngine();
  var speed = plan[frames - 1][0], moves = plan[frames - 1][1];
  SetPersonSpeedXY("p", speed, speed);
  SetPersonLayer("p", plan[frames - 1][2]);
  for (var i = 0; i < moves; ++i) QueuePersonCommand("p", COMMAND_MOVE_%s, true);
  QueuePersonCommand("p", COMMAND_WAIT, false);
}
"""


class Zones(unittest.TestCase):
    def test_zones_run_every_stated_number_of_steps(self):
        zones = [(64, 0, 128, 64, 0, 3, "note('z0 ' + (frames + 1))"),
                 (96, 0, 128, 64, 0, 1, "note('z1 ' + (frames + 1))"),
                 (64, 0, 128, 64, 1, 2, "note('z2 ' + (frames + 1))"),
                 (120, 0, 200, 64, 0, 4, "note('z3 ' + (frames + 1))")]
        # one pixel a frame into zone 0, then two pixels at once, three
        # moves of 1.5 in one frame, a pause, on layer 1 for a while, and back
        plan = ([(1, 1, 0)] * 12 + [(2, 1, 0)] * 6 + [(1.5, 3, 0)] * 3 + [(1, 0, 0)] * 2
                + [(1, 1, 1)] * 5 + [(1, 2, 0)] * 12)
        lines = run(self, ZONE_SCRIPT % ([list(p) for p in plan], "EAST"),
                    {"maps/a.rmp": plain_map(zones=zones, start=(60, 10), size=16)})
        expected = zone_runs(plan, zones, (60, 10))
        self.assertEqual(lines, expected)
        self.assertTrue({"z0", "z1", "z2", "z3"} <= {line.split()[0] for line in expected})

    def test_a_step_across_the_seam_is_one_step(self):
        """On a repeating map 160 pixels wide, the player walking west from x 2
        wraps to 159: one step, not 159."""
        zones = [(150, 0, 160, 160, 0, 1, "note('z0 ' + (frames + 1))"),
                 (0, 0, 10, 160, 0, 2, "note('z1 ' + (frames + 1))")]
        plan = [(1, 1, 0)] * 8
        lines = run(self, ZONE_SCRIPT % ([list(p) for p in plan], "WEST"),
                    {"maps/a.rmp": plain_map(zones=zones, start=(2, 10), repeating=True)})
        # west is the negative direction: the plan's moves go the other way
        expected = zone_runs([(-s, m, l) for s, m, l in plan], zones, (2, 10), repeat=160)
        self.assertEqual(lines, expected)
        self.assertEqual(lines[:4], ["z1 2", "z0 4", "z0 5", "z0 6"])

    def test_two_zones_at_one_step_unless_the_first_changes_the_map(self):
        zones = [(0, 0, 64, 64, 0, 1, "note('z0 ' + (frames + 1)); if (frames == 2) ChangeMap('a.rmp')"),
                 (0, 0, 64, 64, 0, 1, "note('z1 ' + (frames + 1))")]
        enter = "note('enter ' + (frames + 1))"
        plan = [(1, 1, 0)] * 4
        lines = run(self, ZONE_SCRIPT % ([list(p) for p in plan], "EAST"),
                    {"maps/a.rmp": plain_map(zones=zones, start=(10, 10), scripts={0: enter})})
        self.assertEqual(lines, ["enter 1", "z0 2", "z1 2", "z0 3", "enter 3", "z0 4", "z1 4",
                                 "z0 5", "z1 5"])

    def test_huge_steps(self):
        """A queued script that throws the player three billion pixels lands it
        in a zone that runs every 65,535 steps: the count is taken in 64 bits.
        A throw to 1e300 and back, with no zone at either end, runs nothing
        and takes no time."""
        zones = [(0, 0, 200, 50, 0, 65535, "++runs")]
        script = """
var runs = 0;
function setup() {}
function step() {
  if (frames == 1) SetPersonXYFloat("p", 100 - 3e9, 10);
  if (frames == 2) QueuePersonScript("p", "SetPersonXYFloat('p', 100, 10)", false);
  if (frames == 4) QueuePersonScript("p", "SetPersonXYFloat('p', 1e300, 10)", false);
  if (frames == 5) SetPersonXYFloat("p", 300, 300);
  if (frames == 6) QueuePersonScript("p", "SetPersonXYFloat('p', -1e300, 300)", false);
  if (frames == 8) {
    note("runs " + runs);
    ExitMapEngine();
  }
}
"""
        lines = run(self, script, {"maps/a.rmp": plain_map(zones=zones, start=(300, 300))})
        self.assertEqual(lines, ["runs %d" % (1 + (3 * 10 ** 9 - 1) // 65535)])


class Edges(unittest.TestCase):
    EDGES = {2: "north", 3: "east", 4: "south", 5: "west"}

    def test_a_player_walks_off_the_map_but_round_a_repeating_one(self):
        scripts = {which: "note('%s ' + (frames + 1))" % name for which, name in self.EDGES.items()}
        plan = [(1, 1, 0)] * 5
        script = ZONE_SCRIPT.replace("function setup() {}",
                                     'function setup() { AttachCamera("p"); }')
        for repeating in [False, True]:
            lines = run(self, script % ([list(p) for p in plan], "WEST"),
                        {"maps/a.rmp": plain_map(start=(2, 10), repeating=repeating,
                                                 scripts=scripts)})
            # the camera takes x -1 at the end of frame 4; frames 5 and 6 see it
            self.assertEqual(lines, [] if repeating else ["west 5", "west 6"], repeating)


if __name__ == "__main__":
    unittest.main()
