"""The 3D extension on the real engine: with standard32.so every function
fails with its message; with a recording test driver installed as
kestal_gl.so each call reaches the driver with its arguments in the stated
order, and PRenderMap draws exactly the tiles that the range and culling
rules, worked out here, select."""
import concurrent.futures
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, kestal, maps  # noqa: E402
import rss  # noqa: E402

IMAGE = "var image = CreateSurface(2, 3, CreateColor(1, 2, 3, 250)).createImage();\n"
ARGS12 = ", ".join(str(i) for i in range(1, 13))
ARGS15 = ", ".join(str(i) for i in range(1, 16))
NEEDS = " requires different video driver."

# (code in game(), the text it must end with), all under standard32.so.
STANDARD32 = [
    ("SwitchProjectMode(1)", "SwitchProjectMode()" + NEEDS),
    ("Set3DCameraPosition(1, 2, 3)", "Set3DCameraPosition()" + NEEDS),
    ("Set3DCameraAngles(1, 2, 3)", "Set3DCameraAngles()" + NEEDS),
] + [("Get3DCamera%s()" % axis, "Get3DCamera%s()" % axis + NEEDS)
     for axis in ["X", "Y", "Z", "AngleX", "AngleY", "AngleZ"]] + [
    ("PRenderMap()", "PRenderMap()" + NEEDS),
    ("SetUpdateScript('PRenderMap()'); MapEngine('a.rmp', 60)", "PRenderMap()" + NEEDS),
    (IMAGE + "image.transform3DBlit(%s)" % ARGS12, "image.transform3DBlit()" + NEEDS),
    (IMAGE + "image.triangle3DBlit(%s)" % ARGS15, "image.triangle3DBlit()" + NEEDS),
    # The argument count comes first, then the conversions, then the driver.
    ("SwitchProjectMode()", "SwitchProjectMode called with less than 1 parameters"),
    ("Set3DCameraPosition(1, 2)", "Set3DCameraPosition called with less than 3 parameters"),
    ("Set3DCameraAngles(1, 2, {})", "Set3DCameraAngles - Argument 2, invalid double..."),
    (IMAGE + "image.transform3DBlit(%s)" % ARGS12[:ARGS12.rindex(",")],
     "ksImageTransform3DBlit called with less than 12 parameters"),
    (IMAGE + "image.triangle3DBlit(%s)" % ARGS15[:ARGS15.rindex(",")],
     "ksImageTriangle3DBlit called with less than 15 parameters"),
    (IMAGE + "image.transform3DBlit.call({}, %s)" % ARGS12,
     "ksImageTransform3DBlit called on invalid object"),
]

# The map of the PRenderMap checks, with 8-pixel tiles: layer 0 is 30 x 25,
# layer 1 a reflective 7 x 5 that wraps round, layer 2 hidden, layer 3 a
# 40 x 40 parallax layer that does not count towards the largest size
# (30 x 25). Every cell's tile names its layer and cell; tile 5 is animated
# and shows tile 6 from the first logical frame on.
TW = 8
SIZES = [(30, 25), (7, 5), (30, 25), (40, 40)]
FIRST = [1, 800, 0, 900]
LARGEST = (30, 25)


def cell_tile(layer, col, row):
    w, h = SIZES[layer]
    if layer == 2:
        return 0
    return FIRST[layer] + col % w + (row % h) * w


def prender_map():
    layers = []
    for i, (w, h) in enumerate(SIZES):
        layers.append(maps.Layer(w, h, [cell_tile(i, x, y) for y in range(h) for x in range(w)],
                                 hidden=i == 2, reflective=i == 1,
                                 parallax=(1.0, 1.0) if i == 3 else None))
    tiles = maps.tiles(900 + 40 * 40, TW, TW)
    tiles[5] = maps.Tile(tiles[5].pixels, animated=True, next=6, delay=0)
    return maps.map_file(layers, tiles, TW, TW)


def displayed(tile):
    return 6 if tile == 5 else tile


