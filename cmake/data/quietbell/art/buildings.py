"""The village's buildings as whole pictures: a timber-framed house with a
shingle roof (the elder's red, the bakery's slate) and the bell tower."""
from art import palette as P
from art import shapes
from art.canvas import Canvas, mix
from art.noise import rnd


def shingles(c, x0, y0, w, h, roof, seed):
    for y in range(y0, y0 + h):
        row = (y - y0) // 4
        for x in range(x0, x0 + w):
            offset = 3 * (row % 2)
            col_index = (x - x0 + offset) // 6
            k = (y - y0) % 4
            col = roof[2]
            if k == 3:
                col = roof[0]
            elif k == 0:
                col = roof[3] if rnd(seed, col_index, row) < 0.6 else roof[2]
            elif (x - x0 + offset) % 6 == 5:
                col = roof[1]
            elif rnd(seed + 1, col_index, row) < 0.25:
                col = roof[1]
            c.set(x, y, col)
    # the roof darkens towards the eaves
    for y in range(y0 + h - 3, y0 + h):
        for x in range(x0, x0 + w):
            c.set(x, y, mix(c.get(x, y), roof[0], 0.35))


def window(c, x, y, w=10, h=10, lit=False):
    c.rect(x - 1, y - 1, w + 2, h + 2, P.INK)
    c.rect(x, y, w, h, P.WOOD[1])
    glass = [(250, 210, 120), (255, 236, 170)] if lit else [(52, 80, 118), (120, 168, 196)]
    c.rect(x + 1, y + 1, w - 2, h - 2, glass[0])
    c.line(x + 2, y + 4, x + 4, y + 2, glass[1])
    c.set(x + 2, y + 2, glass[1])
    c.vline(x + w // 2, y + 1, y + h - 2, P.WOOD[1])
    c.hline(x + 1, x + w - 2, y + h // 2, P.WOOD[1])
    # sill and flower box
    c.rect(x - 2, y + h, w + 4, 2, P.WOOD[3])
    c.hline(x - 2, x + w + 1, y + h + 1, P.WOOD[1])
    for k in range(0, w, 3):
        c.set(x + k, y + h - 1, (214, 96, 120) if k % 2 else (240, 210, 90))


def door(c, x, y, w=12, h=19):
    c.rect(x - 1, y - 1, w + 2, h + 1, P.INK)
    shapes.planks(c, x, y, w, h, P.WOOD, 5, vertical=True, plank=3)
    c.hline(x, x + w - 1, y + 3, P.WOOD[1])
    c.hline(x, x + w - 1, y + h - 5, P.WOOD[1])
    c.set(x + w - 3, y + h // 2, P.GOLD[3])
    c.set(x + w - 3, y + h // 2 + 1, P.GOLD[1])
    # step
    c.rect(x - 2, y + h - 1, w + 4, 1, P.STONE[3])


def house(roof, seed, sign=None):
    """5 x 4 tiles: the roof in the top rows, the front wall with its door in
    the middle of the bottom row."""
    c = Canvas(80, 64)
    shapes.shadow(c, 40, 63, 40, 3, 60)
    wall_top = 38
    # front wall: plaster between timber posts and beams
    c.rect(4, wall_top, 72, 26 - 1, P.PLASTER[1])
    for y in range(wall_top, 63):
        for x in range(4, 76):
            if rnd(seed, x, y) < 0.06:
                c.set(x, y, P.PLASTER[0])
    for x in (4, 22, 57, 74):
        c.rect(x, wall_top, 2, 25, P.WOOD[1])
        c.vline(x, wall_top, 62, P.WOOD[2])
    c.rect(4, 50, 72, 2, P.WOOD[1])
    c.hline(4, 75, 50, P.WOOD[2])
    c.rect(4, 61, 72, 2, P.STONE[1])
    c.hline(4, 75, 61, P.STONE[2])
    window(c, 9, 42)
    window(c, 61, 42)
    door(c, 34, 44)
    if sign:
        c.rect(26, 40, 6, 5, P.WOOD[3])
        c.rect(27, 41, 4, 3, sign)
        c.rect(25, 39, 8, 1, P.INK)
    # eave shadow on the wall
    for y in range(wall_top, wall_top + 3):
        for x in range(4, 76):
            c.set(x, y, mix(c.get(x, y), P.INK, 0.45 - 0.12 * (y - wall_top)))
    for y in range(wall_top, 63):
        c.set(3, y, P.INK)
        c.set(76, y, P.INK)
    # roof: overhangs the wall by two pixels on each side
    shingles(c, 1, 4, 78, 34, roof, seed)
    c.rect(1, 2, 78, 3, roof[1])
    c.hline(1, 78, 2, roof[3])
    c.hline(0, 79, 1, P.INK)
    c.hline(0, 79, 38, P.INK)
    for y in range(1, 39):
        c.set(0, y, P.INK)
        c.set(79, y, P.INK)
    # chimney
    cx = 58
    shapes.bricks(c, cx, 0, 8, 12, P.STONE, seed + 3, 4, 3)
    c.rect(cx - 1, 0, 10, 2, P.STONE[1])
    c.hline(cx - 1, cx + 8, 0, P.STONE[3])
    c.vline(cx - 1, 2, 12, P.INK)
    c.vline(cx + 8, 2, 12, P.INK)
    c.hline(cx, cx + 7, 12, roof[0])
    return c


def tower():
    """3 x 6 tiles: a slate spire, the open belfry with its bell, a stone
    shaft with a door."""
    c = Canvas(48, 96)
    shapes.shadow(c, 24, 95, 24, 3, 60)
    # shaft
    shapes.bricks(c, 4, 40, 40, 55, P.STONE, 21, 8, 5)
    for y in range(40, 95):
        for x in range(4, 44):
            t = (x - 4) / 39
            if t > 0.75:
                c.set(x, y, mix(c.get(x, y), P.INK, 0.25))
            elif t < 0.12:
                c.set(x, y, mix(c.get(x, y), (255, 240, 210), 0.15))
    # belfry: an arch open to the dark with the bell in it
    c.rect(4, 34, 40, 6, P.STONE[1])
    c.hline(4, 43, 34, P.STONE[3])
    shapes.arch(c, 24, 12, 46, 7, 60, lambda x, y: (22, 16, 30))
    c.rect(10, 60, 28, 3, P.STONE[3])
    c.hline(10, 37, 62, P.STONE[1])
    # the bell
    for y in range(44, 57):
        t = (y - 44) / 12
        half = 3 + 4 * t * t + (1 if y >= 55 else 0)
        for x in range(int(24 - half), int(24 + half) + 1):
            u = (x + 0.5 - 24) / max(half, 1)
            col = P.GOLD[3] if u < -0.45 else P.GOLD[2] if u < 0.3 else P.GOLD[1]
            c.set(x, y, col)
    c.hline(17, 31, 57, P.GOLD[0])
    c.rect(22, 42, 5, 2, P.WOOD[1])
    c.hline(12, 36, 41, P.WOOD[1])
    # door at the foot
    shapes.arch(c, 24.5, 6.5, 81, 5, 95, lambda x, y: P.WOOD[2] if (x - 18) % 4 else P.WOOD[1])
    c.set(28, 86, P.GOLD[3])
    c.rect(16, 94, 17, 1, P.STONE[3])
    # slit window
    c.rect(23, 66, 3, 7, (22, 16, 30))
    # spire
    for y in range(0, 35):
        half = 2 + 21.5 * y / 34
        for x in range(int(24 - half), int(24 + half) + 1):
            u = (x + 0.5 - 24) / half
            row = y // 3
            col = P.ROOF_SLATE[2] if u < -0.1 else P.ROOF_SLATE[1]
            if y % 3 == 2:
                col = P.ROOF_SLATE[0]
            elif u < -0.6:
                col = P.ROOF_SLATE[3]
            c.set(x, y, col)
    c.outline(P.INK)
    # gold finial
    c.set(24, 0, P.GOLD[3])
    return c
