// The Quiet Bell, for now only its title: the picture, the name and the
// theme, until any key ends it. The game itself comes with the map engine.

function loadMusic() {
  // MIDI plays only from a game on disk; a package falls back to the module.
  try {
    return LoadSound("theme.mid");
  } catch (e) {
    return LoadSound("village.mod");
  }
}

function game() {
  var picture = LoadImage("title.png");
  var title = LoadFont("title.rfn");
  var font = GetSystemFont();
  var music = loadMusic();
  music.play(true);
  var name = "The Quiet Bell";
  var hint = "Press any key";
  while (!AreKeysLeft()) {
    picture.blit(0, 0);
    title.drawText((GetScreenWidth() - title.getStringWidth(name)) / 2, 36, name);
    font.drawText((GetScreenWidth() - font.getStringWidth(hint)) / 2, 214, hint);
    FlipScreen();
  }
  GetKey();
  music.stop();
}
