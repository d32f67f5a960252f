"""Deterministic noise for textures: a hashed random value per pixel and
smooth value noise that wraps at the tile size, so textures tile seamlessly."""
import math


def rnd(seed, x, y):
    """A value in [0, 1) fixed by the seed and the point."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def smooth(seed, x, y, cell=4, period=16):
    """Value noise in [-1, 1] on a lattice of `cell` pixels that repeats every
    `period` pixels in both directions."""
    n = period // cell
    fx, fy = (x + 0.5) / cell, (y + 0.5) / cell
    x0, y0 = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - x0, fy - y0
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)

    def at(i, j):
        return rnd(seed, i % n, j % n) * 2 - 1

    top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx
    bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx
    return top * (1 - ty) + bottom * ty
