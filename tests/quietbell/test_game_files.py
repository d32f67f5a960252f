"""The built demo game, games/quietbell: every file its design needs is there,
each converted map, tileset and spriteset parses from its file layout, the
places where the player stands or arrives are free of obstructions and off
the triggers, and the real engine opens every picture, font, window style,
spriteset and sound."""
import os
import re
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "formats"))
import games  # noqa: E402
import kestal  # noqa: E402
from rmp import parse_map  # noqa: E402
from rss import parse as parse_spriteset  # noqa: E402

GAME = os.path.join(kestal.BASE, "games", "quietbell")
COMPASS = ["north", "northeast", "east", "southeast", "south", "southwest", "west", "northwest"]
PERSONS = ["wren", "maren", "ilse", "tobin", "pip"]
FILES = {
    "": ["game.kgm"],
    "scripts": ["main.js"],
    "maps": ["mossford.rmp", "elder_house.rmp", "hollow.rmp"],
    "spritesets": [p + ".rss" for p in PERSONS] + ["jackdaw.rss", "bat.rss", "clapper.rss"],
    "images": ["title.png", "lantern_light.png", "glow.png"],
    "fonts": ["title.rfn"],
    "windowstyles": ["quietbell.rws"],
    "sounds": ["theme.mid", "village.mod", "house.m3u", "cave.ogg"] + [
        s + ".wav" for s in ("talk", "cursor", "confirm", "cancel", "door", "pickup", "save",
                             "bell", "bats", "drip", "water", "caw")],
}
# what each map must show of the map engine: (reflective layers, parallax layers)
FEATURES = {"mossford.rmp": (1, 1), "hollow.rmp": (1, 1), "elder_house.rmp": (0, 0)}
PERSON_BASE = (4, 19, 11, 23)  # the persons' spritesets, 16x24


def path(*parts):
    return os.path.join(GAME, *parts)


def read_map(name):
    with open(path("maps", name), "rb") as f:
        return parse_map(f.read())


