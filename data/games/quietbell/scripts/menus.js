// The title screen with its menu, the save slot lists, the pause menu of the
// map engine (Escape, or joystick button 1) and the ending.

var Title = {picture: LoadImage("title.png"), font: LoadFont("title.rfn")};

function DrawTitle(lines) {
  Title.picture.blit(0, 0);
  var name = "The Quiet Bell";
  Title.font.drawText((GetScreenWidth() - Title.font.getStringWidth(name)) >> 1, 28, name);
  for (var i = 0; i < lines.length; i++)
    DrawText((GetScreenWidth() - Ui.font.getStringWidth(lines[i])) >> 1, 58 + i * LINE, lines[i],
             Ui.gold);
}

function TitleLines() {
  var record = Record();
  if (!record.rung) return [];
  return ["The bell has rung " + (record.rung == 1 ? "once" : record.rung + " times") +
          ". Best time " + ClockText(record.best)];
}

// The slots as menu items; empty ones can be chosen only for saving.
function SlotItems(saving) {
  var items = [];
  for (var n = 1; n <= SLOTS; n++) {
    var summary = SlotSummary(n);
    items.push({text: "Slot " + n + "   " + (summary || "empty"),
                enabled: saving || summary !== null});
  }
  return items;
}

// The title until a game is chosen: the place to start from, or null to quit.
function TitleMenu() {
  var lines = TitleLines();
  Ui.backdrop = function() { DrawTitle(lines); };
  PlayTitleMusic();
  for (;;) {
    var choice = Choose(Items(["New game", "Continue", "Quit"]), undefined, 150);
    if (choice == 0) {
      NewGame();
      return PLAN.newGame;
    }
    if (choice == 1) {
      var slot = Choose(SlotItems(false), undefined, 150);
      if (slot >= 0) return LoadGame(slot + 1);
    }
    if (choice == 2 || choice == -1) return null;
  }
}

// The pause menu, over the frozen map; not while the bell rings at the end.
function Pause() {
  while (Game.quest < QUEST.RUNG) {
    var choice = Choose(Items(["Resume", "Save", "Load", "Quit to title"]));
    if (choice == 1) {
      var slot = Choose(SlotItems(true));
      if (slot < 0) continue;
      SaveGame(slot + 1);
      Say("", "Saved in slot " + (slot + 1) + ".");
      return;
    }
    if (choice == 2) {
      var slot = Choose(SlotItems(false));
      if (slot < 0) continue;
      var place = LoadGame(slot + 1);
      GoTo(place.map, place.x, place.y, place.direction);
      return;
    }
    if (choice == 3) ExitMapEngine();
    return;
  }
}

// At the tower with the clapper: the bell rings three times while the evening
// falls, then the villagers speak and the game ends.
function Ending() {
  DetachInput();
  SetPersonDirection("wren", "north");
  Say("", "Wren climbs the tower stairs and fits the clapper back onto its pin.");
  Game.quest = QUEST.RUNG;
  Sfx("bell");
  SetColorMask(CreateColor(70, 40, 90, 150), 180);
  SetDelayScript(70, 'Sfx("bell")');
  SetDelayScript(140, 'Sfx("bell")');
  SetDelayScript(210, "EndingWords()");
}

function EndingWords() {
  Converse([["Maren", "Listen to that. Out on the pond the boats are turning for home."],
            ["Pip", "Can I ring it next time?"]]);
  RecordFinish();
  Game.ended = true;
  ExitMapEngine();
}

function TheEnd() {
  Ui.backdrop = function() {
    DrawTitle(["The bell of Mossford rings again."]);
    var end = "The End";
    Title.font.drawText((GetScreenWidth() - Title.font.getStringWidth(end)) >> 1, 170, end);
  };
  SettleControls();
  do {
    Backdrop();
    Frame();
  } while (!Pressed("confirm") && !Pressed("back"));
}
