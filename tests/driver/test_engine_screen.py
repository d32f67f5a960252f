"""The real engine draws one picture on the screen through standard32.so and on
a surface; the grabbed screen and the surface, decoded by ImageMagick, must be
identical and hold the pixels the blend rules give."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BASE = os.environ["KESTAL_BASE"]


def rgba(path):
    out = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    return out


def pixel(data, x, y, w=320):
    i = (y * w + x) * 4
    return tuple(data[i:i + 4])


def draw(d, c):
    """Colour rule of a BLEND primitive: RGB mixed by the colour's alpha, alpha 255."""
    a = c[3]
    return tuple((d[k] * (255 - a) + c[k] * a) // 255 for k in range(3)) + (255,)


def blit(d, s):
    """Blit rule: all four channels mixed by the source alpha."""
    a = s[3]
    return tuple((d[k] * (255 - a) + s[k] * a) // 255 for k in range(4))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "base")
        shutil.copytree(BASE, base, symlinks=True)
        game = os.path.join(base, "games", "screentest")
        shutil.copytree(os.path.join(HERE, "screen_game"), game)
        os.makedirs(os.path.join(game, "images"), exist_ok=True)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
        env.pop("KESTAL_DIRECTORY", None)
        run = subprocess.run([os.path.join(base, "engine"), "-game", "screentest"], cwd=base,
                             env=env, capture_output=True, text=True, timeout=60)
        screen_png = os.path.join(game, "images", "screen.png")
        surface_png = os.path.join(game, "images", "surface.png")
        if not (os.path.exists(screen_png) and os.path.exists(surface_png)):
            print("engine output:", run.stdout, run.stderr, "exit", run.returncode)
            return 1
        screen, surface = rgba(screen_png), rgba(surface_png)
        assert len(screen) == 320 * 240 * 4, len(screen)
        if screen != surface:
            diff = [i // 4 for i in range(0, len(screen), 4) if screen[i:i + 4] != surface[i:i + 4]]
            print("screen and surface differ at", len(diff), "pixels, first",
                  (diff[0] % 320, diff[0] // 320))
            return 1
        black, half, green = (0, 0, 0, 255), (200, 100, 50, 128), (0, 255, 0, 30)
        expected = {
            (20, 20): draw(draw(black, half), green),       # rectangle, then the tint
            (319, 239): draw(black, green),                 # only the tint
            (5, 200): draw(draw(black, half), green),       # a point
            # Triangle (0,100) (40,120) (0,140): the middle row 120 is blended twice.
            (10, 120): draw(draw(draw(black, half), half), green),
            (10, 119): draw(draw(black, half), green),
            # The sprite's half-transparent red, blitted over the tinted black.
            (60, 60): blit(draw(black, green), (255, 0, 0, 128)),
            (53, 53): blit(draw(black, green), (0, 255, 0, 255)),
        }
        bad = {p: (pixel(screen, *p), want) for p, want in expected.items()
               if pixel(screen, *p) != want}
        if bad:
            print("pixels differ from the blend rules (got, want):", bad)
            return 1
        return 0


if __name__ == "__main__":
    sys.exit(main())