def segments_at(m, layer, x, y):
    """The obstruction segments around (x, y) in map pixels: the layer's own
    and those of the tiles whose cells are near, moved to map coordinates."""
    tileset, lay = m["tileset"], m["layers"][layer]
    tw, th = tileset["width"], tileset["height"]
    out = list(lay["segments"])
    for row in range(y // th - 1, y // th + 2):
        for col in range(x // tw - 1, x // tw + 2):
            if 0 <= col < lay["width"] and 0 <= row < lay["height"]:
                tile = tileset["tiles"][lay["tiles"][row * lay["width"] + col]]
                out += [(x1 + col * tw, y1 + row * th, x2 + col * tw, y2 + row * th)
                        for x1, y1, x2, y2 in tile["segments"]]
    return out


def obstructed(m, layer, x, y, base=PERSON_BASE):
    """Whether a person with that base standing at (x, y) touches a segment or
    stands inside a closed shape (even-odd crossings of a ray to the left)."""
    cx, cy = (base[0] + base[2]) // 2, (base[1] + base[3]) // 2
    left, right = x + base[0] - cx, x + base[2] - cx
    top, bottom = y + base[1] - cy, y + base[3] - cy
    crossings = 0
    for x1, y1, x2, y2 in segments_at(m, layer, x, y):
        if (min(x1, x2) <= right and max(x1, x2) >= left and
                min(y1, y2) <= bottom and max(y1, y2) >= top):
            return True
        if (y1 > y) != (y2 > y) and x1 + (y - y1) * (x2 - x1) / (y2 - y1) < x:
            crossings += 1
    return crossings % 2 == 1


def trigger_at(m, x, y):
    """The first trigger that a player at (x, y) stands on, with 16x16 tiles."""
    for t in m["triggers"]:
        if -8 <= t["x"] - x < 8 and -8 <= t["y"] - y < 8:
            return t
    return None


class GameFiles(unittest.TestCase):
    def test_files_are_there(self):
        missing = [os.path.join(d, f) for d, names in FILES.items() for f in names
                   if not os.path.isfile(path(d, f))]
        self.assertEqual(missing, [])

    def test_maps(self):
        for name, (reflective, parallax) in FEATURES.items():
            with self.subTest(map=name):
                m = read_map(name)
                tiles = m["tileset"]["tiles"]
                self.assertEqual((m["tileset"]["width"], m["tileset"]["height"]), (16, 16))
                for layer in m["layers"]:
                    self.assertLess(max(layer["tiles"]), len(tiles), layer["name"])
                self.assertEqual(sum(1 for l in m["layers"] if l["reflective"]), reflective)
                self.assertEqual(sum(1 for l in m["layers"] if l["flags"] & 2), parallax)
                self.assertTrue(any(t["animated"] for t in tiles), "animated water or fire")
                for i, t in enumerate(tiles):
                    if t["animated"]:
                        self.assertTrue(self.chain_returns(tiles, i), "tile %d's animation" % i)
                self.assertTrue(self.music_exists(m["music"]), m["music"])
                for person in m["persons"]:
                    self.assertTrue(os.path.isfile(path("spritesets", person["spriteset"])),
                                    person["name"])
                    self.assertTrue(any(person["scripts"]), person["name"] + " does nothing")
                self.assertTrue(m["triggers"], "a map without a way out")
                sx, sy, layer, _ = m["start"]
                self.assertFalse(obstructed(m, layer, sx, sy), "the start is inside a wall")
                self.assertIsNone(trigger_at(m, sx, sy), "the start stands on a trigger")

    def chain_returns(self, tiles, first):
        """An animated tile's chain comes back to it, every step with a delay."""
        index, seen = first, set()
        while index not in seen:
            seen.add(index)
            if not tiles[index]["animated"] or tiles[index]["delay"] < 1:
                return False
            index = tiles[index]["next"]
        return index == first

    def music_exists(self, music):
        if not music.endswith(".m3u"):
            return os.path.isfile(path("sounds", music))
        with open(path("sounds", music)) as f:
            entries = [l.strip() for l in f if l.strip() and not l.startswith("#")]
        return entries and all(os.path.isfile(path("sounds", e)) for e in entries)

    def test_persons_and_doors_stand_free(self):
        """Map persons stand where they can move, and every Travel() of a
        trigger arrives on a free spot of an existing map, off its triggers
        (else the player would be sent straight back)."""
        maps = {name: read_map(name) for name in FEATURES}
        travels = 0
        for name, m in maps.items():
            for person in m["persons"]:
                if person["spriteset"] in (p + ".rss" for p in PERSONS):
                    self.assertFalse(obstructed(m, person["layer"], person["x"], person["y"]),
                                     "%s in %s" % (person["name"], name))
            for trigger in m["triggers"]:
                self.assertTrue(trigger["script"], "an empty trigger in " + name)
                for target, x, y in re.findall(r'Travel\("([^"]+)", (\d+), (\d+)',
                                               trigger["script"]):
                    travels += 1
                    with self.subTest(source=name, target=target):
                        self.assertIn(target, maps)
                        goal = maps[target]
                        layer = goal["start"][2]
                        x, y = int(x), int(y)
                        w, h = goal["layers"][layer]["width"], goal["layers"][layer]["height"]
                        self.assertTrue(0 <= x < w * 16 and 0 <= y < h * 16)
                        self.assertFalse(obstructed(goal, layer, x, y))
                        self.assertIsNone(trigger_at(goal, x, y))
        self.assertGreaterEqual(travels, 4)

    def test_spritesets(self):
        for name in FILES["spritesets"]:
            with self.subTest(spriteset=name):
                with open(path("spritesets", name), "rb") as f:
                    w, h, base, images, directions = parse_spriteset(f.read())
                self.assertEqual([d for d, _ in directions], COMPASS)
                frames = [f for _, fs in directions for f in fs]
                self.assertTrue(all(index < len(images) and delay > 0 for index, delay in frames))
                self.assertTrue(base[0] <= base[2] < w and base[1] <= base[3] < h)
                if name[:-4] in PERSONS:
                    self.assertEqual((w, h, base), (16, 24, PERSON_BASE))
                    self.assertTrue(all(len(fs) == 4 for _, fs in directions))
                    # walking changes the picture in every direction
                    self.assertTrue(all(len({i for i, _ in fs}) > 1 for _, fs in directions))

    def test_pictures_and_sounds_by_other_tools(self):
        self.assertEqual(kestal.picture_size(path("images", "title.png")), (320, 240))
        for name in FILES["sounds"]:
            if name.endswith((".wav", ".ogg")):
                seconds = subprocess.run(["soxi", "-D", path("sounds", name)],
                                         capture_output=True, text=True, check=True).stdout
                self.assertGreater(float(seconds), 0.02, name)

    def test_the_engine_opens_everything(self):
        loads = ["LoadImage(%r)" % n for n in FILES["images"]] + \
            ["LoadSurface(%r)" % n for n in FILES["images"]] + \
            ["LoadSpriteset(%r)" % n for n in FILES["spritesets"]] + \
            ["LoadFont('title.rfn')", "LoadWindowStyle('quietbell.rws')"]
        sounds = [n for n in FILES["sounds"] if not n.endswith(".m3u")]
        script = "function game() {\n"
        for call in loads:
            script += "  try { %s; check(true, %r); } catch (e) { check(false, %r + e); }\n" % (
                call, call, call)
        for name in sounds:
            script += ("  try { check(LoadSound(%r, false).getLength() > 0, %r); }"
                       " catch (e) { check(false, %r + e); }\n" % (name, name, name))
        script += "  finish();\n}\n"
        with games.Base("[Audio]\nPreference=2\n") as base:
            root = base.game_dir("check")
            shutil.copytree(GAME, root)
            kestal.write_tree(root, {"scripts/main.js": games.PRELUDE + script,
                                     "game.kgm": kestal.kgm(name="check", script="main.js")})
            code, out = base.run(["-game", "check"])
            games.assert_checks(self, base.result("check"), len(loads) + len(sounds))


if __name__ == "__main__":
    unittest.main()
