"""A tile sheet under construction: named 16x16 tiles in order, each with its
collision rectangles and animation, written as a PNG picture and a Tiled
tileset (.tsx) that map_from_tmx reads. Tile 0 is always empty, because the
converter fills empty map cells with tile 0."""
from xml.sax.saxutils import quoteattr

from art.canvas import Canvas

T = 16  # the tile size in pixels: every sheet's, every map's
COLUMNS = 16


def laid_over(picture, background):
    """The picture over a background tile in every cell; background(col, row)
    gives the tile of each cell."""
    out = Canvas(picture.w, picture.h)
    for row in range(picture.h // T):
        for col in range(picture.w // T):
            out.paste(background(col, row), col * T, row * T)
    out.paste(picture, 0, 0)
    return out


class Sheet:
    def __init__(self, name):
        self.name = name
        self.tiles = []      # canvases
        self.names = []
        self.ids = {}
        self.collision = {}  # id -> [(x, y, w, h)]
        self.animation = {}  # id -> [(id, ms)]
        self.add("empty", Canvas(T, T))

    def add(self, name, canvas, collide=None):
        assert name not in self.ids, name
        assert (canvas.w, canvas.h) == (T, T), name
        self.ids[name] = len(self.tiles)
        self.tiles.append(canvas)
        self.names.append(name)
        if collide:
            self.collision[self.ids[name]] = list(collide)
        return self.ids[name]

    def add_animated(self, name, frames, ms, collide=None):
        """frames: canvases; the first is named `name`, the rest name.1, name.2, ..."""
        ids = [self.add(name if i == 0 else "%s.%d" % (name, i), f, collide)
               for i, f in enumerate(frames)]
        self.animation[ids[0]] = [(i, ms) for i in ids]
        return ids[0]

    def add_stamp(self, name, picture, collide=None):
        """Cuts a picture into tiles named name.col.row; collide(col, row)
        gives each tile's rectangles."""
        for row in range(picture.h // T):
            for col in range(picture.w // T):
                rects = collide(col, row) if collide else None
                self.add("%s.%d.%d" % (name, col, row), picture.crop(col * T, row * T, T, T),
                         rects)

    def id(self, name):
        return self.ids[name]

    def picture(self):
        rows = (len(self.tiles) + COLUMNS - 1) // COLUMNS
        out = Canvas(COLUMNS * T, rows * T)
        for i, tile in enumerate(self.tiles):
            out.paste(tile, (i % COLUMNS) * T, (i // COLUMNS) * T, blend=False)
        return out

    def tsx(self):
        rows = (len(self.tiles) + COLUMNS - 1) // COLUMNS
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<tileset version="1.10" name="%s" tilewidth="%d" tileheight="%d" '
                 'tilecount="%d" columns="%d">' % (self.name, T, T, len(self.tiles), COLUMNS),
                 ' <image source="%s.png" width="%d" height="%d"/>' % (self.name, COLUMNS * T,
                                                                       rows * T)]
        for i, name in enumerate(self.names):
            lines.append(' <tile id="%d">' % i)
            lines.append('  <properties><property name="name" value=%s/></properties>'
                         % quoteattr(name.split(".")[0]))
            if i in self.collision:
                lines.append('  <objectgroup>')
                for k, (x, y, w, h) in enumerate(self.collision[i]):
                    lines.append('   <object id="%d" x="%d" y="%d" width="%d" height="%d"/>'
                                 % (k + 1, x, y, w, h))
                lines.append('  </objectgroup>')
            if i in self.animation:
                lines.append('  <animation>')
                for tile, ms in self.animation[i]:
                    lines.append('   <frame tileid="%d" duration="%d"/>' % (tile, ms))
                lines.append('  </animation>')
            lines.append(' </tile>')
        lines.append('</tileset>')
        return "\n".join(lines) + "\n"

    def write(self, directory):
        self.picture().save("%s/%s.png" % (directory, self.name))
        with open("%s/%s.tsx" % (directory, self.name), "w") as f:
            f.write(self.tsx())
