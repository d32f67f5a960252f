"""Jackdaw Hollow's tiles: floor, rock walls with faces, the dark deep rock,
the underground pool, glowing crystals, stalagmites, wall torches, the
jackdaw's nest, the daylight at the entrance and the mist of the parallax
layer."""
from art import palette as P
from art import rock, shapes, shore, terrain
from art.canvas import Canvas, mix
from art.noise import rnd, smooth
from art.sheet import T, Sheet, laid_over

CAVE_WATER = [(10, 22, 38), (18, 46, 68), (30, 78, 102), (70, 140, 160), (170, 226, 232)]
CAVE_SAND = [(60, 54, 66), (86, 78, 92), (110, 100, 114)]
FACE = [P.ROCK[0], P.ROCK[1], P.ROCK[2], P.ROCK[3]]
GLOW_MS = 260
TORCH_MS = 120


def deep(seed):
    c = Canvas(T, T, (16, 12, 22))
    for y in range(T):
        for x in range(T):
            if rnd(seed, x, y) < 0.04:
                c.set(x, y, (26, 22, 34))
    return c


def crystal(frame):
    c = Canvas(T, T)
    glow = (0.0, 0.5, 1.0)[frame]
    shapes.shadow(c, 8, 14, 6, 2)
    for r, alpha in ((7, 30), (5, 40)):
        for y in range(T):
            for x in range(T):
                if (x + 0.5 - 8) ** 2 + (y + 0.5 - 9) ** 2 <= r * r:
                    c.put(x, y, (*P.CRYSTAL[2], int(alpha * (0.6 + 0.6 * glow))))
    for x0, h, lean in ((5, 8, -1), (8, 11, 0), (11, 7, 1)):
        pts = []
        for y in range(14 - h, 14):
            t = (y - (14 - h)) / h
            half = 0.5 + 1.3 * t
            cx = x0 + lean * (1 - t) * 2
            for x in range(int(cx - half), int(cx + half) + 1):
                pts.append((x, y))
                side = x - cx
                col = P.CRYSTAL[3] if side < -0.3 else P.CRYSTAL[2] if side < 0.6 else P.CRYSTAL[1]
                if glow > 0.7 and side < 0:
                    col = (240, 255, 255)
                c.set(x, y, col)
        shapes.ring(c, pts, P.CRYSTAL[0])
    return c


def stalagmite(seed):
    c = Canvas(T, T)
    shapes.shadow(c, 8, 14, 5, 2)
    pts = []
    for y in range(2, 15):
        t = (y - 2) / 12
        half = 0.5 + 4.5 * t * t + 1.2 * t
        for x in range(int(8 - half), int(8 + half) + 1):
            pts.append((x, y))
            u = (x + 0.5 - 8) / max(half, 1)
            c.set(x, y, P.ROCK[3] if u < -0.4 else P.ROCK[2] if u < 0.3 else P.ROCK[1])
    shapes.ring(c, pts, P.INK)
    return c


def torch(frame, face_tile):
    c = face_tile.copy()
    # bracket
    c.rect(7, 9, 2, 5, P.WOOD[1])
    c.rect(6, 8, 4, 2, STEEL_DARK)
    # a warm light on the rock around it
    for y in range(T):
        for x in range(T):
            d = (x + 0.5 - 8) ** 2 + (y + 0.5 - 6) ** 2
            if d < 40:
                c.set(x, y, mix(c.get(x, y), P.FIRE[2], 0.22 * (1 - d / 40)))
    h = (5, 7, 6)[frame]
    for y in range(8 - h, 8):
        t = (8 - y) / h
        half = 2.2 * (1 - t) + 0.4
        sway = ((frame % 3) - 1) * t
        for x in range(int(8 - half + sway), int(8 + half + sway) + 1):
            c.set(x, y, P.FIRE[4] if t < 0.3 else P.FIRE[3] if t < 0.6 else P.FIRE[2])
    c.set(8 + frame - 1, 8 - h - 1, P.FIRE[1])
    return c


