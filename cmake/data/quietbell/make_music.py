"""Writes the game's music into a directory: theme.mid (the MIDI song) and
village.mod (the tracker module).

    python3 make_music.py output_directory"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from music import midi, module  # noqa: E402


def main(out):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "theme.mid"), "wb") as f:
        f.write(midi.song())
    with open(os.path.join(out, "village.mod"), "wb") as f:
        f.write(module.module())


if __name__ == "__main__":
    main(sys.argv[1])
