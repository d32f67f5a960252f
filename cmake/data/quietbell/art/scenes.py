"""Full pictures: the title screen's dusk over Mossford, the lantern light
laid over the dark cave with the glow of its torches, and the pieces of the
game's window style."""
import math

from art import palette as P
from art.canvas import Canvas, mix
from art.noise import rnd

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dithered(ramp, t, x, y):
    """A colour along the ramp at t (0 to 1), dithered between neighbours."""
    pos = t * (len(ramp) - 1)
    i = min(int(pos), len(ramp) - 2)
    frac = pos - i
    return ramp[i + 1] if frac * 16 > BAYER[y % 4][x % 4] + 0.5 else ramp[i]


def silhouette(c, heights, colour):
    for x, h in enumerate(heights):
        for y in range(int(h), c.h):
            c.set(x, y, colour)


def title():
    w, h = 320, 240
    c = Canvas(w, h)
    horizon = 168
    for y in range(h):
        for x in range(w):
            c.set(x, y, dithered(P.NIGHT, min(1.0, (y / horizon) ** 1.6), x, y))
    for k in range(90):
        x, y = int(rnd(1, k, 0) * w), int(rnd(1, k, 1) * 110)
        bright = rnd(1, k, 2)
        c.set(x, y, (236, 232, 255) if bright > 0.6 else (150, 150, 200))
        if bright > 0.93:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set(x + dx, y + dy, (120, 120, 180))
    # the moon and its glow
    mx, my = 266, 80
    for y in range(my - 30, my + 31):
        for x in range(mx - 30, mx + 31):
            d = math.hypot(x - mx, y - my)
            if d < 13:
                col = (246, 236, 200) if d < 11.5 else (214, 204, 176)
                if (x - mx + 4) ** 2 + (y - my - 3) ** 2 < 8 or (x - mx - 3) ** 2 + (y - my + 4) ** 2 < 4:
                    col = (220, 208, 176)
                c.set(x, y, col)
            elif d < 28 and BAYER[y % 4][x % 4] < (28 - d) / 2:
                c.set(x, y, mix(c.get(x, y), (200, 180, 200), 0.25))
    far = [150 + 9 * math.sin(x / 37.0) + 5 * math.sin(x / 13.0 + 1) for x in range(w)]
    silhouette(c, far, (70, 58, 106))
    mid = [166 + 8 * math.sin(x / 29.0 + 2) + 3 * math.sin(x / 7.0) for x in range(w)]
    silhouette(c, mid, (44, 38, 76))
    ground = 200
    silhouette(c, [ground + 2 * math.sin(x / 17.0) for x in range(w)], (22, 22, 40))
    village(c, ground)
    # fireflies over the meadow
    for k in range(14):
        x, y = int(rnd(4, k, 0) * w), ground + 6 + int(rnd(4, k, 1) * 30)
        c.set(x, y, (250, 230, 120))
        c.put(x + 1, y, (250, 230, 120, 90))
    return c


