"""Outdoor props drawn on transparent canvases: trees, bushes, stones,
fences, the well, a signpost, barrels, crates, a bench. The tile sheet cuts
them into tiles, laid over grass where they stand on the ground."""
from art import palette as P
from art import shapes
from art.canvas import Canvas, mix
from art.noise import rnd


def trunk(c, x0, y0, w, h):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            t = (x - x0) / max(w - 1, 1)
            col = P.BARK[2] if t < 0.35 else P.BARK[1] if t < 0.8 else P.BARK[0]
            if rnd(3, x, y // 2) < 0.12:
                col = P.BARK[0]
            c.set(x, y, col)
    # roots
    for x, col in ((x0 - 1, P.BARK[1]), (x0 + w, P.BARK[0])):
        c.set(x, y0 + h - 1, col)
        c.set(x, y0 + h - 2, col)
    for y in range(y0, y0 + h):
        c.set(x0 - 1, y, P.INK) if not c.opaque(x0 - 1, y) else None
        c.set(x0 + w, y, P.INK) if not c.opaque(x0 + w, y) else None
    c.hline(x0 - 2, x0 + w + 1, y0 + h, P.INK)
    c.set(x0 - 2, y0 + h - 1, P.INK)
    c.set(x0 + w + 1, y0 + h - 1, P.INK)


def tree(seed=1):
    """A leafy tree, 2 tiles wide and 3 tall; the trunk stands in the bottom row."""
    c = Canvas(32, 48)
    shapes.shadow(c, 16, 43, 12, 4)
    trunk(c, 13, 30, 6, 13)
    blobs = [(16, 10, 9), (8, 16, 7), (24, 16, 7), (16, 17, 9), (10, 24, 7.5), (22, 24, 7.5),
             (16, 27, 6.5)]
    j = lambda v, k: v + (rnd(seed, k, 0) - 0.5) * 2
    blobs = [(j(x, i), j(y, i + 9), r) for i, (x, y, r) in enumerate(blobs)]
    shapes.clumps(c, blobs, P.LEAF, seed, P.INK)
    # a few fruit or blossom dots
    for k in range(3):
        x, y = 8 + int(rnd(seed, k, 5) * 16), 8 + int(rnd(seed, k, 6) * 16)
        if c.get(x, y)[:3] in (P.LEAF[2], P.LEAF[3]):
            c.set(x, y, (214, 96, 86))
    return c


def pine(seed=2):
    c = Canvas(32, 48)
    shapes.shadow(c, 16, 43, 10, 4)
    trunk(c, 14, 34, 4, 9)
    pts = []
    tiers = [(4, 8, 7), (11, 12, 10), (19, 15, 13), (27, 17, 16)]  # top y, half width, height
    for top, half, height in tiers:
        for y in range(top, top + height):
            t = (y - top) / height
            hw = half * (0.25 + 0.75 * t)
            for x in range(int(16 - hw), int(16 + hw) + 1):
                u = (x + 0.5 - 16) / max(hw, 1)
                v = (y - top) / height
                j = (rnd(seed, x, y) - 0.5) * 0.4
                light = -u * 0.7 + (0.2 - v) * 0.6 + j
                col = shapes.ramp([P.LEAF[0], P.LEAF[1], P.LEAF[2], P.LEAF[3]], light,
                                  (-0.45, 0.0, 0.45))
                if y == top + height - 1 and (x % 3 == 0):
                    col = P.LEAF[0]
                c.set(x, y, col)
                pts.append((x, y))
    shapes.ring(c, pts, P.INK)
    return c


def bush(seed=3):
    c = Canvas(16, 16)
    shapes.shadow(c, 8, 13, 7, 2.5)
    shapes.clumps(c, [(5.5, 9, 4.5), (10.5, 9, 4.5), (8, 7, 5)], P.LEAF, seed, P.INK)
    return c


def boulder(seed=4):
    c = Canvas(16, 16)
    shapes.shadow(c, 8, 13, 7, 2.5)
    shapes.stone(c, 8, 9, 6, 5, P.STONE, seed)
    return c


def stump(seed=5):
    c = Canvas(16, 16)
    shapes.shadow(c, 8, 12, 6, 2.5)
    trunk(c, 5, 7, 6, 5)
    pts = [(x, y) for y in range(5, 9) for x in range(4, 12)
           if ((x + 0.5 - 8) / 4) ** 2 + ((y + 0.5 - 7) / 2) ** 2 <= 1]
    for x, y in pts:
        c.set(x, y, P.WOOD[3] if (x - 8) ** 2 + (y - 7) ** 2 > 2 else P.WOOD[2])
    shapes.ring(c, pts, P.INK)
    return c


def fence(kind):
    """kind: 'h' a rail run, 'l' and 'r' its ends, 'v' a run going down,
    'post' a lone post."""
    c = Canvas(16, 16)
    def post(x):
        c.rect(x, 3, 3, 10, P.WOOD[2])
        c.vline(x, 3, 12, P.WOOD[3])
        c.vline(x + 2, 3, 12, P.WOOD[1])
        c.hline(x, x + 2, 3, P.WOOD[4])
        c.rect(x - 1, 2, 1, 12, P.INK)
        c.rect(x + 3, 2, 1, 12, P.INK)
        c.hline(x, x + 2, 2, P.INK)
        c.hline(x - 1, x + 3, 13, P.INK)
        shapes.shadow(c, x + 1.5, 14, 3, 1, 60)
    def rail(x1, x2, y):
        c.hline(x1, x2, y, P.WOOD[3])
        c.hline(x1, x2, y + 1, P.WOOD[1])
        c.hline(x1, x2, y - 1, P.INK)
        c.hline(x1, x2, y + 2, P.INK)
    if kind in ("h", "l", "r"):
        x1 = 7 if kind == "l" else 0
        x2 = 8 if kind == "r" else 15
        rail(x1, x2, 5)
        rail(x1, x2, 9)
        shapes.shadow(c, 8, 14, 8, 1, 40)
        post(7 if kind != "h" else 2)
        if kind == "h":
            post(10)
    elif kind == "v":
        c.rect(7, 0, 3, 16, P.WOOD[2])
        c.vline(7, 0, 15, P.WOOD[3])
        c.vline(9, 0, 15, P.WOOD[1])
        c.vline(6, 0, 15, P.INK)
        c.vline(10, 0, 15, P.INK)
        post(7)
    else:
        post(7)
    return c


def well():
    c = Canvas(32, 32)
    shapes.shadow(c, 16, 27, 14, 4)
    # stone ring seen from the front: a wall with a dark opening on top
    pts = []
    for y in range(8, 28):
        for x in range(3, 29):
            u = (x + 0.5 - 16) / 13
            if abs(u) <= 1 and (y >= 14 or ((y + 0.5 - 14) / 6) ** 2 + u * u <= 1):
                pts.append((x, y))
    shapes.bricks(c, 3, 8, 26, 20, P.STONE, 7, 5, 4)
    keep = set(pts)
    for y in range(c.h):
        for x in range(c.w):
            if (x, y) not in keep and 8 <= y < 28 and 3 <= x < 29:
                c.set(x, y, (0, 0, 0, 0))
    # water inside the rim
    for y in range(9, 19):
        for x in range(6, 26):
            u, v = (x + 0.5 - 16) / 10, (y + 0.5 - 14) / 4
            if u * u + v * v <= 1:
                c.set(x, y, P.WATER[1] if v > -0.2 else P.WATER[0])
    for x in range(4, 28):
        if c.opaque(x, 14) and c.get(x, 15) != (0, 0, 0, 0):
            pass
    shapes.ring(c, pts, P.INK)
    # posts and the crank beam
    for x in (4, 26):
        c.rect(x, 1, 2, 14, P.WOOD[2])
        c.vline(x, 1, 14, P.WOOD[3])
    c.rect(4, 1, 24, 2, P.WOOD[2])
    c.hline(4, 27, 1, P.WOOD[3])
    c.hline(3, 28, 0, P.INK)
    c.hline(6, 25, 3, P.INK)
    c.vline(15, 3, 10, (90, 80, 70))
    c.rect(13, 9, 5, 4, P.WOOD[2])
    c.hline(13, 17, 9, P.WOOD[3])
    c.rect(12, 8, 1, 6, P.INK)
    c.rect(18, 8, 1, 6, P.INK)
    c.hline(12, 18, 13, P.INK)
    return c


def signpost():
    c = Canvas(16, 16)
    shapes.shadow(c, 8, 14, 4, 1.5)
    c.rect(7, 6, 2, 8, P.WOOD[1])
    c.vline(7, 6, 13, P.WOOD[2])
    c.rect(2, 2, 12, 6, P.WOOD[3])
    c.hline(2, 13, 2, P.WOOD[4])
    c.hline(2, 13, 7, P.WOOD[1])
    for x in (4, 7, 10):
        c.hline(x, x + 1, 4, P.WOOD[1])
    c.outline(P.INK)
    return c


def barrel():
    c = Canvas(16, 16)
    shapes.shadow(c, 8, 14, 6, 2)
    for y in range(3, 15):
        for x in range(3, 13):
            t = (x - 3) / 9
            bulge = 1 if 5 <= y <= 12 else 0
            if x < 3 + (1 - bulge) or x > 12 - (1 - bulge):
                continue
            col = P.WOOD[3] if t < 0.3 else P.WOOD[2] if t < 0.75 else P.WOOD[1]
            if y in (5, 11):
                col = STEEL[1] if t > 0.3 else STEEL[2]
            c.set(x, y, col)
    for x in range(4, 12):
        c.set(x, 3, P.WOOD[4] if x < 9 else P.WOOD[3])
        c.set(x, 4, P.WOOD[1])
    c.outline(P.INK)
    return c


STEEL = [(52, 54, 66), (88, 92, 106), (140, 144, 156)]


def crate():
    c = Canvas(16, 16)
    shapes.shadow(c, 8, 14, 7, 2)
    shapes.planks(c, 2, 3, 12, 11, P.WOOD, 6, vertical=True, plank=4)
    c.rect(2, 3, 12, 1, P.WOOD[4])
    c.line(3, 12, 12, 4, P.WOOD[1])
    c.line(3, 11, 11, 4, P.WOOD[3])
    c.rect(2, 3, 1, 11, P.WOOD[3])
    c.outline(P.INK)
    return c


def bench():
    c = Canvas(32, 16)
    shapes.shadow(c, 16, 13, 13, 2)
    shapes.planks(c, 2, 4, 28, 6, P.WOOD, 8, plank=3)
    for x in (4, 26):
        c.rect(x, 10, 2, 3, P.WOOD[1])
    c.outline(P.INK)
    return c


def cloud(seed=8):
    """A soft cloud shadow for the parallax layer, 4 x 3 tiles."""
    c = Canvas(64, 48)
    blobs = [(20, 24, 14), (34, 18, 15), (46, 26, 13), (30, 30, 12)]
    for y in range(48):
        for x in range(64):
            d = min(((x - bx) / r) ** 2 + ((y - by) / (r * 0.7)) ** 2 for bx, by, r in blobs)
            if d <= 0.8 or d <= 1 and (x + y) % 2 == 0:
                c.set(x, y, (16, 24, 40, 44))
    return c
