"""What a script sees of a new colour, image and surface: every own property
with its descriptor, in order, and the functions behind them shared by every
object of the class. The same listing must come out whatever a script does
to a fresh object first (list its keys, ask for one property, add one, delete
one, freeze it, pass it to a native, ...), so objects look alike however
lazily the engine builds them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from games import Base  # noqa: E402

SCRIPT = r"""
function describe(o) {
  return Reflect.ownKeys(o).map(function (name) {
    var d = Object.getOwnPropertyDescriptor(o, name), text;
    if ("value" in d)
      text = typeof d.value == "function" ? "function(" + d.value.length + ")"
                                          : typeof d.value + " " + d.value;
    else
      text = "accessor" + (d.get ? " get" : "") + (d.set ? " set" : "");
    return name + ": " + text + (d.writable ? " writable" : "") +
           (d.enumerable ? " enumerable" : "") + (d.configurable ? " configurable" : "");
  }).join("\n");
}

// Each first touch of a fresh object, then the full listing.
var touches = {
  "nothing": function (o) {},
  "own keys": function (o) { Object.getOwnPropertyNames(o); },
  "keys": function (o) { Object.keys(o); },
  "for-in": function (o) { for (var k in o) {} },
  "JSON": function (o) { JSON.stringify(o); },
  "spread": function (o) { var copy = Object.assign({}, o); },
  "entries": function (o) { Object.entries(o); },
  "descriptors": function (o) { Object.getOwnPropertyDescriptors(o); },
  "has last": function (o) { o.hasOwnProperty(last); },
  "get last": function (o) { o[last]; },
  "describe last": function (o) { Object.getOwnPropertyDescriptor(o, last); },
  "in": function (o) { "zzz" in o; },
  "missing": function (o) { o.zzz; },
  "inherited": function (o) { o.toString(); },
  "prototype": function (o) { Object.getPrototypeOf(o); },
  "is extensible": function (o) { Object.isExtensible(o); },
  "native": function (o) { use(o); },
  "add": function (o) { o.added = 1; },
  "define": function (o) { Object.defineProperty(o, "added", {value: 1}); },
  "delete missing": function (o) { delete o.zzz; },
  "prevent extensions": function (o) { Object.preventExtensions(o); },
  "freeze": function (o) { Object.freeze(o); },
  "seal": function (o) { Object.seal(o); },
};

var kinds = {
  color: function () { return CreateColor(1, 2, 3, 4); },
  image: function () { return GrabImage(0, 0, 3, 2); },
  surface: function () { return CreateSurface(3, 2, CreateColor(5, 6, 7)); },
};

