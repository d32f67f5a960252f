"""Tiled files the engine's map cannot hold, and hostile ones. What cannot be
drawn as Tiled draws it is refused with a message naming it, by map_from_tmx
(exit code 1, no file written) and by MapEngine opening the .tmx directly
(the same message after "Could not load map"). Hostile sizes, spacings,
margins, counts and compressed data are refused before anything is cut or
allocated, and counts a file format cannot hold are never written cut."""
import base64
import os
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base  # noqa: E402
import kestal  # noqa: E402

tool = kestal.run_tool

TILESET = """ <tileset firstgid="1" name="tiles" tilewidth="%(tw)s" tileheight="%(th)s"%(extra)s>
  <image source="tiles.png" width="32" height="8"/>%(tiles)s
 </tileset>
"""


def tmx(body='<layer name="ground" width="3" height="2"><data encoding="csv">1,2,3,4,1,2</data>'
        '</layer>', orientation="orthogonal", tw=8, th=8, extra="", tiles="", attrs=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="%s" '
            'renderorder="right-down" width="3" height="2" tilewidth="8" tileheight="8"%s>\n%s%s\n'
            '</map>\n' % (orientation, attrs, TILESET % dict(tw=tw, th=th, extra=extra,
                                                             tiles=tiles), body))


def objects(text):
    return tmx('<layer name="ground" width="3" height="2"><data encoding="csv">1,2,3,4,1,2'
               '</data></layer>\n<objectgroup name="things">%s</objectgroup>' % text)


ANIMATED = '<tile id="1"><animation><frame tileid="1" duration="100"/>' \
           '<frame tileid="2" duration="100"/></animation></tile>'
MANY_LAYERS = "".join('<layer name="l%d" width="3" height="2"><data encoding="csv">1,1,1,1,1,1'
                      '</data></layer>' % i for i in range(256))
FAR_CHUNKS = ('<layer name="wide" width="16" height="16"><data encoding="csv">'
              '<chunk x="0" y="0" width="1" height="1">1</chunk>'
              '<chunk x="5000" y="0" width="1" height="1">2</chunk></data></layer>')

# What Tiled draws that a map cannot hold: the file, and what its refusal says.
REFUSED = {
    "isometric": (tmx(orientation="isometric"), "the map is isometric: Kestal draws orthogonal"),
    "rotated tall tiles": (
        tmx('<layer name="ground" width="3" height="2"><data encoding="csv">'
            '1,%d,1,1,1,1</data></layer>' % (0x20000000 | 2), th=4).replace(
            'tileheight="8">', 'tileheight="4">', 1),
        "layer 'ground' rotates tiles of tileset 'tiles', whose tiles are not square"),
    "an animation off the grid": (
        tmx('<layer name="ground" width="3" height="2" offsetx="3"><data encoding="csv">'
            '1,2,3,4,1,2</data></layer>', tiles=ANIMATED),
        "tileset 'tiles' has animated tiles drawn off the grid"),
    "a rotated tile object": (objects('<object id="7" gid="1" x="3" y="8" width="8" height="8" '
                                      'rotation="30"/>'),
                              "tile object 7 in layer 'things' is rotated"),
    "a text object": (objects('<object id="8" x="3" y="8" width="20" height="8"><text>hi</text>'
                              '</object>'), "text object 8 in layer 'things'"),
    "a repeated image layer": (
        tmx('<imagelayer name="sky" repeatx="1"><image source="tiles.png"/></imagelayer>'),
        "image layer 'sky' repeats its picture"),
    "a tile no tileset holds": (
        tmx('<layer name="ground" width="3" height="2"><data encoding="csv">1,2,3,4,1,9'
            '</data></layer>'), "layer 'ground' uses tile 9, which no tileset holds"),
    "256 layers": (tmx(MANY_LAYERS), "the map has more than 255 layers"),
    "tiles drawn at the grid's size": (tmx(extra=' tilerendersize="grid"'),
                                       "tileset 'tiles' draws its tiles at the map's grid size"),
    "objects aligned at the top": (tmx(extra=' objectalignment="top"'),
                                   "tileset 'tiles' aligns its tile objects to 'top'"),
    "chunks far apart": (tmx(FAR_CHUNKS, attrs=' infinite="1"'),
                         "tiles spread over more than 4096 x 4096 cells"),
    "more than 65535 tiles": (
        tmx('<imagelayer name="noise"><image source="noise.png"/></imagelayer>').replace(
            'width="3" height="2" tilewidth', 'width="256" height="257" tilewidth').replace(
            '<layer name="ground" width="3" height="2"><data encoding="csv">1,2,3,4,1,2</data>'
            '</layer>', ""),
        "the map needs more than 65535 tiles"),
}


def bomb(cells, megabytes):
    """A base64 zlib layer of `cells` cells whose data inflates to `megabytes`."""
    packed = zlib.compress(bytes(megabytes << 20), 9)
    return ('<layer name="ground" width="3" height="2"><data encoding="base64" '
            'compression="zlib">%s</data></layer>' % base64.b64encode(packed).decode())


def people(count, script=""):
    return objects("".join('<object id="%d" type="person" x="%d" y="4"><properties>'
                           '<property name="on_talk" value="%s"/></properties><point/></object>'
                           % (i + 1, i % 24, script) for i in range(count)))


