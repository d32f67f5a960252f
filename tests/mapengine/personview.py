"""What the persons of a render must show, worked out here from the drawing
rules: each person's screen position from its base centre and the layer's
camera offsets, the sort by y truncated toward zero (creation order for
ties), the corner rule for rotated persons, the plain blit for an unrotated
person of its frame's size and the transformed blit onto its corners for any
other, the vertically flipped image shifted by the base centre on a
reflection pass, and the blend rules of plain and masked blits."""
import math

from mapview import div255, mask_pixel, offset


def tdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def blend(d, s):
    """A source pixel blitted without a mask (BLEND)."""
    a = s[3]
    return tuple(div255(d[i] * (255 - a) + s[i] * a) for i in range(4))


def put(screen, x, y, s, mask):
    if 0 <= y < len(screen) and 0 <= x < len(screen[0]):
        screen[y][x] = blend(screen[y][x], s) if mask is None else mask_pixel(screen[y][x], s, mask)


class Image:
    """w x h pixels, rows from the top, as RGBA tuples."""

    def __init__(self, w, h, pixels):
        self.w, self.h, self.pixels = w, h, pixels

    def at(self, u, v):
        return self.pixels[v * self.w + u]

    def flipped(self):
        rows = [self.pixels[r * self.w:(r + 1) * self.w] for r in range(self.h)]
        return Image(self.w, self.h, [p for row in reversed(rows) for p in row])


def plain_blit(screen, image, x, y, mask=None):
    for v in range(image.h):
        for u in range(image.w):
            put(screen, x + u, y + v, image.at(u, v), mask)


def transform_blit(screen, image, xs, ys, mask=(255, 255, 255, 255)):
    """The transformed masked blit: the image's corners onto (xs[i], ys[i]),
    spans between the edges' crossings of each row, the source pixel found by
    integer steps along the span."""
    sw, sh = len(screen[0]), len(screen)
    src = [(0, 0), (image.w - 1, 0), (image.w - 1, image.h - 1), (0, image.h - 1)]
    edges = []
    for i in range(4):
        a = (xs[i], ys[i], src[i])
        b = (xs[(i + 1) % 4], ys[(i + 1) % 4], src[(i + 1) % 4])
        edges.append((a, b) if a[1] <= b[1] else (b, a))
    top = max(min(ys), 0)
    bottom = min(max(ys), sh - 1)
    for y in range(top, bottom + 1):
        left = right = None
        for (x0, y0, (u0, v0)), (x1, y1, (u1, v1)) in edges:
            if not y0 <= y <= y1:
                continue
            if y1 == y0:
                x, u, v = x0, u0, v0
            else:
                x = x0 + tdiv((x1 - x0) * (y - y0), y1 - y0)
                u = u0 + tdiv((u1 - u0) * (y - y0), y1 - y0)
                v = v0 + tdiv((v1 - v0) * (y - y0), y1 - y0)
            if left is None or x < left[0]:
                left = (x, u, v)
            if right is None or x > right[0]:
                right = (x, u, v)
        if left is None:
            continue
        lo, hi = min(max(left[0], 0), sw - 1), min(max(right[0], 0), sw - 1)
        if lo >= hi:
            continue
        span = right[0] - left[0]
        for x in range(lo, hi + 1):
            u = tdiv((x - left[0]) * (right[1] - left[1]), span) + left[1]
            v = tdiv((x - left[0]) * (right[2] - left[2]), span) + left[2]
            put(screen, x, y, image.at(u, v), mask)


def rotation_corners(x, y, w, h, angle):
    p = 3.1415927
    r = math.sqrt(w * w + h * h) / 2
    alpha = math.atan(w / h)
    cx, cy = x + w / 2.0, y + h / 2.0
    angles = [angle - alpha, angle + alpha, angle + (p - alpha), angle + (alpha + p)]
    return ([math.trunc(cx + r * math.sin(a)) for a in angles],
            [math.trunc(cy - r * math.cos(a)) for a in angles])


class Person:
    """A person as the test set it up: position, layer, image of its frame,
    base, drawing size, angle, mask."""

    def __init__(self, x, y, image, base, layer=0, size=None, angle=0.0, mask=None, visible=True):
        self.x, self.y, self.image, self.base, self.layer = x, y, image, base, layer
        self.size = size or (image.w, image.h)
        self.angle, self.mask, self.visible = angle, mask, visible


def draw_persons(screen, persons, layer, reflection, camera, offsets):
    """The persons of one layer on one pass, camera the unclamped camera and
    offsets the layer's clamping offsets."""
    sw, sh = len(screen[0]), len(screen)
    hw, hh = sw // 2, sh // 2
    items = [(math.trunc(p.y), n, p) for n, p in enumerate(persons) if p.layer == layer and p.visible]
    for _, _, p in sorted(items, key=lambda item: item[:2]):
        bx = (p.base[0] + p.base[2]) // 2
        by = (p.base[1] + p.base[3]) // 2
        x = math.trunc(hw + (p.x - bx - camera[0] - offsets[0]))
        y = math.trunc(hh + (p.y - by - camera[1] - offsets[1]))
        image = p.image
        if reflection:
            y += by
            image = image.flipped()
        w, h = p.size
        if p.angle:
            xs, ys = rotation_corners(x, y, w, h, p.angle)
        else:
            xs, ys = [x, x + w, x + w, x], [y, y, y + h, y + h]
        plain = (xs[0] == xs[3] and xs[1] == xs[2] and ys[0] == ys[1] and ys[2] == ys[3]
                 and xs[1] - xs[0] == image.w and ys[3] - ys[0] == image.h)
        if plain:
            plain_blit(screen, image, xs[0], ys[0], p.mask)
        else:
            transform_blit(screen, image, xs, ys, p.mask or (255, 255, 255, 255))


def layer_offsets(tw, th, largest_w, largest_h, camera, sw=320, sh=240, repeating=False):
    return (offset(tw * largest_w, camera[0], sw, repeating),
            offset(th * largest_h, camera[1], sh, repeating))


def blank(colour=(0, 0, 0, 255), sw=320, sh=240):
    return [[colour] * sw for _ in range(sh)]


def to_bytes(screen):
    return b"".join(bytes(p) for row in screen for p in row)
