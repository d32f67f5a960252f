"""Writes the game's Tiled maps (maps/*.tmx) from the plans in art/plans.py
and the tile sheets' names. Run it after changing a plan or the order of a
sheet's tiles; the maps it writes can be edited in Tiled afterwards.

    python3 make_maps.py [--preview directory]

--preview also renders each map into a PNG (first animation frames) to look
at. The engine's own files are made from the .tmx at build time. To edit a
map in Tiled, first draw its tilesets beside it: python3 make_art.py maps"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from art import plans  # noqa: E402
from art.tmx import write_tmx  # noqa: E402


def main(args):
    preview = args[args.index("--preview") + 1] if "--preview" in args else None
    for built in plans.build_all():
        write_tmx(os.path.join(HERE, "maps", built.name + ".tmx"), built)
        if preview:
            os.makedirs(preview, exist_ok=True)
            from preview import render
            render(built.layers, built.sheet.tiles).save(
                os.path.join(preview, built.name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1:])
