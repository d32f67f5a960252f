"""A Tiled map written here, converted with map_from_tmx, renders in the
engine exactly as Tiled's own tmxrasterizer draws the same window of it:
opaque tiles cut from a picture that ImageMagick makes."""
import os
import random
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, kestal  # noqa: E402

W, H, T = 30, 20, 16

TMX = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="%d" height="%d"
     tilewidth="%d" tileheight="%d" infinite="0">
 <properties>
  <property name="on_enter" value="shoot()"/>
 </properties>
 <tileset firstgid="1" name="tiles" tilewidth="%d" tileheight="%d" tilecount="8" columns="8">
  <image source="tiles.png" width="128" height="16"/>
 </tileset>
 <layer id="1" name="ground" width="%d" height="%d">
  <data encoding="csv">%s</data>
 </layer>
</map>
"""

GAME = r"""
function shoot() {
  var cameras = [[0, 0], [240, 160], [333, 201], [1000, 1000]];
  for (var i = 0; i < cameras.length; i++) {
    SetCameraX(cameras[i][0]); SetCameraY(cameras[i][1]);
    RenderMap();
    GrabSurface(0, 0, 320, 240).save("view" + i + ".png");
  }
  ExitMapEngine();
}
function game() { MapEngine("town.rmp", 60); }
"""

# Where each camera's window starts on the map: the centre less half the
# screen, kept inside the 480 x 320 map.
ORIGINS = [(0, 0), (80, 40), (160, 80), (160, 80)]


@unittest.skipUnless(shutil.which("tmxrasterizer"), "Tiled's tmxrasterizer is not installed")
class Tiled(unittest.TestCase):
    def test_views_match_tmxrasterizer(self):
        with games.Base() as base:
            root = base.add_game("tiled", GAME, prelude=False,
                                 files={"maps/.keep": "", "images/.keep": ""})
            work = os.path.join(base.dir, "work")
            os.makedirs(work)
            subprocess.run(["convert", "-size", "128x16", "-seed", "7", "plasma:", "-alpha", "opaque",
                            "PNG32:tiles.png"], cwd=work, check=True)
            rng = random.Random(3)
            cells = ",\n".join(",".join(str(rng.randint(1, 8)) for _ in range(W)) for _ in range(H))
            with open(os.path.join(work, "town.tmx"), "w") as f:
                f.write(TMX % (W, H, T, T, T, T, W, H, cells))
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            subprocess.run(["tmxrasterizer", "--no-smoothing", "town.tmx", "tiled.png"], cwd=work,
                           check=True, env=env, capture_output=True)
            converted = kestal.run_tool("map_from_tmx", "town.tmx", "town.rmp", cwd=work)
            self.assertEqual(converted.returncode, 0, converted.stdout)
            shutil.copy(os.path.join(work, "town.rmp"), os.path.join(root, "maps", "town.rmp"))
            code, out = base.run(["-game", "tiled"], timeout=60)
            self.assertEqual(code, 0, out)
            for i, (x, y) in enumerate(ORIGINS):
                want = kestal.rgba_pixels("tiled.png", "-crop", "320x240+%d+%d" % (x, y), "+repage",
                                          cwd=work)
                got = kestal.rgba_pixels(os.path.join(root, "images", "view%d.png" % i))
                self.assertEqual(got, want, "view %d" % i)


if __name__ == "__main__":
    unittest.main()
