"""Colours, images and surfaces from scripts, on the real engine and driver.

One game runs many checks (colour rules, surface operations, far-outside
coordinates, the screen against a surface); the bad inputs each run a game of
their own and must end with their script error, not a crash. Picture files
are made and read back with ImageMagick and Python.
"""
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base, Checker  # noqa: E402
import kestal  # noqa: E402


def png(width, height, rows):
    """An 8-bit RGB PNG written by Python; rows(y) gives a row's bytes."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + rows(y) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


GOOD_PNG = png(8, 8, lambda y: bytes([y * 30, 0, 255 - y * 30] * 8))
TALL_PNG = png(1, 100000, lambda y: bytes([y % 256, y // 256 % 256, 7]))
# The signature and header of GOOD_PNG, then a tIME chunk that claims 1000
# bytes where 7 are left.
LONG_CHUNK_PNG = GOOD_PNG[:33] + struct.pack(">I", 1000) + b"tIME" + bytes(7)

CHECKS = r"""
function rgba(c) { return [c.red, c.green, c.blue, c.alpha].join(","); }
function col(r, g, b, a) { return CreateColor(r, g, b, a === undefined ? 255 : a); }
function identity() { return CreateColorMatrix(0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255); }

// Draws the same things through the screen functions and through a surface.
function scene(target, sprite) {
  var half = col(200, 100, 50, 128), blue = col(0, 0, 255, 90), w = col(255, 255, 255);
  var onScreen = target === null;
  function call(name, args) {
    if (onScreen) this[name].apply(null, args);
    else target[name.charAt(0).toLowerCase() + name.substring(1)].apply(target, args);
  }
  call("Rectangle", [0, 0, 64, 48, col(0, 0, 0)]);
  call("Rectangle", [2, 2, 10, 10, half]);
  call("Line", [0, 0, 63, 20, w]);
  call("Line", [-50, 40, 500, 30, blue]);
  call("GradientLine", [5, 47, 60, 1, col(255, 0, 0, 200), col(0, 255, 0, 40)]);
  call("Triangle", [30, 2, 50, 20, 20, 40, half]);
  call("GradientTriangle", [1, 20, 25, 46, 2, 47, col(255, 0, 0, 255), col(0, 255, 0, 128), blue]);
  call("GradientRectangle", [40, 25, 20, 20, half, blue, w, col(9, 9, 9, 0)]);
  call("Rectangle", [-10, -10, 5, 100, blue]);
  if (onScreen) sprite.createImage().blit(8, 22);
  else target.blitSurface(sprite, 8, 22);
}

// Two screen drawings give the same pixels in the 40x40 corner.
function sameOnScreen(first, second) {
  Rectangle(0, 0, 40, 40, col(0, 0, 0)); first();
  var a = GrabSurface(0, 0, 40, 40);
  Rectangle(0, 0, 40, 40, col(0, 0, 0)); second();
  var b = GrabSurface(0, 0, 40, 40), differ = 0;
  for (var y = 0; y < 40; y++) for (var x = 0; x < 40; x++)
    if (rgba(a.getPixel(x, y)) !== rgba(b.getPixel(x, y))) differ++;
  return differ;
}