var use, last;
function game() {
  var lines = [];
  for (var kind in kinds) {
    var make = kinds[kind];
    last = kind == "color" ? "alpha" : "height";
    use = {color: function (c) { Rectangle(0, 0, 1, 1, c); },
           image: function (i) { i.blit(0, 0); },
           surface: function (s) { make().blitSurface(s, 0, 0); }}[kind];
    for (var touch in touches) {
      var o = make();
      touches[touch](o);
      lines.push("== " + kind + " after " + touch, describe(o));
    }
    var a = make(), b = make(), names = Reflect.ownKeys(a), shared = [];
    names.forEach(function (name) {
      var da = Object.getOwnPropertyDescriptor(a, name);
      var db = Object.getOwnPropertyDescriptor(b, name);
      if ("value" in da ? typeof da.value == "function" && da.value === db.value
                        : da.get === db.get && da.set === db.set)
        shared.push(name);
    });
    lines.push("== " + kind + " shared", shared.join(","));
    var d = make();
    lines.push("== " + kind + " delete", String(delete d[names[0]]) + " " + names[0] + " " +
               d.hasOwnProperty(names[0]));
  }
  var c = CreateColor(1, 2, 3);
  c.red = 300;
  lines.push("== color written first", c.red + "," + c.green + "," + c.blue + "," + c.alpha);
  var f = OpenRawFile("result.txt", true);
  f.write(CreateByteArrayFromString(lines.join("\n") + "\n"));
  f.close();
  Exit();
}
"""

COLOR = ["%s: accessor get set" % channel for channel in ("red", "green", "blue", "alpha")]
IMAGE_METHODS = [("blit", 2), ("blitMask", 3), ("rotateBlit", 3), ("rotateBlitMask", 4),
                 ("zoomBlit", 3), ("zoomBlitMask", 4), ("transformBlit", 8),
                 ("transformBlitMask", 9), ("createSurface", 0), ("clone", 0),
                 ("transform3DBlit", 11), ("triangle3DBlit", 15)]
SURFACE_METHODS = [("applyColorFX", 5), ("applyColorFX4", 8), ("blit", 2), ("blitSurface", 3),
                   ("createImage", 0), ("setBlendMode", 1), ("getPixel", 2), ("setPixel", 3),
                   ("setAlpha", 1), ("replaceColor", 2), ("line", 5), ("rectangle", 5),
                   ("gradientLine", 6), ("gradientRectangle", 8), ("gradientTriangle", 9),
                   ("rotate", 2), ("resize", 2), ("rescale", 2), ("flipHorizontally", 0),
                   ("flipVertically", 0), ("clone", 0), ("cloneSection", 4), ("triangle", 7),
                   ("drawText", 4), ("drawZoomedText", 5), ("drawTextBox", 7),
                   ("applyLookup", 7), ("save", 1)]
IMAGE_SIZE = ["width: number 3", "height: number 2"]
SURFACE_SIZE = ["width: accessor get", "height: accessor get"]


def methods(table):
    return ["%s: function(%d) writable configurable" % entry for entry in table]


EXPECTED = {"color": COLOR, "image": methods(IMAGE_METHODS) + IMAGE_SIZE,
            "surface": methods(SURFACE_METHODS) + SURFACE_SIZE}
# The functions that every object of the class shares; each surface has
# size getters of its own.
SHARED = {"color": ["red", "green", "blue", "alpha"],
          "image": [name for name, _ in IMAGE_METHODS],
          "surface": [name for name, _ in SURFACE_METHODS]}


def after(touch, listing):
    """The listing expected after a first touch of a fresh object."""
    if touch == "add":
        return listing + ["added: number 1 writable enumerable configurable"]
    if touch == "define":
        return listing + ["added: number 1"]
    if touch in ("freeze", "seal"):
        listing = [line.replace(" configurable", "") for line in listing]
    if touch == "freeze":
        listing = [line.replace(" writable", "") for line in listing]
    return listing


class ObjectProperties(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with Base() as base:
            base.add_game("props", SCRIPT, prelude=False)
            code, out = base.run(["-game", "props"])
            lines = base.result("props")
        if lines is None:
            raise AssertionError("the game wrote no result (exit %d):\n%s" % (code, out))
        cls.sections, name = {}, None
        for line in lines:
            if line.startswith("== "):
                name = line[3:]
                cls.sections[name] = []
            else:
                cls.sections[name].append(line)

    def test_every_first_touch_leaves_the_listing_of_the_class(self):
        for kind, listing in EXPECTED.items():
            for touch in ("nothing", "own keys", "keys", "for-in", "JSON", "spread", "entries",
                          "descriptors", "has last", "get last", "describe last", "in", "missing", "inherited", "prototype",
                          "is extensible", "native", "add", "define", "delete missing",
                          "prevent extensions", "freeze", "seal"):
                with self.subTest(kind=kind, touch=touch):
                    self.assertEqual(self.sections[kind + " after " + touch],
                                     after(touch, listing))

    def test_functions_are_shared_and_the_first_property_is_permanent(self):
        for kind, listing in EXPECTED.items():
            with self.subTest(kind=kind):
                self.assertEqual(self.sections[kind + " shared"], [",".join(SHARED[kind])])
                first = listing[0].split(":")[0]
                deletable = kind != "color"  # methods are configurable, channels are not
                self.assertEqual(self.sections[kind + " delete"],
                                 ["%s %s %s" % (str(deletable).lower(), first,
                                                str(not deletable).lower())])

    def test_a_channel_written_first_keeps_its_low_eight_bits(self):
        self.assertEqual(self.sections["color written first"], ["44,2,3,255"])


if __name__ == "__main__":
    unittest.main()
