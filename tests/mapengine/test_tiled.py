"""Tiled maps draw in the engine as Tiled draws them: small maps that use one
Tiled feature each, and Tiled's own orthogonal example maps, opened directly
by MapEngine and compared with tmxrasterizer's picture of the same window
(within 2 a channel). Tile pictures are ImageMagick's, partly see-through, so
that flips, fades, tints and overlaps all show."""
import base64
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tiledview  # noqa: E402
from mapgames import games, kestal, maps  # noqa: E402

W, H = 30, 20
CAMERAS = [(0, 0), (333, 201), (1000, 1000)]
EXAMPLES = "/usr/share/doc/tiled/examples"

SHEET = """ <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="8"
  columns="8"%s>
  <image source="tiles.png" width="128" height="16"/>%s
 </tileset>
"""
BIG = """ <tileset firstgid="20" name="big" tilewidth="32" tileheight="48" tilecount="2" columns="2">
  <image source="big.png" width="64" height="48"/>
 </tileset>
"""
COLLECTION = """ <tileset firstgid="30" name="pictures" tilewidth="48" tileheight="40" tilecount="3"
  columns="0">
  <tile id="0"><image source="a.png" width="16" height="16"/></tile>
  <tile id="1"><image source="b.png" width="24" height="40"/></tile>
  <tile id="2"><image source="c.png" width="48" height="16"/></tile>
 </tileset>
"""
MAP = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="%s" width="%d"
     height="%d" tilewidth="16" tileheight="16" infinite="%d"%s>
