"""Spriteset (.rss) files written and parsed straight from the file layout,
independently of the engine's reader and writer."""
import struct


def version3(w, h, images, directions, base=(0, 0, 0, 0)):
    """images: list of w*h RGBA byte strings; directions: [(name, [(index, delay)])]."""
    out = bytearray(b".rss" + struct.pack("<HHHHH4H", 3, len(images), w, h, len(directions), *base))
    out += bytes(128 - len(out))
    for image in images:
        out += image
    for name, frames in directions:
        out += struct.pack("<H6xH", len(frames), len(name) + 1) + name.encode() + b"\0"
        for index, delay in frames:
            out += struct.pack("<HH4x", index, delay)
    return bytes(out)


def parse(data):
    """(w, h, base, images, directions) of a version 3 file."""
    sig, version, count, w, h, ndir = struct.unpack_from("<4sHHHHH", data, 0)
    assert sig == b".rss" and version == 3, (sig, version)
    base = struct.unpack_from("<4H", data, 14)
    pos, size = 128, w * h * 4
    images = [data[pos + i * size:pos + (i + 1) * size] for i in range(count)]
    pos += count * size
    directions = []
    for _ in range(ndir):
        nframes, length = struct.unpack_from("<H6xH", data, pos)
        pos += 10
        name = data[pos:pos + length].split(b"\0")[0].decode()
        pos += length
        frames = [struct.unpack_from("<HH", data, pos + 8 * f) for f in range(nframes)]
        pos += 8 * nframes
        directions.append((name, frames))
    assert pos == len(data), "trailing bytes"
    return w, h, base, images, directions


def solid(w, h, rgba):
    return bytes(rgba) * (w * h)
