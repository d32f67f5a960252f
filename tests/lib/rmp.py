"""Map (.rmp) and tileset (.rts) files parsed straight from the file layout,
independently of the engine's reader."""
import struct


class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return values

    def string(self):
        (n,) = self.take("H")
        text = self.data[self.pos:self.pos + n].decode("latin-1")
        self.pos += n
        return text


def parse_tileset(r):
    sig, version, count, tw, th, bpp, _, has_obstruction = r.take("4sHHHHHBB")
    assert (sig, version, bpp) == (b".rts", 1, 32)
    r.pos += 240
    size = tw * th * 4
    pixels = [r.data[r.pos + i * size:r.pos + (i + 1) * size] for i in range(count)]
    r.pos += count * size
    tiles = []
    for i in range(count):
        _, animated, next_tile, delay, _, kind, nseg, name_len, reflective = r.take("BBHHBBHHB")
        r.pos += 19
        name = r.data[r.pos:r.pos + name_len].decode("latin-1")
        r.pos += name_len
        segments = []
        if has_obstruction and kind == 2:
            segments = [r.take("4H") for _ in range(nseg)]
        tiles.append(dict(pixels=pixels[i], animated=animated, next=next_tile, delay=delay,
                          name=name, reflective=reflective, segments=segments))
    return dict(width=tw, height=th, tiles=tiles)


def parse_map(data):
    r = Reader(data)
    sig, version, _, nlayers, _, nentities, sx, sy, slayer, sdir, nstrings, nzones, repeating = \
        r.take("4sHBBBHHHBBHHB")
    assert (sig, version, nstrings) == (b".rmp", 1, 9)
    r.pos = 256
    strings = [r.string() for _ in range(9)]
    m = dict(start=(sx, sy, slayer, sdir), repeating=repeating, tileset_file=strings[0],
             music=strings[1], scripts=strings[3:], layers=[], persons=[], triggers=[], zones=[])
    for _ in range(nlayers):
        w, h, flags, px, py, scx, scy, nseg, reflective = r.take("HHHffffIB")
        r.pos += 3
        name = r.string()
        tiles = list(r.take("%dH" % (w * h)))
        segments = [r.take("4i") for _ in range(nseg)]
        m["layers"].append(dict(name=name, width=w, height=h, flags=flags, parallax=(px, py),
                                scrolling=(scx, scy), reflective=reflective, tiles=tiles,
                                segments=segments))
    for _ in range(nentities):
        x, y, layer, kind = r.take("HHHH")
        r.pos += 8
        if kind == 1:
            name, spriteset = r.string(), r.string()
            (n,) = r.take("H")
            scripts = [r.string() for _ in range(n)]
            r.pos += 16
            m["persons"].append(dict(x=x, y=y, layer=layer, name=name, spriteset=spriteset,
                                     scripts=scripts))
        else:
            m["triggers"].append(dict(x=x, y=y, layer=layer, script=r.string()))
    for _ in range(nzones):
        x1, y1, x2, y2, layer, steps = r.take("6H")
        r.pos += 4
        m["zones"].append(dict(rect=(x1, y1, x2, y2), layer=layer, steps=steps, script=r.string()))
    if not m["tileset_file"]:
        m["tileset"] = parse_tileset(r)
    assert r.pos == len(data), "trailing bytes"
    return m
