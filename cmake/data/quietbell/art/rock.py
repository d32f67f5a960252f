"""Raised ground seen from above: a top surface, and where open floor lies to
the south, a vertical face. A rock cell's tile is chosen by which of its four
neighbours are floor (bit 1 north, 2 east, 4 south, 8 west) and by its part
of the face: "top" (no face), "short" (a face under a thin top, for rock one
cell deep), "upper" and "lower" (a face two cells tall: the upper cell is top
above and face below, the lower cell all face). The top is inset a little
where floor shows beside it."""
from art import palette as P
from art.canvas import Canvas, mix
from art.noise import rnd, smooth
from art.sheet import T

N, E, S, W = 1, 2, 4, 8
FACE_TOP = 6  # the face starts below this row in "short" and "upper" cells


def _inside(mask, x, y, seed):
    """True when the pixel belongs to the rock (top or face)."""
    wob = lambda k: int(smooth(seed + k, x, y, 4) * 1.5)
    if mask & N and y < 2 + wob(1):
        return False
    if mask & W and x < 2 + wob(2):
        return False
    if mask & E and x > 13 - wob(3):
        return False
    if mask & S and y > 14:
        return False
    for bits, cx, cy in ((N | W, 5, 5), (N | E, 10, 5), (S | W, 5, 10), (S | E, 10, 10)):
        if mask & bits == bits:
            dx = min(0, x - cx) if cx < 8 else max(0, x - cx)
            dy = min(0, y - cy) if cy < 8 else max(0, y - cy)
            if dx * dx + dy * dy > 20:
                return False
    return True


def _face(face, kind, x, y, seed):
    """The colour of a face pixel: vertical strata, a lit lip at the top, a
    darker foot."""
    depth = (y - FACE_TOP - 1) if kind in ("short", "upper") else y + (T - FACE_TOP - 1)
    total = T - FACE_TOP - 1 + (T - 1 if kind in ("upper", "lower") else 0)
    strata = smooth(seed + 9, x, 0, 4) + 0.6 * smooth(seed + 10, x, y // 5, 2)
    col = face[2] if strata > 0.15 else face[1]
    if depth == 0:
        return face[3]
    if depth == 1:
        return mix(col, face[3], 0.4)
    if rnd(seed, x, y // 3) < 0.1:
        col = face[0]
    if depth > total - 4:
        col = mix(col, face[0], 0.6)
    return col


def tile(mask, top, floor, face, seed, kind="top", outline=P.INK):
    """top, floor: 16x16 textures; face: a ramp of four colours, dark first."""
    if kind in ("short", "lower"):
        mask |= S
    c = floor.copy()
    rock = [[_inside(mask, x, y, seed) for x in range(T)] for y in range(T)]

    def at(x, y):
        return rock[y][x] if 0 <= x < T and 0 <= y < T else True

    for y in range(T):
        for x in range(T):
            if not rock[y][x]:
                continue
            is_face = kind == "lower" or kind in ("short", "upper") and y > FACE_TOP
            if is_face:
                c.set(x, y, _face(face, kind, x, y, seed))
            else:
                c.set(x, y, top.get(x, y))
                if not at(x - 1, y) or not at(x, y - 1):
                    c.set(x, y, mix(top.get(x, y), (255, 250, 230), 0.18))
                elif not at(x + 1, y):
                    c.set(x, y, mix(top.get(x, y), P.INK, 0.35))
    for y in range(T):
        for x in range(T):
            if not rock[y][x] and any(at(x + dx, y + dy) for dx, dy in
                                      ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.set(x, y, outline)
    if kind in ("short", "upper"):
        for x in range(T):
            if rock[FACE_TOP][x]:
                c.set(x, FACE_TOP, mix(c.get(x, FACE_TOP), P.INK, 0.5))
    if mask & S:
        for x in range(T):
            if rock[14][x]:
                c.set(x, 15, mix(floor.get(x, 15), P.INK, 0.6))
    return c


def rock_top(palette, seed):
    """A bumpy stone surface."""
    c = Canvas(T, T, palette[2])
    for y in range(T):
        for x in range(T):
            n = smooth(seed, x, y, 4)
            if n > 0.35:
                c.set(x, y, palette[3])
            elif n < -0.35:
                c.set(x, y, palette[1])
            if rnd(seed, x, y) < 0.05:
                c.set(x, y, palette[0])
    return c


def mouth(top, face, floor, seed):
    """A cave mouth 2 x 2 tiles cut into a two-cell face: the dark opening
    reaches up into the upper cells; its floor is in the lower ones."""
    c = Canvas(2 * T, 2 * T)
    for col in range(2):
        c.paste(tile(0, top, floor, face, seed, "upper"), col * T, 0)
        c.paste(tile(0, top, floor, face, seed, "lower"), col * T, T)
    for y in range(FACE_TOP + 3, 2 * T):
        for x in range(2 * T):
            u = (x + 0.5 - T) / 11
            v = (y - 18) / 9.0
            if (y >= 18 or v * v + u * u <= 1) and abs(u) <= 1:
                depth = min(1, (y - FACE_TOP) / 20)
                c.set(x, y, mix((44, 36, 46), (8, 6, 14), depth))
            elif (y >= 18 or (y - 18) ** 2 / 90.0 + u * u <= 1.25) and abs(u) <= 1.12:
                c.set(x, y, P.INK)
    return c
