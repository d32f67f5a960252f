"""PRenderMap through kestal_gl.so on the real engine (SDL's offscreen video,
Mesa's llvmpipe): a map whose every cell has a tile of its own colour is
drawn from several cameras, and each grabbed pixel shows the cell that the
driver's documented projection (drivers/kestal_gl/Scene.h) puts there, or
nothing where the projective pass leaves the cell out (out of range, or
behind the camera beyond 12 tiles). Pixels within a pixel of a cell's edge
are not judged."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402
import maps  # noqa: E402
from games import Base  # noqa: E402

W, H = 320, 240
COLS, ROWS = 30, 25
BLACK = (0, 0, 0, 255)

# (position, angles in degrees): straight down from 14 tiles up, where the
# band behind the camera beyond 12 tiles stays black; tilted toward the
# horizon and turned; tilted, rolled and turned the other way.
CAMERAS = [((15.5, 12.5, -14.0), (0.0, 0.0, 0.0)),
           ((15.5, 20.5, -4.0), (60.0, 0.0, 30.0)),
           ((10.3, 8.7, -6.0), (30.0, 10.0, -45.0))]


def rotation(angles):
    """R = Rz(Z) Rx(X) Ry(Y), the camera's axes in the world as columns."""
    ax, ay, az = (math.radians(a) for a in angles)
    rz = [[math.cos(az), math.sin(az), 0], [-math.sin(az), math.cos(az), 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, math.cos(ax), -math.sin(ax)], [0, math.sin(ax), math.cos(ax)]]
    ry = [[math.cos(ay), 0, math.sin(ay)], [0, 1, 0], [-math.sin(ay), 0, math.cos(ay)]]

    def times(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return times(times(rz, rx), ry)


def drawn(cell, camera):
    """Whether the projective pass draws the cell: the range and culling rules."""
    col, row = cell
    fx, fy = math.floor(camera[0]), math.floor(camera[1])
    if not (0 <= col < COLS and 0 <= row < ROWS and fx - 20 <= col <= fx + 19 and
            fy - 20 <= row <= fy + 19):
        return False
    dx, dy = col - fx, row - fy
    d2 = dx * dx + dy * dy
    if d2 >= 576:
        return False
    if d2 >= 144:
        a = math.fmod(math.trunc(math.atan2(dx, dy) + math.pi - camera[2] * math.pi / 180),
                      2 * math.pi)
        if a < 0:
            a += 2 * math.pi
        if math.pi / 4 <= a <= 3 * math.pi / 2:
            return False
    return True


def seen(position, r, sx, sy):
    """The cell of the plane z = 0 at screen position (sx, sy), or None: the
    ray through that point, q = ((sx - W/2) / F, (sy - H/2) / F, 1) in camera
    space with F = H/2, meets the plane at depth t = -c.z / (R q).z."""
    f = H / 2
    q = ((sx - W / 2) / f, (sy - H / 2) / f, 1.0)
    d = [sum(r[i][k] * q[k] for k in range(3)) for i in range(3)]
    if abs(d[2]) < 1e-12:
        return None
    t = -position[2] / d[2]
    if not 0.1 < t < 10000:
        return None
    return (math.floor(position[0] + t * d[0]), math.floor(position[1] + t * d[1]))


def expected(position, angles, r, x, y):
    """The pixel's colour, or None when a pixel around it would see another."""
    looks = set()
    for ox, oy in [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)]:
        cell = seen(position, r, x + 0.5 + ox, y + 0.5 + oy)
        looks.add(cell if cell and drawn(cell, position[:2] + (angles[2],)) else None)
    if len(looks) != 1:
        return None
    cell = looks.pop()
    return BLACK if cell is None else maps.colour(cell[0] + cell[1] * COLS)


class Projection(unittest.TestCase):
    def test_prendermap_draws_the_documented_projection(self):
        cells = list(range(COLS * ROWS))
        layer = maps.Layer(COLS, ROWS, cells)
        game_map = maps.map_file([layer], maps.tiles(COLS * ROWS, 8, 8), 8, 8)
        # Each view starts with a switch of mode, which clears the depth left
        # by the view before it in the same frame.
        views = "".join(
            "Rectangle(0, 0, %d, %d, CreateColor(0, 0, 0, 255)); SwitchProjectMode(1);"
            "Set3DCameraPosition(%r, %r, %r); Set3DCameraAngles(%r, %r, %r); PRenderMap();"
            "GrabSurface(0, 0, %d, %d).save('view%d.png');" % ((W, H) + p + a + (W, H, i))
            for i, (p, a) in enumerate(CAMERAS))
        script = """
function game() {
  SetRenderScript("%s ExitMapEngine();");
  MapEngine("m.rmp", 60);
  Exit();
}
""" % views
        # Scaled, the driver draws into a frame buffer of its own; pixel for
        # pixel, into the window, whose rows run the other way.
        for scale in (2, 1):
            with Base(engine_ini="[Video]\nDriver=kestal_gl.so\n") as base:
                kestal.write_tree(os.path.join(base.dir, "system", "video"),
                                  {"kestal_gl.ini": "Scale=%d\n" % scale})
                root = base.add_game("view", script, prelude=False,
                                     files={"maps/m.rmp": game_map})
                os.makedirs(os.path.join(root, "images"))
                code, out = base.run(["-game", "view"])
                with self.subTest(scale=scale):
                    self.check_views(root, code, out)

    def check_views(self, root, code, out):
        for i, (position, angles) in enumerate(CAMERAS):
            path = os.path.join(root, "images", "view%d.png" % i)
            self.assertTrue(os.path.exists(path), "exit %d: %s" % (code, out))
            raw = kestal.rgba_pixels(path)
            r = rotation(angles)
            judged, wrong, black = 0, [], 0
            for y in range(0, H, 2):
                for x in range(0, W, 2):
                    want = expected(position, angles, r, x, y)
                    if want is None:
                        continue
                    judged += 1
                    black += want == BLACK
                    got = tuple(raw[(y * W + x) * 4:(y * W + x) * 4 + 4])
                    if got != want:
                        wrong.append(((x, y), got, want))
            self.assertEqual(wrong[:5], [], "camera %d" % i)
            self.assertGreater(judged - black, 5000, "camera %d shows the map" % i)
            if i == 0:
                self.assertGreater(black, 1000, "the band behind the camera is left out")


if __name__ == "__main__":
    unittest.main()