def expected_cells(cx, cy, z_angle):
    """The cells the projective pass draws, from the range and culling rules."""
    fx, fy = math.floor(cx), math.floor(cy)
    cells = []
    for row in range(max(fy - 20, 0), min(fy + 19, LARGEST[1] - 1) + 1):
        for col in range(max(fx - 20, 0), min(fx + 19, LARGEST[0] - 1) + 1):
            dx, dy = col - fx, row - fy
            d2 = dx * dx + dy * dy
            if d2 >= 576:
                continue
            if d2 >= 144:
                a = math.trunc(math.atan2(dx, dy) + math.pi - z_angle * math.pi / 180)
                while a < 0:
                    a += 2 * math.pi
                a = math.fmod(a, 2 * math.pi)
                if math.pi / 4 <= a <= 3 * math.pi / 2:
                    continue
            cells.append((col, row))
    return cells


def expected_passes(cx, cy, z_angle):
    """Per pass of one render: [(tile, alpha, col, row)], layers in order, a
    reflective layer's transparent pass before its plain one."""
    cells = expected_cells(cx, cy, z_angle)
    passes = []
    for layer in range(len(SIZES)):
        if layer == 2:
            continue
        for alpha in ([0, 255] if layer == 1 else [255]):
            passes.append(sorted((displayed(cell_tile(layer, c, r)), alpha, c, r) for c, r in cells))
    return passes


CAMERAS = [(15.5, 12.25, 0.0), (0.0, 0.0, 90.0), (-5.75, 30.5, 200.0), (29.9, 3.1, -45.0),
           (12.0, 12.0, 720.5), (100.0, 100.0, 0.0), (-30.0, 10.0, 10.0), (3.0, 20.0, 135.0),
           (14.5, 24.5, 0.0), (24.5, 12.5, 90.0), (5.5, 12.5, 270.0), (15.5, 2.5, 180.0)]


def tile_of(colour):
    r, g, b, a = (int(v) for v in colour.split(","))
    return r + 256 * g, a


def render_passes(lines):
    """The passes between each Set3DCameraAnglesDr line and the next: a pass
    opens with the three camera readings and holds the tile blits after them."""
    renders, passes = [], None
    for words in (line.split() for line in lines):
        if words[0] == "Set3DCameraAnglesDr":
            passes = []
            renders.append(passes)
        elif words[0] == "Get3DCameraXDr" and passes is not None:
            passes.append([])
        elif words[0] == "Transform3DBlitImage" and passes:
            tile, alpha = tile_of(words[1])
            x, y, z = ([float(v) for v in words[3 + 4 * k:7 + 4 * k]] for k in range(3))
            col, row = int(x[0]), int(y[0])
            assert (x, y, z) == ([col, col + 1, col + 1, col], [row, row, row + 1, row + 1],
                                 [0, 0, 0, 0]), words
            passes[-1].append((tile, alpha, col, row))
    return [[sorted(p) for p in r] for r in renders]


