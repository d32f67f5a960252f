"""Font (.rfn) and window style (.rws) files written from their byte layouts,
and PNG pixels read back through ImageMagick, for the script-level tests."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402


def font_file(glyphs, count=128, version=2):
    """glyphs: {code: (width, height, [(r, g, b, a), ...])}; other codes are 0x0."""
    out = b".rfn" + struct.pack("<HH", version, count) + bytes(248)
    for code in range(count):
        w, h, pixels = glyphs.get(code, (0, 0, []))
        out += struct.pack("<HH", w, h) + bytes(28)
        for p in pixels:
            out += bytes([p[3]]) if version == 1 else bytes(p)
    return out


def window_style_file(pieces, mode=0, corners=((0, 0, 0, 255),) * 4, extensions=(0, 0, 0, 0)):
    """pieces: nine (width, height, [(r, g, b, a), ...]) in index order."""
    out = b".rws" + struct.pack("<HBB", 2, 0, mode)
    for c in corners:
        out += bytes(c)
    out += bytes(extensions) + bytes(36)
    for w, h, pixels in pieces:
        out += struct.pack("<HH", w, h) + b"".join(bytes(p) for p in pixels)
    return out


def solid(w, h, color):
    return (w, h, [color] * (w * h))


def read_font(path):
    """(version, [(width, height, [(r, g, b, a), ...]), ...]) of a version 2
    font file, which must hold nothing after its last character."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b".rfn"
    version, count = struct.unpack_from("<HH", data, 4)
    chars, offset = [], 256
    for _ in range(count):
        w, h = struct.unpack_from("<HH", data, offset)
        offset += 32
        chars.append((w, h, [tuple(data[offset + 4 * i:offset + 4 * i + 4]) for i in range(w * h)]))
        offset += 4 * w * h
    assert offset == len(data)
    return version, chars


def png_pixels(path):
    """(width, height, [(r, g, b, a), ...]) of a PNG, decoded by ImageMagick."""
    w, h = kestal.picture_size(path)
    raw = kestal.rgba_pixels(path)
    return w, h, [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def blend_masked(d, s, m):
    """A source pixel s drawn through the colour mask m over d, blending."""
    w = s[3] * m[3] // 255
    rgb = [((s[i] * m[i] // 255) * w + d[i] * (255 - w)) // 255 for i in range(3)]
    return tuple(rgb + [(d[3] * (255 - w) + s[3] * w) // 255])
