"""The plans of the game's maps, drawn in characters, and how each character
becomes tiles. One character is one T x T cell; the legend of each map is
beside its plan. Stamps (houses, trees) are placed by their top-left
character and cover the cells marked '*' on the ground layer.

Where the game puts Wren and what its persons roam are written here once:
into the maps' trigger and person scripts, and (for what no map can tell,
as the title screen opens no map) into the game's scripts/plan.js by
make_plan.py at build time."""
from art import cave as cave_tiles, indoor, outdoor
from art.layout import Grid, Layer, Stamp, corner_mask, place
from art.noise import rnd
from art.sheet import T
from art.tmx import Built


def centre(x, y):
    """The centre of tile (x, y) in map pixels."""
    return x * T + T // 2, y * T + T // 2


class Arrival:
    """Where Wren arrives on a map: the pixel her base stands on, facing."""

    def __init__(self, map_name, x, y, direction):
        self.map, self.x, self.y, self.direction = map_name, x, y, direction

    def args(self):
        return '"%s", %d, %d, "%s"' % (self.map, self.x, self.y, self.direction)

    def js(self):
        return {"map": self.map, "x": self.x, "y": self.y, "direction": self.direction}


# A new game begins where the village door leads, at the house's start.
HOUSE_DOOR = Arrival("elder_house.rmp", *centre(9, 12), "north")
VILLAGE_DOOR = Arrival("mossford.rmp", 6 * T + 8, 11 * T + 12, "south")
CAVE_MOUTH = Arrival("hollow.rmp", 14 * T, 27 * T + 8, "north")
CAVE_WAY_OUT = Arrival("mossford.rmp", 20 * T, 4 * T + 8, "south")

VILLAGE = [
    # 0         1         2         3
    # 0123456789012345678901234567890123456789
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  # 0
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  # 1
    "FFRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRFF",  # 2
    "FFRRRRRRRRRRRRRRRRRMMRRRRRRRRRRRRRRRRRFF",  # 3
    "FF..,..b..T........==............Y..,.FF",  # 4
    "FF...,.............==.................FF",  # 5
    "FF........**.W**...==....s.......**o..FF",  # 6
    "FF..H****....***...==.........B****...FF",  # 7
    "FF..*****....***...==..O*.....*****...FF",  # 8
    "FF..*****....***.P.==..**.....*****rx.FF",  # 9
    "FF..*****....***...==.........*****r..FF",  # 10
    "FF....=......***...==...........=.....FF",  # 11
    "FF....=.......=....==...........=.....FF",  # 12
    "FF..================================..FF",  # 13
    "FF.............,.......=.......,......FF",  # 14
    "FF.<------>............=.....Y........FF",  # 15
    "FF.|,,,,,,|..b.........=.........b....FF",  # 16
    "FF.|,,,,,,|............=.....**.......FF",  # 17
    "FF.<------>.........n*................FF",  # 18
    "FF...........T............~~~~~~......FF",  # 19
    "FF...T..................~~~~~~~~~~....FF",  # 20
    "FF...........**o.......~~~~~~~~~~~~...FF",  # 21
    "FF...**...........s....~~~~~~~~~~~....FF",  # 22
    "FF..........A...........~~~~~~~~~.....FF",  # 23
    "FF..b.....................~~~~~..b....FF",  # 24
    "FF.......,..**...,...............,....FF",  # 25
    "FF....................................FF",  # 26
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  # 27
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  # 28
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  # 29
]

# Single-tile props and the stamps, by character.
PROPS = {"b": "bush", "o": "boulder", "s": "stump", "P": "signpost", "r": "barrel",
         "x": "crate", "-": "fence_h", "<": "fence_l", ">": "fence_r", "|": "fence_v",
         "+": "fence_post"}
STAMPS = {"H": Stamp("elder_house", 5, 4), "B": Stamp("bakery", 5, 4),
          "W": Stamp("tower", 3, 6), "O": Stamp("well", 2, 2), "n": Stamp("bench", 2, 1)}
TREES = {"T": "tree", "Y": "tree_b", "A": "pine"}


