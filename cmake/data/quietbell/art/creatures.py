"""The small sprites: the jackdaw that took the clapper, the cave's bats and
the clapper itself lying on the ground. Each sheet has the eight compass rows
a person needs; rows that look the same are stored once by the converter."""
from art import palette as P
from art.canvas import Canvas, mix
from art.people import DIRECTIONS
from art.sheet import T as S  # a creature's frame is one tile

FEATHER = [(20, 18, 28), (40, 38, 52), (70, 70, 88), (120, 124, 140)]
BAT = [(30, 20, 34), (58, 40, 60), (92, 66, 90)]


def _bird_side(frame):
    """Facing east; frame 1 is a hop with the wings lifted."""
    c = Canvas(S, S)
    up = 1 if frame else 0
    for y in range(S):
        for x in range(S):
            u, v = (x + 0.5 - 7) / 4.5, (y + 0.5 - 10 + up) / 3.2
            if u * u + v * v <= 1:
                c.set(x, y, FEATHER[1] if v > 0.2 else FEATHER[2])
    # tail
    for k in range(4):
        c.set(2 - k // 2, 10 - up + k // 2, FEATHER[0])
        c.set(3 - k // 2, 10 - up + k // 2, FEATHER[1])
    # head with the grey nape and the pale eye
    for y in range(S):
        for x in range(S):
            if (x + 0.5 - 11) ** 2 + (y + 0.5 - 6 + up) ** 2 <= 7:
                c.set(x, y, FEATHER[1])
    c.set(10, 5 - up, FEATHER[3])
    c.set(9, 6 - up, FEATHER[3])
    c.set(12, 5 - up, (226, 230, 236))
    c.set(14, 6 - up, P.INK)
    c.set(13, 6 - up, FEATHER[0])
    # wing
    wing_y = 8 - up - (1 if frame else 0)
    c.hline(5, 9, wing_y, FEATHER[3] if frame else FEATHER[2])
    c.hline(4, 9, wing_y + 1, FEATHER[0])
    # legs
    if not frame:
        c.set(7, 13, P.INK)
        c.set(9, 13, P.INK)
    c.outline(P.INK)
    return c


def _bird_front(frame, back):
    c = Canvas(S, S)
    up = 1 if frame else 0
    for y in range(S):
        for x in range(S):
            u, v = (x + 0.5 - 8) / 4, (y + 0.5 - 10 + up) / 3.6
            if u * u + v * v <= 1:
                c.set(x, y, FEATHER[1] if abs(u) > 0.55 else FEATHER[2])
            if (x + 0.5 - 8) ** 2 + (y + 0.5 - 5.5 + up) ** 2 <= 7.5:
                c.set(x, y, FEATHER[1])
    if back:
        c.rect(7, 13 - up, 2, 2, FEATHER[0])
        c.hline(6, 9, 4 - up, FEATHER[3])
    else:
        c.set(6, 5 - up, (226, 230, 236))
        c.set(9, 5 - up, (226, 230, 236))
        c.set(7, 7 - up, P.INK)
        c.set(8, 7 - up, P.INK)
    if frame:
        c.set(3, 8, FEATHER[2])
        c.set(12, 8, FEATHER[2])
    c.outline(P.INK)
    return c


def jackdaw():
    views = {"east": _bird_side, "south": lambda f: _bird_front(f, False),
             "north": lambda f: _bird_front(f, True)}
    out = Canvas(2 * S, 8 * S)
    for row, d in enumerate(DIRECTIONS):
        for frame in range(2):
            if "east" in d:
                tile = views["east"](frame)
            elif "west" in d:
                tile = views["east"](frame).flipped()
            else:
                tile = views[d](frame)
            out.paste(tile, frame * S, row * S)
    return out


def _bat(frame):
    c = Canvas(S, S)
    lift = (-2, 0, 2)[frame]
    for y in range(S):
        for x in range(S):
            if (x + 0.5 - 8) ** 2 / 4 + (y + 0.5 - 8) ** 2 / 6 <= 1:
                c.set(x, y, BAT[1])
    for side in (-1, 1):
        for k in range(6):
            x = 8 + side * (2 + k)
            y = 7 + (lift * k) // 5
            c.set(x if side > 0 else x - 1, y, BAT[2] if k % 2 else BAT[1])
            c.set(x if side > 0 else x - 1, y + 1, BAT[0])
            if k in (1, 3, 5):
                c.set(x if side > 0 else x - 1, y + 2, BAT[0])
    c.set(7, 5, BAT[1])
    c.set(9, 5, BAT[1])
    c.set(7, 7, (236, 200, 120))
    c.set(9, 7, (236, 200, 120))
    c.outline(P.INK)
    return c


def bat():
    out = Canvas(4 * S, 8 * S)
    for row in range(8):
        for frame, pose in enumerate((0, 1, 2, 1)):
            out.paste(_bat(pose), frame * S, row * S)
    return out


def _clapper(frame):
    """The bell's clapper: an iron rod with a bronze ball, a glint running
    along it."""
    c = Canvas(S, S)
    for k in range(8):
        x, y = 3 + k, 10 - k // 2
        c.set(x, y, (90, 92, 104))
        c.set(x, y + 1, (52, 54, 66))
    for y in range(S):
        for x in range(S):
            d = (x + 0.5 - 11.5) ** 2 + (y + 0.5 - 6.5) ** 2
            if d <= 7:
                c.set(x, y, P.GOLD[2] if x + y < 17 else P.GOLD[1])
            if d <= 1.5:
                c.set(x, y, P.GOLD[3])
    c.rect(2, 10, 2, 3, (90, 92, 104))
    c.outline(P.INK)
    glint = [(11, 5), (8, 7), (5, 9), None][frame]
    if glint:
        x, y = glint
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            c.set(x + dx, y + dy, (255, 252, 230) if (dx, dy) == (0, 0) else (250, 230, 160))
    out = Canvas(S, S)
    shadow = Canvas(S, S)
    for x in range(3, 14):
        shadow.set(x, 13, (20, 14, 30, 70))
    out.paste(shadow, 0, 0)
    out.paste(c, 0, 0)
    return out


def clapper():
    out = Canvas(4 * S, 8 * S)
    for row in range(8):
        for frame in range(4):
            out.paste(_clapper(frame), frame * S, row * S)
    return out
