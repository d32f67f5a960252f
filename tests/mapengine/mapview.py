"""What a map render must show, worked out here from the drawing rules for
opaque tiles of one colour each: the camera's clamping offsets, parallax and
automatic scrolling, the wrap of views round a layer, the visible window,
scaled tiles stretched onto their cells the way the driver fills a
quadrilateral, and masks by the blend rule. Only the layer kinds whose
pixels follow from those rules are modelled; rotated layers are checked at
tile centres by the tests themselves."""
import math


def div255(x):
    return (x * 0x8081) >> 23


def mask_pixel(d, s, m):
    w = div255(s[3] * m[3])
    nw = 255 - w
    return tuple(div255(div255(s[i] * m[i]) * w + d[i] * nw) for i in range(3)) + \
        (div255(d[3] * nw + s[3] * w),)


class LayerState:
    """A layer of the map as a test set it up for one render."""

    def __init__(self, layer, visible=True, scale=(1.0, 1.0), mask=(255, 255, 255, 255)):
        self.layer, self.visible, self.scale, self.mask = layer, visible, scale, mask


def offset(total, camera, screen, repeating):
    half = screen // 2
    if total <= screen:
        return half - camera
    if repeating:
        return 0
    if camera < half:
        return half - camera
    if camera > total - half:
        return total - half - camera
    return 0


def trunc(v):
    return int(math.trunc(v))


def render(states, tw, th, colour, camera, time, repeating=False, sw=320, sh=240,
           shown=lambda tile, time: tile):
    """The screen (rows of RGBA tuples) after drawing `states` over opaque
    black; colour(tile) is a tile's colour, shown(tile, time) the tile its
    animation shows."""
    screen = [[(0, 0, 0, 255)] * sw for _ in range(sh)]
    plain_layers = [s.layer for s in states if s.layer.parallax is None]
    largest_w = max((l.width for l in plain_layers), default=0)
    largest_h = max((l.height for l in plain_layers), default=0)
    hw, hh = sw // 2, sh // 2
    for s in states:
        layer = s.layer
        u, v = trunc(tw * s.scale[0]), trunc(th * s.scale[1])
        ox = offset(u * largest_w, camera[0], sw, repeating)
        oy = offset(v * largest_h, camera[1], sh, repeating)
        if not s.visible or u <= 0 or v <= 0 or s.mask[3] == 0:
            continue
        ax = ay = 0
        if layer.parallax is not None:
            ax = trunc(time * layer.scrolling[0]) - trunc((camera[0] + ox - hw) * (layer.parallax[0] - 1))
            ay = trunc(time * layer.scrolling[1]) - trunc((camera[1] + oy - hh) * (layer.parallax[1] - 1))
        left, top = camera[0] + ox - ax - hw, camera[1] + oy - ay - hh
        if left < 0:
            left %= u * layer.width
        if top < 0:
            top %= v * layer.height
        cols, rows = sw // u + 2, sh // v + 2
        if not repeating and layer.parallax is None:
            cols, rows = min(cols, layer.width), min(rows, layer.height)
        plain = s.scale == (1.0, 1.0)
        for r in range(rows):
            y = -(top % v) + r * v
            for c in range(cols):
                x = -(left % u) + c * u
                col, row = (left // u + c) % layer.width, (top // v + r) % layer.height
                rgba = colour(shown(layer.cells[col + row * layer.width], time))
                if plain:
                    spans = [(yy, x, x + u - 1) for yy in range(y, y + v)]
                else:
                    # The driver fills rows y..y+v from x to x+u, both ends
                    # clipped; a row whose clipped ends meet draws nothing.
                    spans = []
                    for yy in range(y, y + v + 1):
                        lo, hi = max(x, 0), min(x + u, sw - 1)
                        if lo < hi:
                            spans.append((yy, lo, hi))
                for yy, x0, x1 in spans:
                    if yy < 0 or yy >= sh:
                        continue
                    line = screen[yy]
                    for xx in range(max(x0, 0), min(x1, sw - 1) + 1):
                        line[xx] = rgba if s.mask == (255, 255, 255, 255) else mask_pixel(line[xx], rgba, s.mask)
    return screen


def to_bytes(screen):
    return b"".join(bytes(p) for row in screen for p in row)
