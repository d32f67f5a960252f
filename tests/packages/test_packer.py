"""The packer tool: its packages read back with Python's zlib, and it reads
packages that Python wrote, refusing damaged ones without hanging."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
import kpk  # noqa: E402
import kestal  # noqa: E402
from games import Checker  # noqa: E402

checker = Checker()
check = checker.check


def run(*args):
    return kestal.run_tool("packer", *args)


with tempfile.TemporaryDirectory() as tmp:
    game = os.path.join(tmp, "game")
    files = {
        "game.kgm": b"name=Packed\nscript=main.js\n",
        "scripts/main.js": b"function game() {}\n",
        "images/noise.bin": os.urandom(300000),
        "sounds/empty.wav": b"",
        "maps/deep/nested/x.rmp": bytes(range(256)) * 40,
    }
    kestal.write_tree(game, files)

    # The tool's output, read by an independent reader.
    out = os.path.join(tmp, "game.kpk")
    check(run("create", game, out).returncode == 0, "create succeeds")
    with open(out, "rb") as f:
        entries = kpk.parse(f.read())
    check(dict(entries) == files, "every file packed byte for byte")
    check([n for n, _ in entries] == sorted(files), "entries in name order")

    # A Python-written package, extracted by the tool.
    blob = kpk.build(sorted(files.items()))
    py_kpk = os.path.join(tmp, "python.kpk")
    with open(py_kpk, "wb") as f:
        f.write(blob)
    listing = run("list", py_kpk)
    check(listing.returncode == 0 and len(listing.stdout.splitlines()) == len(files), "list")
    target = os.path.join(tmp, "extracted")
    check(run("extract", py_kpk, target).returncode == 0, "extract succeeds")
    for name, data in files.items():
        path = os.path.join(target, name)
        check(os.path.isfile(path) and open(path, "rb").read() == data, "extracted " + name)

    # Names that would escape the target are refused; the rest still extract.
    evil = os.path.join(tmp, "evil.kpk")
    with open(evil, "wb") as f:
        f.write(kpk.build([("../escaped.txt", b"x"), ("sub\\..\\..\\up.txt", b"y"),
                           ("ok.txt", b"z")]))
    result = run("extract", evil, os.path.join(tmp, "evil"))
    check(result.returncode != 0, "unsafe names reported")
    check(not os.path.exists(os.path.join(tmp, "escaped.txt")), "no file above the target")
    check(not os.path.exists(os.path.join(tmp, "up.txt")), "no file above via backslashes")
    check(os.path.isfile(os.path.join(tmp, "evil", "ok.txt")), "safe name extracted")

    # Damaged packages: refused or reported, never a crash or a hang.
    good = kpk.build([("a.txt", b"compressible text " * 5000), ("b.txt", b"hello")])
    corrupt = bytearray(good)
    for i in range(16 + 10, 16 + 200):
        corrupt[i] ^= 0x5a
    cases = {
        "version 2": kpk.build([("a", b"a")], version=2),
        "truncated directory": good[:-4],
        "no entries": kpk.build([]),
        "corrupt data": bytes(corrupt),
    }
    for what, data in cases.items():
        path = os.path.join(tmp, what.replace(" ", "_") + ".kpk")
        with open(path, "wb") as f:
            f.write(data)
        result = run("extract", path, os.path.join(tmp, "out_" + what.replace(" ", "_")))
        check(result.returncode == 1, what + " reported (rc %d)" % result.returncode)

    check(run("create", os.path.join(tmp, "absent"), os.path.join(tmp, "n.kpk")).returncode != 0,
          "missing directory refused")

checker.exit()
