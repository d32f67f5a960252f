"""Symbolic links shipped inside a game never lead its files outside it, and
GetFileList of a name starting with '/' lists below the game's directory.

Each game step runs as a separate launch (the step's number is the launch
parameter), so that an error in one step does not hide the others. Links
that stay inside the game keep working; links out of it (to a file, to a
directory, dangling, or one that is left again through "..") fail as the
operation fails for a missing file.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, Checker  # noqa: E402

# (what, script statement run inside game(), text the run must print; None
# when the statement must succeed and the game reaches finish())
STEPS = [
    ("write through a link to a file outside", 'OpenRawFile("out", true);',
     "Could not open raw file 'out'"),
    ("write through a dangling link", 'OpenRawFile("dangling", true);',
     "Could not open raw file 'dangling'"),
    ("read through a link to a file outside", 'OpenRawFile("out");', "Could not open raw file 'out'"),
    ("hash through a link to a file outside", 'HashFromFile("out");', "HashFromFile could not open 'out'"),
    ("load an image through a link outside", 'LoadImage("outside.png");',
     "Could not load image 'outside.png'"),
    ("write below a directory linked outside", 'OpenRawFile("away/x.bin", true);',
     "Could not open raw file 'away/x.bin'"),
    ("leave the game through a link to it and ..", 'OpenRawFile("here/../escaped.bin", true);',
     "Could not open raw file 'here/../escaped.bin'"),
    ("list a directory linked outside", 'same(GetFileList("other/away").length, 0, "listing");',
     None),
    ("read through a link inside the game", 'same(OpenRawFile("inside").getSize(), 5, "size");',
     None),
    ("list a directory linked inside the game", 'same(GetFileList("linked").join(), "data.txt", "list");',
     None),
    ("list /common/ below the game", 'same(GetFileList("/common/x").join(), "mine.txt", "list");',
     None),
]

MAIN = r"""
var steps = [%s];
function game(step) { steps[step](); finish(); }
"""


def main():
    checker = Checker()
    outside = tempfile.mkdtemp(prefix="kestal-outside-")
    try:
        victim = os.path.join(outside, "victim.txt")
        with open(victim, "w") as f:
            f.write("untouched")
        os.makedirs(os.path.join(outside, "dir"))
        shutil.copy(os.path.join(os.path.dirname(__file__), "..", "..", "data", "system",
                                 "arrow.png"), os.path.join(outside, "pic.png"))
        with Base() as base:
            steps = ",".join("function() { %s }" % statement for _, statement, _ in STEPS)
            root = base.add_game("links", MAIN % steps, files={
                "data/data.txt": "12345", "common/x/mine.txt": "mine", "images/.keep": ""})
            other = os.path.join(root, "other")
            os.makedirs(other)
            os.symlink(victim, os.path.join(other, "out"))
            os.symlink(os.path.join(outside, "created.txt"), os.path.join(other, "dangling"))
            os.symlink(os.path.join(outside, "dir"), os.path.join(other, "away"))
            os.symlink("..", os.path.join(other, "here"))
            os.symlink("../data/data.txt", os.path.join(other, "inside"))
            os.symlink("data", os.path.join(root, "linked"))
            os.symlink(os.path.join(outside, "pic.png"), os.path.join(root, "images", "outside.png"))
            for index, (what, _, text) in enumerate(STEPS):
                args = ["-game", "links", "-parameters", str(index)]
                if text is None:
                    code, out = base.run(args)
                    checker.check(code == 0, "%s: exit %d\n%s" % (what, code, out[-400:]))
                    checker.lines(base.result("links"), 1, what)
                    os.remove(os.path.join(other, "result.txt"))
                else:
                    out = base.run_until(args, text)
                    checker.check(text in out, "%s: expected %r, got %r" % (what, text, out[-300:]))
            with open(victim) as f:
                checker.check(f.read() == "untouched", "the file outside was not written")
            for made in ["created.txt", os.path.join("dir", "x.bin")]:
                checker.check(not os.path.exists(os.path.join(outside, made)),
                              made + " was not made outside")
            checker.check(not os.path.exists(os.path.join(base.dir, "games", "escaped.bin")),
                          "escaped.bin was not made beside the game")
    finally:
        shutil.rmtree(outside, ignore_errors=True)
    checker.exit()


if __name__ == "__main__":
    main()