def house(c, x0, ground, width, height, roof):
    body = (30, 28, 48)
    top = ground - height
    c.rect(x0, top, width, height, body)
    peak = top - width // 2
    for y in range(peak, top):
        half = (y - peak) + 1
        c.hline(x0 + width // 2 - half, x0 + width // 2 + half - 1, y, roof)
    for k in range(width // 10):
        wx = x0 + 4 + k * 10
        if wx + 4 < x0 + width:
            c.rect(wx, top + 4, 4, 4, (250, 200, 110))
            c.set(wx, top + 4, (255, 236, 170))


def village(c, ground):
    for x0, wdt, hgt in ((20, 34, 18), (64, 26, 14), (206, 30, 16), (246, 40, 20)):
        house(c, x0, ground, wdt, hgt, (36, 30, 56))
    for cx, r in ((8, 12), (104, 10), (120, 14), (196, 11), (300, 15), (176, 9)):
        for y in range(ground - 2 * r - 6, ground):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - (ground - r - 6)) ** 2 <= r * r:
                    c.set(x, y, (20, 30, 36))
        c.rect(cx - 1, ground - 8, 3, 8, (20, 24, 30))
    # the bell tower, its belfry lit
    tx = 150
    c.rect(tx, ground - 70, 20, 70, (34, 32, 54))
    for y in range(ground - 100, ground - 70):
        half = (y - (ground - 100)) * 12 // 30 + 1
        c.hline(tx + 10 - half, tx + 9 + half, y, (40, 36, 64))
    c.rect(tx + 5, ground - 64, 10, 12, (250, 190, 100))
    c.rect(tx + 7, ground - 61, 6, 7, (214, 150, 60))
    c.rect(tx + 8, ground - 30, 4, 6, (250, 200, 110))


def lantern_light(w=640, h=480):
    """Darkness with a hole of light in the middle, stepped in bands."""
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.1)
            t = min(1.0, max(0.0, (d - 46) / 74))
            level = t * 4
            band = int(level) + (1 if (level - int(level)) * 16 > BAYER[y % 4][x % 4] + 0.5 else 0)
            alpha = (0, 90, 150, 200, 236)[min(band, 4)]
            if alpha:
                c.set(x, y, (6, 4, 12, alpha))
    return c


def glow(r=16):
    """A warm halo for torches and crystals, drawn over the darkness."""
    c = Canvas(2 * r, 2 * r)
    for y in range(2 * r):
        for x in range(2 * r):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
            if d < 1:
                level = (1 - d) * 3
                band = int(level) + (1 if (level - int(level)) * 16 > BAYER[y % 4][x % 4] + 0.5 else 0)
                alpha = (0, 40, 80, 120)[min(band, 3)]
                if alpha:
                    c.set(x, y, (255, 190, 110, alpha))
    return c


def window_pieces():
    """The nine pieces of the dialogue window: a bronze frame with rivets at
    the corners around a deep blue background."""
    ink, dark, mid, light = P.INK, P.GOLD[0], P.GOLD[1], P.GOLD[3]
    bg = (24, 28, 58, 230)
    edge = Canvas(8, 8)
    # a horizontal edge from the outside (row 0) in
    rows = [ink, dark, mid, light, mid, dark, (14, 14, 30, 230), bg]
    for y, col in enumerate(rows):
        edge.hline(0, 7, y, col)
    pieces = {"top": edge, "bottom": _flip_rows(edge), "left": _turn(edge),
              "right": _flip_cols(_turn(edge))}
    corner = Canvas(8, 8)
    for y in range(8):
        for x in range(8):
            r = min(x, y)
            corner.set(x, y, rows[r] if r < 7 else bg)
    for y in range(2, 6):
        for x in range(2, 6):
            if (x - 3.5) ** 2 + (y - 3.5) ** 2 <= 3:
                corner.set(x, y, light if x + y < 7 else mid)
    corner.set(0, 0, (0, 0, 0, 0))
    pieces["upper_left"] = corner
    pieces["upper_right"] = _flip_cols(corner)
    pieces["lower_left"] = _flip_rows(corner)
    pieces["lower_right"] = _flip_rows(_flip_cols(corner))
    background = Canvas(8, 8, bg)
    for k in range(8):
        background.set(k, (k * 3) % 8, (30, 34, 68, 230))
    pieces["background"] = background
    return pieces


def _flip_cols(c):
    return c.flipped()


def _flip_rows(c):
    out = Canvas(c.w, c.h)
    for y in range(c.h):
        for x in range(c.w):
            out.set(x, y, c.get(x, c.h - 1 - y))
    return out


def _turn(c):
    """Rows become columns: a top edge becomes a left edge."""
    out = Canvas(c.h, c.w)
    for y in range(c.h):
        for x in range(c.w):
            out.set(y, x, c.get(x, y))
    return out
