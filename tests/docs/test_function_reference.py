"""The function reference against the engine itself. A real game lists every
function and integer constant of its global object and the methods and
accessors of one object of each class, with their declared counts; that list
must be exactly what function_reference writes from the binding tables. So a
binding made outside the tables, or a table the reference leaves out, fails
here. docs/functions.md must be the file the build writes."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import maps  # noqa: E402
from games import Base  # noqa: E402

LISTING = r"""
var names = [];
// Functions (not the language's own: those are lower case or constructors,
// Proxy being the one constructor without a prototype), integer constants,
// methods and read-write accessors; read-only properties are data.
function list(prefix, o) {
  Object.getOwnPropertyNames(o).forEach(function (name) {
    var d = Object.getOwnPropertyDescriptor(o, name);
    if (d.get && d.set) names.push(prefix + name + " 0");
    else if (typeof d.value == "function" && /^[A-Za-z]/.test(name) &&
             (prefix || (/^[A-Z]/.test(name) && !("prototype" in d.value) && name != "Proxy")))
      names.push(prefix + name + " " + d.value.length);
    else if (!prefix && typeof d.value == "number" && Number.isInteger(d.value))
      names.push(name + " " + d.value);
  });
}
function listMapObjects() {
  var map = GetMapEngine();
  list("map.", map);
  list("tileset.", map.tileset);
  ExitMapEngine();
}
function game() {
  list("", this);
  list("color.", CreateColor(1, 2, 3));
  list("colormatrix.", CreateColorMatrix(0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255));
  list("image.", GetSystemArrow());
  list("surface.", CreateSurface(2, 2, CreateColor(0, 0, 0)));
  list("font.", GetSystemFont());
  list("windowstyle.", GetSystemWindowStyle());
  list("sound.", LoadSound("tone.wav"));
  list("animation.", LoadAnimation("two.mng"));
  list("spriteset.", CreateSpriteset(1, 1, 1, 1, 1));
  list("file.", OpenFile("listing"));
  list("rawfile.", OpenRawFile("listing", true));
  list("log.", OpenLog("listing"));
  var bytes = CreateByteArray(1);
  ["concat", "slice"].forEach(function (m) { names.push("byte_array." + m + " " + bytes[m].length); });
  list("socket.", ListenOnPort(0));  // any free port
  list("console.", console);
  names.push("print " + print.length);  // lower case, as the console's own names are
  SetDefaultMapScript(SCRIPT_ON_ENTER_MAP, "listMapObjects()");
  MapEngine("one.rmp", 60);
  var f = OpenRawFile("names.txt", true);
  f.write(CreateByteArrayFromString(names.join("\n") + "\n"));
  f.close();
}
"""


def reference_names():
    program = os.path.join(kestal.BUILD, "function_reference")
    out = subprocess.run([program, "--names"], capture_output=True, text=True, check=True).stdout
    return out.splitlines()


# Functions of the engine's own, beyond the 232 every game may rely on.
KESTALS_OWN = {"FileExists", "SetRandomSeed", "SetTestMarker", "EndTest"}


class FunctionReferenceTest(unittest.TestCase):
    def test_the_reference_lists_what_the_engine_defines(self):
        with Base() as base:
            root = base.add_game("listing", LISTING, prelude=False, files={
                "maps/one.rmp": maps.map_file([maps.Layer(2, 2)], maps.tiles(1))})
            os.makedirs(os.path.join(root, "sounds"))
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16",
                            os.path.join(root, "sounds", "tone.wav"), "synth", "0.1", "sine", "440"],
                           check=True)
            os.makedirs(os.path.join(root, "animations"))
            subprocess.run(["convert", "-size", "4x4", "xc:red", "xc:blue",
                            os.path.join(root, "animations", "two.mng")], check=True)
            code, out = base.run(["-game", "listing"])
            path = os.path.join(root, "other", "names.txt")
            self.assertTrue(os.path.exists(path), out)
            with open(path) as f:
                engine = f.read().splitlines()
        reference = reference_names()
        self.assertEqual(len(reference), len(set(reference)), "a name twice in the reference")
        self.assertEqual(sorted(set(engine) - set(reference)), [], "defined but not in the reference")
        self.assertEqual(sorted(set(reference) - set(engine)), [], "in the reference, not defined")
        # Kestal's own global functions come on top of the 232.
        globals_ = [n for n in reference if "." not in n.split()[0] and n.split()[0] != "print"]
        own = [n for n in globals_ if n.split()[0] in KESTALS_OWN]
        self.assertEqual(len(own), len(KESTALS_OWN), "Kestal's own functions")
        self.assertEqual(len(globals_) - len(own), 232 + 117, "232 functions and 117 constants")

    def test_docs_hold_the_reference_the_build_writes(self):
        built = os.path.join(kestal.BUILD, "docs", "functions.md")
        committed = os.path.join(kestal.SOURCE, "docs", "functions.md")
        with open(built) as f, open(committed) as g:
            self.assertTrue(f.read() == g.read(),
                            "docs/functions.md is stale: copy %s over it" % built)


if __name__ == "__main__":
    unittest.main()
