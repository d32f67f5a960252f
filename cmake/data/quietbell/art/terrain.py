"""Ground textures (grass, dirt, sand, water, cave floor) and the corner
transitions between two of them. A transition tile is chosen by which of its
four corners belong to the upper terrain (bit 1 north-west, 2 north-east,
4 south-west, 8 south-east); neighbouring tiles agree along their shared edge,
so any arrangement of corners joins without seams."""
from art import palette as P
from art.canvas import Canvas, mix
from art.noise import rnd, smooth
from art.sheet import T

NW, NE, SW, SE = 1, 2, 4, 8


def mottled(base, light, dark, seed, lighter=0.25, darker=0.25, low=-0.45):
    """A flat colour with soft lighter and darker patches."""
    c = Canvas(T, T, base)
    for y in range(T):
        for x in range(T):
            n = smooth(seed, x, y, 4)
            if n > 0.45:
                c.set(x, y, mix(base, light, lighter))
            elif n < low:
                c.set(x, y, mix(base, dark, darker))
    return c


def grass(seed):
    c = mottled(P.GRASS[2], P.GRASS[3], P.GRASS[1], seed + 7)
    # blades: a dark stem with a light tip, scattered on a jittered grid
    for gy in range(0, T, 4):
        for gx in range(0, T, 4):
            if rnd(seed, gx, gy) < 0.45:
                x = (gx + int(rnd(seed + 1, gx, gy) * 4)) % T
                y = (gy + int(rnd(seed + 2, gx, gy) * 4)) % T
                c.set(x, y, P.GRASS[1])
                c.set(x, (y - 1) % T, P.GRASS[3])
                if rnd(seed + 3, gx, gy) < 0.4:
                    c.set((x + 1) % T, y, P.GRASS[1])
                    c.set((x + 1) % T, (y - 1) % T, P.GRASS[4])
    return c


def flowers(seed, colours):
    c = grass(seed)
    for k in range(4):
        x = 2 + int(rnd(seed, k, 1) * 12)
        y = 2 + int(rnd(seed, k, 2) * 12)
        col = colours[k % len(colours)]
        c.set(x, y + 1, P.GRASS[1])
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            c.set(x + dx, y + dy, col)
        c.set(x, y, P.GOLD[3])
    return c


def dirt(seed):
    c = Canvas(T, T, P.DIRT[3])
    for y in range(T):
        for x in range(T):
            n = smooth(seed + 11, x, y, 4)
            if n < -0.5:
                c.set(x, y, mix(P.DIRT[3], P.DIRT[2], 0.3))
            if rnd(seed, x, y) < 0.04:
                c.set(x, y, P.DIRT[2])
    for k in range(2):
        x, y = int(rnd(seed + 5, k, 0) * 15), int(rnd(seed + 6, k, 0) * 15)
        c.set(x, y, P.DIRT[4])
        c.set(x + 1, y, P.DIRT[4])
        c.set(x, y + 1, P.DIRT[1])
        c.set(x + 1, y + 1, P.DIRT[2])
    return c


def cave_floor(seed):
    c = mottled(P.CAVE_FLOOR[1], P.CAVE_FLOOR[2], P.CAVE_FLOOR[0], seed + 3, 0.5, 0.6, -0.5)
    for k in range(3):
        x, y = int(rnd(seed + 8, k, 0) * 14) + 1, int(rnd(seed + 9, k, 0) * 14) + 1
        c.set(x, y, P.CAVE_FLOOR[3])
        c.set(x, y + 1, P.CAVE_FLOOR[0])
    return c


def water(frame, seed=0, palette=P.WATER, alpha=150):
    """Semi-transparent water; the reflection and the bed show through it.
    Ripples drift one step per frame and repeat every four frames."""
    c = Canvas(T, T, (*palette[2], alpha))
    for k in range(3):
        x = int(rnd(seed + 30, k, 0) * 16)
        y = (k * 5 + 2 + int(rnd(seed + 31, k, 0) * 3)) % T
        width = (1, 2, 3, 2)[(frame + k) % 4]
        for i in range(width):
            c.set((x + i) % T, y, (*palette[3], alpha + 40))
        if (frame + k) % 4 == 2:
            c.set((x + 1) % T, (y - 1) % T, (*palette[4], 220))
    return c


def field(mask, x, y, seed, amount=0.13):
    """The share of the upper terrain at a pixel: the corners blended, plus
    wrapping noise so the border wanders."""
    u, v = (x + 0.5) / T, (y + 0.5) / T
    a, b = float(mask & NW > 0), float(mask & NE > 0)
    cc, d = float(mask & SW > 0), float(mask & SE > 0)
    f = a * (1 - u) * (1 - v) + b * u * (1 - v) + cc * (1 - u) * v + d * u * v
    return f + amount * smooth(seed, x, y, 8) + amount * 0.5 * smooth(seed + 1, x, y, 2)


def blend(mask, lower, upper, seed, rim=None, lip=None):
    """lower and upper are canvases; rim colours the upper terrain's pixels at
    its border, lip the lower terrain's pixels just below the upper one."""
    c = lower.copy()
    inside = [[field(mask, x, y, seed) > 0.5 for x in range(T)] for y in range(T)]
    for y in range(T):
        for x in range(T):
            if inside[y][x]:
                c.set(x, y, upper.get(x, y))
    if rim or lip:
        def at(x, y):
            if 0 <= x < T and 0 <= y < T:
                return inside[y][x]
            return field(mask, x, y, seed) > 0.5
        for y in range(T):
            for x in range(T):
                if inside[y][x] and rim and not all(at(x + dx, y + dy) for dx, dy in
                                                    ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    c.set(x, y, rim)
                if not inside[y][x] and lip and at(x, y - 1):
                    c.set(x, y, lip)
    return c


def quadrants(mask):
    """Collision rectangles (x, y, w, h) covering the corners in mask."""
    rects = []
    top = [mask & NW, mask & NE]
    bottom = [mask & SW, mask & SE]
    for row, y in ((top, 0), (bottom, 8)):
        if row[0] and row[1]:
            rects.append((0, y, 16, 8))
        elif row[0]:
            rects.append((0, y, 8, 8))
        elif row[1]:
            rects.append((8, y, 8, 8))
    # two full rows make one square
    if rects == [(0, 0, 16, 8), (0, 8, 16, 8)]:
        rects = [(0, 0, 16, 16)]
    return rects