class Projection(unittest.TestCase):
    def driver(self, base, name="kestal_gl.so", hidden=()):
        kestal.build_driver(os.path.join(base.dir, "system", "video", name), hidden,
                            kestal.RECORDING_DRIVER)
        base.engine_ini("[Video]\nDriver=%s\n" % name)
        return os.path.join(base.dir, "driver.log")

    def log(self, path):
        with open(path) as f:
            return f.read().splitlines()

    def test_standard32_refuses_every_function(self):
        with games.Base() as base:
            for i, (code, _) in enumerate(STANDARD32):
                base.add_game("g%d" % i, "function game() {\n%s;\n}\n" % code, prelude=False,
                              files={"maps/a.rmp": prender_map()})
            with concurrent.futures.ThreadPoolExecutor(8) as pool:
                outputs = list(pool.map(
                    lambda i: base.run_until(["-game", "g%d" % i], STANDARD32[i][1], timeout=30),
                    range(len(STANDARD32))))
        failures = ["%s\n  wanted %r\n  got %r" % (STANDARD32[i][0], STANDARD32[i][1], out[-300:])
                    for i, out in enumerate(outputs) if STANDARD32[i][1] not in out]
        self.assertEqual(failures, [], "\n".join(failures))

    def test_calls_reach_the_driver_in_order(self):
        with games.Base() as base:
            log = self.driver(base)
            script = IMAGE + """
function game() {
  SwitchProjectMode(7);
  Set3DCameraPosition(1.25, -2.5, 3.75);
  Set3DCameraAngles(10, 20.5, -30);
  same(Get3DCameraX(), 1.25, "x"); same(Get3DCameraY(), -2.5, "y");
  same(Get3DCameraZ(), 3.75, "z"); same(Get3DCameraAngleX(), 10, "angle x");
  same(Get3DCameraAngleY(), 20.5, "angle y"); same(Get3DCameraAngleZ(), -30, "angle z");
  image.transform3DBlit(%s);
  image.triangle3DBlit(1, 2, 3.5, 4.5, 5.5, 6, 7, 8.5, 9.5, 10.5, 11, 12, 13.5, 14.5, 15.5);
  finish();
}
""" % ", ".join("%d.5" % i for i in range(1, 13))
            base.add_game("calls", script)
            base.run(["-game", "calls"], env=base.env(KESTAL_DRIVER_LOG=log))
            games.assert_checks(self, base.result("calls"), 6)
            lines = self.log(log)
        image = "1,2,3,250 2x3 "
        self.assertEqual(lines[lines.index("SwitchProjectiveMode 7"):], [
            "SwitchProjectiveMode 7",
            "Set3DCameraPositionDr 1.25 -2.5 3.75",
            "Set3DCameraAnglesDr 10 20.5 -30",
            "Get3DCameraXDr", "Get3DCameraYDr", "Get3DCameraZDr",
            "Get3DCameraAngleXDr", "Get3DCameraAngleYDr", "Get3DCameraAngleZDr",
            # corner i takes arguments 3i to 3i + 2: x, then y, then z of each corner
            "Transform3DBlitImage " + image + "1.5 4.5 7.5 10.5 2.5 5.5 8.5 11.5 3.5 6.5 9.5 12.5",
            # the vertices' first integers, second integers, then the three doubles
            "Triangle3DBlitImage " + image + "1 6 11 2 7 12 3.5 8.5 13.5 4.5 9.5 14.5 5.5 10.5 15.5",
        ])

    def test_prendermap_draws_the_tiles_in_range(self):
        renders = "".join(
            "Set3DCameraPosition(%r, %r, 4); Set3DCameraAngles(0, 0, %r); PRenderMap();\n"
            % camera for camera in CAMERAS)
        script = """
var frames = 0;
function game() {
  SetUpdateScript("frames++; if (frames == 1) { RenderMap(); render(); ExitMapEngine(); }");
  MapEngine("p.rmp", 60);
  same(frames, 1, "logical frames");
  finish();
}
function render() {
%s}
""" % renders
        with games.Base() as base:
            log = self.driver(base)
            base.add_game("prender", script, files={"maps/p.rmp": prender_map()})
            code, out = base.run(["-game", "prender"], env=base.env(KESTAL_DRIVER_LOG=log))
            self.assertEqual(base.result("prender"), ["ok logical frames (got 1, expected 1)"], out)
            lines = self.log(log)
        got = render_passes(lines)
        self.assertEqual(len(got), len(CAMERAS))
        for camera, passes in zip(CAMERAS, got):
            self.assertEqual(passes, expected_passes(*camera), camera)
        # The flat render before them made no 3D calls.
        first = next(i for i, line in enumerate(lines) if line.startswith("Set3DCameraPositionDr"))
        self.assertFalse(any("3DBlit" in line for line in lines[:first]))

    def test_prendermap_lays_persons_on_their_layers(self):
        """A person stands in the plane of the tiles, in tile units: its frame's
        rectangle at its position less its base centre, after its layer's
        tiles; on a reflective layer its flipped image, moved down by the base
        centre's height, comes after the transparent tiles."""
        top, bottom = (200, 10, 10, 255), (10, 200, 10, 255)
        frame = rss.solid(8, 6, top) + rss.solid(8, 6, bottom)
        sprite = rss.version3(8, 12, [frame], [("north", [(0, 1)])], base=(0, 8, 7, 11))
        layers = [maps.Layer(5, 5, [1] * 25), maps.Layer(5, 5, [2] * 25, reflective=True)]
        files = {"maps/p.rmp": maps.map_file(layers, maps.tiles(3, TW, TW), TW, TW,
                                             entities=[maps.person(20, 30, 1, "p", "s.rss")]),
                 "spritesets/s.rss": sprite}
        script = """
function game() {
  SetUpdateScript("Set3DCameraPosition(2, 2, 4); Set3DCameraAngles(0, 0, 0); PRenderMap();"
                  + " ExitMapEngine();");
  MapEngine("p.rmp", 60);
}
"""
        with games.Base() as base:
            log = self.driver(base)
            base.add_game("persons", script, files=files, prelude=False)
            base.run(["-game", "persons"], env=base.env(KESTAL_DRIVER_LOG=log))
            lines = self.log(log)
        blits = [line.split()[1:] for line in lines if line.startswith("Transform3DBlitImage")]
        kinds = [(b[0], b[1]) for b in blits]
        tile = lambda i, a: ("%d,0,90,%d" % (i, a), "8x8")  # noqa: E731
        person = lambda c: ("%d,%d,%d,255" % c[:3], "8x12")  # noqa: E731
        self.assertEqual(kinds, [tile(1, 255)] * 25 + [tile(2, 0)] * 25 + [person(bottom)]
                         + [tile(2, 255)] * 25 + [person(top)])
        # base centre (3, 9): the frame's top-left at (17, 21) pixels, 8-pixel tiles
        corners = lambda x, y: [x, x + 1, x + 1, x, y, y, y + 1.5, y + 1.5, 0, 0, 0, 0]  # noqa
        self.assertEqual([float(v) for v in blits[-1][2:]], corners(17 / 8, 21 / 8))
        self.assertEqual([float(v) for v in blits[50][2:]], corners(17 / 8, 30 / 8))

    def test_prendermap_needs_the_camera_readings(self):
        """The pass reads the camera's x, y and Z angle: a driver without one of
        them is refused like one without the 3D blit."""
        with games.Base() as base:
            for hidden in ["Get3DCameraXDr", "Get3DCameraYDr", "Get3DCameraAngleZDr",
                           "Transform3DBlitImage"]:
                log = self.driver(base, "partial.so", hidden=[hidden])
                if os.path.exists(log):
                    os.remove(log)
                blit = hidden != "Transform3DBlitImage"
                base.add_game("partial", IMAGE + "function game() { %s PRenderMap(); }"
                              % ("image.transform3DBlit(%s);" % ARGS12 if blit else ""),
                              prelude=False)
                out = base.run_until(["-game", "partial"], "PRenderMap()" + NEEDS, timeout=30,
                                     env=base.env(KESTAL_DRIVER_LOG=log))
                self.assertIn("PRenderMap()" + NEEDS, out, hidden)
                blits = [line for line in self.log(log) if line.startswith("Transform3DBlitImage")]
                self.assertEqual(len(blits), 1 if blit else 0, hidden)

    def test_prendermap_outside_the_map_engine(self):
        with games.Base() as base:
            self.driver(base)
            base.add_game("idle", "function game() { PRenderMap(); }", prelude=False)
            out = base.run_until(["-game", "idle"], "not running", timeout=30)
        self.assertIn("PRenderMap() failed\nPRenderMap() called while map engine was not running",
                      out)


if __name__ == "__main__":
    unittest.main()