def rock_part(grid, x, y, solid):
    """The rock tile's name for cell (x, y): its part of the face and which
    neighbours are open floor."""
    def rock(dx, dy):
        return grid.at(x + dx, y + dy, solid[0]) in solid
    mask = sum(bit for bit, (dx, dy) in ((1, (0, -1)), (2, (1, 0)), (4, (0, 1)), (8, (-1, 0)))
               if not rock(dx, dy))
    if not rock(0, 1):
        kind = "lower" if rock(0, -1) else "short"
        mask &= ~4
    elif not rock(0, 2):
        kind = "upper"
    else:
        kind = "top"
    return "%s%d" % (kind, mask)


def grass_at(sheet, x, y):
    return sheet.id("grass%d" % int(rnd(77, x, y) * 3))


def tree(sheet, name, x, y, ground, above):
    for col in range(2):
        for row in range(2):
            above.set(x + col, y + row, sheet.id("%s_top.%d.%d" % (name, col, row)))
        ground.set(x + col, y + 2, sheet.id("%s_foot.%d.0" % (name, col)))


def forest(grid, sheet, ground, above):
    """Trees packed over every F cell, in staggered rows; F cells obstruct."""
    def solid(x, y):
        return grid.at(x, y, "F") == "F"
    for tx in range(0, grid.w, 2):
        for ty in range(-2 + (tx // 2) % 2, grid.h, 2):
            cells = [(tx + c, ty + r) for c in range(2) for r in range(3)]
            if all(solid(x, y) for x, y in cells):
                kind = ("tree", "pine", "tree_b")[int(rnd(5, tx, ty) * 3)]
                tree(sheet, kind, tx, ty, ground, above)


def village():
    sheet = outdoor.build()
    grid = Grid(VILLAGE)
    w, h = grid.w, grid.h
    bed = Layer("bed", w, h, sheet.id("bed"))
    ground = Layer("ground", w, h, reflective=True)
    above = Layer("above", w, h)
    clouds = Layer("clouds", w, h, parallax=(1.3, 1.3), scroll=(0.25, 0.125))
    for x, y, ch in grid.cells():
        water, path = corner_mask(grid, x, y, "~"), corner_mask(grid, x, y, "=")
        assert not (water and path), ("path meets water", x, y)
        if ch == "F":
            ground.set(x, y, sheet.id("forest_floor"))
        elif ch == "R":
            ground.set(x, y, sheet.id("cliff_" + rock_part(grid, x, y, "RMF")))
        elif ch == "M":
            left = 0 if grid.at(x - 1, y) != "M" else 1
            ground.set(x, y, sheet.id("mouth.%d.1" % left))
            ground.set(x, y - 1, sheet.id("mouth.%d.0" % left))
        elif water:
            name = "water%d" % water if water != 15 else "water15_%d" % (x % 2 + 2 * (y % 2))
            ground.set(x, y, sheet.id(name))
        elif path:
            ground.set(x, y, sheet.id("path%d" % path if path != 15 else "dirt%d" % ((x + y) % 2)))
        elif ch == ",":
            ground.set(x, y, sheet.id("flowers%d" % ((x + y) % 2)))
        else:
            ground.set(x, y, grass_at(sheet, x, y))
        if ch in PROPS:
            ground.set(x, y, sheet.id(PROPS[ch]))
    forest(grid, sheet, ground, above)
    for x, y, ch in grid.cells():
        if ch in STAMPS:
            place(STAMPS[ch], sheet, x, y, ground, above, grid)
        elif ch in TREES:
            assert grid.at(x, y + 2) == "*" and grid.at(x + 1, y + 2) == "*", (ch, x, y)
            tree(sheet, TREES[ch], x, y, ground, above)
    for x, y in ((5, 5), (22, 2), (12, 17), (29, 22), (35, 11)):
        place(Stamp("cloud", 4, 3, ground_rows=[]), sheet, x, y, None, clouds)
    built = Built("mossford", "Mossford", sheet, [bed, ground, above, clouds], 1, {
        "music": "village.mod", "start_x": 6 * T + 8, "start_y": 12 * T + 4,
        "start_direction": 4, "on_enter": 'EnterMap("mossford");'})
    # Ilse walks before her bakery, from the middle of tile 29 to that of 33.
    built.person("ilse", 31 * T, 13 * T + 8, "ilse.rss", on_talk='Talk("ilse");',
                 on_generate_commands='Patrol("ilse", %d, %d);' % (centre(29, 0)[0],
                                                                   centre(33, 0)[0]))
    built.person("tobin", 28 * T + 8, 18 * T + 4, "tobin.rss", on_create='Face("tobin", "south");',
                 on_talk='Talk("tobin");')
    # Pip wanders the tiles 14..18 by 14..17.
    built.person("pip", 17 * T + 8, 15 * T + 8, "pip.rss", on_talk='Talk("pip");',
                 on_generate_commands='Wander("pip", 14, 14, 18, 17);')
    built.trigger(6, 10, "Travel(%s);" % HOUSE_DOOR.args())
    built.trigger(14, 11, 'Examine("tower");')
    built.trigger(32, 10, 'Examine("bakery");')
    built.trigger(17, 10, 'Examine("sign");')
    built.trigger(23, 10, 'Examine("well");')
    built.trigger(6, 14, 'Examine("garden");')
    built.trigger(20, 19, 'Examine("bench");')
    built.trigger(19, 3, "EnterCave(%s);" % CAVE_MOUTH.args())
    built.trigger(20, 3, "EnterCave(%s);" % CAVE_MOUTH.args())
    built.zone(21, 17, 16, 10, 'Ambience("pond");', 48)
    return built


HOUSE = [
    # 0         1
    # 01234567890123456789
    "VVVVVVVVVVVVVVVVVVVV",  # 0
    "VV[--------------]VV",  # 1
    "VV|=wE*F*S*w=K*C=|VV",  # 2
    "VV|==****====***=|VV",  # 3
    "VV|B...R**......X|VV",  # 4
    "VV|*...***.......|VV",  # 5
    "VV|..............|VV",  # 6
    "VV|.......c......|VV",  # 7
    "VV|.......T*.....|VV",  # 8
    "VV|.......**.....|VV",  # 9
    "VV|........n.....|VV",  # 10
    "VV|p............r|VV",  # 11
    "VV|..............|VV",  # 12
    "VV{------D-------}VV",  # 13
    "VVVVVVVVVVVVVVVVVVVV",  # 14
]
HOUSE_TILES = {"V": "top_void", "[": "top_nw", "]": "top_ne", "{": "top_sw", "}": "top_se",
               "-": "top_h", "|": "top_v", "w": "window", "D": "doorway", "c": "chair_s",
               "n": "chair_n", "X": "chest", "p": "plant", "r": "barrel"}
HOUSE_STAMPS = {"F": Stamp("fire", 2, 2), "S": Stamp("shelf", 2, 1), "E": Stamp("dresser", 2, 2), "K": Stamp("bookshelf", 2, 2), "C": Stamp("clock", 1, 2),
                "B": Stamp("bed", 1, 2), "T": Stamp("table", 2, 2), "R": Stamp("rug", 3, 2)}


def house():
    sheet = indoor.build()
    grid = Grid(HOUSE)
    room = Layer("room", grid.w, grid.h)
    for x, y, ch in grid.cells():
        if ch in HOUSE_TILES:
            room.set(x, y, sheet.id(HOUSE_TILES[ch]))
        elif y in (2, 3):
            room.set(x, y, sheet.id("wall%d" % (y - 2)))
        else:
            room.set(x, y, sheet.id("floor%d" % ((x + y) % 2)))
    for x, y, ch in grid.cells():
        if ch in HOUSE_STAMPS:
            place(HOUSE_STAMPS[ch], sheet, x, y, room, None, grid)
    built = Built("elder_house", "Maren's house", sheet, [room], 0, {
        "music": "house.m3u", "start_x": HOUSE_DOOR.x, "start_y": HOUSE_DOOR.y,
        "start_direction": 0, "on_enter": 'EnterMap("elder_house");'})
    built.person("maren", 12 * T + 8, 5 * T + 8, "maren.rss", on_talk='Talk("maren");',
                 on_generate_commands='Idle("maren");')
    built.trigger(9, 13, "Travel(%s);" % VILLAGE_DOOR.args())
    built.trigger(15, 4, 'Examine("clock");')
    built.trigger(7, 4, 'Examine("fire");')
    built.trigger(13, 4, 'Examine("books");')
    return built


CAVE = [
    # 0         1         2
    # 012345678901234567890123456789
    "##############################",  # 0
    "##############################",  # 1
    "#########.......##############",  # 2
    "########..NN.....#############",  # 3
    "########...s....*#############",  # 4
    "#########.......##############",  # 5
    "##########.....###############",  # 6
    "###########...################",  # 7
    "###########...################",  # 8
    "##########....################",  # 9
    "#########....#################",  # 10
    "######..........##############",  # 11
    "####.*............############",  # 12
    "###.....~~~~~~......##########",  # 13
    "###....~~~~~~~~......#########",  # 14
    "###....~~~~~~~~~......########",  # 15
    "####....~~~~~~~........#######",  # 16
    "#####.....~~~~......*..#######",  # 17
    "######...........s.....#######",  # 18
    "########..............########",  # 19
    "##########.........###########",  # 20
    "###########......#############",  # 21
    "############....##############",  # 22
    "############....##############",  # 23
    "###########....###############",  # 24
    "###########....###############",  # 25
    "############...###############",  # 26
    "############....##############",  # 27
    "#############..###############",  # 28
    "#############..###############",  # 29
]
CAVE_PROPS = {"*": "crystal", "s": "stalagmite"}
TORCHES = [(7, 10), (14, 10), (17, 11)]


def cave():
    sheet = cave_tiles.build()
    grid = Grid(CAVE)
    w, h = grid.w, grid.h
    bed = Layer("bed", w, h, sheet.id("bed"))
    ground = Layer("ground", w, h, reflective=True)
    mist = Layer("mist", w, h, parallax=(0.7, 0.7), scroll=(-0.125, 0))
    for x, y, ch in grid.cells():
        if ch == "#":
            part = rock_part(grid, x, y, "#")
            solid = all(grid.at(x + dx, y + dy, "#") == "#" for dx in (-1, 0, 1) for dy in (-1, 0, 1, 2))
            ground.set(x, y, sheet.id("deep" if solid else "rock_" + part))
            continue
        pool = corner_mask(grid, x, y, "~")
        if pool:
            ground.set(x, y, sheet.id("pool%d" % pool))
        elif y >= 26:
            ground.set(x, y, sheet.id("daylight%d" % min(2, y - 26)))
        else:
            ground.set(x, y, sheet.id("floor%d" % int(rnd(9, x, y) * 3)))
        if ch in CAVE_PROPS:
            ground.set(x, y, sheet.id(CAVE_PROPS[ch]))
        elif ch == "N" and grid.at(x - 1, y) != "N":
            place(Stamp("nest", 2, 1), sheet, x, y, ground, None)
    for x, y in TORCHES:
        assert rock_part(grid, x, y, "#").startswith("lower"), (x, y)
        ground.set(x, y, sheet.id("torch"))
    for y in range(h):
        for x in range(w):
            mist.set(x, y, sheet.id("mist.%d.%d" % (x % 4, y % 4)))
    built = Built("hollow", "Jackdaw Hollow", sheet, [bed, ground, mist], 1, {
        "music": "cave.ogg", "start_x": 14 * T, "start_y": 28 * T,
        "start_direction": 0, "on_enter": 'EnterMap("hollow");'})
    # The jackdaw hops about by its nest, inside the tiles 12..15 by 2..3.
    built.person("jackdaw", 12 * T + 8, 3 * T + 8, "jackdaw.rss", on_talk='Talk("jackdaw");',
                 on_generate_commands='Hop("jackdaw", 12, 2, 15, 3);')
    built.person("clapper", 12 * T + 8, 5 * T + 8, "clapper.rss", on_talk='Talk("clapper");',
                 on_create='Appear("clapper");')
    built.trigger(10, 12, 'Examine("pool");')
    built.trigger(10, 4, 'Examine("nest");')
    built.trigger(13, 29, "Travel(%s);" % CAVE_WAY_OUT.args())
    built.trigger(14, 29, "Travel(%s);" % CAVE_WAY_OUT.args())
    built.zone(9, 7, 5, 4, 'Encounter("bats");', 400)
    built.zone(3, 12, 18, 8, 'Ambience("drip");', 60)
    return built


def build_all():
    return [village(), house(), cave()]