# Hostile files for map_from_tmx: each refused with exit 1 and its message.
HOSTILE_MAPS = {
    "tile width 0": (tmx(tw=0), "tile size outside 1 to 4096"),
    "tile height 0": (tmx(th=0), "tile size outside 1 to 4096"),
    "tile width 100000": (tmx(tw=100000), "tile size outside 1 to 4096"),
    "negative spacing": (tmx(extra=' spacing="-8"'), "spacing or margin outside 0 to 4096"),
    "negative margin": (tmx(extra=' margin="-100"'), "spacing or margin outside 0 to 4096"),
    "huge margin": (tmx(extra=' margin="2000000000"'), "spacing or margin outside 0 to 4096"),
    "a 64 MB zlib layer of 6 cells": (tmx(bomb(6, 64)), "does not hold 6 cells"),
    "70,000 persons": (people(70000), "more than 65535 persons and triggers"),
    "a 70,000-byte script": (people(1, "x" * 70000), "a person script longer than 65535 bytes"),
}

# Hostile Tiled tilesets for tileset_from_sheet.
HOSTILE_TSX = {
    "tile width 0": ('tilewidth="0" tileheight="8"', "tile size outside 1 to 4096"),
    "negative spacing": ('tilewidth="8" tileheight="8" spacing="-8"', "spacing or margin"),
    "negative margin": ('tilewidth="8" tileheight="8" margin="-9"', "spacing or margin"),
    "65535 tiles of 4096 x 4096 over 32 x 8": (
        'tilewidth="4096" tileheight="4096" tilecount="65535" columns="255"', "holds no tiles"),
}

GAME = 'function game() { MapEngine("%s", 60); }\n'


def make_pictures(d):
    subprocess.run("convert -size 8x8 xc:red xc:lime xc:blue xc:yellow +append PNG32:tiles.png && "
                   "convert -size 2048x2056 xc: +noise Random -alpha off PNG24:noise.png",
                   shell=True, cwd=d, check=True)


class Refusals(unittest.TestCase):
    def test_features_that_cannot_be_held_are_refused_by_name(self):
        with tempfile.TemporaryDirectory() as d, Base() as base:
            make_pictures(d)
            with open(os.path.join(d, "tiles.png"), "rb") as f:
                tiles = f.read()
            for what, (text, message) in REFUSED.items():
                with self.subTest(what):
                    with open(os.path.join(d, "map.tmx"), "w") as f:
                        f.write(text)
                    result = tool("map_from_tmx", "map.tmx", "out.rmp", cwd=d)
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(message, result.stdout)
                    self.assertFalse(os.path.exists(os.path.join(d, "out.rmp")))
            # The engine refuses a few of them the same way when it opens the
            # .tmx itself.
            for what in ("isometric", "a rotated tile object", "256 layers"):
                text, message = REFUSED[what]
                with self.subTest("MapEngine: " + what):
                    base.add_game("t", GAME % "town.tmx", prelude=False,
                                  files={"maps/town.tmx": text, "maps/tiles.png": tiles})
                    out = base.run_until(["-game", "t"], "Script error", quiet=0.2)
                    self.assertIn("MapEngine() failed\nCould not load map 'town.tmx': " + message,
                                  out)

    def test_a_direct_open_stays_inside_the_game(self):
        # A picture beside the game would load, but the map may not reach it.
        with tempfile.TemporaryDirectory() as d, Base() as base:
            make_pictures(d)
            root = base.add_game("t", GAME % "town.tmx", prelude=False,
                                 files={"maps/town.tmx": tmx().replace("tiles.png",
                                                                       "../../tiles.png")})
            with open(os.path.join(d, "tiles.png"), "rb") as f:
                tiles = f.read()
            with open(os.path.join(root, "..", "tiles.png"), "wb") as f:
                f.write(tiles)
            out = base.run_until(["-game", "t"], "Script error", quiet=0.2)
            self.assertIn("tileset 'tiles' names no picture inside the game: ../../tiles.png", out)


class Hostile(unittest.TestCase):
    def test_hostile_maps_are_refused(self):
        limits = [] if kestal.sanitized() else ["prlimit", "--data=%d" % (256 << 20)]
        with tempfile.TemporaryDirectory() as d:
            make_pictures(d)
            for what, (text, message) in HOSTILE_MAPS.items():
                with self.subTest(what):
                    with open(os.path.join(d, "map.tmx"), "w") as f:
                        f.write(text)
                    result = subprocess.run(
                        [*limits, os.path.join(kestal.TOOLS, "map_from_tmx"), "map.tmx",
                         "out.rmp"], cwd=d, capture_output=True, text=True, timeout=60)
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(message, result.stdout)
                    self.assertFalse(os.path.exists(os.path.join(d, "out.rmp")))

    def test_hostile_tilesets_are_refused(self):
        with tempfile.TemporaryDirectory() as d:
            make_pictures(d)
            for what, (attrs, message) in HOSTILE_TSX.items():
                with self.subTest(what):
                    with open(os.path.join(d, "t.tsx"), "w") as f:
                        f.write('<?xml version="1.0"?>\n<tileset name="t" %s>\n'
                                ' <image source="tiles.png" width="32" height="8"/>\n'
                                '</tileset>\n' % attrs)
                    result = tool("tileset_from_sheet", "t.tsx", "out.rts", cwd=d)
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(message, result.stdout)
            # A sheet cut by options: sizes and spacings out of range are
            # refused as usage.
            for options in (["-tile", "0x8"], ["-tile", "8x8", "-margin", "2000000000"],
                            ["-tile", "8x8", "-spacing", "-3"]):
                result = tool("tileset_from_sheet", *options, "tiles.png", "out.rts", cwd=d)
                self.assertEqual(result.returncode, 2, options)

    def test_a_spriteset_past_65535_frames_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            make_pictures(d)
            # 2048 x 2056 frames of one pixel, nearly all of them different.
            result = tool("spriteset_from_sheet", "-frame", "1x1", "noise.png", "out.rss", cwd=d,
                          timeout=120)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("more than 65535", result.stdout)
            self.assertFalse(os.path.exists(os.path.join(d, "out.rss")))


if __name__ == "__main__":
    unittest.main()
