"""The elder's house inside: plank floor, panelled walls seen from the
front, wall tops around the room, a door out, and the furniture: bed, table
and chairs, bookshelf, the fireplace with its fire in three frames, rug,
chest, plants, barrel and a clock."""
from art import palette as P
from art import shapes, buildings
from art.canvas import Canvas, mix
from art.noise import rnd
from art.sheet import T, Sheet, laid_over

FLOOR = [(70, 42, 34), (112, 70, 46), (150, 100, 62), (176, 126, 80), (200, 156, 104)]
PANEL = [(58, 34, 32), (92, 56, 42), (124, 80, 54), (156, 108, 70)]
WALLPAPER = [(120, 96, 92), (156, 128, 116), (184, 160, 142)]
FIRE_MS = 110


def floor(seed):
    c = Canvas(T, T)
    for y in range(T):
        board = y // 4
        for x in range(T):
            col = FLOOR[2] if board % 2 else mix(FLOOR[2], FLOOR[3], 0.35)
            if y % 4 == 3:
                col = FLOOR[1]
            elif rnd(seed + board, x // 4, 0) < 0.08:
                col = mix(col, FLOOR[1], 0.35)
            end = (int(rnd(seed, board, 7) * 16) + 8 * (board % 2)) % 16
            if x == end and y % 4 != 3:
                col = FLOOR[1]
            c.set(x, y, col)
    return c


def back_wall(row, seed):
    """The back wall, two cells tall: wallpaper above, a dado of panels below."""
    c = Canvas(T, T)
    for y in range(T):
        yy = y + row * T
        for x in range(T):
            if yy < 17:
                stripe = (x // 4) % 2
                col = WALLPAPER[1] if stripe else WALLPAPER[2]
                if x % 4 == 0 and (yy // 2) % 2 == 0:
                    col = WALLPAPER[0]
            elif yy < 19:
                col = PANEL[3] if yy == 17 else PANEL[1]
            else:
                col = PANEL[2] if x % 8 not in (0, 7) else PANEL[1]
                if yy in (20, 29) and x % 8 not in (0, 7):
                    col = PANEL[3] if yy == 20 else PANEL[1]
                if yy >= 30:
                    col = PANEL[0]
            c.set(x, y, col)
    if row == 0:
        for x in range(T):
            c.set(x, 0, mix(c.get(x, 0), P.INK, 0.6))
            c.set(x, 1, mix(c.get(x, 1), P.INK, 0.3))
    return c


def wall_top(kind):
    """The top of a wall around the room: 'h' along the top or bottom, 'v'
    along a side, corners 'nw', 'ne', 'sw', 'se', 'void' beyond."""
    c = Canvas(T, T, (14, 10, 18))
    if kind == "void":
        return c
    beam = [(44, 28, 30), (74, 48, 40), (100, 66, 48)]
    def band(x0, y0, w, h):
        c.rect(x0, y0, w, h, beam[1])
    if kind == "h":
        band(0, 4, 16, 8)
        c.hline(0, 15, 4, beam[2])
        c.hline(0, 15, 11, beam[0])
    elif kind == "v":
        band(4, 0, 8, 16)
        c.vline(4, 0, 15, beam[2])
        c.vline(11, 0, 15, beam[0])
    else:
        xs = {"nw": (4, 16), "ne": (0, 12), "sw": (4, 16), "se": (0, 12)}[kind]
        ys = {"nw": (4, 16), "ne": (4, 16), "sw": (0, 12), "se": (0, 12)}[kind]
        band(4, ys[0], 8, ys[1] - ys[0])
        band(xs[0], 4, xs[1] - xs[0], 8)
        c.hline(xs[0], xs[1] - 1, 4, beam[2])
        c.vline(4, ys[0], ys[1] - 1, beam[2])
        c.hline(xs[0], xs[1] - 1, 11, beam[0])
        c.vline(11, ys[0], ys[1] - 1, beam[0])
    return c


def door_gap():
    """The doorway in the bottom wall: a mat on the floor, the dark outside."""
    c = floor(3)
    c.rect(0, 0, 2, 16, (44, 28, 30))
    c.rect(14, 0, 2, 16, (44, 28, 30))
    c.rect(2, 10, 12, 6, (10, 8, 14))
    c.rect(3, 3, 10, 6, (132, 52, 50))
    c.rect(4, 4, 8, 4, (170, 80, 64))
    c.hline(3, 12, 8, (86, 30, 38))
    return c


def window():
    c = Canvas(T, T)
    buildings.window(c, 3, 2, 10, 10, lit=False)
    # daylight through the glass
    for y in range(3, 11):
        for x in range(4, 12):
            if c.get(x, y)[:3] in ((52, 80, 118),):
                c.set(x, y, (150, 196, 220) if (x + y) % 5 else (200, 228, 240))
    return c


def fireplace(frame):
    """2 x 2 cells against the back wall; frame 0 to 2 of the fire."""
    c = Canvas(32, 32)
    shapes.bricks(c, 0, 2, 32, 30, P.STONE, 11, 6, 4)
    c.rect(0, 0, 32, 3, P.WOOD[2])
    c.hline(0, 31, 0, P.WOOD[4])
    c.hline(0, 31, 2, P.WOOD[1])
    shapes.arch(c, 16, 9, 17, 5, 32, lambda x, y: (20, 12, 16))
    # logs
    c.rect(9, 27, 14, 3, P.WOOD[1])
    c.hline(9, 22, 27, P.WOOD[3])
    # flames: stacked tongues that flicker between frames
    tongues = [(12, 4), (16, 6), (20, 4)]
    for k, (x, height) in enumerate(tongues):
        h = height + (frame + k) % 3 - 1
        for y in range(27 - h - 3, 27):
            t = (27 - y) / (h + 3)
            half = 3 * (1 - t) + 0.5
            sway = ((frame + k) % 3 - 1) * t
            for xx in range(int(x - half + sway), int(x + half + sway) + 1):
                col = P.FIRE[4] if t < 0.25 and abs(xx - x) < 2 else \
                    P.FIRE[3] if t < 0.5 else P.FIRE[2] if t < 0.8 else P.FIRE[1]
                c.set(xx, y, col)
    for k in range(3):
        x = 10 + int(rnd(frame, k, 1) * 12)
        y = 12 + int(rnd(frame, k, 2) * 8)
        c.set(x, y, P.FIRE[3])
    c.rect(0, 30, 32, 2, P.STONE[1])
    c.outline(P.INK)
    return c


def bookshelf():
    c = Canvas(32, 32)
    c.rect(1, 0, 30, 31, P.WOOD[1])
    for shelf in range(3):
        y0 = 2 + shelf * 9
        c.rect(3, y0, 26, 7, (30, 20, 24))
        x = 3
        k = 0
        while x < 28:
            w = 2 + int(rnd(shelf, k, 0) * 2)
            h = 5 + int(rnd(shelf, k, 1) * 2)
            col = (P.FABRIC_RED, P.FABRIC_GREEN, P.FABRIC_BLUE, P.FABRIC_PLUM, P.GOLD)[
                int(rnd(shelf, k, 2) * 5)]
            c.rect(x, y0 + 7 - h, w, h, col[1])
            c.vline(x, y0 + 7 - h, y0 + 6, col[2])
            x += w
            k += 1
        c.rect(1, y0 + 7, 30, 2, P.WOOD[3])
    c.hline(1, 30, 0, P.WOOD[3])
    shapes.shadow(c, 16, 31, 15, 1.5)
    c.outline(P.INK)
    return c


def bed():
    c = Canvas(T, 2 * T)
    shapes.shadow(c, 8, 30, 8, 2)
    c.rect(1, 1, 14, 29, P.WOOD[2])
    c.rect(1, 1, 14, 4, P.WOOD[3])
    c.rect(2, 5, 12, 5, P.FABRIC_WHITE[2])
    c.hline(2, 13, 9, P.FABRIC_WHITE[0])
    c.rect(2, 10, 12, 18, P.FABRIC_RED[2])
    for y in range(12, 28, 4):
        c.hline(2, 13, y, P.FABRIC_RED[1])
    c.rect(2, 10, 12, 2, P.FABRIC_RED[1])
    c.vline(13, 10, 27, P.FABRIC_RED[1])
    c.outline(P.INK)
    return c


def table():
    c = Canvas(2 * T, 2 * T)
    shapes.shadow(c, 16, 28, 15, 3)
    shapes.planks(c, 1, 4, 30, 16, P.WOOD, 4, plank=4)
    c.rect(1, 20, 30, 3, P.WOOD[1])
    for x in (3, 27):
        c.rect(x, 23, 2, 6, P.WOOD[1])
    # a loaf and a candle
    c.rect(6, 8, 8, 5, P.DIRT[3])
    c.hline(6, 13, 8, P.DIRT[4])
    c.rect(22, 6, 2, 6, P.FABRIC_WHITE[2])
    c.set(22, 5, P.FIRE[3])
    c.set(22, 4, P.FIRE[4])
    c.outline(P.INK)
    return c


def chair(facing):
    c = Canvas(T, T)
    shapes.shadow(c, 8, 14, 6, 2)
    c.rect(4, 7, 8, 5, P.WOOD[3])
    c.rect(4, 12, 2, 3, P.WOOD[1])
    c.rect(10, 12, 2, 3, P.WOOD[1])
    if facing == "south":
        c.rect(4, 1, 8, 6, P.WOOD[2])
        c.hline(4, 11, 1, P.WOOD[4])
    else:
        c.rect(4, 9, 8, 4, P.WOOD[2])
    c.outline(P.INK)
    return c


def rug():
    c = Canvas(3 * T, 2 * T)
    for y in range(2, 30):
        for x in range(2, 46):
            edge = min(x - 2, 45 - x, y - 2, 29 - y)
            col = P.FABRIC_TEAL[1]
            if edge < 2:
                col = P.GOLD[1]
            elif edge < 4:
                col = P.FABRIC_TEAL[0]
            elif (x + y) % 8 in (0, 1) and edge > 5:
                col = P.FABRIC_TEAL[2]
            c.set(x, y, col)
    for x in range(2, 46, 2):
        c.set(x, 1, P.GOLD[2])
        c.set(x, 30, P.GOLD[2])
    return c


def chest():
    c = Canvas(T, T)
    shapes.shadow(c, 8, 14, 7, 2)
    c.rect(2, 4, 12, 10, P.WOOD[2])
    c.rect(2, 4, 12, 4, P.WOOD[3])
    c.hline(2, 13, 8, P.WOOD[1])
    c.rect(2, 4, 1, 10, P.GOLD[1])
    c.rect(13, 4, 1, 10, P.GOLD[1])
    c.rect(7, 7, 2, 3, P.GOLD[3])
    c.outline(P.INK)
    return c


def plant():
    c = Canvas(T, T)
    shapes.shadow(c, 8, 14, 5, 2)
    c.rect(5, 9, 6, 5, (150, 78, 56))
    c.hline(4, 11, 9, (184, 104, 72))
    shapes.clumps(c, [(6, 6, 3.5), (10, 6, 3.5), (8, 4, 3.5)], P.LEAF, 4, P.INK)
    c.outline(P.INK)
    return c


def clock():
    c = Canvas(T, 2 * T)
    shapes.shadow(c, 8, 31, 5, 1.5)
    c.rect(4, 1, 8, 30, P.WOOD[2])
    c.vline(4, 1, 30, P.WOOD[3])
    for y in range(3, 11):
        for x in range(5, 11):
            if (x - 7.5) ** 2 + (y - 6.5) ** 2 <= 9:
                c.set(x, y, P.FABRIC_WHITE[2])
    c.vline(8, 4, 6, P.INK)
    c.hline(8, 9, 6, P.INK)
    c.rect(6, 14, 4, 12, (40, 26, 28))
    c.vline(8, 14, 22, P.GOLD[2])
    c.rect(7, 22, 3, 3, P.GOLD[3])
    c.outline(P.INK)
    return c


def shelf():
    """A wall shelf with jars and plates, 2 x 1 cells on the wallpaper."""
    c = Canvas(2 * T, T)
    c.rect(1, 10, 30, 2, P.WOOD[3])
    c.hline(1, 30, 11, P.WOOD[1])
    for x, col in ((3, P.FABRIC_BLUE), (9, P.GOLD), (15, P.FABRIC_WHITE), (22, P.FABRIC_GREEN)):
        c.rect(x, 4, 4, 6, col[1])
        c.vline(x, 4, 9, col[2])
        c.rect(x, 3, 4, 1, col[0])
    for y in range(2, 10):
        for x in range(27, 31):
            if (x - 28.5) ** 2 + (y - 5.5) ** 2 <= 5:
                c.set(x, y, P.FABRIC_WHITE[1])
    c.outline(P.INK)
    return c


def dresser():
    c = Canvas(2 * T, 2 * T)
    shapes.shadow(c, 16, 31, 15, 1.5)
    c.rect(1, 8, 30, 23, P.WOOD[2])
    c.rect(1, 8, 30, 2, P.WOOD[4])
    for y in (12, 20):
        c.rect(3, y, 26, 6, P.WOOD[3])
        c.hline(3, 28, y + 5, P.WOOD[1])
        c.rect(14, y + 2, 4, 1, P.GOLD[3])
    # a vase of flowers on top
    c.rect(20, 3, 4, 5, P.FABRIC_BLUE[1])
    c.vline(20, 3, 7, P.FABRIC_BLUE[2])
    for x, col in ((19, (236, 120, 150)), (22, (240, 210, 90)), (25, P.FABRIC_WHITE[2])):
        c.set(x, 1, col)
        c.set(x, 2, P.LEAF[2])
    c.outline(P.INK)
    return c


def on_floor(picture):
    return laid_over(picture, lambda col, row: floor(3 + (col + row) % 2))


def on_wall(picture):
    return laid_over(picture, lambda col, row: back_wall(row % 2, 5))


def build():
    sheet = Sheet("indoor")
    full = [(0, 0, 16, 16)]
    for k in range(2):
        sheet.add("floor%d" % k, floor(3 + k))
    for row in range(2):
        sheet.add("wall%d" % row, back_wall(row, 5), full)
    for kind in ("h", "v", "nw", "ne", "sw", "se", "void"):
        sheet.add("top_" + kind, wall_top(kind), full)
    sheet.add("doorway", door_gap())
    sheet.add("window", on_wall(window()), full)
    frames = [on_wall(fireplace(k)) for k in range(3)]
    for row in range(2):
        for col in range(2):
            sheet.add_animated("fire.%d.%d" % (col, row),
                               [f.crop(col * T, row * T, T, T) for f in frames], FIRE_MS, full)
    sheet.add_stamp("bookshelf", on_wall(bookshelf()), lambda c, r: full)
    sheet.add_stamp("shelf", on_wall(shelf()), lambda c, r: full)
    sheet.add_stamp("dresser", on_wall(dresser()), lambda c, r: full)
    sheet.add_stamp("clock", on_wall(clock()), lambda c, r: full)
    sheet.add_stamp("bed", on_floor(bed()), lambda c, r: [(0, 0, 16, 16)] if r == 0 else
                    [(0, 0, 16, 14)])
    sheet.add_stamp("table", on_floor(table()), lambda c, r: [(0, 4, 16, 12)] if r == 0 else
                    [(0, 0, 16, 12)])
    sheet.add("chair_s", on_floor(chair("south")), [(4, 6, 8, 8)])
    sheet.add("chair_n", on_floor(chair("north")), [(4, 6, 8, 8)])
    sheet.add_stamp("rug", on_floor(rug()))
    sheet.add("chest", on_floor(chest()), [(2, 4, 12, 10)])
    sheet.add("plant", on_floor(plant()), [(4, 6, 8, 8)])
    from art import objects
    sheet.add("barrel", on_floor(objects.barrel()), [(3, 4, 10, 10)])
    return sheet
