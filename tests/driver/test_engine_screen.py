"""The real engine draws one picture on the screen through standard32.so and on
a surface; the grabbed screen and the surface, decoded by ImageMagick, must be
identical and hold the pixels the blend rules give."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
from games import Base  # noqa: E402
import kestal  # noqa: E402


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
    with Base() as base:
        game = base.game_dir("screentest")
        shutil.copytree(os.path.join(HERE, "screen_game"), game)
        os.makedirs(os.path.join(game, "images"), exist_ok=True)
        # The engine finds its base directory next to itself here.
        env = base.env()
        env.pop("KESTAL_DIRECTORY")
        code, out = base.run(["-game", "screentest"], env=env)
        screen_png = os.path.join(game, "images", "screen.png")
        surface_png = os.path.join(game, "images", "surface.png")
        if not (os.path.exists(screen_png) and os.path.exists(surface_png)):
            print("engine output:", out, "exit", code)
            return 1
        screen, surface = kestal.rgba_pixels(screen_png), kestal.rgba_pixels(surface_png)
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
