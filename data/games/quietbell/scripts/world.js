// The world: going from map to map, what each map does when it opens, the
// doors, the cave's darkness, zones and their sounds, and the bats. The maps
// call these functions from their entry, trigger and zone scripts, with the
// places they name.

var Ground = 0;  // the layer persons stand on: the open map's start layer, where it puts Wren
var Arrival = null;  // where Wren arrives on the map being opened
var Cave = {lantern: LoadImage("lantern_light.png"), glow: LoadImage("glow.png"), lights: []};

// Puts Wren on a map at (x, y) facing direction: opens the map engine on it,
// or changes the map when it runs already. Returns when the map engine ends.
function GoTo(map, x, y, direction) {
  Arrival = {x: x, y: y, direction: direction};
  if (IsMapEngineRunning()) ChangeMap(map);
  else MapEngine(map, FRAME_RATE);
}

function Travel(map, x, y, direction) {
  Sfx("door");
  GoTo(map, x, y, direction);
}

// The entry script of every map, which has put Wren on its start layer.
function EnterMap(name) {
  Game.map = name + ".rmp";
  Ground = GetPersonLayer("wren");
  if (Arrival) {
    SetPersonXYFloat("wren", Arrival.x, Arrival.y);
    SetPersonDirection("wren", Arrival.direction);
    Arrival = null;
  }
  SetRenderScript(name == "hollow" ? "DrawCaveLights()" : "");
  if (name == "hollow") FindCaveLights();
  SetUpPersons(name);
  if (Game.intro) {
    Game.intro = false;
    SetDelayScript(0, "Intro()");
  }
}

function Intro() {
  Say("", "Mossford, the morning after the bell rang hollow. Without its evening call the " +
          "fishers came home long after dark.");
  Say("Wren", "Maren wanted to see me first thing. She'll be by the fireplace, as always.");
}

// Every torch and crystal of the cave, as the centres of their tiles.
function FindCaveLights() {
  Cave.lights = [];
  var layer = Ground, w = GetTileWidth(), h = GetTileHeight();
  for (var y = 0; y < GetLayerHeight(layer); y++)
    for (var x = 0; x < GetLayerWidth(layer); x++) {
      var name = GetTileName(GetTile(x, y, layer));
      if (name == "torch" || name == "crystal") Cave.lights.push([x * w + w / 2, y * h + h / 2]);
    }
}

// The render script in the cave: darkness all round but for Wren's lantern,
// with a warm halo over every torch and crystal.
function DrawCaveLights() {
  var layer = Ground;
  var x = MapToScreenX(layer, GetPersonX("wren")), y = MapToScreenY(layer, GetPersonY("wren") - 8);
  Cave.lantern.blit(x - (Cave.lantern.width >> 1), y - (Cave.lantern.height >> 1));
  for (var i = 0; i < Cave.lights.length; i++) {
    var lx = MapToScreenX(layer, Cave.lights[i][0]) - (Cave.glow.width >> 1);
    var ly = MapToScreenY(layer, Cave.lights[i][1]) - (Cave.glow.height >> 1);
    var seen = lx > -Cave.glow.width && ly > -Cave.glow.height && lx < GetScreenWidth() &&
               ly < GetScreenHeight();
    if (seen) Cave.glow.blit(lx, ly);
  }
}

// What Wren sees at the places that have a trigger in front of them.
var SIGHTS = {
  bakery: "Closed. A note on the door: \"Bread sold outside today. Ilse.\"",
  tower: "The bell hangs silent in the tower. Without its clapper it can only hum when the " +
         "wind blows through.",
  sign: "\"Mossford. Bell tower, rebuilt in the year of the flood. Jackdaw Hollow: north. " +
        "Please do not feed the jackdaw.\"",
  well: "Wren drops a pebble into the well. A long while later: plop.",
  garden: "Maren's herb garden: thyme, sage, and a row of tall blue bellflowers nodding " +
          "in the wind.",
  bench: "A bench by the pond. Someone has carved \"T + M\" into the seat, long ago.",
  clock: "The clock has stopped at a quarter past six, the hour the bell should have rung.",
  pool: "Wren leans over the still water. A girl with a lantern looks back at her, upside down.",
  fire: "The fire crackles. Maren's kettle hangs over it, humming to itself.",
  books: "Books on weather, fish and bells. One is called \"Ringing for Beginners\".",
  nest: "The jackdaw's nest: twigs, wool, three buttons, a brass thimble and Ilse's silver spoon."
};

function Examine(what) {
  if (what == "tower" && Game.quest == QUEST.CLAPPER) return Ending();
  Say("", SIGHTS[what]);
}

// The cave mouth: without a light Wren turns back.
function EnterCave(map, x, y, direction) {
  if (Game.quest >= QUEST.LANTERN) return Travel(map, x, y, direction);
  Say("Wren", "It's pitch dark in there. I need a light.");
  QueuePersonCommand("wren", COMMAND_FACE_SOUTH, true);
  for (var i = 0; i < 12; i++) QueuePersonCommand("wren", COMMAND_MOVE_SOUTH, false);
}

function Ambience(what) {
  Sfx(what == "pond" ? "water" : "drip");
}

// The bats of the narrow passage: they flutter across the cave and are gone.
function Encounter(what) {
  var names = [];
  for (var i = 0; i < 3; i++) {
    var bat = "bat" + i;
    names.push(bat);
    CreatePerson(bat, "bat.rss", true);
    SetPersonLayer(bat, Ground);
    SetPersonXYFloat(bat, 96 - i * 20, 120 + i * 14);
    SetPersonSpeed(bat, 2 + i * 0.5);
    IgnorePersonObstructions(bat, true);
    IgnoreTileObstructions(bat, true);
    QueuePersonCommand(bat, COMMAND_FACE_EAST, true);
    for (var step = 0; step < 70; step++) {
      QueuePersonCommand(bat, COMMAND_MOVE_EAST, true);
      QueuePersonCommand(bat, step % 8 < 4 ? COMMAND_MOVE_NORTH : COMMAND_MOVE_SOUTH, false);
    }
    QueuePersonScript(bat, "DestroyPerson('" + bat + "')", false);
  }
  SetPersonIgnoreList("wren", names);
  Sfx("bats");
  SetDelayScript(30, 'Say("", "Bats! A cloud of them bursts out of the dark, ' +
                     'right over Wren\'s head.")');
}
