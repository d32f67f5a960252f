// The scenes of bench/love_ratios.py on the engine, drawn as a game draws
// them: every tile and sprite blitted each frame. The pictures are made by
// the same formulas as bench/love_peer/main.lua's. The harness puts the
// workload and its times before this text.
var W = 640, H = 480, T = 16;
var COLUMNS = W / T + 1, ROWS = H / T, LAYERS = 4, SPRITES = 200;

function TileTexel(t, x, y) {
  var a = t >= 64 && Math.abs(x - 7.5) + Math.abs(y - 7.5) >= 4 + t % 5 ? 0 : 255;
  return [(t * 37 + x * 8) % 256, (t * 91 + y * 8) % 256, (t * 13 + x * y) % 256, a];
}

function SpriteTexel(k, f, x, y) {
  var dx = (x - 7.5) / 8, dy = (y - 15.5) / 16;
  return [(k * 50 + f * 40) % 256, (y * 8 + k * 30) % 256, ((x + f * 4) * 16) % 256,
          dx * dx + dy * dy < 1 ? 255 : 0];
}

function TileAt(layer, column, row) {
  if (layer == 0) return (column * 7 + row * 3) % 64;
  return 64 + (column * 5 + row * 11 + layer * 3) % 64;
}

function MakeImage(w, h, texel) {
  var s = CreateSurface(w, h, CreateColor(0, 0, 0, 0));
  s.setBlendMode(REPLACE);
  for (var y = 0; y < h; ++y)
    for (var x = 0; x < w; ++x) {
      var c = texel(x, y);
      s.setPixel(x, y, CreateColor(c[0], c[1], c[2], c[3]));
    }
  return s.createImage();
}

function Report(text) {
  var f = OpenRawFile("result.txt", true);
  f.write(CreateByteArrayFromString(text));
  f.close();
}

function Idle() {
  var image = MakeImage(32, 32, function(x, y) { return TileTexel(70, x % 16, y % 16); });
  var stop = GetTime() + SECONDS * 1000;
  SetFrameRate(60);
  while (GetTime() < stop) {
    image.blit(W / 2, H / 2);
    FlipScreen();
  }
}

function Scene(withSprites) {
  var tiles = [], sprites = [];
  for (var t = 0; t < 128; ++t)
    tiles.push(MakeImage(T, T, function(x, y) { return TileTexel(t, x, y); }));
  for (var i = 0; i < 32; ++i)
    sprites.push(MakeImage(16, 32, function(x, y) {
      return SpriteTexel(Math.floor(i / 4), i % 4, x, y);
    }));
  var from = GetTime() + WARM_UP * 1000, to = from + SECONDS * 1000;
  var frame = 0, counted = 0;
  while (true) {
    var first = Math.floor(frame / T), shift = frame % T;
    for (var layer = 0; layer < LAYERS; ++layer)
      for (var row = 0; row < ROWS; ++row)
        for (var column = 0; column < COLUMNS; ++column)
          tiles[TileAt(layer, first + column, row)].blit(column * T - shift, row * T);
    if (withSprites)
      for (var i = 0; i < SPRITES; ++i) {
        var x = (i * 37 + frame * (1 + i % 3)) % (W + 16) - 16;
        var y = (i * 53) % (H - 32);
        sprites[(i % 8) * 4 + (Math.floor(frame / 6) + i) % 4].blit(x, y);
      }
    FlipScreen();
    ++frame;
    var now = GetTime();
    if (now >= to) break;
    if (now >= from) ++counted;
  }
  Report((counted / SECONDS).toFixed(2));
}

function game() {
  if (WORKLOAD == "idle")
    Idle();
  else
    Scene(WORKLOAD == "sprites");
  Exit();
}
