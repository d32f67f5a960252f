"""A small RGBA canvas for pixel art: plot, blend, fill, shapes, pasting and
slicing. Colours are (r, g, b) or (r, g, b, a) tuples."""
from art import png


def rgba(c):
    return tuple(c) if len(c) == 4 else (c[0], c[1], c[2], 255)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(c, alpha):
    return (c[0], c[1], c[2], alpha)


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [rgba(fill)] * (w * h)

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = list(self.px)
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y * self.w + x] if self.inside(x, y) else (0, 0, 0, 0)

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y * self.w + x] = rgba(c)

    def put(self, x, y, c):
        """Draws c over the pixel, blending by its alpha."""
        if not self.inside(x, y):
            return
        c = rgba(c)
        if c[3] == 255:
            self.px[y * self.w + x] = c
        elif c[3]:
            self.px[y * self.w + x] = over(c, self.px[y * self.w + x])

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def hline(self, x1, x2, y, c):
        for x in range(min(x1, x2), max(x1, x2) + 1):
            self.put(x, y, c)

    def vline(self, x, y1, y2, c):
        for y in range(min(y1, y2), max(y1, y2) + 1):
            self.put(x, y, c)

    def line(self, x1, y1, x2, y2, c):
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
        err = dx + dy
        while True:
            self.put(x1, y1, c)
            if x1 == x2 and y1 == y2:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x1 += sx
            if e2 <= dx:
                err += dx
                y1 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy) (pixel centres at +0.5)."""
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if u * u + v * v <= 1.0:
                    self.put(x, y, c)

    def paste(self, other, x, y, blend=True):
        for yy in range(other.h):
            for xx in range(other.w):
                c = other.px[yy * other.w + xx]
                if blend:
                    self.put(x + xx, y + yy, c)
                else:
                    self.set(x + xx, y + yy, c)

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        for yy in range(h):
            for xx in range(w):
                c.px[yy * w + xx] = self.get(x + xx, y + yy)
        return c

    def flipped(self):
        c = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                c.px[y * self.w + x] = self.px[y * self.w + self.w - 1 - x]
        return c

    def opaque(self, x, y):
        return self.get(x, y)[3] > 0

    def outline(self, colour, diagonal=False):
        """Paints colour on every transparent pixel next to an opaque one."""
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        marks = [(x, y) for y in range(self.h) for x in range(self.w)
                 if not self.opaque(x, y) and any(self.opaque(x + dx, y + dy) for dx, dy in steps)]
        for x, y in marks:
            self.set(x, y, colour)

    def save(self, path):
        data = bytearray()
        for c in self.px:
            data += bytes(c)
        png.write(path, self.w, self.h, data)


def over(top, bottom):
    """Source-over compositing of two RGBA colours."""
    ta = top[3] / 255.0
    ba = bottom[3] / 255.0
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    out = [int(round((top[i] * ta + bottom[i] * ba * (1 - ta)) / a)) for i in range(3)]
    return (out[0], out[1], out[2], int(round(a * 255)))
