// What a game of The Quiet Bell remembers, and its save files. A save slot is
// save/slot<n>.sav with the keys map, x, y, direction, quest, seconds (play
// time) and talked (the names already spoken to, separated by commas);
// save/record.sav counts the games finished and keeps the best time.
//
// The stages of the quest, in order; a save slot keeps the number.
var QUEST = {
  BEGUN: 0,    // the game has begun
  ASKED: 1,    // Maren has asked for the clapper
  LANTERN: 2,  // Wren carries Ilse's lantern
  CLAPPER: 3,  // Wren carries the clapper
  RUNG: 4      // the bell rings
};

var SLOTS = 3;
var Game = {quest: QUEST.BEGUN, talked: [], seconds: 0, since: 0, map: "", intro: false};

function NewGame() {
  Game = {quest: QUEST.BEGUN, talked: [], seconds: 0, since: GetTime(), map: "", intro: true};
}

function PlaySeconds() {
  return Game.seconds + Math.floor((GetTime() - Game.since) / 1000);
}

function ClockText(seconds) {
  var m = Math.floor(seconds / 60), s = seconds % 60;
  return m + ":" + (s < 10 ? "0" : "") + s;
}

function HasTalked(name) {
  return Game.talked.indexOf(name) >= 0;
}

function Talked(name) {
  if (!HasTalked(name)) Game.talked.push(name);
}

function SlotFile(n) {
  return "slot" + n + ".sav";
}

// Reading a key that a file lacks adds it, so only slots on disk are read.
function SlotExists(n) {
  return GetFileList("save").indexOf(SlotFile(n)) >= 0;
}

function MapTitle(map) {
  return PLAN.titles[map] || map;
}

// "Mossford  3:12" for a slot in use, else null.
function SlotSummary(n) {
  if (!SlotExists(n)) return null;
  var f = OpenFile(SlotFile(n));
  var text = MapTitle(f.read("map", "")) + "  " + ClockText(f.read("seconds", 0));
  f.close();
  return text;
}

function SaveGame(n) {
  var f = OpenFile(SlotFile(n));
  f.write("map", Game.map);
  f.write("x", GetPersonX("wren"));
  f.write("y", GetPersonY("wren"));
  f.write("direction", GetPersonDirection("wren"));
  f.write("quest", Game.quest);
  f.write("seconds", PlaySeconds());
  f.write("talked", Game.talked.join(","));
  f.close();
  Sfx("save");
}

// The game kept in slot n, and where Wren stands in it.
function LoadGame(n) {
  var f = OpenFile(SlotFile(n));
  var talked = f.read("talked", "");
  Game = {quest: f.read("quest", QUEST.BEGUN), talked: talked ? talked.split(",") : [],
          seconds: f.read("seconds", 0), since: GetTime(), map: f.read("map", "elder_house.rmp"),
          intro: false};
  var place = {map: Game.map, x: f.read("x", 0), y: f.read("y", 0),
               direction: f.read("direction", "south")};
  f.close();
  return place;
}

function Record() {
  if (GetFileList("save").indexOf("record.sav") < 0) return {rung: 0, best: 0};
  var f = OpenFile("record.sav");
  var record = {rung: f.read("rung", 0), best: f.read("best", 0)};
  f.close();
  return record;
}

function RecordFinish() {
  var seconds = PlaySeconds(), record = Record();
  var f = OpenFile("record.sav");
  f.write("rung", record.rung + 1);
  f.write("best", record.best && record.best < seconds ? record.best : seconds);
  f.close();
}
