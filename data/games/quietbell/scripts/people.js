// The persons: Wren, whom the player walks, and the townsfolk and creatures of
// the maps with the command generators that keep them busy. Their random
// choices come from the game's own generator, so that a game played with the
// same keys goes the same way every time.

var Random = {seed: 20260101};

// A whole number from 0 to n - 1.
function Roll(n) {
  Random.seed = (Random.seed * 1103515245 + 12345) % 2147483648;
  return Math.floor(Random.seed / 65536) % n;
}

var FACE = {north: COMMAND_FACE_NORTH, east: COMMAND_FACE_EAST, south: COMMAND_FACE_SOUTH,
            west: COMMAND_FACE_WEST};
var MOVE = {north: COMMAND_MOVE_NORTH, east: COMMAND_MOVE_EAST, south: COMMAND_MOVE_SOUTH,
            west: COMMAND_MOVE_WEST};
var STEP = {north: [0, -1], east: [1, 0], south: [0, 1], west: [-1, 0]};

// Wren lives through map changes; the map engine walks her with the keys or
// the joystick of player 0 and follows her with the camera.
function CreateWren() {
  if (GetPersonList().indexOf("wren") < 0) CreatePerson("wren", "wren.rss", false);
  SetPersonSpeed("wren", 1);
  SetPersonFrameRevert("wren", 8);
  SetPersonIgnoreList("wren", []);
  AttachInput("wren");
  AttachCamera("wren");
}

// What the map's own persons do beyond their map scripts.
function SetUpPersons(map) {
  var names = GetPersonList();
  for (var i = 0; i < names.length; i++)
    if (names[i] != "wren") SetPersonFrameRevert(names[i], 8);
  if (map == "mossford") SetPersonSpeed("ilse", 0.5);
  if (map == "hollow" && names.indexOf("jackdaw") >= 0) SetPersonSpeed("jackdaw", 0.5);
}

function Face(name, direction) {
  SetPersonDirection(name, direction);
}

// The clapper lies in the cave only until Wren has taken it.
function Appear(name) {
  if (Game.quest >= QUEST.CLAPPER) DestroyPerson(name);
}

function Distance(a, b) {
  var dx = GetPersonX(a) - GetPersonX(b), dy = GetPersonY(a) - GetPersonY(b);
  return Math.sqrt(dx * dx + dy * dy);
}

// The direction from one person to another, by the larger distance.
function Towards(from, to) {
  var dx = GetPersonX(to) - GetPersonX(from), dy = GetPersonY(to) - GetPersonY(from);
  if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? "east" : "west";
  return dy > 0 ? "south" : "north";
}

function TurnTo(name, other) {
  SetPersonDirection(name, Towards(name, other));
}

function Wait(name, frames) {
  for (var i = 0; i < frames; i++) QueuePersonCommand(name, COMMAND_WAIT, false);
}

function Walk(name, direction, steps) {
  QueuePersonCommand(name, FACE[direction], true);
  for (var i = 0; i < steps; i++) QueuePersonCommand(name, MOVE[direction], false);
}

// Walking up and down between the map pixels west and east, and stopping to
// face Wren when she comes within two tiles.
function Patrol(name, west, east) {
  if (Distance(name, "wren") < 2 * GetTileWidth()) {
    TurnTo(name, "wren");
    return Wait(name, 1);
  }
  var x = GetPersonX(name), heading = GetPersonDirection(name);
  if (x >= east) heading = "west";
  else if (x <= west || (heading != "east" && heading != "west")) heading = "east";
  Walk(name, heading, 1);
}

// Walking a tile at a time, in a random direction, inside the tiles left to
// right by top to bottom.
function Wander(name, left, top, right, bottom) {
  var direction = ["north", "east", "south", "west"][Roll(4)], tile = GetTileWidth();
  var tx = Math.floor(GetPersonX(name) / tile) + STEP[direction][0];
  var ty = Math.floor(GetPersonY(name) / tile) + STEP[direction][1];
  if (tx >= left && tx <= right && ty >= top && ty <= bottom) Walk(name, direction, tile);
  Wait(name, 20 + Roll(60));
}

// Maren looks about her room now and then.
function Idle(name) {
  QueuePersonCommand(name, FACE[["south", "west", "south", "east"][Roll(4)]], true);
  Wait(name, 90 + Roll(120));
}

// Hopping about, inside the tiles left to right by top to bottom.
function Hop(name, left, top, right, bottom) {
  var direction = ["east", "west", "north", "south"][Roll(4)], tile = GetTileWidth();
  var x = GetPersonX(name) + STEP[direction][0] * 6, y = GetPersonY(name) + STEP[direction][1] * 6;
  if (x >= left * tile && x < (right + 1) * tile && y >= top * tile && y < (bottom + 1) * tile)
    Walk(name, direction, 12);
  Wait(name, 30 + Roll(60));
}
