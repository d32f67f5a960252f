"""Names that a script or a map file gives the map engine pass the file-name
rule of every loader, and one that breaks it fails like a missing file: a map
name and a map's tileset string, a spriteset named by CreatePerson or by a
map's person, a map's music and playlist. Each case names a valid resource
placed outside the game directory, which a load that ignored the rule would
open (and then say so). A tileset string is judged as the name a script
would give it: the map's directory as the script named it, then the string,
so a map in the game's root ("~/") takes no parent step. Where the engine
says where it looked for a resource, it does not look for a refused name,
which would tell what lies outside."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import assert_messages, maps, standard_map  # noqa: E402
import rss  # noqa: E402

OUT = "../../../outside/"  # from a kind's directory of the game to the base's outside/
OPENED = "Abort('opened outside\\n')"
SPRITE = rss.version3(4, 4, [rss.solid(4, 4, (255, 0, 0, 255))], [("south", [(0, 8)])])
TILES = maps.tileset(maps.tiles(4))


def tiles_from(tileset_file):
    return maps.map_file([maps.Layer(4, 4)], tileset_file=tileset_file, scripts={0: OPENED})


FILES = {
    "maps/change.rmp": standard_map(scripts={0: "ChangeMap('%sa.rmp')" % OUT}),
    "maps/person.rmp": standard_map(entities=[maps.person(40, 56, 0, "m", OUT + "p.rss")],
                                    scripts={0: OPENED}),
    "maps/tiles.rmp": tiles_from(OUT + "t.rts"),
    "maps/music.rmp": standard_map(music=OUT + "m.m3u", scripts={0: OPENED}),
    "maps/sound.rmp": standard_map(music=OUT + "s.wav", scripts={0: OPENED}),
    "root.rmp": tiles_from("../t.rts"),  # the game's root: ../ is games/
    "maps/beside.rmp": tiles_from("../beside.rts"),  # one step up stays in the game
    "beside.rts": TILES,
    "spritesets/own.rss": SPRITE,  # the kinds' directories exist, as in any game
    "sounds/own.wav": b"",
}

CASES = [
    ("MapEngine('%sa.rmp', 60)" % OUT,
     "MapEngine() failed\nCould not load map '%sa.rmp'\nNot looked for: " % OUT),
    ("MapEngine('change.rmp', 60)", "ChangeMap() failed\nCould not load map '%sa.rmp'" % OUT),
    ("CreatePerson('a', '%sp.rss', false); Abort('created outside\\n')" % OUT,
     "CreatePerson() failed\nCould not load spriteset: '%sp.rss'\nPerson: name=[a]\n"
     "Not looked for: " % OUT),
    ("MapEngine('person.rmp', 60)",
     "MapEngine() failed\nCould not load spriteset: '%sp.rss'\nPerson: name=[m], x=[2], y=[3]" % OUT),
    ("MapEngine('tiles.rmp', 60)", "MapEngine() failed\nCould not load map 'tiles.rmp'"),
    ("MapEngine('~/root.rmp', 60)", "MapEngine() failed\nCould not load map '~/root.rmp'"),
    ("MapEngine('music.rmp', 60)", "MapEngine() failed\nCould not load playlist '%sm.m3u'" % OUT),
    ("MapEngine('sound.rmp', 60)",
     "MapEngine() failed\nCould not load background music '%ss.wav'" % OUT),
    ("MapEngine('beside.rmp', 60)", "opened outside"),
]


def silence():
    """Half a second of silent 8-bit mono WAV at 8 kHz."""
    data = bytes([128]) * 4000
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" +
            struct.pack("<I", len(data)) + data)


OUTSIDE = {  # in the base directory, beside games/
    "outside/a.rmp": standard_map(scripts={0: OPENED}),
    "outside/p.rss": SPRITE,
    "outside/t.rts": TILES,
    "outside/m.m3u": "nothing.wav\n",
    "outside/s.wav": silence(),
    "games/t.rts": TILES,
}


class ResourceNames(unittest.TestCase):
    def test_names_that_leave_the_game_load_nothing(self):
        assert_messages(self, CASES, FILES, base_files=OUTSIDE)


if __name__ == "__main__":
    unittest.main()
