"""Shaded shapes shared by the objects: leafy clumps, round stones, planks
and bricks. Light comes from the upper left everywhere."""
import math

from art import palette as P
from art.canvas import Canvas, mix
from art.noise import rnd

LIGHT = (-0.55, -0.8)


def level(dx, dy, r, jitter=0.0):
    """How lit a point of a dome is, from -1 (away from the light) to 1."""
    return -(dx * LIGHT[0] + dy * LIGHT[1]) / max(r, 0.01) + jitter


def ramp(ramp_colours, value, steps=(-0.45, 0.05, 0.5, 0.85)):
    """Picks a colour of the ramp for a lighting value."""
    i = 0
    for k, s in enumerate(steps):
        if value > s:
            i = k + 1
    return ramp_colours[min(i, len(ramp_colours) - 1)]


def clumps(canvas, blobs, colours, seed, outline):
    """Leafy balls (cx, cy, r), back to front; each shaded on its own, with a
    dark edge where a front ball covers a back one."""
    owner = {}
    for index, (cx, cy, r) in enumerate(blobs):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                wobble = 0.9 + 0.25 * rnd(seed + index, x // 2, y // 2)
                if dx * dx + dy * dy <= (r * wobble) ** 2 and canvas.inside(x, y):
                    owner[(x, y)] = index
    for (x, y), index in owner.items():
        cx, cy, r = blobs[index]
        jitter = (rnd(seed, x, y) - 0.5) * 0.5
        c = ramp(colours, level(x + 0.5 - cx, y + 0.5 - cy, r, jitter), (-0.5, -0.05, 0.45, 0.8))
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            other = owner.get((x + dx, y + dy))
            if other is not None and other > index and dy >= 0:
                c = colours[0]
        canvas.set(x, y, c)
    edge = Canvas(canvas.w, canvas.h)
    for (x, y) in owner:
        edge.set(x, y, canvas.get(x, y))
    edge.outline(outline)
    for y in range(canvas.h):
        for x in range(canvas.w):
            if edge.get(x, y) == (*outline, 255) and (x, y) not in owner:
                canvas.put(x, y, outline)
    return owner


def shadow(canvas, cx, cy, rx, ry, alpha=70):
    """A soft shadow on the ground."""
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = u * u + v * v
            if d <= 1:
                canvas.put(x, y, (20, 14, 30, alpha if d < 0.6 else alpha // 2))


def stone(canvas, cx, cy, rx, ry, colours, seed, outline=P.INK):
    pts = []
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if u * u + v * v <= 1:
                pts.append((x, y))
                j = (rnd(seed, x, y) - 0.5) * 0.3
                canvas.set(x, y, ramp(colours, level(u, v, 1, j), (-0.5, -0.1, 0.45, 0.85)))
    ring(canvas, pts, outline)


def ring(canvas, pts, outline):
    """Outlines the set of points pts on the canvas."""
    inside = set(pts)
    for x, y in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            p = (x + dx, y + dy)
            if p not in inside and canvas.inside(*p):
                canvas.set(p[0], p[1], outline)


def planks(canvas, x0, y0, w, h, colours, seed, vertical=False, plank=4):
    """Wooden boards with seams and a little grain."""
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            along, across = (y - y0, x - x0) if vertical else (x - x0, y - y0)
            board = across // plank
            c = colours[2]
            if across % plank == plank - 1:
                c = colours[1]
            elif across % plank == 0:
                c = colours[3]
            elif rnd(seed + board, along // 3, 0) < 0.15:
                c = colours[1]
            shift = int(rnd(seed, board, 1) * 12)
            if (along + shift) % 12 == 0 and across % plank != plank - 1:
                c = colours[1]
            canvas.set(x, y, c)


def arch(canvas, cx, half, spring, rise, bottom, colour):
    """An opening with straight sides below row `spring` and a round top
    `rise` rows above it, down to row `bottom`; colour(x, y) paints it."""
    for y in range(spring - rise, bottom):
        for x in range(int(cx - half), int(cx + half) + 1):
            u = (x + 0.5 - cx) / half
            if abs(u) <= 1 and (y >= spring or ((y - spring) / rise) ** 2 + u * u <= 1):
                canvas.set(x, y, colour(x, y))


def bricks(canvas, x0, y0, w, h, colours, seed, bw=6, bh=4):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            row = (y - y0) // bh
            offset = (bw // 2) * (row % 2)
            col = (x - x0 + offset) // bw
            c = colours[2] if rnd(seed, col, row) < 0.7 else colours[3]
            if (y - y0) % bh == bh - 1 or (x - x0 + offset) % bw == bw - 1:
                c = colours[1]
            elif (y - y0) % bh == 0:
                c = mix(c, colours[3], 0.5)
            canvas.set(x, y, c)
