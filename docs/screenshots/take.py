"""Takes the README's pictures of The Quiet Bell: plays the game's main path
(tests/quietbell/mainpath.py) in a window under Xvfb, where F12 saves three
screenshots on the way, and writes them here twice as large.

    python3 docs/screenshots/take.py [build directory]

The play-through test (tests/quietbell/test_playthrough.py) checks that these
pictures still show what the game shows."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
if len(sys.argv) > 1:
    os.environ["KESTAL_BUILD"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(ROOT, "tests", "lib"))
sys.path.insert(0, os.path.join(ROOT, "tests", "quietbell"))
import games  # noqa: E402
import kestal  # noqa: E402
import mainpath  # noqa: E402
import x11  # noqa: E402

NAMES = ("house", "village", "cave")


def main():
    x11.run_under_xvfb()
    with games.Base() as base:
        kestal.use_input_driver(base.dir, "[Audio]\nPreference=2\n")
        mainpath.watched_game(base.dir)
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as events:
            events.write(mainpath.main_path().text())
            events.flush()
            env = x11.engine_env(base.dir, KESTAL_INPUT_FILE=events.name)
            code, out = base.run(["-game", "quietbell"], env=env, timeout=300)
        if code != 0:
            sys.exit("the game ended with %d:\n%s" % (code, out))
        shots = sorted(os.listdir(os.path.join(base.dir, "screenshots")))
        if len(shots) != len(NAMES):
            sys.exit("%d screenshots, not %d" % (len(shots), len(NAMES)))
        for name, shot in zip(NAMES, shots):
            target = os.path.join(HERE, name + ".png")
            # Opaque, as the screen shows it: a screenshot keeps the back
            # buffer's alpha where translucent windows were drawn.
            subprocess.run(["convert", os.path.join(base.dir, "screenshots", shot), "-alpha", "off",
                            "-scale", "200%", "-strip", "PNG24:" + target], check=True)
            print("wrote", os.path.relpath(target))


if __name__ == "__main__":
    main()
