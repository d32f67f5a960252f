"""Every example of the game maker's guide (docs/guide.md), run as printed.
Each example follows a marker <!-- test: name -->; every fenced block of the
guide must have one, and every name a case here. JavaScript examples are the
main script of a real game, headless, with keys pushed where the window's
events enter (input.so) and F12 screenshots read back by ImageMagick; shell
examples run in a game folder or base directory with the tools on the path
the guide sets, on inputs made here by ImageMagick, sox and Python. A run
passes when it ends by itself without a script error and shows or writes
what the guide says."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "audio"))
import kestal  # noqa: E402
import soundcheck  # noqa: E402
from games import Base  # noqa: E402

GUIDE = os.path.join(kestal.SOURCE, "docs", "guide.md")
MARKED = re.compile(r"<!-- test: ([\w.-]+) -->\n```(\w+)\n(.*?)\n```\n", re.S)


def examples():
    with open(GUIDE) as f:
        text = f.read()
    return {m.group(1): m.group(3) + "\n" for m in MARKED.finditer(text)}, text


EXAMPLES, TEXT = examples()
SCREENSHOT = "key down F12; {0} key up F12"


def guide_path():
    """PATH after the guide's own export line, run where build/ is the build
    under test."""
    with tempfile.TemporaryDirectory() as root:
        os.symlink(kestal.BUILD, os.path.join(root, "build"))
        out = subprocess.run(["bash", "-c", EXAMPLES["path"] + 'printf %s "$PATH"'], cwd=root,
                             capture_output=True, text=True, check=True).stdout
    return out.replace(os.path.join(root, "build"), kestal.BUILD)


PATH = guide_path()


def shell(test, name, cwd, **env):
    """Runs the guide's shell example `name` in cwd; returns its output."""
    run = subprocess.run(["bash", "-e", "-c", EXAMPLES[name]], cwd=cwd, capture_output=True,
                         text=True, timeout=120, env=dict(os.environ, PATH=PATH, **env))
    test.assertEqual(run.returncode, 0, name + ":\n" + run.stdout + run.stderr)
    return run.stdout


def events(*lines):
    return "; ".join(lines)


def finish(test, proc, timeout=60):
    """Waits for the engine to end by itself: a script error leaves it on its
    error screen, so one is stopped as soon as its text has come."""
    deadline, out = time.time() + timeout, b""
    os.set_blocking(proc.stdout.fileno(), False)
    while time.time() < deadline and proc.poll() is None:
        out += proc.stdout.read() or b""
        if b"error" in out.lower():
            time.sleep(0.3)
            break
        time.sleep(0.02)
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    out += proc.stdout.read() or b""
    proc.stdout.close()
    text = out.decode("latin-1")
    test.assertFalse("error" in text.lower(), text)
    test.assertEqual(proc.returncode, 0, text)
    return text


class GameBase(Base):
    """A base directory whose game "mygame" has the guide's game.kgm, scripts
    made of guide examples, and input.so as its video driver."""

    def __init__(self):
        super().__init__()
        kestal.use_input_driver(self.dir)
        self.root = self.game_dir("mygame")
        kestal.write_tree(self.root, {"game.kgm": EXAMPLES["game.kgm"]})

    def script(self, *names):
        kestal.write_tree(self.root, {"scripts/main.js": "".join(EXAMPLES[n] for n in names)})

    def play(self, test, keys, env=None):
        env = env or self.env()
        env["KESTAL_INPUT_EVENTS"] = keys
        return finish(test, self.popen(["-game", "mygame"], env=env))

    def screenshot(self):
        shots = sorted(glob.glob(os.path.join(self.dir, "screenshots", "screenshot *.png")))
        assert len(shots) == 1, shots
        return Picture(shots[0])

    def art(self, name, *convert):
        """Makes art/<name> with ImageMagick's convert."""
        path = os.path.join(self.root, "art", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", *convert, path], check=True)


class Picture:
    def __init__(self, path):
        self.width, self.height = kestal.picture_size(path)
        self.data = kestal.rgba_pixels(path)

    def at(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.data[i:i + 3])

    def count(self, x0, y0, x1, y1, match):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if match(self.at(x, y)))

    def box(self, match, x0=0, x1=None):
        """(left, top, right, bottom) of the pixels that match between columns
        x0 and x1, exclusive."""
        points = [(x, y) for y in range(self.height) for x in range(x0, x1 or self.width)
                  if match(self.at(x, y))]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if points else None