STEEL_DARK = (48, 46, 56)


def nest():
    c = Canvas(2 * T, T)
    shapes.shadow(c, 16, 13, 14, 3)
    for k in range(90):
        x = 3 + int(rnd(2, k, 0) * 26)
        y = 5 + int(rnd(2, k, 1) * 8)
        dx = 1 if rnd(2, k, 2) < 0.5 else -1
        col = (P.WOOD[1], P.WOOD[2], P.WOOD[3], P.BARK[1])[int(rnd(2, k, 3) * 4)]
        c.set(x, y, col)
        c.set(x + dx, y + (1 if k % 2 else 0), col)
        c.set(x + 2 * dx, y, col)
    # shiny things the jackdaw has gathered
    for x, y, col in ((9, 7, P.GOLD[3]), (17, 6, P.FABRIC_WHITE[2]), (22, 8, P.CRYSTAL[2]),
                      (13, 9, P.GOLD[2])):
        c.set(x, y, col)
        c.set(x + 1, y, mix(col, P.INK, 0.3))
    c.outline(P.INK)
    return c


def daylight(strength, seed):
    """Cave floor warmed by the daylight at the entrance; strength 0 to 1."""
    c = terrain.cave_floor(seed)
    for y in range(T):
        for x in range(T):
            c.set(x, y, mix(c.get(x, y), (196, 170, 120), strength * (0.5 + y / 32)))
    return c


def mist(col, row):
    """One tile of a 4 x 4 tile mist that repeats seamlessly."""
    c = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            gx, gy = col * T + x, row * T + y
            n = smooth(61, gx, gy, 16, 64) + 0.4 * smooth(62, gx, gy, 8, 64)
            if n > 0.45:
                c.set(x, y, (150, 160, 190, 18 if n < 0.7 else 28))
    return c


def on_floor(picture):
    return laid_over(picture, lambda col, row: terrain.cave_floor(2 + 5 * (col % 3)))


def build():
    sheet = Sheet("cave")
    full = [(0, 0, 16, 16)]
    for k in range(3):
        sheet.add("floor%d" % k, terrain.cave_floor(k * 5 + 2))
    sheet.add("deep", deep(4), full)
    top = rock.rock_top([P.ROCK[0], P.ROCK[1], P.ROCK[1], P.ROCK[2]], 12)
    base = terrain.cave_floor(2)
    for kind in ("top", "short", "upper", "lower"):
        for mask in range(16):
            if kind != "top" and mask & rock.S:
                continue
            sheet.add("rock_%s%d" % (kind, mask), rock.tile(mask, top, base, FACE, 17, kind),
                      full)
    lower = rock.tile(0, top, base, FACE, 17, "lower")
    sheet.add_animated("torch", [torch(k, lower) for k in range(3)], TORCH_MS, full)
    for mask in range(1, 16):
        sheet.add_animated("pool%d" % mask,
                           shore.frames(mask, base, 90, water_palette=CAVE_WATER, sand=CAVE_SAND,
                                        alpha=140), 260, collide=terrain.quadrants(mask))
    sheet.add("bed", Canvas(T, T, (8, 14, 24)))
    sheet.add_animated("crystal", [on_floor(crystal(k)) for k in (0, 1, 2, 1)], GLOW_MS,
                       [(3, 4, 10, 10)])
    sheet.add("stalagmite", on_floor(stalagmite(3)), [(4, 6, 8, 8)])
    sheet.add_stamp("nest", on_floor(nest()), lambda c, r: [(0, 4, 16, 10)])
    for k in range(3):
        sheet.add("daylight%d" % k, daylight((0.15, 0.3, 0.45)[k], k * 5 + 2))
    for row in range(4):
        for col in range(4):
            sheet.add("mist.%d.%d" % (col, row), mist(col, row))
    return sheet
