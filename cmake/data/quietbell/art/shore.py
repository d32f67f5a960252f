"""Water against land: a wet sand band, a foam line that comes and goes, and
the semi-transparent water itself, in four frames of animation."""
from art import palette as P
from art import terrain
from art.canvas import Canvas, mix
from art.sheet import T

FRAMES = 4


def tile(mask, frame, land, seed, water_palette=P.WATER, sand=P.SAND, alpha=150):
    surface = terrain.water(frame, seed, water_palette, alpha)
    c = land.copy()
    f = [[terrain.field(mask, x, y, seed + 50) for x in range(T)] for y in range(T)]

    def at(x, y):
        if 0 <= x < T and 0 <= y < T:
            return f[y][x]
        return terrain.field(mask, x, y, seed + 50)

    for y in range(T):
        for x in range(T):
            v = f[y][x]
            if v > 0.5:
                near = any(at(x + dx, y + dy) <= 0.5 for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if near and (x + y + frame) % 4 != 0:
                    c.set(x, y, (*water_palette[4], 200))
                elif v < 0.62:
                    s = surface.get(x, y)
                    c.set(x, y, (*mix(water_palette[3], water_palette[2], 0.5)[:3], alpha + 20))
                else:
                    c.set(x, y, surface.get(x, y))
            elif v > 0.36:
                c.set(x, y, sand[1] if v > 0.44 else sand[2])
                if at(x, y - 1) <= 0.36:
                    c.set(x, y, sand[2])
            elif v > 0.3 and at(x, y + 1) > 0.36:
                c.set(x, y, mix(land.get(x, y), P.INK, 0.35))
    return c


def frames(mask, land, seed, **kw):
    return [tile(mask, k, land, seed, **kw) for k in range(FRAMES)]
