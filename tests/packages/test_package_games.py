"""Games packed by the packer (and by Python's zlib) run from the package:
with -package and as a first argument. Their writes land below
packages/<name>/, and files there are read in preference to the package's."""
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
sys.path.insert(0, os.path.dirname(__file__))
import kpk  # noqa: E402
from games import PRELUDE, Base, Checker  # noqa: E402
import kestal  # noqa: E402

MAIN = PRELUDE + r"""
function game() {
  var f = OpenFile("game1.sav");
  var runs = f.read("runs", 0);
  f.write("runs", runs + 1);
  f.close();
  same(OpenFile("shipped.sav").read("origin", ""), "%(origin)s", "save read from the right place");
  same(EvaluateScript("lib\\helper.js"), "helper", "backslash path finds the entry");
  var r = OpenRawFile("data.bin");
  same(r.getSize(), 3000, "raw file from the package");
  r.setPosition(1000);
  r.setPosition(10);
  var a = r.read(20);
  var b = OpenRawFile("data.bin");
  b.setPosition(10);
  same(HashByteArray(a), HashByteArray(b.read(20)), "seek back reads the same bytes");
  var log = OpenLog("run.log");
  log.write("run " + runs);
  finish();
}
"""

checker = Checker()
with Base() as base:
    game = os.path.join(base.dir, "src")
    files = {
        "game.kgm": b"name=Packed\nscript=main.js\n",
        "scripts/main.js": (MAIN % {"origin": "package"}).encode(),
        "scripts/lib/helper.js": b'"helper";\n',
        "other/data.bin": bytes((i * 31) & 255 for i in range(3000)),
        "save/shipped.sav": b"origin=package\n",
    }
    kestal.write_tree(game, files)
    kestal.write_tree(game, {".kpkignore": "!/save/\n"})  # the shipped save goes in the package
    packed = os.path.join(base.dir, "tool.kpk")
    tool = kestal.run_tool("packer", "create", game, packed)
    checker.check(tool.returncode == 0, "packer: %r" % tool.stderr)

    # Python's package of the same game, with Windows separators in its names.
    python_kpk = os.path.join(base.dir, "PYTHON.KPK")
    with open(python_kpk, "wb") as f:
        f.write(kpk.build([(n.replace("/", "\\"), d) for n, d in sorted(files.items())]))

    area = os.path.join(base.dir, "packages", "tool.kpk")
    code, out = base.run(["-package", packed])
    checker.check(code == 0, "-package exit %d: %s" % (code, out[-300:]))
    checker.lines(base.result("", root=area), 4, "first run with -package")
    with open(os.path.join(area, "save", "game1.sav")) as f:
        text = f.read()
        checker.check(text.split() == ["runs=1"], "save written below packages/<name>/save/: %r" % text)
    checker.check(os.path.isfile(os.path.join(area, "logs", "run.log")), "log below packages/<name>/")

    # The save on disk is read back in preference to the package's own copy.
    with open(os.path.join(area, "save", "shipped.sav"), "w") as f:
        f.write("origin=disk\n")
    code, out = base.run([packed])
    checker.check(code == 0, "first argument exit %d: %s" % (code, out[-300:]))
    lines = base.result("", root=area)
    checker.check(lines is not None and any("(got disk, expected package)" in l for l in lines),
                  "disk copy shadows the package's: %r" % lines)
    with open(os.path.join(area, "save", "game1.sav")) as f:
        text = f.read()
        checker.check(text.split() == ["runs=2"], "second run read the first run's save: %r" % text)

    # The independently written package, named with upper-case .KPK.
    code, out = base.run([python_kpk])
    checker.check(code == 0, "Python package exit %d: %s" % (code, out[-300:]))
    checker.lines(base.result("", root=os.path.join(base.dir, "packages", "PYTHON.KPK")), 4,
                  "Python-written package")

    # Damaged packages end with the stated message, never a crash or a hang.
    good = kpk.build(sorted(files.items()))
    damaged = {
        "v2.kpk": kpk.build(sorted(files.items()), version=2),
        "cut.kpk": good[:-5],
        "none.kpk": kpk.build([]),
    }
    for name, data in damaged.items():
        path = os.path.join(base.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        code, out = base.run(["-package", path], timeout=30)
        checker.check(code == 1 and ("Could not open package '%s'" % path) in out,
                      "%s: exit %d, %r" % (name, code, out[-200:]))

    # Corrupt compressed data in an entry the game reads gives a short read.
    data = bytes((i * 31) & 255 for i in range(3000))
    corrupt_game = {
        "game.kgm": b"name=Corrupt\nscript=main.js\n",
        "scripts/main.js": (PRELUDE + 'function game() { var n = OpenRawFile("data.bin").read(3000).length;'
                            ' check(n < 3000, "short read " + n); finish(); }').encode(),
    }
    blob = bytearray(kpk.build(sorted(corrupt_game.items()) + [("other/data.bin", data)]))
    at = bytes(blob).index(zlib.compress(data))
    for i in range(at + 4, at + 12):
        blob[i] ^= 0xa5
    corrupt = os.path.join(base.dir, "corrupt.kpk")
    with open(corrupt, "wb") as f:
        f.write(bytes(blob))
    code, out = base.run(["-package", corrupt], timeout=60)
    checker.check(code == 0, "corrupt entry: exit %d" % code)
    checker.lines(base.result("", root=os.path.join(base.dir, "packages", "corrupt.kpk")), 1,
                  "corrupt entry")

    # A main script declaring 2 GB - 1 bytes, under a 1 GB data limit: from a
    # few compressed bytes the claim is refused when the package opens; from
    # 2.1 MB (its short stream, then padding) the claim passes, and the script
    # is read as far as it really inflates.
    if not kestal.sanitized():  # its engine cannot start under a memory limit
        script = (PRELUDE + 'function game() { check(true, "ran"); finish(); }').encode()
        liar = [("game.kgm", b"name=Liar\nscript=main.js\n"), ("scripts/main.js", script)]
        padded = zlib.compress(script) + bytes(2200 * 1024)
        for name, packed, runs in [("claim.kpk", zlib.compress(script), False),
                                   ("padded.kpk", padded, True)]:
            path = os.path.join(base.dir, name)
            with open(path, "wb") as f:
                f.write(kpk.build(liar, forged={"scripts/main.js": (0x7FFFFFFF, packed)}))
            code, out = base.run(["-package", path], timeout=60, limits={"data": 1 << 30})
            if runs:
                checker.check(code == 0, "%s: exit %d, %r" % (name, code, out[-300:]))
                checker.lines(base.result("", root=os.path.join(base.dir, "packages", name)), 1,
                              name)
            else:
                checker.check(code == 1 and ("Could not open package '%s'" % path) in out,
                              "%s: exit %d, %r" % (name, code, out[-300:]))

checker.exit()
