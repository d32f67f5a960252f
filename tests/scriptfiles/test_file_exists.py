"""FileExists in a real game, run from its folder and from its package: save
files (open ones count, as GetFileList lists them), files of other folders,
names the game lacks, and refused names."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kestal  # noqa: E402
from games import Base, assert_checks  # noqa: E402

MAIN = r"""
function game(which) {
  if (which == "name") FileExists("../../x");
  if (which == "directory") FileExists("x", "../..");
  same(FileExists("slot1.sav"), false, "no save yet");
  var f = OpenFile("slot1.sav");
  same(FileExists("slot1.sav"), true, "an open save file");
  f.write("map", "cave.rmp");
  f.close();
  same(FileExists("slot1.sav", "save"), true, "a written save file");
  same(FileExists("shipped.sav"), true, "a save file the game came with");
  same(FileExists("tree.png", "images"), true, "an image");
  same(FileExists("absent.png", "images"), false, "an image the game lacks");
  same(FileExists("images", "~"), false, "a folder is no file");
  same(FileExists("main.js", "images"), false, "another folder's file");
  finish();
}
"""
FILES = {"images/tree.png": b"\x89PNG not really", "save/shipped.sav": "map=village.rmp\n",
         ".kpkignore": "!/save/\n"}


class FileExists(unittest.TestCase):
    def test_in_the_folder_and_in_the_package(self):
        with Base() as base:
            game = base.add_game("files", MAIN, FILES)
            package = os.path.join(base.dir, "files.kpk")
            made = kestal.run_tool("packer", "create", game, package)
            self.assertEqual(made.returncode, 0, made.stderr)

            code, out = base.run(["-game", "files"])
            assert_checks(self, base.result("files"), 8)
            code, out = base.run([package])
            area = os.path.join(base.dir, "packages", "files.kpk")
            assert_checks(self, base.result("", root=area), 8)

    def test_refused_names(self):
        with Base() as base:
            base.add_game("files", MAIN, FILES)
            for which, message in (("name", "Invalid filename: '../../x'"),
                                   ("directory", "Invalid directory: '../..'")):
                with self.subTest(which):
                    out = base.run_until(["-game", "files", "-parameters", "'%s'" % which], message)
                    self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
