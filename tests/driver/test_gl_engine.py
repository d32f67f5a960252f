"""kestal_gl.so in the real engine under SDL's offscreen video driver (Mesa's
llvmpipe): config lists and selects it; a game's drawing and the demo game's
maps, grabbed from the screen, equal standard32.so's within one per channel;
a 3D blit lands where the driver's documented projection puts it; a machine
without usable OpenGL ends start-up with the video failure message and the
reason, not a crash."""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
from games import Base  # noqa: E402

# Every drawing function a game has, each in a place of its own over an
# opaque backdrop, so that each pixel is blended at most once.
SCENE = r"""
function game() {
  var W = GetScreenWidth(), H = GetScreenHeight();
  for (var y = 0; y < H; y += 8)
    for (var x = 0; x < W; x += 8)
      Rectangle(x, y, 8, 8, CreateColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256, 255));
  var c = [CreateColor(250, 20, 40, 140), CreateColor(30, 240, 60, 200),
           CreateColor(20, 50, 230, 90), CreateColor(255, 255, 255, 30)];
  var opaque = CreateColor(200, 180, 20, 255);
  Point(3, 3, c[0]);
  Line(10, 2, 100, 30, c[1]);
  GradientLine(110, 2, 140, 60, c[0], c[2]);
  Rectangle(150, 2, 30, 20, c[2]);
  GradientRectangle(190, 2, 50, 30, c[0], c[1], c[2], c[3]);
  Triangle(250, 2, 310, 20, 260, 50, opaque);
  GradientTriangle(10, 40, 90, 50, 30, 90, c[0], c[1], c[2]);
  var sprite = CreateSurface(12, 10, CreateColor(255, 0, 0, 128));
  sprite.gradientRectangle(0, 0, 12, 10, c[0], c[1], c[2], c[3]);
  var image = sprite.createImage();
  image.blit(100, 70);
  image.blitMask(120, 70, CreateColor(255, 128, 0, 200));
  image.zoomBlit(140, 70, 3);
  image.rotateBlit(200, 70, 0.7);
  image.transformBlit(240, 70, 300, 80, 290, 110, 250, 100);
  image.transformBlitMask(10, 110, 40, 105, 60, 150, 5, 140, CreateColor(90, 255, 255, 160));
  GetSystemFont().drawText(70, 120, "Kestal draws this text.");
  GetSystemWindowStyle().drawWindow(90, 150, 120, 40);
  SetClippingRectangle(230, 140, 50, 40);
  GradientTriangle(200, 120, 319, 150, 220, 239, c[1], c[2], c[3]);
  SetClippingRectangle(0, 0, W, H);
  var grabbed = GrabImage(100, 70, 40, 20);
  grabbed.blit(270, 200);
  GrabSurface(0, 0, W, H).save("screen.png");
  Exit();
}
"""

# A quad at depth 1 facing the camera at rest: its unit side spans half the
# screen's height (F = H / 2), centred.
QUAD = r"""
function game() {
  Rectangle(0, 0, 320, 240, CreateColor(0, 0, 0, 255));
  var image = CreateSurface(4, 4, CreateColor(0, 200, 255, 255)).createImage();
  image.transform3DBlit(-0.5, -0.5, 1, 0.5, -0.5, 1, 0.5, 0.5, 1, -0.5, 0.5, 1);
  GrabSurface(0, 0, 320, 240).save("quad.png");
  Exit();
}
"""


# The first frame of a map of the demo game, grabbed by the render script.
# The game's own scripts are not there: the functions its maps call and
# nothing defines do nothing.
MAP = r"""
%s
function game() {
  SetRenderScript("GrabSurface(0, 0, 320, 240).save('map.png'); ExitMapEngine();");
  MapEngine("%s", 60);
  Exit();
}
"""


def ini(driver):
    return "[Video]\nDriver=%s\n" % driver


def pixel(data, x, y, w=320):
    i = (y * w + x) * 4
    return tuple(data[i:i + 4])


