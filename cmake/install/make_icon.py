"""Draws the engine's icon, a golden K on a tiled ground, as 32x32 pixel art
and writes it scaled to the sizes a desktop asks for: kestal_<size>.png in
the output directory. Python standard library only.

usage: make_icon.py <output directory> <size>..."""
import os
import struct
import sys
import zlib

PIXELS = 32
# The letter on a 16x16 grid, drawn at twice the size in the middle.
LETTER = [
    "................",
    "..###......###..",
    "..###.....###...",
    "..###....###....",
    "..###...###.....",
    "..###..###......",
    "..###.###.......",
    "..######........",
    "..######........",
    "..###.###.......",
    "..###..###......",
    "..###...###.....",
    "..###....###....",
    "..###.....###...",
    "..###......###..",
    "................",
]
GOLD, GOLD_DARK, SHADOW = (246, 196, 72), (190, 128, 40), (14, 24, 40)
TILE_A, TILE_B, EDGE = (40, 92, 84), (48, 106, 94), (22, 52, 56)


def inside_rounded_square(x, y, radius=5):
    cx = min(max(x, radius), PIXELS - 1 - radius)
    cy = min(max(y, radius), PIXELS - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def letter_at(x, y):
    gx, gy = x // 2, y // 2
    return 0 <= gx < 16 and 0 <= gy < 16 and LETTER[gy][gx] == "#"


def pixel(x, y):
    if not inside_rounded_square(x, y):
        return (0, 0, 0, 0)
    if not inside_rounded_square(x - 1, y) or not inside_rounded_square(x + 1, y) or \
            not inside_rounded_square(x, y - 1) or not inside_rounded_square(x, y + 1):
        return EDGE + (255,)
    if letter_at(x, y):
        return (GOLD if letter_at(x + 1, y + 1) else GOLD_DARK) + (255,)
    if letter_at(x - 1, y - 1):
        return SHADOW + (255,)
    return (TILE_A if ((x // 8) + (y // 8)) % 2 else TILE_B) + (255,)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
    os.makedirs(out, exist_ok=True)
    art = [[pixel(x, y) for x in range(PIXELS)] for y in range(PIXELS)]
    for size in sizes:
        rows = [[c for x in range(size) for c in art[y * PIXELS // size][x * PIXELS // size]]
                for y in range(size)]
        with open(os.path.join(out, "kestal_%d.png" % size), "wb") as f:
            f.write(png(size, size, rows))


if __name__ == "__main__":
    main()
