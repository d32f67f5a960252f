"""The village's tiles: grass, flowers, the dirt paths, the pond, trees,
houses, the bell tower, fences, the cliff with the cave mouth and the cloud
shadows of the parallax layer."""
from art import palette as P
from art import buildings, objects, rock, shore, terrain
from art.canvas import Canvas, mix
from art.sheet import Sheet, laid_over

WATER_MS = 220


def ground(sheet):
    for k in range(3):
        sheet.add("grass%d" % k, terrain.grass(k * 13 + 1))
    sheet.add("flowers0", terrain.flowers(5, [P.FABRIC_WHITE[2], (236, 120, 150)]))
    sheet.add("flowers1", terrain.flowers(9, [(240, 210, 90), (150, 140, 230)]))
    base = terrain.grass(1)
    for k in range(2):
        sheet.add("dirt%d" % k, terrain.dirt(k * 7 + 3))
    path = terrain.dirt(3)
    for mask in range(1, 15):
        sheet.add("path%d" % mask, terrain.blend(mask, base, path, 40, rim=None,
                                                 lip=mix(P.DIRT[2], P.GRASS[1], 0.3)))
    for mask in range(1, 15):
        sheet.add_animated("water%d" % mask, shore.frames(mask, base, 70), WATER_MS,
                           collide=terrain.quadrants(mask))
    # open water in four variants laid out in a 2x2 pattern, so the ripples
    # repeat every 32 pixels instead of every tile
    for k in range(4):
        sheet.add_animated("water15_%d" % k, shore.frames(15, base, 70 + k * 17), WATER_MS,
                           collide=terrain.quadrants(15))
    sheet.add("bed", Canvas(16, 16, (20, 38, 74)))
    sheet.add("forest_floor", terrain.grass(40), [(0, 0, 16, 16)])


def on_grass(picture):
    return laid_over(picture, lambda col, row: terrain.grass(1 + (col + row) % 3 * 13))


def full(col, row):
    return [(0, 0, 16, 16)]


def props(sheet):
    # Trees: the canopy rows go on the layer above the persons, the trunk row
    # stands on the ground with the trunk as its obstruction.
    for name, picture in (("tree", objects.tree(1)), ("tree_b", objects.tree(7)),
                          ("pine", objects.pine())):
        sheet.add_stamp(name + "_top", picture.crop(0, 0, 32, 32))
        trunk = [[(12, 0, 4, 13)], [(0, 0, 4, 13)]]
        sheet.add_stamp(name + "_foot", on_grass(picture.crop(0, 32, 32, 16)),
                        lambda col, row: trunk[col])
    sheet.add("bush", on_grass(objects.bush()), [(2, 5, 12, 9)])
    sheet.add("boulder", on_grass(objects.boulder()), [(2, 5, 12, 9)])
    sheet.add("stump", on_grass(objects.stump()), [(4, 5, 8, 7)])
    for kind in ("h", "l", "r", "v", "post"):
        rects = {"h": [(0, 4, 16, 8)], "l": [(6, 4, 10, 8)], "r": [(0, 4, 10, 8)],
                 "v": [(5, 0, 6, 16)], "post": [(5, 4, 6, 8)]}[kind]
        sheet.add("fence_" + kind, on_grass(objects.fence(kind)), rects)
    sheet.add_stamp("well", on_grass(objects.well()), lambda col, row: [(0, 0, 16, 16)]
                    if row == 1 else [(0, 10, 16, 6)])
    sheet.add("signpost", on_grass(objects.signpost()), [(5, 4, 6, 10)])
    sheet.add("barrel", on_grass(objects.barrel()), [(3, 4, 10, 10)])
    sheet.add("crate", on_grass(objects.crate()), [(2, 4, 12, 10)])
    sheet.add_stamp("bench", on_grass(objects.bench()), lambda col, row: [(0, 4, 16, 8)])
    sheet.add_stamp("cloud", objects.cloud())


def houses(sheet):
    for name, roof, sign in (("elder_house", P.ROOF_RED, None),
                             ("bakery", P.ROOF_SLATE, P.GOLD[2])):
        picture = on_grass(buildings.house(roof, 3 if sign else 9, sign))
        # everything obstructs but the door's cell, which a trigger covers
        sheet.add_stamp(name, picture, lambda col, row: None if (col, row) == (2, 3) else
                        [(0, 0, 16, 16)] if row < 3 else [(0, 0, 16, 14)])
    sheet.add_stamp("tower", on_grass(buildings.tower()),
                    lambda col, row: None if (col, row) == (1, 5) else [(0, 0, 16, 16)])


CLIFF_FACE = [P.STONE[0], P.STONE[1], P.STONE[2], P.STONE[3]]


def cliff(sheet):
    """The raised ground north of the village: grass on top, stone below."""
    top = terrain.grass(14)
    for kind in ("top", "upper", "lower"):
        for mask in range(16):
            if kind != "top" and mask & rock.S:
                continue
            sheet.add("cliff_%s%d" % (kind, mask),
                      rock.tile(mask, top, terrain.grass(1), CLIFF_FACE, 31, kind),
                      [(0, 0, 16, 16)])
    picture = rock.mouth(top, CLIFF_FACE, terrain.dirt(3), 31)
    sheet.add_stamp("mouth", picture, lambda col, row: [(0, 0, 16, 16)] if row == 0 else None)


def build():
    sheet = Sheet("outdoor")
    ground(sheet)
    props(sheet)
    houses(sheet)
    cliff(sheet)
    return sheet