# Images whose texels are all opaque or fully clear, which kestal_gl draws
# without blending, over pixels of every alpha: each opaque texel must come
# out exactly, each clear one must leave the pixel as it was, alpha included.
PLAIN = r"""
function game() {
  var W = GetScreenWidth(), H = GetScreenHeight();
  for (var y = 0; y < H; y += 8)
    for (var x = 0; x < W; x += 8)
      Rectangle(x, y, 8, 8, CreateColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256, 255));
  var veil = CreateSurface(W, 40, CreateColor(0, 0, 0, 0));
  for (var x = 0; x < W; ++x)
    veil.line(x, 0, x, 39, CreateColor(x % 256, 90, 200, (x * 3) % 256));
  veil.createImage().blit(0, 100);  // rows 100 to 139 get alpha below 255
  var s = CreateSurface(13, 11, CreateColor(0, 0, 0, 0));
  s.setBlendMode(REPLACE);
  for (var y = 0; y < 11; ++y)
    for (var x = 0; x < 13; ++x)
      if ((x * y + x) % 3) s.setPixel(x, y, CreateColor(x * 19, y * 23, 255 - x * 9, 255));
  var image = s.createImage();
  for (var i = 0; i < 12; ++i) {
    image.blit(i * 26 - 4, 95 + i * 3);
    image.blitMask(i * 26 + 6, 120 - i, CreateColor(255, 128, 40 + i * 16, 255));
  }
  image.zoomBlit(10, 150, 3);
  image.transformBlit(100, 150, 170, 160, 160, 200, 95, 190);
  image.transformBlitMask(200, 150, 260, 140, 300, 210, 190, 200, CreateColor(90, 255, 200, 255));
  GrabSurface(0, 0, W, H).save("plain.png");
  Exit();
}
"""

# kestal_gl.ini with the window showing the screen pixel for pixel, where
# the driver draws straight into the window.
ONE_TO_ONE = "Scale=1\nFullscreen=false\nFilter=nearest\nVSync=false\n"


