"""The persons' sprite sheets: a figure built from a head (a shaded ball with
hair and a face turned towards the facing direction), a torso, arms and legs,
drawn in five views and mirrored for the other three, in a four-frame walk
(stand, stride, stand, other stride). Each character is a Look: colours,
hair style and clothing. A sheet has one row per direction in the order
north, northeast, east, southeast, south, southwest, west, northwest."""
import math

from art import palette as P
from art.canvas import Canvas, mix

W, H = 16, 24
DIRECTIONS = ["north", "northeast", "east", "southeast", "south", "southwest", "west",
              "northwest"]
ANGLES = {"south": 0, "southeast": 45, "east": 90, "northeast": 135, "north": 180}
MIRRORED = {"southwest": "southeast", "west": "east", "northwest": "northeast"}
LIGHT = (-0.45, -0.55, 0.7)

# z order of the parts, back to front
FAR_ARM, FAR_LEG, NEAR_LEG, TORSO, APRON, NEAR_ARM, HEAD, HAT = range(1, 9)


class Look:
    def __init__(self, skin=P.SKIN, hair=P.HAIR_BROWN, shirt=P.FABRIC_BLUE,
                 pants=P.FABRIC_BROWN, boots=None, style="short", robe=None, apron=None,
                 child=False, beard=None, hat=None, scarf=None, belt=None):
        self.skin, self.hair, self.shirt, self.pants = skin, hair, shirt, pants
        self.boots = boots or [P.WOOD[0], P.WOOD[1], P.WOOD[2]]
        self.style, self.robe, self.apron, self.child = style, robe, apron, child
        self.beard, self.hat, self.scarf, self.belt = beard, hat, scarf, belt