def bright(p):
    return min(p) > 200


def near(colour, tolerance=12):
    return lambda p: all(abs(a - b) <= tolerance for a, b in zip(p, colour))


# The village of the map example, as Tiled writes it: walls round grass,
# the wall tile's collision rectangle, a guard who talks and a miller who
# walks on his own.
GRASS, WALL = (60, 140, 60), (96, 96, 112)
HERO, GUARD = (200, 50, 50), (50, 50, 200)
VILLAGE = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.1" orientation="orthogonal" renderorder="right-down"
     width="20" height="15" tilewidth="16" tileheight="16" infinite="0" nextlayerid="3"
     nextobjectid="3">
 <properties>
  <property name="start_x" type="int" value="160"/>
  <property name="start_y" type="int" value="136"/>
 </properties>
 <tileset firstgid="1" name="village" tilewidth="16" tileheight="16" tilecount="2" columns="2">
  <image source="tiles.png" width="32" height="16"/>
  <tile id="1">
   <objectgroup draworder="index" id="2">
    <object id="1" x="0" y="0" width="16" height="16"/>
   </objectgroup>
  </tile>
 </tileset>
 <layer id="1" name="ground" width="20" height="15">
  <data encoding="csv">
%s
</data>
 </layer>
 <objectgroup id="2" name="people">
  <object id="1" name="guard" class="person" x="160" y="72">
   <properties>
    <property name="on_talk" value="say(&quot;Welcome to the village.&quot;)"/>
    <property name="spriteset" value="guard.rss"/>
   </properties>
   <point/>
  </object>
  <object id="2" name="miller" class="person" x="56" y="184">
   <properties>
    <property name="on_generate_commands" value="wander()"/>
    <property name="spriteset" value="guard.rss"/>
   </properties>
   <point/>
  </object>
 </objectgroup>
