// A message in a window frame, drawn with the game's system font and window
// style. Games pull it in with RequireSystemScript("message_box.js").

// Draws text word-wrapped inside a framed box at (x, y), width pixels wide
// and as high as the text needs; returns that height.
function DrawMessageBox(text, x, y, width) {
  var font = GetSystemFont();
  var height = font.getStringHeight(text, width);
  GetSystemWindowStyle().drawWindow(x, y, width, height);
  font.drawTextBox(x, y, width, height, 0, text);
  return height;
}

// Shows text in a box centred on the screen until a key is pressed.
function ShowMessage(text) {
  var width = Math.floor(GetScreenWidth() * 3 / 4);
  var font = GetSystemFont();
  var height = font.getStringHeight(text, width);
  var x = Math.floor((GetScreenWidth() - width) / 2);
  var y = Math.floor((GetScreenHeight() - height) / 2);
  while (AreKeysLeft()) GetKey();
  while (!AreKeysLeft()) {
    DrawMessageBox(text, x, y, width);
    FlipScreen();
  }
  GetKey();
}
