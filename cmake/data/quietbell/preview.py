"""Renders a map's layers with its sheets' first animation frames into a PNG,
to look at the art in place (a development aid; the engine draws the game)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.canvas import Canvas  # noqa: E402
from art.sheet import T  # noqa: E402


def render(layers, tiles, background=(0, 0, 0, 255)):
    w, h = layers[0].w, layers[0].h
    out = Canvas(w * T, h * T, background)
    for layer in layers:
        for y in range(h):
            for x in range(w):
                t = layer.get(x, y)
                if t:
                    out.paste(tiles[t], x * T, y * T)
    return out
