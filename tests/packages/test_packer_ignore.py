"""packer create leaves out what the defaults and a game's .kpkignore name,
and lists it: a game folder with pictures made by ImageMagick, art sources,
the files a run writes and an earlier package."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kpk  # noqa: E402
import kestal  # noqa: E402

PICTURES = ["images/tree.png", "images/wip/sketch.png", "art/hero.png", "screenshots/shot.png",
            "maps/cache/tiles.png"]
TEXTS = {
    "game.kgm": "name=Ignored\nscript=main.js\n",
    "scripts/main.js": "function game() {}\n",
    "scripts/notes.txt~": "editor backup\n",
    "art/hero.psd.txt": "layers\n",
    "save/slot1.sav": "map=cave.rmp\n",
    "logs/run.log": "a line\n",
    "old.kpk": ".kpk",
    "sounds/old.kpk": ".kpk",
    "other/save/kept.txt": "only the top-level save/ is the game's\n",
    "other/keep.tmp": "taken back in\n",
    "other/drop.tmp": "left out\n",
}
IGNORE = """# art sources and editor leftovers
art/
!art/hero.png
*~
**/cache/
images/wip
*.tmp
!other/keep.tmp
!/logs/
"""
PACKED = ["game.kgm", "images/tree.png", "logs/run.log", "other/keep.tmp", "other/save/kept.txt",
          "scripts/main.js"]
SKIPPED = [".kpkignore", "art/", "images/wip/", "maps/cache/", "old.kpk", "other/drop.tmp",
           "save/", "screenshots/", "scripts/notes.txt~", "sounds/old.kpk"]


class PackerIgnore(unittest.TestCase):
    def pack(self, ignore):
        with tempfile.TemporaryDirectory() as tmp:
            game = os.path.join(tmp, "game")
            kestal.write_tree(game, TEXTS)
            if ignore is not None:
                kestal.write_tree(game, {".kpkignore": ignore})
            for i, name in enumerate(PICTURES):
                os.makedirs(os.path.dirname(os.path.join(game, name)), exist_ok=True)
                subprocess.run(["convert", "-size", "8x8", "xc:rgb(%d,90,40)" % (i * 50),
                                os.path.join(game, name)], check=True)
            out = os.path.join(tmp, "game.kpk")
            made = kestal.run_tool("packer", "create", game, out)
            self.assertEqual(made.returncode, 0, made.stderr)
            with open(out, "rb") as f:
                entries = dict(kpk.parse(f.read()))
            for name, data in entries.items():
                with open(os.path.join(game, name), "rb") as f:
                    self.assertEqual(f.read(), data, name)
            return sorted(entries), made.stdout.splitlines()

    def test_kpkignore_rules_after_the_defaults(self):
        packed, listed = self.pack(IGNORE)
        self.assertEqual(packed, PACKED)
        self.assertEqual(listed, ["skipped " + name for name in SKIPPED])

    def test_defaults_without_a_kpkignore(self):
        packed, listed = self.pack(None)
        self.assertNotIn("save/slot1.sav", packed)
        self.assertNotIn("logs/run.log", packed)
        self.assertIn("art/hero.png", packed)
        self.assertIn("other/save/kept.txt", packed)
        self.assertEqual(listed, ["skipped " + name for name in
                                  ["logs/", "old.kpk", "save/", "screenshots/", "sounds/old.kpk"]])


if __name__ == "__main__":
    unittest.main()
