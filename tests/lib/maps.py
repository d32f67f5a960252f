"""Maps (.rmp) and tilesets (.rts) written straight from the file layouts, for
games that open maps. Tiles are RGBA byte strings; TILE(i) gives tile i a
colour whose red and green bytes spell i, so one grabbed pixel names the tile
(and so its column) that covers it."""
import struct


def colour(i):
    """The colour of tile i made by tiles(): (i low byte, i high byte, 90, 255)."""
    return (i & 0xFF, i >> 8, 90, 255)


def solid(w, h, rgba):
    return bytes(rgba) * (w * h)


def tiles(count, w=16, h=16):
    """count opaque tiles, tile i of colour(i)."""
    return [Tile(solid(w, h, colour(i))) for i in range(count)]


class Tile:
    def __init__(self, pixels, animated=False, next=0, delay=0, name="", segments=(),
                 reflective=False):
        self.pixels, self.animated, self.next, self.delay = pixels, animated, next, delay
        self.name, self.segments, self.reflective = name, list(segments), reflective


def tileset(tile_list, w=16, h=16, count=None):
    """The .rts bytes of tile_list (Tile objects of w x h pixels); count
    overrides the number in the header."""
    out = bytearray(b".rts" + struct.pack("<HHHHHBB", 1, len(tile_list) if count is None else count,
                                           w, h, 32, 0, 1))
    out += bytes(256 - len(out))
    for t in tile_list:
        assert len(t.pixels) == w * h * 4
        out += t.pixels
    for t in tile_list:
        name = t.name.encode("latin-1")
        out += struct.pack("<BBHHBBHHB", 0, int(t.animated), t.next, t.delay, 0, 2,
                           len(t.segments), len(name), int(t.reflective)) + bytes(19)
        out += name
        for s in t.segments:
            out += struct.pack("<4H", *s)
    return bytes(out)


class Layer:
    def __init__(self, width, height, cells=None, name="", hidden=False, parallax=None,
                 scrolling=(0.0, 0.0), reflective=False, segments=()):
        """cells: width*height tile indices, rows from the top (default: all 0);
        parallax: (x, y) factors to enable parallax, None to leave it off."""
        self.width, self.height, self.name = width, height, name
        self.cells = list(cells) if cells is not None else [0] * (width * height)
        self.hidden, self.parallax, self.scrolling = hidden, parallax, scrolling
        self.reflective, self.segments = reflective, list(segments)

    def bytes(self):
        flags = (1 if self.hidden else 0) | (2 if self.parallax is not None else 0)
        px, py = self.parallax if self.parallax is not None else (1.0, 1.0)
        out = struct.pack("<HHHffffIB3x", self.width, self.height, flags, px, py,
                          self.scrolling[0], self.scrolling[1], len(self.segments),
                          int(self.reflective))
        out += string(self.name)
        out += struct.pack("<%dH" % len(self.cells), *self.cells)
        for s in self.segments:
            out += struct.pack("<4i", *s)
        return out


def string(text):
    data = text.encode("latin-1")
    return struct.pack("<H", len(data)) + data


def person(x, y, layer, name, spriteset, scripts=("",) * 5):
    out = struct.pack("<HHHH8x", x, y, layer, 1) + string(name) + string(spriteset)
    out += struct.pack("<H", len(scripts)) + b"".join(string(s) for s in scripts)
    return out + bytes(16)


def trigger(x, y, layer, script):
    return struct.pack("<HHHH8x", x, y, layer, 2) + string(script)


def zone(x1, y1, x2, y2, layer, steps, script):
    return struct.pack("<6H4x", x1, y1, x2, y2, layer, steps) + string(script)


def map_file(layers, tile_list=None, tw=16, th=16, tileset_file="", music="", start=(0, 0, 0, 0),
             repeating=False, scripts=None, entities=(), zones=(), num_strings=9,
             tileset_bytes=None):
    """The .rmp bytes. scripts maps the six map script kinds (0 entry, 1 exit,
    2-5 north, east, south, west) to texts; the tileset is embedded unless
    tileset_file names one; entities and zones are byte strings from person(),
    trigger() and zone()."""
    scripts = scripts or {}
    texts = [tileset_file, music, ""] + [scripts.get(i, "") for i in range(6)]
    out = bytearray(b".rmp" + struct.pack("<HBBBHHHBBHHB", 1, 0, len(layers), 0, len(entities),
                                           start[0], start[1], start[2], start[3], num_strings,
                                           len(zones), int(repeating)))
    out += bytes(256 - len(out))
    for text in texts[:num_strings]:
        out += string(text)
    for layer in layers:
        out += layer.bytes()
    for entity in entities:
        out += entity
    for z in zones:
        out += z
    if not tileset_file:
        out += tileset_bytes if tileset_bytes is not None else tileset(tile_list or tiles(4, tw, th), tw, th)
    return bytes(out)
