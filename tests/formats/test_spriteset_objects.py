"""Spriteset objects in a real game run: the tree built from a file, the
cache, created and cloned spritesets, edits written by save, images that
outlive their spriteset object, and every conversion message a script can
reach."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base  # noqa: E402
from rss import parse, solid, version3  # noqa: E402

RED, BLUE = (200, 10, 20, 255), (5, 6, 250, 128)
GUARD = version3(2, 2, [solid(2, 2, RED), solid(2, 2, BLUE)],
                 [("walk", [(0, 4), (1, 6)]), ("run", [(1, 2)])], base=(0, 1, 1, 1))
OTHER = version3(1, 1, [solid(1, 1, (77, 88, 99, 255))], [("only", [(0, 1)])])

MAIN = r"""
function game() {
  var s = LoadSpriteset("guard.rss");
  same(s.filename, "spritesets/guard.rss", "filename of a loaded spriteset");
  same(s.images.length, 2, "images");
  same(s.images[1].width, 2, "image width");
  same(s.images[0].spriteset, s, "an image names its spriteset");
  same(s.directions.length, 2, "directions");
  same(s.directions[1].name, "run", "direction name");
  same(s.directions[0].frames[1].index, 1, "frame index");
  same(s.directions[0].frames[1].delay, 6, "frame delay");
  same([s.base.x1, s.base.y1, s.base.x2, s.base.y2].join(), "0,1,1,1", "base");
  same(Object.keys(s).join(), "images,directions,base,filename", "data properties enumerate");
  s.images = null;
  same(s.images.length, 2, "images cannot be reassigned");
  same(s.save.length + "," + s.clone.length, "1,0", "declared counts");

  var again = LoadSpriteset("guard.rss");
  same(again.directions[0].frames.length, 2, "a second load of the same file");
  var shared = LoadSpriteset("/common/shared.rss");
  same(shared.filename + " " + shared.directions[0].name, "common/shared.rss only",
       "a spriteset below the base directory");
  same(LoadSpriteset("guard.rss").images.length, 2, "the game's directory again afterwards");

  var c = CreateSpriteset(4, 3, 2, 2, 3);
  same(c.filename, "", "created spritesets have no file name");
  same(c.images.length + "," + c.directions.length + "," + c.directions[1].frames.length,
       "2,2,3", "created sizes");
  same(c.directions[1].name + "," + c.directions[1].frames[2].index + "," +
       c.directions[1].frames[2].delay, "unnamed,0,8", "created frames");
  same([c.base.x1, c.base.y1, c.base.x2, c.base.y2].join(), "0,0,4,3", "created base");
  same(CreateSpriteset(1, 1, 1, 1, 1).images[0].width, 1, "a 1x1 spriteset");

  var k = s.clone();
  same(k.filename, "", "clones have no file name");
  check(k.images[0] !== s.images[0], "a clone has its own images");
  same(k.directions[1].frames[0].index, 1, "a clone keeps the frames");

  // Edits: a new frame object, a new name, delay 0; save writes them.
  s.directions[0].frames[0] = { index: 1, delay: 0 };
  s.directions[1].name = "sprint";
  same(s.directions[1].name, "sprint", "a direction name is writable");
  same(s.save("edited.rss"), true, "save");
  same(c.save("created.rss"), true, "save a created spriteset");

  // An image kept after its spriteset object is dropped still draws.
  var image = LoadSpriteset("other.rss").images[0];
  for (var i = 0; i < 3; ++i) { GarbageCollect(); CreateSpriteset(8, 8, 4, 4, 4); }
  GarbageCollect();
  image.blit(5, 5);
  var p = GrabSurface(5, 5, 1, 1).getPixel(0, 0);
  same([p.red, p.green, p.blue].join(), "77,88,99", "the kept image draws its pixels");
  same(image.spriteset.directions[0].name, "only", "and its spriteset is still there");
  finish();
}
"""

# (statement before s.save("x.rss"), message)
ERRORS = [
    ("s.images.length = 0", "Invalid spriteset.images length"),
    ("Object.defineProperty(s.images, 0, {get: function() { throw 1; }})", "Invalid image 0"),
    ("s.images[1] = 5", "Invalid image: spriteset.images[1]"),
    ("s.images[1] = CreateSurface(3, 2, CreateColor(0, 0, 0)).createImage()",
     "Invalid frame width 1 2 3"),
    ("s.images[1] = CreateSurface(2, 3, CreateColor(0, 0, 0)).createImage()",
     "Invalid frame height 1 2 3"),
    ("s.directions.length = 0", "Invalid spriteset.directions length"),
    ("s.directions[1] = 5", "Invalid spriteset.directions[1] object"),
    ("s.directions[0] = {get name() { throw 1; }, frames: []}",
     "spriteset.directions[0].name property doesn't appear to exist."),
    ("s.directions[0] = {name: 'a', get frames() { throw 1; }}",
     "spriteset.directions[0].frames property doesn't appear to exist."),
    ("s.directions[0] = {name: 'a', frames: 5}",
     "Invalid spriteset.directions[0].frames array length."),
    ("s.directions[1].frames.length = 0", "Invalid spriteset.directions[1].frames length"),
    ("s.directions[0].frames[1] = 7", "Invalid spriteset.directions[0].frames[1] object"),
    ("s.directions[0].frames[0] = {get index() { throw 1; }, delay: 1}",
     "spriteset.directions[0].frames[0].index property doesn't appear to exist."),
    ("s.directions[0].frames[1] = {index: 2, delay: 1}",
     "spriteset.directions[0].frames[1].index is an invalid image index of 2"),
    ("s.directions[1].frames[0] = {index: -1, delay: 1}",
     "spriteset.directions[1].frames[0].index is an invalid image index of -1"),
    ("s.directions[0].frames[0] = {index: 0, get delay() { throw 1; }}",
     "spriteset.directions[0].frames[0].delay property doesn't appear to exist."),
    ("s.directions[0].frames[0] = {index: 0, delay: -1}",
     "spriteset.directions[0].frames[0].delay has an invalid value"),
    ("s.directions[0].frames[0] = {index: {}, delay: 1}",
     "Invalid integer (parameter is an object)"),
    ("s = s.clone.call(GetSystemFont())", "ksSpritesetClone called on invalid object"),
    ("s.save()", "ksSpritesetSave called with less than 1 parameters"),
    ("s.save('../../up.rss')", "Invalid filename: '../../up.rss'"),
    ("LoadSpriteset('missing.rss')", "Could not load spriteset 'missing.rss'\n"
     "Looked for spritesets/missing.rss in the game's folder: there is no such file"),
    ("LoadSpriteset('../../guard.rss')", "Invalid filename: '../../guard.rss'"),
    ("CreateSpriteset(0, 16, 1, 1, 1)",
     "Frame width and height must be greater than 1 (w=0, h=16)"),
    ("CreateSpriteset(2, 2, 1, 0, 1)", "Must be atleast one image/direction/frame in a spriteset"),
    ("CreateSpriteset(2, 2, 1, 1)", "CreateSpriteset called with less than 5 parameters"),
]

ERROR_GAME = "function game(which) {\n  var s = LoadSpriteset('guard.rss');\n%s\n}\n" % "\n".join(
    "  if (which == %d) { %s; s.save('x.rss'); s.clone(); }" % (i, statement)
    for i, (statement, _) in enumerate(ERRORS))


def files():
    return {"spritesets/guard.rss": GUARD, "spritesets/other.rss": OTHER}


class SpritesetObjects(unittest.TestCase):
    def test_trees_edits_and_kept_images(self):
        with Base() as base:
            root = base.add_game("sprites", MAIN, files())
            os.makedirs(os.path.join(base.dir, "common"))
            with open(os.path.join(base.dir, "common", "shared.rss"), "wb") as f:
                f.write(OTHER)
            code, out = base.run(["-game", "sprites"])
            lines = base.result("sprites")
            self.assertIsNotNone(lines, out)
            self.assertEqual([l for l in lines if not l.startswith("ok")], [], out)

            with open(os.path.join(root, "spritesets", "edited.rss"), "rb") as f:
                w, h, b, images, directions = parse(f.read())
            self.assertEqual((w, h, b), (2, 2, (0, 1, 1, 1)))
            self.assertEqual(images, [solid(2, 2, RED), solid(2, 2, BLUE)])
            self.assertEqual(directions, [("walk", [(1, 0), (1, 6)]), ("sprint", [(1, 2)])])

            with open(os.path.join(root, "spritesets", "created.rss"), "rb") as f:
                w, h, b, images, directions = parse(f.read())
            self.assertEqual((w, h, b), (4, 3, (0, 0, 4, 3)))
            self.assertEqual(images, [solid(4, 3, (0, 0, 0, 255))] * 2)
            self.assertEqual(directions, [("unnamed", [(0, 8)] * 3)] * 2)

    def test_each_conversion_message_is_reported(self):
        with Base() as base:
            base.add_game("sprites", ERROR_GAME, files(), prelude=False)
            for i, (statement, message) in enumerate(ERRORS):
                with self.subTest(statement):
                    out = base.run_until(["-game", "sprites", "-parameters", str(i)], message,
                                         timeout=20)
                    # The reported text is the message exactly, after the location.
                    self.assertTrue(out.endswith("\n\n" + message + "\n"), out)


if __name__ == "__main__":
    unittest.main()
