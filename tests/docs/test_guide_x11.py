"""The guide's 3D example on kestal_gl.so, chosen by the guide's config line,
under a real X server (Xvfb, OpenGL through GLX on Mesa's llvmpipe) with real
keys: F12 saves what the tilted camera sees, and the picture's corners stand
where kestal_gl's documented projection puts them (README). Escape ends the
game. Runs itself under xvfb-run; test_guide.py runs the other examples."""
import math
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import kestal  # noqa: E402
import x11  # noqa: E402

x11.run_under_xvfb()

import test_guide as guide  # noqa: E402

GROUND = (200, 160, 60)


def projected(point, camera=(160, 200, -100), tilt=40):
    """Screen position of a world point for a camera tilted about its x axis:
    camera space q = R^T (p - c) with the camera's y axis (0, cos, sin) and
    its z axis (0, -sin, cos); drawn at (W/2 + F q.x/q.z, H/2 + F q.y/q.z),
    F = H/2."""
    a = math.radians(tilt)
    d = [p - c for p, c in zip(point, camera)]
    qy = d[1] * math.cos(a) + d[2] * math.sin(a)
    qz = -d[1] * math.sin(a) + d[2] * math.cos(a)
    return 160 + 120 * d[0] / qz, 120 + 120 * qy / qz


class Guide3D(unittest.TestCase):
    def test_the_tilted_camera_sees_the_picture_in_perspective(self):
        with guide.GameBase() as base:
            guide.shell(self, "gl-config", base.dir, KESTAL_DIRECTORY=base.dir)
            with open(os.path.join(base.dir, "engine.ini")) as f:
                self.assertIn("Driver=kestal_gl.so", f.read())
            os.makedirs(os.path.join(base.root, "images"))
            subprocess.run(["convert", "-size", "64x64", "xc:" + guide.hexed(GROUND),
                            os.path.join(base.root, "images", "ground.png")], check=True)
            base.script("3d")
            proc, window = x11.start_engine(self, base.dir, ["-game", "mygame"], "^My Game - ")
            time.sleep(0.5)
            x11.key(window, "F12")
            time.sleep(0.5)
            x11.key(window, "Escape")
            out, err = proc.communicate(timeout=10)
            self.assertEqual(proc.returncode, 0, out + err)
            self.assertNotIn("error", out.lower())
            shot = base.screenshot()
        corners = [projected(p) for p in ((96, 56, 0), (224, 56, 0), (224, 184, 0), (96, 184, 0))]
        left, top, right, bottom = shot.box(guide.near(GROUND, 1))
        self.assertLess(abs(top - corners[0][1]), 1.5, (top, corners))
        self.assertLess(abs(bottom - corners[2][1]), 1.5, (bottom, corners))
        self.assertLess(abs(left - corners[3][0]), 1.5, (left, corners))
        self.assertLess(abs(right - corners[2][0]), 1.5, (right, corners))
        far = shot.count(0, top + 1, 320, top + 2, guide.near(GROUND, 1))
        self.assertLess(abs(far - (corners[1][0] - corners[0][0])), 2, "the far edge, narrower")


if __name__ == "__main__":
    unittest.main()
