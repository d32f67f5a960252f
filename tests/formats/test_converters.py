"""The converters on files made by independent tools: sprite and tile sheets
drawn by ImageMagick, and a Tiled map written here with a CSV layer, a
base64/zlib layer, an animated tile, a collision shape and three objects. The
results are parsed straight from the file layouts and compared with
ImageMagick's own crops of the pictures. A Tiled tileset converted on its own
and embedded in a map gives the same map as one cut by map_from_tmx; object
shapes, layer scrolling and the start direction by name convert too."""
import base64
import gzip
import os
import subprocess
import tempfile
import unittest
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base  # noqa: E402
import kestal  # noqa: E402
from rmp import Reader, parse_map, parse_tileset
from rss import parse

tool = kestal.run_tool


def sh(command, cwd):
    return subprocess.run(command, shell=True, cwd=cwd, check=True, capture_output=True,
                          text=True).stdout


def crop(path, w, h, x, y, cwd):
    return kestal.rgba_pixels(path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", cwd=cwd)


def write_tmx(path, text, packed):
    """Writes the Tiled map `text` with `packed`, its compressed top layer, in base64."""
    with open(path, "w") as f:
        f.write(text % base64.b64encode(packed).decode())


SHEET_GAME = r"""
function game() {
  var s = LoadSpriteset("out.rss");
  same(s.directions[1].name + " " + s.directions[1].frames[2].index + " " +
       s.directions[1].frames[2].delay, "idle 3 7", "the converted spriteset opens");
  s.images[1].blit(0, 0);
  var c = GrabSurface(3, 3, 1, 1).getPixel(0, 0);
  same([c.red, c.green, c.blue].join(), "0,255,0", "frame 1 is the lime one");
  finish();
}
"""

# Four 8x8 tiles in a row: red, lime, blue, and yellow with a black dot.
TILES = ("convert -size 8x8 xc:red xc:lime xc:blue \\( xc:yellow -fill black "
         "-draw 'point 2,3' \\) +append tiles.png")

TMX = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="3" height="2"
     tilewidth="8" tileheight="8" infinite="0">
 <properties>
  <property name="music" value="town.ogg"/>
  <property name="start_x" type="int" value="12"/>
  <property name="start_y" type="int" value="4"/>
  <property name="start_layer" type="int" value="1"/>
  <property name="on_enter" value="Enter();"/>
 </properties>
 <tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8" tilecount="4" columns="4">
  <image source="tiles.png" width="32" height="8"/>
  <tile id="1">
   <animation><frame tileid="1" duration="100"/><frame tileid="2" duration="250"/></animation>
  </tile>
  <tile id="3">
   <objectgroup><object id="1" x="0" y="0" width="8" height="4"/></objectgroup>
  </tile>
 </tileset>
 <layer id="1" name="ground" width="3" height="2">
  <data encoding="csv">1,2,3,
4,0,2</data>
 </layer>
 <layer id="2" name="top" width="3" height="2" visible="0">
  <data encoding="base64" compression="zlib">%s</data>
 </layer>
 <objectgroup id="3" name="things">
  <object id="1" name="guard" type="person" x="16" y="12">
   <properties>
    <property name="spriteset" value="guard.rss"/>
    <property name="on_talk" value="Talk();"/>
   </properties>
   <point/>
  </object>
  <object id="2" class="trigger" x="4" y="5">
   <properties><property name="script" value="Trap();"/></properties>
   <point/>
  </object>
  <object id="3" class="zone" x="2" y="3" width="10" height="6">
   <properties>
    <property name="script" value="Zone();"/>
    <property name="reactivate_steps" type="int" value="3"/>
   </properties>
  </object>
 </objectgroup>
</map>
"""
TOP_GIDS = [0, 0, 3, 2, 0, 0x80000004]

# A tileset of its own: names by property and by class, a reflective tile, an
# animation and a collision polygon.
TSX = """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="more" tilewidth="8" tileheight="8" tilecount="4" columns="4">
 <image source="tiles.png" width="32" height="8"/>
 <tile id="0"><properties><property name="name" value="grass"/></properties></tile>
 <tile id="1" type="pond">
  <properties><property name="reflective" value="true"/></properties>
  <animation><frame tileid="1" duration="200"/><frame tileid="3" duration="50"/></animation>
 </tile>
 <tile id="2">
  <objectgroup><object id="1" x="1" y="2"><polygon points="0,0 4,0 0,5"/></object></objectgroup>
 </tile>
</tileset>
"""

# Objects as a game maker draws them: a trigger as a tile-sized rectangle, a
# person as a tile object (placed by its lower left corner), walls as a
# rectangle and a polyline; a scrolling layer; the start direction by name.
SHAPES = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="3" height="2"
     tilewidth="8" tileheight="8" infinite="0">
 <properties>
  <property name="start_direction" value="southwest"/>
  <property name="start_layer" type="int" value="1"/>
 </properties>
 <tileset firstgid="1" source="more.tsx"/>
 <layer id="1" name="clouds" width="3" height="2">
  <properties>
   <property name="scroll_x" type="float" value="0.5"/>
   <property name="scroll_y" type="float" value="-0.25"/>
  </properties>
  <data encoding="csv">1,1,1,1,1,1</data>
 </layer>
 <layer id="2" name="ground" width="3" height="2">
  <data encoding="csv">1,2,3,4,1,2</data>
 </layer>
 <objectgroup id="3" name="things">
  <object id="1" type="trigger" x="16" y="0" width="8" height="8"/>
  <object id="2" name="cat" type="person" gid="2" x="8" y="16" width="8" height="8">
   <properties><property name="spriteset" value="cat.rss"/></properties>
  </object>
  <object id="3" type="obstruction" x="0" y="0" width="24" height="4"/>
  <object id="4" type="obstruction" x="2" y="10"><polyline points="0,0 6,0 6,5"/></object>
  <object id="5" type="obstruction" x="5" y="5"><point/></object>
 </objectgroup>
</map>
"""  # the last one flipped horizontally


def top_layer():
    return b"".join(g.to_bytes(4, "little") for g in TOP_GIDS)


class Converters(unittest.TestCase):
    def convert_map(self, d, *options):
        """Converts town.tmx in `d` to town.rmp; returns the parsed map."""
        result = tool("map_from_tmx", *options, "town.tmx", "town.rmp", cwd=d)
        self.assertEqual(result.returncode, 0, result.stdout)
        with open(os.path.join(d, "town.rmp"), "rb") as f:
            return parse_map(f.read())

    def test_spriteset_from_sheet(self):
        with tempfile.TemporaryDirectory() as d:
            # Two rows of three 8x8 frames; the last frame of row 2 repeats its first.
            sh("convert -size 8x8 xc:red xc:lime xc:blue +append row1.png && "
               "convert -size 8x8 xc:yellow xc:'#80808040' xc:yellow +append row2.png && "
               "convert row1.png row2.png -append sheet.png", d)
            result = tool("spriteset_from_sheet", "-frame", "8x8", "-delays", "3,5,7",
                          "-directions", "walk,idle", "-base", "1,2,6,7", "sheet.png", "out.rss",
                          cwd=d)
            self.assertEqual(result.returncode, 0, result.stdout)
            with open(os.path.join(d, "out.rss"), "rb") as f:
                w, h, base, images, directions = parse(f.read())
            self.assertEqual((w, h, base), (8, 8, (1, 2, 6, 7)))
            expected = [crop("sheet.png", 8, 8, x, y, d) for x, y in
                        ((0, 0), (8, 0), (16, 0), (0, 8), (8, 8))]
            self.assertEqual(images, expected)
            self.assertEqual(directions, [("walk", [(0, 3), (1, 5), (2, 7)]),
                                          ("idle", [(3, 3), (4, 5), (3, 7)])])
            self.assertNotEqual(tool("spriteset_from_sheet", "sheet.png", "x.rss", cwd=d).returncode,
                                0, "a frame size is required")

            # The engine opens it: names, frames and the picture of a frame.
            with open(os.path.join(d, "out.rss"), "rb") as f:
                converted = f.read()
            with Base() as base:
                base.add_game("sheet", SHEET_GAME, {"spritesets/out.rss": converted})
                code, out = base.run(["-game", "sheet"])
                lines = base.result("sheet")
                self.assertIsNotNone(lines, out)
                self.assertEqual([l for l in lines if not l.startswith("ok")], [], out)

    def test_tileset_from_sheet(self):
        with tempfile.TemporaryDirectory() as d:
            # A 1-pixel margin and 2 pixels between 4x4 tiles: 2 columns, 2 rows.
            sh("convert -size 13x13 xc:white -fill red -draw 'rectangle 1,1 4,4' "
               "-fill lime -draw 'rectangle 7,1 10,4' -fill blue -draw 'rectangle 1,7 4,10' "
               "-fill '#12345680' -draw 'color 8,8 point' sheet.png", d)
            result = tool("tileset_from_sheet", "-tile", "4x4", "-margin", "1", "-spacing", "2",
                          "sheet.png", "out.rts", cwd=d)
            self.assertEqual(result.returncode, 0, result.stdout)
            with open(os.path.join(d, "out.rts"), "rb") as f:
                data = f.read()
            r = Reader(data)
            tileset = parse_tileset(r)
            self.assertEqual(r.pos, len(data))
            self.assertEqual((tileset["width"], tileset["height"], len(tileset["tiles"])), (4, 4, 4))
            for i, (x, y) in enumerate(((1, 1), (7, 1), (1, 7), (7, 7))):
                self.assertEqual(tileset["tiles"][i]["pixels"], crop("sheet.png", 4, 4, x, y, d), i)

    def test_tiled_map(self):
        with tempfile.TemporaryDirectory() as d:
            sh(TILES, d)
            write_tmx(os.path.join(d, "town.tmx"), TMX, zlib.compress(top_layer()))
            m = self.convert_map(d, "-fps", "40")

            self.assertEqual(m["start"], (12, 4, 1, 0))
            self.assertEqual(m["music"], "town.ogg")
            self.assertEqual(m["scripts"][0], "Enter();")
            ground, top = m["layers"]
            self.assertEqual((ground["name"], ground["width"], ground["height"]), ("ground", 3, 2))
            # gid - 1; after the tileset's four tiles and the second frame of
            # tile 1's animation come the empty tile and tile 3 flipped.
            self.assertEqual(ground["tiles"], [0, 1, 2, 3, 5, 1])
            self.assertEqual(top["tiles"], [5, 5, 2, 1, 5, 6])
            self.assertEqual(ground["flags"] & 1, 0)
            self.assertEqual(top["flags"] & 1, 1, "the hidden layer")

            tiles = m["tileset"]["tiles"]
            self.assertEqual(len(tiles), 7)
            for i in range(4):
                self.assertEqual(tiles[i]["pixels"], crop("tiles.png", 8, 8, 8 * i, 0, d), i)
            self.assertEqual(tiles[4]["pixels"], tiles[2]["pixels"], "the second frame")
            self.assertEqual(set(tiles[5]["pixels"][3::4]), {0}, "the empty tile")
            self.assertEqual(tiles[6]["pixels"],
                             kestal.rgba_pixels("tiles.png", "-crop", "8x8+24+0", "+repage",
                                                "-flop", cwd=d), "tile 3 flipped")
            # 100 ms and 250 ms at 40 frames per second: the second frame from
            # the 5th logical frame to the 14th, as a tile shows for its delay
            # and one frame more. Tile 2, a frame of tile 1's animation, stays
            # still where it stands alone.
            self.assertEqual([(t["animated"], t["next"], t["delay"]) for t in tiles[1:5]],
                             [(1, 4, 4), (0, 0, 0), (0, 0, 0), (1, 1, 9)])
            self.assertEqual(tiles[0]["animated"], 0)
            self.assertEqual(tiles[3]["segments"], [(0, 0, 8, 0), (8, 0, 8, 4), (8, 4, 0, 4),
                                                    (0, 4, 0, 0)])
            self.assertEqual(tiles[6]["segments"], [(8, 0, 0, 0), (0, 0, 0, 4), (0, 4, 8, 4),
                                                    (8, 4, 8, 0)], "flipped with its tile")

            (person,) = m["persons"]
            self.assertEqual((person["name"], person["x"], person["y"], person["layer"]),
                             ("guard", 16, 12, 1))
            self.assertEqual(person["spriteset"], "guard.rss")
            self.assertEqual(person["scripts"], ["", "", "", "Talk();", ""])
            (trigger,) = m["triggers"]
            self.assertEqual((trigger["x"], trigger["y"], trigger["layer"], trigger["script"]),
                             (4, 5, 1, "Trap();"))
            (zone,) = m["zones"]
            self.assertEqual((zone["rect"], zone["layer"], zone["steps"], zone["script"]),
                             ((2, 3, 12, 9), 1, 3, "Zone();"))

    def test_tiled_map_with_tsx_gzip_and_a_separate_tileset(self):
        with tempfile.TemporaryDirectory() as d:
            # The tileset lives in a .tsx in a subdirectory, its picture beside it.
            os.makedirs(os.path.join(d, "sets"))
            sh(TILES, os.path.join(d, "sets"))
            inline = TMX[TMX.index(" <tileset"):TMX.index("</tileset>") + len("</tileset>")]
            tsx = '<?xml version="1.0"?>\n' + inline.replace(' firstgid="1"', "")
            with open(os.path.join(d, "sets", "tiles.tsx"), "w") as f:
                f.write(tsx)
            text = TMX.replace(inline, ' <tileset firstgid="1" source="sets/tiles.tsx"/>')
            text = text.replace('compression="zlib"', 'compression="gzip"')
            write_tmx(os.path.join(d, "town.tmx"), text, gzip.compress(top_layer()))
            m = self.convert_map(d, "-tileset", "town.rts")
            self.assertEqual(m["tileset_file"], "town.rts")
            self.assertNotIn("tileset", m)
            self.assertEqual(m["layers"][1]["tiles"], [5, 5, 2, 1, 5, 6])
            with open(os.path.join(d, "town.rts"), "rb") as f:
                tiles = parse_tileset(Reader(f.read()))["tiles"]
            self.assertEqual(len(tiles), 7)
            self.assertEqual(tiles[3]["pixels"], crop("sets/tiles.png", 8, 8, 24, 0, d))
            self.assertEqual((tiles[1]["animated"], tiles[1]["next"], tiles[1]["delay"]), (1, 4, 6))

    def test_tileset_from_a_tiled_tileset_embedded_in_a_map(self):
        with tempfile.TemporaryDirectory() as d:
            sh(TILES, d)
            with open(os.path.join(d, "more.tsx"), "w") as f:
                f.write(TSX)
            result = tool("tileset_from_sheet", "-fps", "40", "more.tsx", "more.rts", cwd=d)
            self.assertEqual(result.returncode, 0, result.stdout)
            with open(os.path.join(d, "more.rts"), "rb") as f:
                tiles = parse_tileset(Reader(f.read()))["tiles"]
            # The pond's second frame is a tile of its own, after the four.
            self.assertEqual([t["name"] for t in tiles], ["grass", "pond", "", "", "pond"])
            self.assertEqual([t["reflective"] for t in tiles], [0, 1, 0, 0, 1])
            # 200 ms and 50 ms at 40 frames per second
            self.assertEqual([(t["animated"], t["next"], t["delay"]) for t in tiles],
                             [(0, 0, 0), (1, 4, 8), (0, 0, 0), (0, 0, 0), (1, 1, 1)])
            self.assertEqual(tiles[2]["segments"], [(1, 2, 5, 2), (5, 2, 1, 7), (1, 7, 1, 2)])
            for i in range(4):
                self.assertEqual(tiles[i]["pixels"], crop("tiles.png", 8, 8, 8 * i, 0, d), i)
            self.assertEqual(tiles[4]["pixels"], tiles[3]["pixels"])

            # The town with the converted tileset as its second one: its next
            # tiles move up past the first tileset's five. Converted tilesets
            # embedded, one or both, give the map that map_from_tmx makes when
            # it cuts both itself.
            inline = TMX[TMX.index(" <tileset"):TMX.index("</tileset>") + len("</tileset>")]
            with open(os.path.join(d, "town.tsx"), "w") as f:
                f.write('<?xml version="1.0"?>\n' + inline.replace(' firstgid="1"', ""))
            tool("tileset_from_sheet", "-fps", "40", "town.tsx", "town.rts", cwd=d)
            text = TMX.replace(inline, inline + '\n <tileset firstgid="5" source="more.tsx"/>')
            write_tmx(os.path.join(d, "town.tmx"), text, zlib.compress(top_layer()))
            cut = self.convert_map(d, "-fps", "40")
            self.assertEqual([t["next"] for t in cut["tileset"]["tiles"][5:10]], [0, 9, 0, 0, 6])
            for given in (["town.rts"], ["town.rts", "more.rts"]):
                options = [a for name in given for a in ("-tiles", name)]
                self.assertEqual(self.convert_map(d, "-fps", "40", *options), cut, given)

            # More converted tilesets than the map has, or one that Tiled
            # counts differently, do not convert.
            sh("convert -size 24x8 xc:red PNG32:three.png", d)
            tool("tileset_from_sheet", "-tile", "8x8", "three.png", "three.rts", cwd=d)
            for given, message in ((["town.rts", "more.rts", "more.rts"], "more converted"),
                                   (["three.rts"], "4 tiles in Tiled but 3 converted")):
                options = [a for name in given for a in ("-tiles", name)]
                result = tool("map_from_tmx", *options, "town.tmx", "bad.rmp", cwd=d)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stdout)
                self.assertFalse(os.path.exists(os.path.join(d, "bad.rmp")))

    def test_tiled_shapes_scrolling_and_start_direction(self):
        with tempfile.TemporaryDirectory() as d:
            sh(TILES, d)
            with open(os.path.join(d, "more.tsx"), "w") as f:
                f.write(TSX)
            with open(os.path.join(d, "town.tmx"), "w") as f:
                f.write(SHAPES)
            m = self.convert_map(d)
            self.assertEqual(m["start"][3], 5, "southwest")
            clouds, ground = m["layers"]
            self.assertEqual(clouds["scrolling"], (0.5, -0.25))
            self.assertEqual(clouds["flags"] & 2, 2, "scrolling needs the parallax flag")
            self.assertEqual((ground["scrolling"], ground["flags"] & 2), ((0, 0), 0))
            (trigger,) = m["triggers"]
            self.assertEqual((trigger["x"], trigger["y"], trigger["layer"]), (20, 4, 1),
                             "a rectangle's centre")
            (person,) = m["persons"]
            self.assertEqual((person["name"], person["x"], person["y"]), ("cat", 12, 12),
                             "a tile object's picture centre")
            self.assertEqual(ground["segments"], [(0, 0, 24, 0), (24, 0, 24, 4), (24, 4, 0, 4),
                                                  (0, 4, 0, 0), (2, 10, 8, 10), (8, 10, 8, 15)])
            self.assertEqual(clouds["segments"], [])

    def test_tiled_maps_that_do_not_convert(self):
        with tempfile.TemporaryDirectory() as d:
            sh(TILES, d)
            cases = {
                "iso.tmx": TMX.replace('orientation="orthogonal"', 'orientation="isometric"'),
                "cells.tmx": TMX.replace("4,0,2</data>", "4,0</data>"),
                "nopicture.tmx": TMX.replace("tiles.png", "missing.png"),
            }
            for name, text in cases.items():
                write_tmx(os.path.join(d, name), text, zlib.compress(bytes(24)))
                result = tool("map_from_tmx", name, "out.rmp", cwd=d)
                self.assertEqual(result.returncode, 1, name)
                self.assertFalse(os.path.exists(os.path.join(d, "out.rmp")), name)


if __name__ == "__main__":
    unittest.main()
