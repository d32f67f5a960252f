"""The obstruction rule on the real engine, in a table of geometries whose
answers are worked out here from the rule: layer segments across and inside
the base, a zero-size base, tiles (animated ones, cell values beyond the
tileset), persons sharing an edge, crossing like a plus sign, ignored,
followers inside their leaders, a person whose position is not a number,
persons on a layer the map does not have,
and moves that end obstructed (put back, turned all the same, tested at the
truncated position, sliding along a wall).

Bases: b16 (0, 0)-(15, 15) places its rectangle at (x - 7, y - 7)-(x + 8,
y + 8); b16x8 (0, 0)-(15, 7) at (x - 7, y - 3)-(x + 8, y + 4); dot (0, 0)-
(0, 0) meets layer segments with its point (x - 1, y - 1). Standing persons
others meet have sides trunc(x - 7.5) and trunc(x + 7.5) for the 16-wide
bases."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, maps  # noqa: E402
import rss  # noqa: E402

GAME = r"""
function p(n, sprite, x, y, layer) {
  CreatePerson(n, sprite + ".rss", false);
  SetPersonXYFloat(n, x, y);
  if (layer) SetPersonLayer(n, layer);
  return n;
}
function obstructed(n, points) {
  return points.map(function (q) { return IsPersonObstructed(n, q[0], q[1]) ? "T" : "F"; }).join("");
}
function at(n) { return GetPersonXFloat(n) + "," + GetPersonYFloat(n); }
function walk(n, commands, frames) {
  var out = [];
  for (var f = 0; f < frames; f++) {
    for (var i = 0; i < commands.length; i++) QueuePersonCommand(n, commands[i], i + 1 < commands.length);
    UpdateMapEngine();
    out.push(at(n));
  }
  return out.join(" ");
}
function clear() { var l = GetPersonList(); for (var i = 0; i < l.length; i++) DestroyPerson(l[i]); }

function segments() {
  var t = p("t", "b16", 0, 0);
  IgnoreTileObstructions(t, true);
  same(obstructed(t, [[91, 150], [92, 150], [107, 150], [108, 150]]), "FTTF",
       "a vertical segment across the base's edges, tiles ignored");
  same(obstructed(t, [[202, 202], [196, 202]]), "FT", "a segment inside the base does not obstruct; one reaching an edge does");
  same(obstructed(t, [[-100, -100], [5, 5], [400, 400]]), "FFF", "nothing obstructs at or past the map's edges");
  var d = p("d", "dot", 0, 0);
  same(obstructed(d, [[61, 61], [60, 60], [51, 61], [72, 61]]), "TFTF", "a zero-size base meets segments at (x - 1, y - 1)");
  clear();
}

function tiles() {
  var t = p("t", "b16", 0, 0);
  same(GetObstructingTile(t, 248, 88) + "," + GetObstructingTile(t, 248, 70), "2,-1",
       "a tile's segment under the base, in tile coordinates");
  same(GetObstructingTile(t, 248, 40), -1, "the animated tile shows a tile without segments first");
  UpdateMapEngine();
  same(GetTile(15, 2, 0) + ":" + GetObstructingTile(t, 248, 40), "1:2",
       "then the tile it animates to, whose index is reported");
  same(GetObstructingTile(t, 280, 88) + " " + obstructed(t, [[280, 88], [296, 88]]), "-1 FF",
       "cells naming no tile have no segments");
  same(obstructed(t, [[248, 88]]), "T", "the full test finds the tile");
  IgnoreTileObstructions(t, true);
  same(obstructed(t, [[248, 88]]) + GetObstructingTile(t, 248, 88), "F2",
       "ignoring tiles skips them in the full test only");
  clear();
}

function persons() {
  var q = p("q", "b16x8", 200, 100, 1), r = p("r", "b16x8", 0, 0, 1);
  same(obstructed(r, [[184, 100], [183, 100], [214, 100], [215, 100], [200, 92], [200, 91]]), "TFTFTF",
       "bases sharing only an edge obstruct each other");
  same(GetObstructingPerson(r, 184, 100) + "|" + GetObstructingPerson(r, 183, 100) + "|", "q||",
       "the obstructing person, or an empty name");
  var tall = p("tall", "tall", 0, 0, 1), flat = p("flat", "flat", 260, 150, 1);
  same(obstructed(tall, [[260, 150], [254, 150], [251, 150]]), "FFT",
       "crossing like a plus sign does not obstruct, a corner inside does");
  // Placed rectangles take the integer half, standing ones the exact one:
  // r at 186 reaches q's placed rectangle, and q's standing one.
  SetPersonXYFloat(r, 186, 100);
  SetPersonIgnoreList(r, ["nobody", "q"]);
  same(GetPersonIgnoreList(r).join(), "nobody,q", "the ignore list");
  same(obstructed(r, [[186, 100], [200, 100]]) + obstructed(q, [[200, 100]]) + GetObstructingPerson(q, 200, 100),
       "FFTr", "an ignored person never obstructs, but is obstructed");
  SetPersonIgnoreList(r, []);
  IgnorePersonObstructions(r, true);
  same(obstructed(r, [[184, 100]]) + GetObstructingPerson(r, 184, 100) + IsIgnoringPersonObstructions(r),
       "Fqtrue", "ignoring persons skips them in the full test only");
  IgnorePersonObstructions(r, false);
  SetPersonXYFloat(r, 180, 100);
  SetPersonIgnoreList(r, ["q"]);
  same(walk(r, [COMMAND_MOVE_EAST], 8).split(" ").pop(), "188,100", "walking into an ignored person");
  same(walk(q, [COMMAND_MOVE_WEST], 2), "200,100 200,100", "which cannot walk into the one ignoring it");
  var n = p("n", "b16x8", NaN, NaN, 1);
  same(GetPersonX(n) + " " + obstructed(r, [[14, 0], [15, 0]]), "0 TF",
       "a person whose position is not a number stands where it reads, at 0");
  clear();
}

