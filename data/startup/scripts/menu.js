// The start-up game: the installed games, one per line. Up and down move the
// highlight, Enter or Space starts the game, Escape leaves.

var games = GetGameList();
var font = GetSystemFont();
var black = CreateColor(0, 0, 0);
var highlight = CreateColor(64, 96, 176);
var white = CreateColor(255, 255, 255);
var dim = CreateColor(160, 170, 200);

function drawMenu(selected, top, rows) {
  var w = GetScreenWidth(), h = GetScreenHeight();
  var line = font.getHeight() + 4;
  Rectangle(0, 0, w, h, black);
  font.setColorMask(white);
  font.drawText(8, 6, "Choose a game");
  GetSystemWindowStyle().drawWindow(4, 26, w - 8, h - 32 - 3 * line);
  if (games.length == 0) {
    font.setColorMask(dim);
    font.drawText(8, 28, "No games are installed in games/.");
    return;
  }
  for (var i = top; i < games.length && i < top + rows; ++i) {
    var y = 26 + (i - top) * line;
    if (i == selected) Rectangle(4, y, w - 8, line, highlight);
    font.setColorMask(white);
    font.drawText(8, y + 2, games[i].name);
  }
  var game = games[selected];
  font.setColorMask(dim);
  font.drawTextBox(8, h - 3 * line + 2, w - 16, 3 * line - 2, 0,
                   "by " + game.author + "\n" + game.description);
}

function game() {
  SetFrameRate(30);
  var selected = 0, top = 0;
  var rows = Math.max(1, Math.floor((GetScreenHeight() - 32 - 3 * (font.getHeight() + 4)) /
                                    (font.getHeight() + 4)));
  while (true) {
    drawMenu(selected, top, rows);
    FlipScreen();
    while (AreKeysLeft()) {
      var key = GetKey();
      if (key == KEY_ESCAPE) Exit();
      if (games.length == 0) continue;
      if (key == KEY_UP) selected = (selected + games.length - 1) % games.length;
      if (key == KEY_DOWN) selected = (selected + 1) % games.length;
      if (key == KEY_ENTER || key == KEY_SPACE) ExecuteGame(games[selected].directory);
    }
    if (selected < top) top = selected;
    if (selected >= top + rows) top = selected - rows + 1;
  }
}