class GlInTheEngine(unittest.TestCase):
    def run_game(self, driver, script, picture, window_ini=None):
        """Runs `script` with `driver` (whose ini file is `window_ini` when
        given); the RGBA bytes of the picture it saved."""
        with Base(engine_ini=ini(driver)) as base:
            if window_ini:
                kestal.write_tree(os.path.join(base.dir, "system", "video"),
                                  {driver.replace(".so", ".ini"): window_ini})
            root = base.add_game("scene", script, prelude=False)
            os.makedirs(os.path.join(root, "images"))
            code, out = base.run(["-game", "scene"])
            path = os.path.join(root, "images", picture)
            self.assertTrue(os.path.exists(path), "exit %d: %s" % (code, out))
            self.assertEqual(kestal.picture_size(path), (320, 240))
            return kestal.rgba_pixels(path)

    def map_frame(self, driver, map_name):
        """The first frame of the demo game's map `map_name` with `driver`."""
        with Base(engine_ini=ini(driver)) as base:
            root = base.game_dir("mapview")
            shutil.copytree(os.path.join(kestal.BASE, "games", "quietbell"), root)
            called = set()
            for path in glob.glob(os.path.join(root, "maps", "*.rmp")):
                with open(path, "rb") as f:
                    called |= set(re.findall(rb"\b([A-Z][A-Za-z0-9_]*)\(", f.read()))
            stubs = "".join('if (typeof %s == "undefined") this.%s = function () {};\n'
                            % (name.decode(), name.decode()) for name in sorted(called))
            with open(os.path.join(root, "scripts", "main.js"), "w") as f:
                f.write(MAP % (stubs, map_name))
            code, out = base.run(["-game", "mapview"])
            path = os.path.join(root, "images", "map.png")
            self.assertTrue(os.path.exists(path), "exit %d: %s" % (code, out))
            return kestal.rgba_pixels(path)

    def test_the_demo_games_maps_draw_as_with_the_software_driver(self):
        maps = sorted(os.path.basename(p) for p in glob.glob(
            os.path.join(kestal.BASE, "games", "quietbell", "maps", "*.rmp")))
        self.assertEqual(len(maps), 3)
        for name in maps:
            exact, gl = self.map_frame("standard32.so", name), self.map_frame("kestal_gl.so", name)
            self.assertEqual(len(exact), 320 * 240 * 4, name)
            self.assertLessEqual(max(abs(a - b) for a, b in zip(exact, gl)), 1, name)

    def test_config_lists_and_selects_the_driver(self):
        with kestal.TempBase() as base:
            kestal.make_base(base)
            config = os.path.join(kestal.BASE, "config")
            env = kestal.headless_env(base)
            out = subprocess.run([config, "--list-drivers"], env=env, capture_output=True,
                                 text=True, timeout=30)
            self.assertIn("kestal_gl.so", out.stdout.split("\n"))
            subprocess.run([config, "Video/Driver=kestal_gl.so"], env=env, check=True, timeout=30)
            with open(os.path.join(base, "engine.ini")) as f:
                self.assertIn("[Video]\nDriver=kestal_gl.so\n", f.read())

    def test_a_games_drawing_matches_the_software_driver(self):
        exact = self.run_game("standard32.so", SCENE, "screen.png")
        gl = self.run_game("kestal_gl.so", SCENE, "screen.png")
        self.assertEqual(len(exact), len(gl))
        worst, first = 0, None
        for i in range(len(exact)):
            d = abs(exact[i] - gl[i])
            if d > worst:
                worst, first = d, (i // 4 % 320, i // 4 // 320)
        self.assertLessEqual(worst, 1, "at %s" % (first,))
        # Opaque drawing is exact: the opaque triangle's inside, the backdrop.
        self.assertEqual(pixel(gl, 262, 20), (200, 180, 20, 255))
        self.assertEqual(pixel(gl, 319, 239), pixel(exact, 319, 239))

    def assert_close(self, exact, gl, tolerance, what):
        self.assertEqual(len(exact), len(gl), what)
        worst = max(range(len(exact)), key=lambda i: abs(exact[i] - gl[i]))
        self.assertLessEqual(abs(exact[worst] - gl[worst]), tolerance,
                             "%s at %s" % (what, (worst // 4 % 320, worst // 4 // 320)))

    def test_plain_images_and_drawing_into_the_window_match_the_software_driver(self):
        for window_ini in (None, ONE_TO_ONE):
            what = "Scale=1" if window_ini else "scaled"
            exact = self.run_game("standard32.so", SCENE, "screen.png")
            gl = self.run_game("kestal_gl.so", SCENE, "screen.png", window_ini)
            self.assert_close(exact, gl, 1, "the scene, " + what)
            # The veil's blend may differ by 1 where the texels go over it;
            # everywhere else the plain images are exact.
            exact = self.run_game("standard32.so", PLAIN, "plain.png")
            gl = self.run_game("kestal_gl.so", PLAIN, "plain.png", window_ini)
            veil = slice(100 * 320 * 4, 140 * 320 * 4)
            self.assert_close(exact[veil], gl[veil], 1, "the veil, " + what)
            self.assert_close(exact[:veil.start] + exact[veil.stop:],
                              gl[:veil.start] + gl[veil.stop:], 0, "plain images, " + what)
        quad = self.run_game("kestal_gl.so", QUAD, "quad.png", ONE_TO_ONE)
        self.assertEqual(pixel(quad, 160, 120), (0, 200, 255, 255))
        self.assertEqual(pixel(quad, 160, 182), (0, 0, 0, 255))

    def test_a_3d_blit_lands_where_the_projection_puts_it(self):
        quad = self.run_game("kestal_gl.so", QUAD, "quad.png")
        # The square spans x 100 to 220 and y 60 to 180; a pixel of slack.
        for x, y in [(101, 61), (218, 61), (160, 120), (101, 178), (218, 178)]:
            self.assertEqual(pixel(quad, x, y), (0, 200, 255, 255), (x, y))
        for x, y in [(98, 120), (222, 120), (160, 58), (160, 182)]:
            self.assertEqual(pixel(quad, x, y), (0, 0, 0, 255), (x, y))

    def test_no_usable_opengl_ends_start_up_with_the_video_failure(self):
        cases = {
            # No OpenGL library at all: the window cannot become an OpenGL one.
            "no library": {"SDL_VIDEO_EGL_DRIVER": "/nonexistent/libEGL.so.1"},
            # An OpenGL too old for the driver.
            "OpenGL 3.0": {"MESA_GL_VERSION_OVERRIDE": "3.0"},
        }
        for name, extra in cases.items():
            with Base(engine_ini=ini("kestal_gl.so")) as base:
                base.add_game("scene", SCENE, prelude=False)
                proc = subprocess.run([base.engine, "-game", "scene"], cwd=base.dir,
                                      env=base.env(**extra), capture_output=True, text=True,
                                      timeout=60, stdin=subprocess.DEVNULL)
                self.assertEqual(proc.returncode, 0, name)
                lines = proc.stderr.strip().split("\n")
                self.assertEqual(lines[-1], "Error: Could not initialize video subsystem", name)
                self.assertGreaterEqual(len(lines), 2, name)  # the reason comes first
                self.assertTrue("OpenGL" in proc.stderr or "EGL" in proc.stderr, proc.stderr)


if __name__ == "__main__":
    unittest.main()