function followers() {
  var l = p("l", "b16", 150, 200, 1), f = p("f", "b16", 0, 0, 1), g = p("g", "b16", 0, 0, 1);
  FollowPerson(f, l, 2);
  FollowPerson(g, f, 2);
  same(obstructed(l, [[150, 200]]) + GetObstructingPerson(l, 150, 200), "F",
       "followers, and their followers, stand inside their leader's base");
  same(obstructed(f, [[150, 200]]) + GetObstructingPerson(f, 150, 200), "Tl", "a leader still obstructs its follower");
  same(walk(l, [COMMAND_MOVE_SOUTH], 3), "150,201 150,202 150,203", "the leader walks out of them");
  clear();
}

function moves() {
  var t = p("t", "b16", 108, 150);
  QueuePersonCommand(t, COMMAND_MOVE_WEST, true);
  QueuePersonCommand(t, COMMAND_FACE_WEST, false);
  UpdateMapEngine();
  same(at(t) + " " + GetPersonDirection(t), "108,150 west", "an obstructed move is undone, the face command still turns");
  SetPersonXYFloat(t, 110, 150);
  SetPersonSpeed(t, 1.25);
  same(walk(t, [COMMAND_MOVE_WEST], 3), "108.75,150 108.75,150 108.75,150",
       "tested at the position truncated toward zero: 107.5 is 107, which is obstructed");
  SetPersonSpeed(t, 1);
  SetPersonXYFloat(t, 110, 150);
  same(walk(t, [COMMAND_MOVE_NORTH, COMMAND_MOVE_WEST], 3), "109,149 108,148 108,147",
       "a diagonal step slides along a wall");
  clear();
}

function noLayer() {
  CreatePerson("a", "b16.rss", false);
  CreatePerson("b", "b16.rss", false);
  ChangeMap("nolayer.rmp");
  same(GetPersonLayer("a") + obstructed("a", [[10, 10]]) + "|" + GetObstructingPerson("a", 10, 10) + "|" +
       GetObstructingTile("a", 10, 10), "7F||-1", "persons on a layer the map lacks never obstruct each other");
  same(walk("a", [COMMAND_MOVE_EAST], 2), "11,10 12,10", "and walk freely");
  DestroyPerson("a"); DestroyPerson("b");
  ExitMapEngine();
}

function run() { segments(); tiles(); persons(); followers(); moves(); noLayer(); }
function game() { MapEngine("m.rmp", 60); finish(); }
"""


def sprite(base, w=16, h=16):
    return rss.version3(w, h, [rss.solid(w, h, (200, 0, 0, 255))], [("north", [(0, 1)])], base=base)


def tile_list():
    """Tile 0 plain; tile 1 animates at once to tile 2, which has a horizontal
    segment across its middle and stays; tile 3 plain."""
    t = maps.tiles(4)
    t[1].animated, t[1].next, t[1].delay = True, 2, 0
    t[2].segments, t[2].next, t[2].delay = [(0, 8, 16, 8)], 2, 1000
    return t


def the_map():
    cells = [0] * 400
    cells[2 * 20 + 15] = 1
    cells[5 * 20 + 15] = 2
    cells[5 * 20 + 17] = 4000  # beyond the tileset
    cells[5 * 20 + 18] = 65535
    ground = maps.Layer(20, 20, cells, segments=[(100, 0, 100, 300), (200, 200, 204, 204), (50, 60, 70, 60)])
    return maps.map_file([ground, maps.Layer(20, 20)], tile_list(), scripts={0: "run()"})


class Obstruction(unittest.TestCase):
    def test_geometries(self):
        with games.Base() as base:
            base.add_game("obst", GAME, files={
                "spritesets/b16.rss": sprite((0, 0, 15, 15)),
                "spritesets/b16x8.rss": sprite((0, 0, 15, 7)),
                "spritesets/dot.rss": sprite((0, 0, 0, 0)),
                "spritesets/tall.rss": sprite((6, 0, 9, 15)),
                "spritesets/flat.rss": sprite((0, 6, 15, 9)),
                "maps/m.rmp": the_map(),
                "maps/nolayer.rmp": maps.map_file([maps.Layer(4, 4)], start=(10, 10, 7, 0)),
            })
            games.run_checks(self, base, "obst", 27)


if __name__ == "__main__":
    unittest.main()
