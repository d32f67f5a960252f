// Window-style boxes in The Quiet Bell's own style: the dialogue box at the
// bottom of the screen, and menus. Both are drawn over the map while the map
// engine runs (the world stands still behind them), else over the backdrop
// the screen that opened them has set.

var Ui = {
  style: LoadWindowStyle("quietbell.rws"),
  font: GetSystemFont(),
  arrow: GetSystemArrow(),
  more: GetSystemDownArrow(),
  white: CreateColor(255, 255, 255),
  gold: CreateColor(255, 214, 120),
  grey: CreateColor(150, 150, 170),
  backdrop: null
};

var BOX_X = 16, BOX_WIDTH = GetScreenWidth() - 32, LINE = Ui.font.getHeight();
var BOX_LINES = 3, BOX_Y = GetScreenHeight() - 16 - BOX_LINES * LINE;

function Backdrop() {
  if (IsMapEngineRunning()) RenderMap();
  else if (Ui.backdrop) Ui.backdrop();
}

function DrawText(x, y, text, color) {
  Ui.font.setColorMask(color || Ui.white);
  Ui.font.drawText(x, y, text);
}

// The text cut into lines that fit the width, breaking at spaces and at "\n".
function WrapText(text, width) {
  var lines = [];
  var paragraphs = text.split("\n");
  for (var p = 0; p < paragraphs.length; p++) {
    var line = "";
    var words = paragraphs[p].split(" ");
    for (var w = 0; w < words.length; w++) {
      var longer = line ? line + " " + words[w] : words[w];
      if (line && Ui.font.getStringWidth(longer) > width) {
        lines.push(line);
        line = words[w];
      } else {
        line = longer;
      }
    }
    lines.push(line);
  }
  return lines;
}

function DrawBox(speaker, lines, more) {
  Ui.style.drawWindow(BOX_X, BOX_Y, BOX_WIDTH, BOX_LINES * LINE);
  var y = BOX_Y;
  if (speaker) {
    DrawText(BOX_X, y, speaker, Ui.gold);
    y += LINE;
  }
  for (var i = 0; i < lines.length; i++) DrawText(BOX_X, y + i * LINE, lines[i]);
  if (more)
    Ui.more.blit(BOX_X + BOX_WIDTH - Ui.more.width, BOX_Y + BOX_LINES * LINE - Ui.more.height);
}

function ShowBox(speaker, lines, more) {
  Sfx("talk");
  SettleControls();
  for (var frame = 0; ; frame++) {
    Backdrop();
    DrawBox(speaker, lines, more && frame % 40 < 24);
    Frame();
    if (Pressed("confirm")) return;
  }
}

// A speech in as many boxes as it needs; the speaker's name takes the top line.
function Say(speaker, text) {
  var room = speaker ? BOX_LINES - 1 : BOX_LINES;
  var lines = WrapText(text, BOX_WIDTH);
  for (var i = 0; i < lines.length; i += room)
    ShowBox(speaker, lines.slice(i, i + room), i + room < lines.length);
  HoldTalk();
}

// Several speeches in turn: [[speaker, text], ...].
function Converse(speeches) {
  for (var i = 0; i < speeches.length; i++) Say(speeches[i][0], speeches[i][1]);
}

function MenuWidth(items) {
  var width = 0;
  for (var i = 0; i < items.length; i++)
    width = Math.max(width, Ui.font.getStringWidth(items[i].text));
  return width + Ui.arrow.width + 6;
}

function DrawMenu(items, at, x, y, width) {
  Ui.style.drawWindow(x, y, width, items.length * LINE);
  for (var i = 0; i < items.length; i++) {
    var ty = y + i * LINE;
    var color = items[i].enabled === false ? Ui.grey : Ui.white;
    DrawText(x + Ui.arrow.width + 6, ty, items[i].text, color);
    if (i == at) Ui.arrow.blit(x, ty + ((LINE - Ui.arrow.height) >> 1));
  }
}

// Lets the player pick one of items ({text, enabled}); returns its index, or
// -1 when the menu is left with the back key. The menu stands at (x, y); an
// undefined x or y puts it in the middle of the screen that way.
function Choose(items, x, y, at) {
  var width = MenuWidth(items), height = items.length * LINE;
  if (x === undefined) x = (GetScreenWidth() - width) >> 1;
  if (y === undefined) y = (GetScreenHeight() - height) >> 1;
  at = at || 0;
  SettleControls();
  for (;;) {
    Backdrop();
    DrawMenu(items, at, x, y, width);
    Frame();
    if (Pressed("up") || Pressed("down")) {
      at = (at + (Pressed("up") ? items.length - 1 : 1)) % items.length;
      Sfx("cursor");
    } else if (Pressed("confirm")) {
      if (items[at].enabled === false) {
        Sfx("cancel");
        continue;
      }
      Sfx("confirm");
      HoldTalk();
      return at;
    } else if (Pressed("back")) {
      Sfx("cancel");
      HoldTalk();
      return -1;
    }
  }
}

function Items(texts) {
  var items = [];
  for (var i = 0; i < texts.length; i++) items.push({text: texts[i]});
  return items;
}