</map>
"""


def village_cells():
    rows = []
    for y in range(15):
        rows.append(",".join("2" if x in (0, 19) or y in (0, 14) else "1" for x in range(20)))
    return ",\n".join(rows)


def village_art(test, base):
    """The village's pictures and Tiled map in art/, converted by the guide's
    map tools."""
    base.art("tiles.png", "-size", "16x16", "xc:" + hexed(GRASS), "xc:" + hexed(WALL), "+append")
    base.art("hero.png", "-size", "32x192", "xc:" + hexed(HERO))
    base.art("guard.png", "-size", "32x192", "xc:" + hexed(GUARD))
    with open(os.path.join(base.root, "art", "village.tmx"), "w") as f:
        f.write(VILLAGE % village_cells())
    shell(test, "map-tools", base.root)


def hexed(rgb):
    return "#%02x%02x%02x" % rgb


class Guide(unittest.TestCase):
    def test_every_example_is_marked_and_has_a_case(self):
        fences = len(re.findall(r"^```\w+$", TEXT, re.M))
        self.assertEqual(fences, len(EXAMPLES), "a fenced block without its test marker")
        prose = re.sub(r"^```\w+\n.*?^```$", "", TEXT, flags=re.S | re.M)
        indented = [line for line in prose.splitlines() if re.match(r"    \S", line)]
        self.assertEqual(indented, [], "examples belong in marked fenced blocks")
        cases = {"path", "game.kgm", "hello", "main-loop", "drawing", "font-and-window-tools",
                 "font-and-window", "map-direct", "map-tools", "map", "wander", "sound-tools", "sound",
                 "saving", "toolkit", "package", "replay", "walkthrough", "game-test", "config",
                 "driver-settings", "console", "edit-loop-config", "resource-error",
                 "gl-config", "3d"}  # the last two in test_guide_x11.py
        self.assertEqual(set(EXAMPLES), cases)

    def test_hello(self):
        with GameBase() as base:
            base.script("hello")
            base.play(self, events("3 " + SCREENSHOT.format(4), "6 key down Escape"))
            shot = base.screenshot()
            self.assertEqual((shot.width, shot.height), (320, 240))  # game.kgm's screen
            self.assertGreater(shot.count(8, 8, 200, 24, bright), 40, "the greeting")
            self.assertEqual(shot.count(0, 40, 320, 240, lambda p: p != (0, 0, 0)), 0)

    def test_main_loop(self):
        with GameBase() as base:
            base.script("main-loop")
            base.play(self, events("3 key down Right", "23 key up Right", "25 " + SCREENSHOT.format(26),
                                   "28 key down Escape"))
            left, top, right, bottom = base.screenshot().box(near((60, 120, 255), 0))
            self.assertEqual((top, bottom, right - left), (110, 130, 20))
            self.assertGreater(left, 150, "held Right moves the square right")

    def test_drawing(self):
        with GameBase() as base:
            os.makedirs(os.path.join(base.root, "images"))
            subprocess.run(["convert", "-size", "16x32", "xc:#503010",
                            os.path.join(base.root, "images", "tree.png")], check=True)
            base.script("drawing")
            base.play(self, events("3 " + SCREENSHOT.format(4), "6 key down Escape"))
            shot = base.screenshot()
            self.assertTrue(near((30, 40, 110))(shot.at(5, 1)), "the sky at the top")
            self.assertTrue(near((200, 110, 80), 24)(shot.at(5, 158)), "dusk at the horizon")
            self.assertEqual(shot.at(5, 200), (40, 120, 50), "grass")
            self.assertEqual(shot.at(252, 55), (255, 210, 60), "the sun from its surface")
            self.assertEqual(shot.at(68, 140), (0x50, 0x30, 0x10), "the tree from images/")
            box = shot.count(16, 184, 304, 224, lambda p: p != (40, 120, 50))
            self.assertGreater(box, 288 * 40 * 0.9, "the window covers the grass")
            gold = shot.count(16, 184, 304, 224, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 120)
            self.assertGreater(gold, 40, "the text in gold")

    def test_font_and_window(self):
        with GameBase() as base:
            pieces = {"upper_left": "#c83232", "upper_right": "#c83232", "lower_left": "#c83232",
                      "lower_right": "#c83232", "top": "#3264c8", "bottom": "#3264c8",
                      "left": "#3264c8", "right": "#3264c8", "background": "#303030"}
            for piece, colour in pieces.items():
                base.art("window/%s.png" % piece, "-size", "8x8", "xc:" + colour)
            shell(self, "font-and-window-tools", base.root)
            base.script("font-and-window")
            base.play(self, events("3 " + SCREENSHOT.format(4), "6 key down Escape"))
            shot = base.screenshot()
            self.assertEqual(shot.at(50, 140), (0x30, 0x30, 0x30), "the background")
            self.assertEqual(shot.at(100, 86), (0x32, 0x64, 0xc8), "the top edge")
            self.assertEqual(shot.at(36, 86), (0xc8, 0x32, 0x32), "the upper left corner")
            text = shot.box(bright)
            self.assertIsNotNone(text, "the text")
            left, top, right, bottom = text
            self.assertTrue(40 < left and right < 280 and 110 <= top and bottom < 135, text)
            self.assertLess(abs((left + right) / 2 - 160), 4, "centred by its measured width")

    def test_map(self):
        with GameBase() as base:
            village_art(self, base)
            base.script("map", "wander")
            # F1 turns the map engine's frame pacing off, so each frame flips
            # once. Up walks the hero into the guard, Space talks, F12 takes
            # the text box, Enter closes it and Escape leaves the map engine.
            base.play(self, events("1 key down F1", "2 key up F1", "3 key down Up", "70 key up Up",
                                   "72 key down Space", "73 key up Space",
                                   "80 " + SCREENSHOT.format(81), "85 key down Return",
                                   "86 key up Return", "90 key down Escape"))
            shot = base.screenshot()
            self.assertEqual(shot.at(2, 2), WALL)
            self.assertEqual(shot.at(40, 40), GRASS)
            hero, guard = shot.box(near(HERO, 0)), shot.box(near(GUARD, 0), 120, 200)  # not the miller
            self.assertEqual(hero[2] - hero[0], 16, "the hero, 16 wide")
            self.assertLess(hero[1], 100, "the hero walked north")
            # Bases are the bottom rows 19 to 23: the hero stops with his
            # touching the guard's, so he stands 5 pixels lower.
            self.assertEqual((hero[0], hero[1]), (guard[0], guard[1] + 5), "stopped by the guard")
            box = shot.count(16, 184, 304, 224, lambda p: p not in (GRASS, WALL, HERO, GUARD))
            self.assertGreater(box, 288 * 40 * 0.8, "the text box")
            self.assertGreater(shot.count(16, 184, 304, 224, bright), 40, "its text")

    def test_map_direct(self):
        # The village opened from Tiled's file: walls round grass, and the
        # guard, a person on the map, stands where Tiled placed him.
        with GameBase() as base:
            village_art(self, base)  # the spritesets
            for name in ("village.tmx", "tiles.png"):
                shutil.copy(os.path.join(base.root, "art", name), os.path.join(base.root, "maps"))
            os.remove(os.path.join(base.root, "maps", "village.rmp"))
            base.script("map-direct", "wander")
            base.play(self, events("3 " + SCREENSHOT.format(4), "8 key down Escape"))
            shot = base.screenshot()
            self.assertEqual(shot.at(2, 2), WALL)
            self.assertEqual(shot.at(40, 40), GRASS)
            guard = shot.box(near(GUARD, 0), 120, 200)
            self.assertEqual((guard[2] - guard[0], guard[3] - guard[1]), (16, 24), "the guard")

    def test_sound(self):
        with soundcheck.Base() as base:
            kestal.write_tree(base.game, {"game.kgm": EXAMPLES["game.kgm"],
                                          "scripts/main.js": EXAMPLES["sound"]})
            shell(self, "sound-tools", base.game)
            finish(self, base.popen(["-game", "sound"], env=base.env()))
            mix = base.mix()
            sounds = mix.segments()
            self.assertEqual(len(sounds), 1, sounds)
            start, end = sounds[0]
            self.assertTrue(0.25 < end - start < 0.45, sounds)  # 0.4 s, the end faded out
            self.assertAlmostEqual(mix.frequency(start + 0.02, start + 0.2), 880, delta=20)

    def test_saving(self):
        with GameBase() as base:
            base.script("saving")
            base.play(self, "")
            with open(os.path.join(base.root, "save", "slot1.sav")) as f:
                saved = dict(line.strip().split("=", 1) for line in f if "=" in line)
            self.assertEqual(saved, {"map": "cave.rmp", "x": "120", "y": "64", "lantern": "1"})

    def test_toolkit(self):
        with GameBase() as base:
            base.script("toolkit")
            # The first box types for a few frames, then confirm shows it whole and turns
            # it; down and confirm pick slot 2; confirm closes the list; the fade ends.
            base.play(self, events("4 key down Space", "5 key up Space", "7 key down Space",
                                   "8 key up Space", "10 key down Down", "11 key up Down",
                                   "12 key down Space", "13 key up Space",
                                   "16 " + SCREENSHOT.format(17), "20 key down Space",
                                   "21 key up Space"))
            with open(os.path.join(base.root, "save", "slot2.sav")) as f:
                saved = dict(line.strip().split("=", 1) for line in f if "=" in line)
            self.assertEqual(saved, {"place": "Mossford", "seconds": "95", "data": '{"quest":1}'})
            self.assertFalse(os.path.exists(os.path.join(base.root, "save", "slot1.sav")))
            shot = base.screenshot()
            self.assertGreater(shot.count(16, 160, 304, 224, bright), 40, "the list of slots")

    def test_package(self):
        with GameBase() as base:
            base.script("hello")
            env = {"KESTAL_DIRECTORY": base.dir, "SDL_VIDEODRIVER": "offscreen",
                   "ALSOFT_DRIVERS": "null", "SDL_AUDIODRIVER": "dummy",
                   "KESTAL_INPUT_EVENTS": events("3 " + SCREENSHOT.format(4), "6 key down Escape")}
            out = shell(self, "package", base.dir, **env)
            self.assertNotIn("error", out.lower())
            self.assertTrue(os.path.isfile(os.path.join(base.dir, "mygame.kpk")))
            self.assertTrue(os.path.isdir(os.path.join(base.dir, "packages", "mygame.kpk")))
            self.assertGreater(base.screenshot().count(8, 8, 200, 24, bright), 40)

    def test_replay(self):
        with GameBase() as base:
            base.script("game-test")
            env = {"KESTAL_DIRECTORY": base.dir, "SDL_VIDEODRIVER": "offscreen",
                   "ALSOFT_DRIVERS": "null", "SDL_AUDIODRIVER": "dummy",
                   "KESTAL_INPUT_EVENTS": events("2 key down Return", "4 key up Return",
                                                 "6 key down Right", "60 key up Right")}
            out = shell(self, "replay", base.dir, **env)
            self.assertEqual(out.count("Test passed: walked 40"), 3, out)
            self.assertIn("Replay stopped at frame 30", out)
            self.assertTrue(os.path.isfile(os.path.join(base.dir, "play-frame-30.png")))

    def test_walkthrough(self):
        with GameBase() as base:
            base.script("game-test")
            kestal.write_tree(base.dir, {"walkthrough.txt": EXAMPLES["walkthrough"] + "\n"})
            code, out = base.run(["-game", "mygame", "-replay", "walkthrough.txt"])
            self.assertEqual(code, 0, out)
            self.assertIn("Test passed: walked 40", out)

    def test_config(self):
        with Base() as base:
            out = shell(self, "config", base.dir, KESTAL_DIRECTORY=base.dir)
            self.assertIn("standard32.so", out.split())
            self.assertIn("null.so", out.split())
            with open(os.path.join(base.dir, "engine.ini")) as f:
                ini = f.read()
            for section, line in (("Video", "Driver=standard32.so"), ("Input player 0", "KEY_UP=KEY_W"),
                                  ("VideoCapture", "Mode=1")):
                self.assertRegex(ini, r"\[%s\]\n(?:[^\[]*\n)?%s\n" % (re.escape(section), line))

    def test_console(self):
        with GameBase() as base:
            base.engine_ini("[Video]\nDriver=input.so\n[Script]\nConsole=1\n")
            base.script("console")
            text = base.play(self, events("3 key down `", "4 text gold = 99", "5 key down Return",
                                          "7 key down `", "9 " + SCREENSHOT.format(10),
                                          "12 key down Escape"))
            self.assertIn('scripts/main.js:3: starting with 10 gold {"potions":[1,2]}\n', text)
            self.assertIn("> gold = 99\n99\n", text)
            self.assertGreater(base.screenshot().count(8, 8, 200, 24, bright), 40, "Gold: 99")

    def test_edit_loop_config(self):
        with Base() as base:
            shell(self, "edit-loop-config", base.dir, KESTAL_DIRECTORY=base.dir)
            with open(os.path.join(base.dir, "engine.ini")) as f:
                self.assertIn("[Script]\nConsole=1\nRunawayLimit=2000\n", f.read())

    def test_resource_error(self):
        with GameBase() as base:
            kestal.write_tree(base.root, {"scripts/main.js": "function game() { LoadSound('boom.wav'); }\n"})
            out = base.run_until(["-game", "mygame"], "no such file", quiet=0.3)
            self.assertIn(EXAMPLES["resource-error"], out)

    def test_driver_settings(self):
        def keys(text):
            return dict(line.split("=", 1) for line in text.splitlines()
                        if "=" in line and not line.startswith("#"))
        with open(os.path.join(kestal.BASE, "system", "video", "standard32.ini")) as f:
            self.assertEqual(keys(EXAMPLES["driver-settings"]), keys(f.read()))


if __name__ == "__main__":
    unittest.main()