function game() {
  // Colours.
  same(rgba(CreateColor(300, -5, 128)), "255,0,128,255", "CreateColor clamps");
  same(CreateColor("10", 0, 0).red, 10, "CreateColor converts numeric strings");
  var c = col(1, 2, 3);
  c.alpha = 256; c.red = -1; c.green = 300;
  same(rgba(c), "255,44,3,0", "channel writes keep the low 8 bits");
  var keys = []; for (var k in c) keys.push(k);
  same(keys.length, 0, "colour channels are not enumerable");
  same(BlendColors(col(255, 0, 0), col(0, 0, 0)).red, 127, "BlendColors rounds down");
  var a = col(0, 0, 0, 0), b = col(255, 255, 255, 255);
  same(rgba(BlendColorsWeighted(a, b, 1, 3)), "191,191,191,191", "BlendColorsWeighted truncates");
  same(rgba(BlendColorsWeighted(a, b, 0, 0)), "0,0,0,255", "zero weights give opaque black");
  same(rgba(BlendColorsWeighted(a, b, -1, -1)), "0,0,0,255", "negative weights count as 0");
  same(rgba(BlendColorsWeighted(a, b, NaN, 0)), "0,0,0,255", "NaN weights count as 0");
  same(rgba(BlendColorsWeighted(b, a, 2, -1)), "255,255,255,255", "(2, -1) gives color1");

  // Surfaces.
  var empty = CreateSurface(0, 0, col(1, 1, 1));
  same(empty.width + "x" + empty.height, "0x0", "0x0 surface");
  empty.line(0, 0, 5, 5, col(1, 1, 1)); empty.rotate(1, true); empty.rescale(3, 3);
  same(empty.clone().width, 0, "an empty surface clones empty");
  var s = CreateSurface(4, 3, col(10, 20, 30, 40));
  same(rgba(s.getPixel(3, 2)), "10,20,30,40", "CreateSurface fills in REPLACE");
  s.setAlpha(256);
  same(s.getPixel(0, 0).alpha, 0, "setAlpha(256) sets alpha 0");
  s.width = 99;
  same(s.width, 4, "width is read-only");
  s.resize(10, 20);
  same(s.width + "x" + s.height, "10x20", "resize redefines width and height");
  same(rgba(s.getPixel(9, 19)), "0,0,0,255", "resize adds opaque black");
  s.resize(0, 7);
  same(s.width + "x" + s.height, "10x20", "resize to a zero side changes nothing");
  var r = CreateSurface(4, 2, col(0, 0, 0));
  r.rotate(Math.PI / 2, true);
  same(r.width + "x" + r.height, "3x4", "rotate by pi/2 with resize");

  var lut = CreateSurface(3, 1, col(0, 0, 0));
  lut.setPixel(0, 0, col(1, 1, 1)); lut.setPixel(1, 0, col(2, 2, 2));
  lut.applyLookup(0, 0, 3, 1, [0, 0], null, null, null);
  same(rgba(lut.getPixel(0, 0)) + " " + rgba(lut.getPixel(1, 0)) + " " + rgba(lut.getPixel(2, 0)),
       "0,1,1,255 2,2,2,255 0,0,0,255", "applyLookup with a short red table");

  var fx = CreateSurface(2, 2, col(255, 128, 1, 9));
  fx.applyColorFX4(0, 0, 2, 2, identity(), identity(), identity(), identity());
  same(rgba(fx.getPixel(1, 1)), "254,127,0,9", "applyColorFX4 scales by 255/256");
  fx.applyColorFX(0, 0, 2, 2, CreateColorMatrix(-5, 0, 0, 0, 999, 0, 0, 0, 0, -255, 0, 0));
  same(rgba(fx.getPixel(0, 0)), "0,255,0,9", "applyColorFX clamps");

  var dest = CreateSurface(1, 1, col(0, 0, 0, 0)), src = CreateSurface(1, 1, col(200, 100, 50, 128));
  dest.blitSurface(src, 0, 0);
  same(rgba(dest.getPixel(0, 0)), "100,50,25,64", "BLEND blit of (200,100,50,128) over nothing");

  var whole = CreateSurface(5, 4, col(1, 2, 3));
  same(whole.cloneSection(0, 0, 5, 4).width, 5, "cloneSection of the whole surface");
  var none = whole.cloneSection(5, 0, 0, 0);
  same(none.width + "x" + none.height, "0x0", "cloneSection at the right edge is empty");

  // Far outside: nothing changes and nothing fails.
  var far = [-2147483648, -1000000, 1000000, 2147483647], t = CreateSurface(6, 6, col(7, 7, 7));
  for (var i = 0; i < far.length; i++) {
    var p = far[i], q = far[(i + 1) % 2 + (p > 0 ? 2 : 0)];
    t.line(p, q, q, p, b); t.gradientLine(p, q, q, q, a, b); t.rectangle(p, q, 9, 9, b);
    t.gradientRectangle(p, q, 9, 9, a, b, a, b); t.triangle(p, q, q, p, p, p, b);
    t.gradientTriangle(p, q, q, p, q, q, a, b, a); t.blitSurface(whole, p, q);
    t.applyColorFX(p, q, 5, 5, identity());
    t.applyColorFX4(p, q, 5, 5, identity(), identity(), identity(), identity());
    Point(p, q, b); Line(p, q, q, p, b); GradientLine(p, p, q, q, a, b); Triangle(p, q, q, p, q, q, b);
    GradientTriangle(p, q, q, p, p, p, a, b, a); Rectangle(p, q, 50, 50, b);
    GradientRectangle(p, q, 5, 5, a, b, a, b); whole.blit(p, q);
    whole.createImage().blit(p, q); whole.createImage().zoomBlit(p, q, 3);
    whole.createImage().transformBlit(p, q, q, q, q, p, p, p);
    whole.createImage().rotateBlit(p, q, 1);
  }
  var unchanged = 0;
  for (var y = 0; y < 6; y++) for (var x = 0; x < 6; x++)
    if (rgba(t.getPixel(x, y)) === "7,7,7,255") unchanged++;
  same(unchanged, 36, "far-outside drawing leaves the surface alone");

  // Images.
  var grabbed = GrabImage(-10, -10, 20, 20);
  same(grabbed.width + "x" + grabbed.height, "10x10", "GrabImage clips to the screen");
  same(grabbed.clone(), null, "images cannot be cloned");
  same(GrabImage(400, 400, 5, 5), null, "a grab wholly off the screen gives null");
  var loaded = LoadImage("good.png");
  same(loaded.width + "x" + loaded.height, "8x8", "LoadImage size");
  same(rgba(loaded.createSurface().getPixel(0, 7)), "210,0,45,255", "image pixels read back");
  var tall = LoadSurface("tall.png");
  same(tall.width + "x" + tall.height, "1x100000", "a 1x100000 picture loads");
  same(rgba(tall.getPixel(0, 99999)), "159,134,7,255", "its last row");
  // System arrows are borrowed: collecting their objects keeps the image.
  var arrow = rgba(GetSystemArrow().createSurface().getPixel(0, 0));
  for (var i = 0; i < 100; i++) { GetSystemArrow(); GetSystemUpArrow(); LoadImage("good.png"); }
  GarbageCollect();
  var reuse = [];  // new images would take the memory of a wrongly freed one
  for (var i = 0; i < 100; i++) reuse.push(CreateSurface(16, 16, col(1, 2, 3, 4)).createImage());
  same(rgba(GetSystemArrow().createSurface().getPixel(0, 0)), arrow,
       "a system arrow outlives its collected objects");
  var tallImage = LoadImage("tall.png");
  tallImage.blit(0, -99990); tallImage.rotateBlit(100, 0, 1.5); tallImage.zoomBlit(0, 0, 0.001);
  same(tallImage.createSurface().height, 100000, "a 1x100000 driver image draws and reads back");
  same(LoadSurface("/common/shared.png").width, 8, "/common/ names load from the base directory");

  // The screen and a surface draw the same pixels.
  SetClippingRectangle(0, 0, GetScreenWidth(), GetScreenHeight());
  // A sprite with random alpha, from a fixed seed.
  var sprite = CreateSurface(23, 19, col(0, 0, 0, 0)), seed = 12345;
  sprite.setBlendMode(REPLACE);
  for (var y = 0; y < 19; y++) for (var x = 0; x < 23; x++) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    sprite.setPixel(x, y, col(seed & 255, (seed >> 8) & 255, (seed >> 16) & 255, (seed >> 5) & 255));
  }
  scene(null, sprite);
  var screen = GrabSurface(0, 0, 64, 48);
  // Screen-sized, so lines are clipped at the same bounds.
  var soft = CreateSurface(GetScreenWidth(), GetScreenHeight(), col(0, 0, 0, 0));
  scene(soft, sprite);
  var differ = 0;
  for (var y = 0; y < 48; y++) for (var x = 0; x < 64; x++)
    if (rgba(screen.getPixel(x, y)) !== rgba(soft.getPixel(x, y))) differ++;
  same(differ, 0, "GrabSurface after screen drawing equals the surface");
  same(rgba(screen.getPixel(5, 5)), "100,50,25,255", "BLEND rectangle over black on the screen");
  // Triangle (30,2) (50,20) (20,40): row 20 is the middle vertex's row and is
  // blended twice, the rows around it once.
  var once = Math.floor(200 * 128 / 255);
  same(screen.getPixel(35, 19).red, once, "triangle row above the middle vertex");
  same(screen.getPixel(35, 20).red, Math.floor((once * 127 + 200 * 128) / 255),
       "the middle vertex's row is drawn by both halves");

  // rotateBlit at angle 0 lands on the corners of the rotation rule, one
  // pixel short on two sides; zoomBlit truncates the zoomed size.
  var square = sprite.cloneSection(0, 0, 16, 16).createImage();
  same(sameOnScreen(function() { square.rotateBlit(0, 0, 0); },
                    function() { square.transformBlit(0, 0, 16, 0, 15, 16, 0, 15); }), 0,
       "rotateBlit corners at angle 0");
  var small = sprite.cloneSection(0, 0, 3, 3).createImage();
  same(sameOnScreen(function() { small.zoomBlit(4, 4, 0.5); },
                    function() { small.transformBlit(4, 4, 5, 4, 5, 5, 4, 5); }), 0,
       "zoomBlit by 0.5 of a 3x3 image");
  same(sameOnScreen(function() { small.zoomBlitMask(4, 4, 2, col(255, 255, 255)); },
                    function() { small.transformBlitMask(4, 4, 10, 4, 10, 10, 4, 10, col(255, 255, 255)); }),
       0, "zoomBlitMask by 2");

  // Saving: PNG data under the given name in images/.
  var pic = CreateSurface(3, 2, col(0, 0, 0, 0));
  pic.setBlendMode(REPLACE);
  pic.setPixel(0, 0, col(255, 0, 0, 255)); pic.setPixel(1, 0, col(0, 255, 0, 128));
  pic.setPixel(2, 1, col(1, 2, 3, 4));
  same(pic.save("saved.bmp"), true, "save returns true");
  var bytes = CreateByteArray(24), n = 0;
  for (var y = 0; y < 2; y++) for (var x = 0; x < 3; x++) {
    var px = pic.getPixel(x, y);
    bytes[n++] = px.red; bytes[n++] = px.green; bytes[n++] = px.blue; bytes[n++] = px.alpha;
  }
  // A frame drawn behind schedule is skipped: screen drawing returns at once
  // without even converting its arguments, and draws nothing.
  SetFrameRate(0); FlipScreen();
  SetFrameRate(1000);
  var until = GetTime() + 50;
  while (GetTime() < until) {}
  FlipScreen();
  Point(0, 0, 42); Rectangle(0, 0, 10, 10, "not a colour");
  sprite.createImage().blit("x", {}); sprite.blit(0, 0);
  Rectangle(0, 0, 10, 10, col(255, 255, 255));
  same(rgba(GrabSurface(0, 0, 1, 1).getPixel(0, 0)), "0,0,0,255", "nothing drawn while skipping");
  SetFrameRate(0);
  Rectangle(0, 0, 10, 10, col(255, 255, 255));
  same(rgba(GrabSurface(0, 0, 1, 1).getPixel(0, 0)), "255,255,255,255", "drawing again after");

  var raw = OpenRawFile("saved.rgba", true);
  raw.write(bytes);
  raw.close();
  finish();
}
"""

# (name, script body, text the run must print)
ERRORS = [
    ("truncated", 'LoadImage("cut.png");', "Could not load image 'cut.png'"),
    ("long_chunk", 'LoadImage("long_chunk.png");', "Could not load image 'long_chunk.png'"),
    ("zero_bytes", 'LoadSurface("zero.png");', "Could not load surface 'zero.png'"),
    ("missing", 'LoadImage("missing.png");', "Could not open image file: images/missing.png\n"),
    ("negative_surface", "CreateSurface(-1, 5, CreateColor(0, 0, 0));",
     "CreateSurface() failed\nSurfaces cannot have negative sizes...\n'-1 by 5'"),
    ("huge_surface", "CreateSurface(100000, 100000, CreateColor(0, 0, 0));", "CreateSurface() failed!!"),
    ("negative_resize", "CreateSurface(2, 2, CreateColor(0, 0, 0)).resize(-1, 5);",
     "surface_object.resize() failed\nSurfaces cannot have negative sizes...\n'-1 by 5'"),
    ("negative_rescale", "CreateSurface(2, 2, CreateColor(0, 0, 0)).rescale(3, -2);",
     "surface_object.rescale() failed\nSurfaces cannot have negative sizes...\n'3 by -2'"),
    ("get_pixel", "CreateSurface(4, 3, CreateColor(0, 0, 0)).getPixel(4, 0);",
     "Invalid coordinates in surface.getPixel() call\n x: 4 y: 0 w: 4 h: 3"),
    ("set_pixel", "CreateSurface(4, 3, CreateColor(0, 0, 0)).setPixel(-1, 2, CreateColor(1, 1, 1));",
     "Invalid coordinates in surface.setPixel() call\n x: -1 y: 2 w: 4 h: 3"),
    ("clone_section", "CreateSurface(4, 3, CreateColor(0, 0, 0)).cloneSection(0, 0, 5, 1);",
     "surface_object.cloneSection(0, 0, 5, 1) failed\nInvalid w, h...\n"),
    ("clone_section_xy", "CreateSurface(4, 3, CreateColor(0, 0, 0)).cloneSection(5, 0, 0, 0);",
     "surface_object.cloneSection(5, 0, 0, 0) failed\nInvalid x, y..."),
    ("grab_image", "GrabImage(0, 0, 0, 10);", "Invalid width or height: (0, 10)\n"),
    ("grab_surface", "GrabSurface(0, 0, 5, -1);", "Invalid width or height: (5, -1)\n"),
    ("lookup", "CreateSurface(4, 3, CreateColor(0, 0, 0)).applyLookup(1, 0, 4, 1, null, null, null, null);",
     "Invalid width: 4"),
    ("lookup_array", "CreateSurface(4, 3, CreateColor(0, 0, 0)).applyLookup(0, 0, 1, 1, {}, null, null, null);",
     "Invalid array (parameter is not an array)"),
    ("bad_color", "Line(0, 0, 10, 10, 5);", "Invalid color object"),
    ("bad_matrix", "CreateSurface(4, 3, CreateColor(0, 0, 0)).applyColorFX(0, 0, 1, 1, CreateColor(0, 0, 0));",
     "Invalid colormatrix object"),
    ("load_name", 'LoadSurface("/x.png");', "Invalid filename: '/x.png'"),
    ("save_name", 'CreateSurface(1, 1, CreateColor(0, 0, 0)).save("../../x.png");',
     "Invalid filename: '../../x.png'"),
    ("receiver", "var s = CreateSurface(1, 1, CreateColor(0, 0, 0));"
     "s.createImage().blit.call(s, 0, 0);", "ksImageBlit called on invalid object"),
    ("count", "CreateSurface(1, 1, CreateColor(0, 0, 0)).line(0, 0, 1, 1);",
     "ksSurfaceLine called with less than 5 parameters"),
]


def main():
    checker = Checker()
    with Base() as base:
        files = {"images/good.png": GOOD_PNG, "images/tall.png": TALL_PNG,
                 "images/cut.png": GOOD_PNG[:len(GOOD_PNG) // 2], "images/zero.png": b"",
                 "images/long_chunk.png": LONG_CHUNK_PNG}
        os.makedirs(os.path.join(base.dir, "common"), exist_ok=True)
        with open(os.path.join(base.dir, "common", "shared.png"), "wb") as f:
            f.write(GOOD_PNG)

        root = base.add_game("checks", CHECKS, files)
        code, out = base.run(["-game", "checks"], timeout=120)
        checker.check(code == 0, "checks game exit code %d\n%s" % (code, out[-2000:]))
        checker.lines(base.result("checks"), 46, "checks game")

        saved = os.path.join(root, "images", "saved.bmp")
        if os.path.exists(saved):
            kind = subprocess.run(["identify", "-format", "%m", saved], capture_output=True,
                                  text=True).stdout
            checker.check(kind == "PNG", "save writes PNG data whatever the name (got %r)" % kind)
            with open(os.path.join(root, "other", "saved.rgba"), "rb") as f:
                expected = f.read()
            checker.check(kestal.rgba_pixels("png:" + saved) == expected,
                          "ImageMagick reads the saved surface's exact pixels")
        else:
            checker.check(False, "save wrote images/saved.bmp")

        for name, body, text in ERRORS:
            base.add_game(name, "function game() {\n%s\n}\n" % body, files, prelude=False)
            out = base.run_until(["-game", name], text, timeout=30)
            checker.check(text in out, "%s: expected %r in output:\n%s" % (name, text, out[-600:]))
            checker.check("Segmentation" not in out and "Aborted" not in out, name + ": crashed")
    checker.exit()


if __name__ == "__main__":
    main()