%s%s</map>
"""


def cells(seed, gids, empty=0.3, flags=(0,)):
    rng = random.Random(seed)
    return [0 if rng.random() < empty else rng.choice(gids) | rng.choice(flags)
            for _ in range(W * H)]


def csv(values, width=W):
    return ",\n".join(",".join(str(v) for v in values[i:i + width])
                      for i in range(0, len(values), width))


def layer(name, values, attrs="", encoding="csv"):
    if encoding == "csv":
        data = '<data encoding="csv">%s</data>' % csv(values)
    else:
        raw = b"".join(v.to_bytes(4, "little") for v in values)
        packed = {"zlib": zlib.compress, "zstd": zstd}[encoding](raw)
        data = '<data encoding="base64" compression="%s">%s</data>' % (
            encoding, base64.b64encode(packed).decode())
    return ' <layer name="%s" width="%d" height="%d"%s>\n  %s\n </layer>\n' % (
        name, W, H, attrs, data)


def zstd(raw):
    return subprocess.run(["zstd", "-q", "-c"], input=raw, capture_output=True,
                          check=True).stdout


def ground():
    return layer("ground", cells(1, range(1, 5), empty=0))


def tiled_map(body, tilesets=SHEET % ("", ""), order="right-down", attrs="", infinite=0):
    return MAP % (order, W, H, infinite, attrs, tilesets, body)


# The grouped layers draw where the other does not (b lies one tile left of
# and one above a): the engine's blend truncates, so faded over faded over
# ground would pass the tolerance by rounding alone.
GROUPED = cells(8, range(5, 9), empty=0.6)
INNER = [0 if i % W > 0 and i >= W and GROUPED[i - 1 - W] else v
         for i, v in enumerate(cells(9, range(1, 9), empty=0.5))]

ANIMATION = """
  <tile id="4"><animation><frame tileid="4" duration="100"/><frame tileid="5" duration="100"/>
  </animation></tile>"""

FLIPS = (0, 0x80000000, 0x40000000, 0x20000000, 0xC0000000, 0xA0000000, 0x60000000, 0xE0000000)

# name: (map text, milliseconds of animation)
CORPUS = {
    "empty cells show the layer below": (
        tiled_map(ground() + layer("top", cells(2, range(5, 9), empty=0.6))), 0),
    "flipped and rotated tiles": (
        tiled_map(ground() + layer("top", cells(3, range(1, 9), flags=FLIPS))), 0),
    "layer opacity": (
        tiled_map(ground() + layer("top", cells(4, range(1, 9)), ' opacity="0.45"')), 0),
    "layer tint": (
        tiled_map(ground() + layer("top", cells(5, range(1, 9)), ' tintcolor="#60ff30"')), 0),
    "layer offsets, in whole tiles and not": (
        tiled_map(ground() + layer("a", cells(6, range(5, 9), empty=0.7), ' offsetx="32" '
                                   'offsety="-16"') +
                  layer("b", cells(7, range(1, 9), empty=0.7), ' offsetx="5" offsety="-3"')), 0),
    "group layers": (
        tiled_map(ground() + ' <group name="g" opacity="0.8" offsetx="7" offsety="2">\n' +
                  layer("a", GROUPED, ' offsety="16"') +
                  '  <group name="inner" offsetx="-16">\n' + layer("b", INNER) + '  </group>\n' +
                  layer("hidden", cells(10, range(1, 9)), ' visible="0"') + ' </group>\n' +
                  ' <group name="tinted" tintcolor="#8080ff">\n' +
                  layer("c", cells(19, range(1, 5), empty=0.9)) + ' </group>\n' +
                  ' <group name="off" visible="0">\n' + layer("d", cells(11, range(1, 9))) +
                  ' </group>\n'), 0),
    "tile offset": (
        tiled_map(ground() + layer("top", cells(12, range(5, 9), empty=0.6)),
                  SHEET % ("", '\n  <tileoffset x="4" y="-6"/>')), 0),
    "tiles larger than the grid": (
        tiled_map(ground() + layer("trees", cells(13, (20, 21), empty=0.85)),
                  SHEET % ("", "") + BIG), 0),
    "tiles larger than the grid, drawn left and up": (
        tiled_map(ground() + layer("trees", cells(13, (20, 21), empty=0.85)),
                  SHEET % ("", "") + BIG, order="left-up"), 0),
    "an image collection": (
        tiled_map(ground() + layer("things", cells(14, (30, 31, 32), empty=0.85)),
                  SHEET % ("", "") + COLLECTION), 0),
    "an image layer": (
        tiled_map(ground() + ' <imagelayer name="backdrop" offsetx="37" offsety="21" '
                  'opacity="0.8">\n  <image source="backdrop.png" width="100" height="70"/>\n'
                  ' </imagelayer>\n' + layer("top", cells(15, range(1, 5), empty=0.8))), 0),
    "tile objects": (
        tiled_map(ground() + ' <objectgroup name="things" draworder="topdown">\n'
                  '  <object id="1" gid="6" x="10" y="30" width="16" height="16"/>\n'
                  '  <object id="2" gid="2147483655" x="100.4" y="60.6" width="32" height="16"/>\n'
                  '  <object id="3" gid="20" x="200" y="120" width="32" height="48"/>\n'
                  '  <object id="4" gid="31" x="203" y="110" width="24" height="40"/>\n'
                  '  <object id="5" gid="3" x="48" y="64" width="16" height="16"/>\n'
                  '  <object id="6" gid="4" x="300" y="250" width="16" height="16" visible="0"/>\n'
                  ' </objectgroup>\n', SHEET % ("", "") + BIG + COLLECTION), 0),
    "zlib and zstd data": (
        tiled_map(layer("ground", cells(1, range(1, 5), empty=0), encoding="zlib") +
                  layer("top", cells(16, range(5, 9)), encoding="zstd")), 0),
    "an infinite map": (None, 0),
    "a background colour": (
        tiled_map(layer("top", cells(17, range(5, 9), empty=0.5)),
                  attrs=' backgroundcolor="#3a6b8c"'), 0),
    "a tile that is another's frame stays still": (
        tiled_map(layer("ground", [5 if i % 2 else 6 for i in range(W * H)]),
                  SHEET % ("", ANIMATION)), 150),
    "animations change frames when Tiled's do": (
        tiled_map(layer("ground", [5 if i % 2 else 6 for i in range(W * H)]),
                  SHEET % ("", ANIMATION)), 200),
    "and turn round when Tiled's do": (
        tiled_map(layer("ground", [5 if i % 2 else 6 for i in range(W * H)]),
                  SHEET % ("", ANIMATION)), 217),
    "parallax lines up at its origin": (
        tiled_map(ground() + layer("far", cells(18, range(5, 9), empty=0.5),
                                   ' parallaxx="0.5" parallaxy="0.75"'),
                  attrs=' parallaxoriginx="160" parallaxoriginy="120"'), 0),
}
PARALLAX_CAMERAS = [(160, 120)]


def infinite_map():
    """Two layers in 16 x 16 chunks, some at negative coordinates."""
    def chunks(seed, gids, empty):
        rng = random.Random(seed)
        out = []
        for cx, cy in ((-16, -16), (0, -16), (-16, 0), (0, 0)):
            values = [0 if rng.random() < empty else rng.choice(gids) for _ in range(256)]
            out.append('   <chunk x="%d" y="%d" width="16" height="16">%s</chunk>' %
                       (cx, cy, csv(values, 16)))
        return "\n".join(out)
    body = "".join(' <layer name="%s" width="32" height="32">\n  <data encoding="csv">\n%s\n'
                   '  </data>\n </layer>\n' % (name, chunks(seed, gids, empty))
                   for name, seed, gids, empty in (("ground", 1, range(1, 5), 0.1),
                                                    ("top", 2, range(5, 9), 0.6)))
    return tiled_map(body, infinite=1)


# From a map file to a Tiled map within one run of the map engine.
CHANGE = r"""
function update() {
  if (GetCurrentMap() == "town.rmp") return ChangeMap("cave.tmx");
  same(GetCurrentMap(), "cave.tmx", "the Tiled map is open");
  same(GetNumLayers() + " " + GetLayerWidth(1), "2 30", "its ground and its trees");
  ExitMapEngine();
}
function game() {
  SetUpdateScript("update()");
  MapEngine("town.rmp", 60);
  finish();
}
"""


def kestal_map():
    return maps.map_file([maps.Layer(4, 4, [0] * 16)])


def make_pictures(d):
    def sh(command):
        subprocess.run(command, shell=True, cwd=d, check=True, capture_output=True)
    # Eight tiles, the last four fading to see-through along their width.
    sh("convert -size 128x16 -seed 7 plasma: -alpha off "
       "\\( -size 64x16 xc:white \\( -size 16x64 gradient:white-gray20 -rotate 90 \\) "
       "-duplicate 3 +append \\) -alpha off -compose CopyOpacity -composite PNG32:tiles.png")
    # Large tiles overlap one another: their edges are sharp, as a blend of
    # faded over faded would pass the tolerance by rounding alone.
    sh("convert -size 64x48 -seed 8 plasma: \\( -size 64x48 radial-gradient:white-black "
       "-threshold 40% \\) -alpha off -compose CopyOpacity -composite PNG32:big.png")
    sh("convert -size 16x16 -seed 9 plasma: PNG32:a.png")
    sh("convert -size 24x40 -seed 10 plasma: -alpha set -channel A -evaluate set 70% "
       "PNG32:b.png")
    sh("convert -size 48x16 -seed 11 plasma: PNG32:c.png")
    sh("convert -size 100x70 -seed 12 plasma: \\( -size 100x70 gradient:white-gray10 \\) "
       "-alpha off -compose CopyOpacity -composite PNG32:backdrop.png")


def compare(test, base, work, name, cameras=CAMERAS, advance=0, what=None):
    """Opens maps/`name` (from `work`) in the engine and checks each camera's
    view against tmxrasterizer's."""
    what = what or name
    tiledview.rasterize(os.path.join(work, name), os.path.join(work, "tiled.png"), advance)
    frames = round(advance * 60 / 1000)
    ran, out, views = tiledview.engine_views(base, work, name, cameras, updates=frames)
    test.assertTrue(ran, "%s: %s" % (what, out))
    shift = tiledview.margins(os.path.join(work, name))
    size = tiledview.map_size(os.path.join(work, name), os.path.join(work, "tiled.png"))
    for camera, view in zip(cameras, views):
        want = tiledview.tiled_view(os.path.join(work, "tiled.png"), camera, size, shift,
                                    tiledview.background(os.path.join(work, name)))
        test.assertEqual(tiledview.differences(view, want), 0, "%s at %s" % (what, camera))


