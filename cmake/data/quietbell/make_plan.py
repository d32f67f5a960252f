"""Writes the game's scripts/plan.js at build time: what its scripts take
from the plans (art/plans.py) that no map tells them, because they need it
before a map is open: where a new game begins and the maps' titles, for
the save slots.

    python3 make_plan.py output.js"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import plans  # noqa: E402


def main(path):
    plan = {"newGame": plans.HOUSE_DOOR.js(),
            "titles": {built.name + ".rmp": built.title for built in plans.build_all()}}
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("// Written by the build from the plans of the maps (cmake/data/quietbell/art/"
                "plans.py).\n")
        f.write("var PLAN = %s;\n" % json.dumps(plan, indent=2, sort_keys=True))


if __name__ == "__main__":
    main(sys.argv[1])
