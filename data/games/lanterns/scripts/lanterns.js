// Lanterns: walk the courtyard with the arrow keys and light each lantern
// with Space. Everything is drawn with primitives and the system font.

var font = GetSystemFont();
var grass = CreateColor(34, 68, 40);
var path = CreateColor(90, 80, 60);
var unlit = CreateColor(60, 60, 70);
var lit = CreateColor(255, 210, 90);
var glow = CreateColor(255, 200, 80, 60);
var walker = CreateColor(220, 230, 255);
var white = CreateColor(255, 255, 255);

var lanterns = [];
for (var i = 0; i < 6; ++i)
  lanterns.push({x: 40 + (i % 3) * 120, y: 60 + Math.floor(i / 3) * 110, lit: false});

var px = 160, py = 120, speed = 2;

function litCount() {
  var n = 0;
  for (var i = 0; i < lanterns.length; ++i) if (lanterns[i].lit) ++n;
  return n;
}

function draw() {
  Rectangle(0, 0, GetScreenWidth(), GetScreenHeight(), grass);
  Rectangle(0, 110, GetScreenWidth(), 20, path);
  Rectangle(150, 0, 20, GetScreenHeight(), path);
  for (var i = 0; i < lanterns.length; ++i) {
    var l = lanterns[i];
    if (l.lit) Rectangle(l.x - 12, l.y - 12, 32, 32, glow);
    Rectangle(l.x, l.y, 8, 8, l.lit ? lit : unlit);
  }
  Triangle(px, py - 6, px - 5, py + 5, px + 5, py + 5, walker);
  font.setColorMask(white);
  var n = litCount();
  font.drawText(4, 4, n == lanterns.length ? "The courtyard is bright. Escape leaves."
                                           : "Lanterns lit: " + n + " of " + lanterns.length);
}

function game() {
  SetFrameRate(60);
  while (true) {
    if (IsKeyPressed(KEY_LEFT)) px = Math.max(5, px - speed);
    if (IsKeyPressed(KEY_RIGHT)) px = Math.min(GetScreenWidth() - 5, px + speed);
    if (IsKeyPressed(KEY_UP)) py = Math.max(6, py - speed);
    if (IsKeyPressed(KEY_DOWN)) py = Math.min(GetScreenHeight() - 5, py + speed);
    while (AreKeysLeft()) {
      var key = GetKey();
      if (key == KEY_ESCAPE) Exit();
      if (key == KEY_SPACE) {
        for (var i = 0; i < lanterns.length; ++i) {
          var l = lanterns[i];
          if (Math.abs(l.x + 4 - px) < 14 && Math.abs(l.y + 4 - py) < 14) l.lit = true;
        }
      }
    }
    draw();
    FlipScreen();
  }
}
