"""Draws every picture of the game into a directory: the tile sheets with
their Tiled tilesets (outdoor, indoor, cave .png and .tsx), the sprite sheets
(sprites/), the title picture, the lantern light and a torch's glow (images/) and the window
style pieces (window/). Python standard library only.

    python3 make_art.py output_directory"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import cave, creatures, indoor, outdoor, people, scenes  # noqa: E402


def main(out):
    for sub in ("sprites", "images", "window"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for sheet in (outdoor.build(), indoor.build(), cave.build()):
        sheet.write(out)
    for name, look in people.LOOKS.items():
        people.sheet(look).save(os.path.join(out, "sprites", name + ".png"))
    for name, picture in (("jackdaw", creatures.jackdaw()), ("bat", creatures.bat()),
                          ("clapper", creatures.clapper())):
        picture.save(os.path.join(out, "sprites", name + ".png"))
    scenes.title().save(os.path.join(out, "images", "title.png"))
    scenes.lantern_light().save(os.path.join(out, "images", "lantern_light.png"))
    scenes.glow().save(os.path.join(out, "images", "glow.png"))
    for name, piece in scenes.window_pieces().items():
        piece.save(os.path.join(out, "window", name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1])