@unittest.skipUnless(shutil.which("tmxrasterizer"), "Tiled's tmxrasterizer is not installed")
class Tiled(unittest.TestCase):
    def test_each_feature_draws_as_tiled_draws_it(self):
        with games.Base() as base, tempfile.TemporaryDirectory() as work:
            make_pictures(work)
            for what, (text, advance) in CORPUS.items():
                with self.subTest(what):
                    with open(os.path.join(work, "map.tmx"), "w") as f:
                        f.write(text or infinite_map())
                    cameras = PARALLAX_CAMERAS if what.startswith("parallax") else CAMERAS
                    compare(self, base, work, "map.tmx", cameras, advance, what)

    def test_a_converted_map_draws_as_the_map_opened_directly(self):
        with games.Base() as base, tempfile.TemporaryDirectory() as work:
            make_pictures(work)
            with open(os.path.join(work, "town.tmx"), "w") as f:
                f.write(CORPUS["group layers"][0])
            converted = kestal.run_tool("map_from_tmx", "town.tmx", "town.rmp", cwd=work)
            self.assertEqual(converted.returncode, 0, converted.stdout)
            _, _, direct = tiledview.engine_views(base, work, "town.tmx", CAMERAS)
            _, _, via_file = tiledview.engine_views(base, work, "town.rmp", CAMERAS)
            self.assertEqual(direct, via_file)
            self.assertNotIn(None, direct)

    def test_change_map_opens_a_tiled_map(self):
        with games.Base() as base, tempfile.TemporaryDirectory() as work:
            make_pictures(work)
            with open(os.path.join(work, "cave.tmx"), "w") as f:
                f.write(CORPUS["tiles larger than the grid"][0])
            root = base.add_game("t", CHANGE, files={"maps/town.rmp": kestal_map()})
            shutil.copytree(work, os.path.join(root, "maps"), dirs_exist_ok=True)
            games.run_checks(self, base, "t", 2)

    @unittest.skipUnless(os.path.isdir(EXAMPLES), "Tiled's example maps are not installed")
    def test_tileds_orthogonal_examples(self):
        # Shape objects are taken out: tmxrasterizer outlines them, a game
        # does not show them.
        with games.Base() as base, tempfile.TemporaryDirectory() as work:
            shutil.copytree(EXAMPLES, work, dirs_exist_ok=True)
            subprocess.run("find . -name '*.gz' -exec gunzip -f {} +", shell=True, cwd=work,
                           check=True)
            names = ["desert.tmx", "sewers.tmx", "perspective_walls.tmx", "rpg/island.tmx",
                     "orthogonal-outside.tmx"]
            names += ["sewer_automap/%s" % n for n in sorted(os.listdir(
                os.path.join(work, "sewer_automap"))) if n.endswith(".tmx")]
            for name in names:
                tiledview.drop_shapes(os.path.join(work, name))
                with self.subTest(name):
                    compare(self, base, work, name, [(0, 0), (400, 300), (5000, 5000)])


if __name__ == "__main__":
    unittest.main()