class Figure:
    """Parts painted into a buffer of (z, colour, ramp) per pixel."""

    def __init__(self):
        self.buf = [[None] * W for _ in range(H)]

    def paint(self, x, y, z, colour, ramp):
        if 0 <= x < W and 0 <= y < H:
            cell = self.buf[y][x]
            if cell is None or cell[0] <= z:
                self.buf[y][x] = (z, colour, ramp)

    def picture(self):
        c = Canvas(W, H)
        # a soft shadow under the feet
        for y in (22, 23):
            for x in range(3, 13):
                if ((x + 0.5 - 8) / 5.5) ** 2 + ((y + 0.5 - 23) / 1.6) ** 2 <= 1:
                    c.set(x, y, (20, 14, 30, 80))
        for y in range(H):
            for x in range(W):
                cell = self.buf[y][x]
                if cell is None:
                    continue
                z, colour, ramp = cell
                for dx, dy in ((1, 0), (-1, 0), (0, -1)):
                    xx, yy = x + dx, y + dy
                    other = self.buf[yy][xx] if 0 <= xx < W and 0 <= yy < H else None
                    if other and other[0] > z and other[0] != HAT and ramp is not None:
                        colour = ramp[0]
                c.set(x, y, colour)
        self.outline(c)
        return c

    def outline(self, c):
        """Ink around the figure itself, not around its shadow."""
        marks = [(x, y) for y in range(H) for x in range(W)
                 if self.buf[y][x] is None and any(
                     0 <= x + dx < W and 0 <= y + dy < H and self.buf[y + dy][x + dx]
                     for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        for x, y in marks:
            c.set(x, y, P.INK)


def shade(ramp, t):
    """Side lighting across a part: t = 0 at its left edge, 1 at its right."""
    return ramp[2] if t < 0.3 else ramp[0] if t > 0.8 else ramp[1]


def head(fig, look, a, cx, cy):
    rx, ry = 5.4, 5.0
    sa, ca = math.sin(math.radians(a)), math.cos(math.radians(a))
    for y in range(H):
        for x in range(W):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = u * u + v * v
            if d > 1:
                continue
            w = math.sqrt(1 - d)
            front = u * sa + w * ca
            side = u * ca - w * sa
            light = u * LIGHT[0] + v * LIGHT[1] + w * LIGHT[2]
            hair_ramp = look.hair
            is_face = front > 0.15 and v > -0.35
            if look.style == "kerchief" and v < -0.25:
                is_face = False
            if is_face and look.beard and v > 0.5:
                fig.paint(x, y, HEAD, look.beard[1 if light > 0.2 else 0], look.beard)
                continue
            if is_face:
                col = look.skin[3] if light > 0.65 else look.skin[2] if light > 0.1 else look.skin[1]
                fig.paint(x, y, HEAD, col, None)
            else:
                col = hair_ramp[2] if light > 0.6 else hair_ramp[1] if light > 0.05 else hair_ramp[0]
                fig.paint(x, y, HEAD, col, None)
    # eyes and mouth, on the front of the ball
    for side in (-0.42, 0.42):
        v = 0.18
        front = math.sqrt(1 - side * side - v * v)
        u = (side * ca + front * sa) * 0.8
        w = -side * sa + front * ca
        if w > 0.2:
            x, y = int(math.floor(cx + u * rx)), int(math.floor(cy + v * ry))
            fig.paint(x, y, HEAD, P.INK, None)
            fig.paint(x, y + 1, HEAD, P.INK, None)
    if ca > 0.3 and not look.beard:
        u, v = 0.7 * sa, 0.6
        x, y = int(math.floor(cx + u * rx)), int(math.floor(cy + v * ry))
        fig.paint(x, y, HEAD, look.skin[1], None)
    extras(fig, look, a, cx, cy, rx, ry, sa, ca)


def local(cx, cy, rx, ry, sa, ca, side, v, front):
    """Screen position and depth of a point given on the head's own axes."""
    u = side * ca + front * sa
    w = -side * sa + front * ca
    return cx + u * rx, cy + v * ry, w


def blob(fig, x0, y0, r, z, ramp):
    for y in range(int(y0 - r) - 1, int(y0 + r) + 2):
        for x in range(int(x0 - r) - 1, int(x0 + r) + 2):
            dx, dy = x + 0.5 - x0, y + 0.5 - y0
            if dx * dx + dy * dy <= r * r:
                col = ramp[2] if dx + dy < -r * 0.5 else ramp[0] if dx + dy > r * 0.6 else ramp[1]
                fig.paint(x, y, z, col, None)


def extras(fig, look, a, cx, cy, rx, ry, sa, ca):
    style = look.style
    if style == "bun":
        x, y, w = local(cx, cy, rx, ry, sa, ca, 0.0, -0.75, -0.55)
        blob(fig, x, y - 1, 2.6, HEAD + (1 if w > -0.3 else -5), look.hair)
    elif style == "tuft":
        x, y, w = local(cx, cy, rx, ry, sa, ca, 0.1, -1.0, 0.2)
        fig.paint(int(x), int(y), HEAD, look.hair[1], None)
        fig.paint(int(x) + 1, int(y) - 1, HEAD, look.hair[2], None)
    elif style == "spiky":
        for k, side in enumerate((-0.5, -0.15, 0.2, 0.55)):
            x, y, w = local(cx, cy, rx, ry, sa, ca, side, -0.95, 0.1)
            fig.paint(int(x), int(y) - 1, HEAD, look.hair[1 + k % 2], None)
    elif style == "kerchief":
        x, y, w = local(cx, cy, rx, ry, sa, ca, 0.0, 0.0, -1.0)
        if w < 0.1:
            fig.paint(int(x), int(y), HAT, look.hair[0], None)
            fig.paint(int(x), int(y) + 1, HAT, look.hair[1], None)
            fig.paint(int(x) + 1, int(y) + 2, HAT, look.hair[1], None)
    if look.hat:
        # a flat cap: crown over the top of the ball, brim to the front
        for y in range(H):
            for x in range(W):
                u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if u * u + v * v <= 1.12 and v < -0.25:
                    fig.paint(x, y, HAT, look.hat[2] if u < -0.2 else look.hat[1], None)
        for k in range(-3, 4):
            x, y, w = local(cx, cy, rx, ry, sa, ca, k * 0.2, -0.25, 1.05)
            if w > -0.1:
                fig.paint(int(x), int(y), HAT, look.hat[0], None)


def torso(fig, look, a, top, bottom, stride):
    hw = half_width(a)
    ramp = look.robe or look.shirt
    last = 22 if look.robe else bottom
    for y in range(top, last + 1):
        flare = 0.5 if y >= bottom else 0
        if look.robe and y > bottom:
            flare = 0.5 + (y - bottom) * 0.35
        sway = stride * 0.6 if look.robe and y > bottom + 2 else 0
        for x in range(W):
            off = x + 0.5 - 7.5 - sway
            if abs(off) <= hw + flare:
                t = (off + hw + flare) / (2 * (hw + flare))
                col = shade(ramp, t)
                if y == last:
                    col = ramp[0]
                fig.paint(x, y, TORSO, col, ramp)
    if look.belt and not look.robe:
        for x in range(W):
            if abs(x + 0.5 - 7.5) <= hw:
                fig.paint(x, bottom - 1, TORSO, look.belt, (P.INK, look.belt, look.belt))
    if look.scarf:
        for x in range(W):
            if abs(x + 0.5 - 7.5) <= hw - 0.5:
                fig.paint(x, top, TORSO, look.scarf[1] if x < 8 else look.scarf[0], look.scarf)
        sa = math.sin(math.radians(a))
        if math.cos(math.radians(a)) < 0.2:
            # the scarf's tail hangs down the back
            x = int(7.5 - sa * 2)
            for y in range(top + 1, top + 4):
                fig.paint(x, y, TORSO + 1, look.scarf[1], look.scarf)
    if look.apron:
        ca = math.cos(math.radians(a))
        sa = math.sin(math.radians(a))
        if ca > -0.2:
            centre = 7.5 + sa * 1.5
            half = 2.5 - 1.0 * abs(sa)
            for y in range(top + 2, bottom + 3):
                for x in range(W):
                    if abs(x + 0.5 - centre) <= half:
                        fig.paint(x, y, APRON, look.apron[2] if y < bottom + 2 else look.apron[1],
                                  look.apron)
        else:
            for x in (7, 8):
                fig.paint(x, bottom - 1, APRON, look.apron[2], look.apron)


def arms(fig, look, a, top, stride):
    """stride: -1, 0 or 1; arms swing against the legs."""
    sa, ca = math.sin(math.radians(a)), math.cos(math.radians(a))
    ramp = look.robe or look.shirt
    hw = half_width(a)
    length = 5
    if abs(sa) < 0.9:
        # front, back and three-quarter views: an arm at each side, the swing
        # seen as the arm growing or shrinking by a pixel
        toward = 0 if abs(sa) < 0.3 else (1 if sa > 0 else -1)
        for side in (-1, 1):
            x = int(math.floor(7.5 + side * (hw + 0.5)))
            if toward == side:
                x -= side
            reach = length + stride * side * (1 if ca > 0 else -1)
            for k in range(reach):
                col = look.skin[2] if k == reach - 1 else shade(ramp, 0.1 if side < 0 else 0.9)
                fig.paint(x, top + 1 + k, NEAR_ARM, col, ramp)
    else:
        toward = 1 if sa > 0 else -1
        for near in (True, False):
            swing = stride * (1 if near else -2)
            for k in range(length):
                x = int(math.floor(7.0 + swing * toward * k / (length - 1)))
                col = look.skin[2] if k == length - 1 else ramp[1] if near else ramp[0]
                z = NEAR_ARM if near else FAR_ARM
                fig.paint(x, top + 1 + k, z, col, ramp)
                fig.paint(x + 1, top + 1 + k, z, look.skin[1] if k == length - 1 else ramp[0], ramp)


def legs(fig, look, a, hip, foot, stride):
    sa = math.sin(math.radians(a))
    boots, pants = look.boots, look.pants
    if abs(sa) < 0.9:
        toward = 0 if abs(sa) < 0.3 else (1 if sa > 0 else -1)
        for side in (-1, 1):
            lift = 1 if stride == side else 0
            x0 = (5 if side < 0 else 9) + toward
            for y in range(hip, foot - 1 - lift):
                fig.paint(x0, y, NEAR_LEG, pants[1], pants)
                fig.paint(x0 + 1, y, NEAR_LEG, pants[0] if side > 0 else pants[1], pants)
            for y in (foot - 1 - lift, foot - lift):
                fig.paint(x0, y, NEAR_LEG, boots[1], boots)
                fig.paint(x0 + 1, y, NEAR_LEG, boots[0] if y == foot - lift else boots[1], boots)
            if toward:
                fig.paint(x0 + (2 if toward > 0 else -1), foot - lift, NEAR_LEG, boots[1], boots)
    else:
        toward = 1 if sa > 0 else -1
        for near in (False, True):
            reach = stride * 2 * (1 if near else -1)
            base = 7.5 + (0.5 if near else -1.5) * toward - 0.5
            lift = 1 if (stride != 0 and not near) else 0
            z = NEAR_LEG if near else FAR_LEG
            col = pants[1] if near else pants[0]
            for y in range(hip, foot - lift):
                t = (y - hip) / max(foot - hip, 1)
                x = int(math.floor(base + reach * toward * t))
                fig.paint(x, y, z, col, pants)
                fig.paint(x + 1, y, z, col, pants)
            x = int(math.floor(base + reach * toward))
            for dx in range(3):
                bx = x + (dx if toward > 0 else 1 - dx)
                fig.paint(bx, foot - lift, z, boots[1] if near else boots[0], boots)
            fig.paint(x, foot - 1 - lift, z, boots[1], boots)
            fig.paint(x + 1, foot - 1 - lift, z, boots[1], boots)


def half_width(a):
    return 4 - 0.8 * abs(math.sin(math.radians(a)))


def draw(look, direction, frame):
    """One frame (0 to 3) of the figure facing a direction."""
    if direction in MIRRORED:
        return draw(look, MIRRORED[direction], frame).flipped()
    a = ANGLES[direction]
    stride = (0, 1, 0, -1)[frame]
    drop = 3 if look.child else 0
    bob = 1 if stride else 0
    fig = Figure()
    top = 12 + drop + bob
    bottom = (17 if not look.child else 18) + bob
    hip = bottom + 1
    foot = 23
    if look.robe:
        # the hem hides the legs: only the boots peep out in turn
        for side in (-1, 1):
            x0 = 5 if side < 0 else 9
            if stride == side or stride == 0:
                fig.paint(x0, foot, FAR_LEG, look.boots[1], look.boots)
                fig.paint(x0 + 1, foot, FAR_LEG, look.boots[0], look.boots)
    else:
        legs(fig, look, a, hip, foot, stride)
    torso(fig, look, a, top, bottom, stride)
    arms(fig, look, a, top, stride)
    head(fig, look, a, 7.5, 6.5 + drop + bob * 0.5 + (1 if look.child else 0))
    return fig.picture()


def sheet(look, frames=4):
    out = Canvas(W * frames, H * len(DIRECTIONS))
    for row, direction in enumerate(DIRECTIONS):
        for frame in range(frames):
            out.paste(draw(look, direction, frame), frame * W, row * H)
    return out


LOOKS = {
    "wren": Look(hair=P.HAIR_RED, shirt=P.FABRIC_GREEN, pants=P.FABRIC_BROWN, style="tuft",
                 scarf=P.FABRIC_RED, belt=P.WOOD[1]),
    "maren": Look(hair=P.HAIR_GREY, robe=P.FABRIC_PLUM, style="bun",
                  skin=[(98, 58, 50), (164, 104, 80), (206, 150, 116), (228, 184, 148)]),
    "ilse": Look(hair=[(150, 120, 80), (214, 190, 136), (240, 226, 184)], shirt=P.FABRIC_RED, pants=P.FABRIC_RED, robe=P.FABRIC_RED,
                 apron=P.FABRIC_WHITE, style="kerchief"),
    "tobin": Look(hair=P.HAIR_BROWN, shirt=P.FABRIC_TEAL, pants=P.FABRIC_BLUE,
                  hat=[(60, 56, 40), (98, 90, 58), (132, 122, 80)], beard=P.HAIR_BROWN,
                  belt=P.WOOD[0]),
    "pip": Look(hair=P.HAIR_BLOND, shirt=P.FABRIC_BLUE, pants=P.FABRIC_BROWN, style="spiky",
                child=True),
}
