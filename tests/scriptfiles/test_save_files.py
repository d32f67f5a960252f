"""Save files, raw files, file lists and logs through the engine, and a save
loop killed with SIGKILL that must never leave a broken or mixed save."""
import os
import random
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, Checker  # noqa: E402

ERRORS = [
    ("OpenFile('a.sav').getKey(-1);", "Index must be greater than zero... -1"),
    ("var f = OpenFile('a.sav'); f.close(); f.read('a', 0);", "ksFileRead called on invalid object"),
    ("OpenRawFile('pre.bin').write(CreateByteArray(1));", "rawfile is not writeable!"),
    ("var r = OpenRawFile('pre.bin'); r.close(); r.close(); r.getSize();", "rawfile is closed!"),
    ("OpenRawFile('absent.bin');", "Could not open raw file 'absent.bin'"),
    ("OpenFile('../../x');", "Invalid filename: '../../x'"),
    ("GetFileList('../../x');", "Invalid directory: '../../x'"),
    ("OpenLog('');", "Invalid filename: ''"),
]

MAIN = r"""
var errors = [%(errors)s];
function contains(list, name) { for (var i = 0; i < list.length; ++i) if (list[i] === name) return true; return false; }
function game(which) {
  if (which !== undefined) { errors[which](); return; }
  var f = OpenFile("a.sav");
  f.write("a", 5);
  same(f.read("a", 0), 5, "integer read back");
  same(f.read("a", "x"), "5", "string form of an integer");
  same(f.read("absent", true), true, "absent key gives its default");
  f.write("d", 1.5);
  same(f.read("d", 0.5), 1.5, "double read back");
  f.write("t", "some text");
  f.write("flag", false);
  var g = OpenFile("a.sav");
  same(g.read("t", ""), "some text", "second opener shares the file");
  g.write("b", "from g");
  same(f.read("b", ""), "from g", "first opener sees the second's writes");
  same(f.getNumKeys(), 6, "key count");
  same(f.getKey(f.getNumKeys()), "", "key beyond the last is empty");
  f.flush();
  f.close();
  same(g.read("a", 0), 5, "still open through the second object");
  g.close();

  var n = OpenFile("new.sav");
  check(contains(GetFileList(), "new.sav"), "open save file listed before it exists");
  check(contains(GetFileList("save"), "a.sav"), "written save file listed");
  check(!contains(GetFileList(), "pre.bin"), "save list holds save files only");
  same(OpenFile("pre.sav").read("x", 0), 7, "existing save file read");

  var w = OpenRawFile("made.bin", true);
  same(w.getSize(), 0, "new raw file is empty");
  same(w.read(10).length, 0, "reading a new raw file gives an empty array");
  w.write(CreateByteArrayFromString("0123456789"));
  same(w.getPosition(), 10, "position after write");
  w.close();
  w.close();
  var r = OpenRawFile("made.bin");
  same(r.getSize(), 10, "raw file size");
  r.setPosition(7);
  same(CreateStringFromByteArray(r.read(100)), "789", "read stops at the end");
  same(r.read(-1), null, "negative count gives null");
  r.close();
  check(contains(GetFileList("other"), "made.bin"), "other directory listed");

  var log = OpenLog("game.log");
  log.beginBlock("Init");
  log.write("loaded");
  log.endBlock();
  log.endBlock();
  finish();
}
"""

KILL_MAIN = r"""
function game() {
  for (var version = 1; ; ++version) {
    var f = OpenFile("state.sav");
    for (var k = 0; k < 200; ++k) f.write("key" + k, "version " + version + " " + k);
    f.write("version", version);
    f.close();
  }
}
"""

TIME = r"[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] \d\d:\d\d:\d\d \d{4}"


def parse_save(path):
    values = {}
    with open(path, encoding="latin-1") as f:
        for line in f.read().split("\n"):
            if "=" in line:
                key, value = line.split("=", 1)
                values[key] = value
    return values


checker = Checker()
with Base() as base:
    errors = ",".join("function() { %s }" % statement for statement, _ in ERRORS)
    root = base.add_game("saves", MAIN % {"errors": errors},
                         files={"save/pre.sav": "x=7\n", "other/pre.bin": b"\x01\x02"})
    code, out = base.run(["-game", "saves"])
    checker.check(code == 0, "clean exit (%d): %s" % (code, out[-400:]))
    checker.lines(base.result("saves"), 20, "save and raw files")

    saved = parse_save(os.path.join(root, "save", "a.sav"))
    checker.check(saved == {"a": "5", "absent": "1", "d": "1.5", "t": "some text", "flag": "0",
                            "b": "from g"}, "a.sav holds every key: %r" % saved)
    with open(os.path.join(root, "other", "made.bin"), "rb") as f:
        checker.check(f.read() == b"0123456789", "raw file bytes")
    with open(os.path.join(root, "logs", "game.log"), encoding="latin-1") as f:
        log = f.read().split("\n")
    expected = ["Log opened: T", "T -- \\+Init", "T --   loaded", "T -- -Init", "Log closed: T", ""]
    checker.check(len(log) == len(expected) and all(
        re.fullmatch(p.replace("T", TIME), line) for p, line in zip(expected, log)),
        "log lines: %r" % log)

    for index, (statement, message) in enumerate(ERRORS):
        out = base.run_until(["-game", "saves", "-parameters", str(index)], message)
        checker.check(message in out, "%s reports %r; got %r" % (statement, message, out[-300:]))

    # Kill a save loop at random moments: the save is always one whole version.
    root = base.add_game("killed", KILL_MAIN, prelude=False)
    save = os.path.join(root, "save", "state.sav")
    rng = random.Random(7)
    versions = []
    for attempt in range(50):
        proc = base.popen(["-game", "killed"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        start = parse_save(save).get("version") if os.path.exists(save) else None
        # Wait for this run's first save, then kill at a random moment.
        while time.time() < deadline:
            if os.path.exists(save) and parse_save(save).get("version") != start:
                break
            time.sleep(0.005)
        time.sleep(rng.uniform(0, 0.05))
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        values = parse_save(save)
        version = values.get("version")
        whole = version is not None and len(values) == 201 and all(
            values["key%d" % k] == "version %s %d" % (version, k) for k in range(200))
        checker.check(whole, "attempt %d: save is one whole version (%d keys, version %s)"
                      % (attempt, len(values), version))
        versions.append(version)
    checker.check(len(set(versions)) > 1, "the loop was killed at different versions")
    leftovers = [n for n in os.listdir(os.path.join(root, "save")) if n != "state.sav"]
    print("temporary files left by kills:", leftovers)

checker.exit()
