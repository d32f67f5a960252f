// The same drawing on the screen (through the video driver) and on a surface;
// the screen is grabbed and both are saved for the test to compare.
function game() {
  var W = GetScreenWidth(), H = GetScreenHeight();
  var black = CreateColor(0, 0, 0, 255);
  var half = CreateColor(200, 100, 50, 128);
  var c1 = CreateColor(255, 0, 0, 255), c2 = CreateColor(0, 255, 0, 160);
  var c3 = CreateColor(0, 0, 255, 90), c4 = CreateColor(255, 255, 255, 20);
  var surface = CreateSurface(W, H, black);
  var sprite = CreateSurface(16, 16, CreateColor(255, 0, 0, 128));
  sprite.setPixel(3, 3, CreateColor(0, 255, 0, 255));
  var image = sprite.createImage();

  Rectangle(0, 0, W, H, black);
  var ops = [
    ["Rectangle", "rectangle", [10, 10, 40, 30, half]],
    ["Triangle", "triangle", [0, 100, 40, 120, 0, 140, half]],
    ["Line", "line", [-20, 5, 400, 90, CreateColor(255, 255, 255, 200)]],
    ["GradientLine", "gradientLine", [300, 10, 20, 230, c1, c3]],
    ["GradientRectangle", "gradientRectangle", [100, 100, 80, 60, c1, c2, c3, c4]],
    ["GradientTriangle", "gradientTriangle", [200, 20, 310, 60, 230, 200, c1, c2, c3]],
    ["Point", "setPixel", [5, 200, half]],
    ["Rectangle", "rectangle", [-1000000, -1000000, 2000000, 2000000, CreateColor(0, 255, 0, 30)]]
  ];
  for (var i = 0; i < ops.length; ++i) {
    this[ops[i][0]].apply(this, ops[i][2]);
    surface[ops[i][1]].apply(surface, ops[i][2]);
  }
  image.blit(50, 50);
  surface.blitSurface(sprite, 50, 50);

  GrabSurface(0, 0, W, H).save("screen.png");
  surface.save("surface.png");
  Exit();
}
