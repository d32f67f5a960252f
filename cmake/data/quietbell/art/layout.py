"""Turns a map drawn in characters into tile layers: terrain characters are
resolved into corner transitions, stamps (houses, trees, furniture) are placed
by their top-left character, and everything else comes from a legend."""
from art import terrain

NW, NE, SW, SE = terrain.NW, terrain.NE, terrain.SW, terrain.SE


class Grid:
    def __init__(self, rows):
        self.rows = [r for r in rows]
        self.h = len(self.rows)
        self.w = max(len(r) for r in self.rows)
        self.rows = [r.ljust(self.w) for r in self.rows]

    def at(self, x, y, outside=" "):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.rows[y][x]
        return outside

    def cells(self):
        for y in range(self.h):
            for x in range(self.w):
                yield x, y, self.rows[y][x]


def corner_mask(grid, x, y, chars):
    """Which corners of cell (x, y) touch a cell of the terrain `chars`: a
    corner belongs to the terrain when any of the four cells around it does."""
    def vertex(vx, vy):
        return any(grid.at(vx - dx, vy - dy) in chars for dx in (0, 1) for dy in (0, 1))
    return ((NW if vertex(x, y) else 0) | (NE if vertex(x + 1, y) else 0) |
            (SW if vertex(x, y + 1) else 0) | (SE if vertex(x + 1, y + 1) else 0))


class Layer:
    def __init__(self, name, w, h, fill=0, **settings):
        self.name, self.w, self.h = name, w, h
        self.cells = [[fill] * w for _ in range(h)]
        self.settings = settings

    def set(self, x, y, tile):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.cells[y][x] = tile

    def get(self, x, y):
        return self.cells[y][x]


class Stamp:
    """A picture cut into tiles name.col.row. `ground` lists the rows that go
    on the ground layer (marked '*' in the plan, except the top-left cell);
    the other rows go on the layer above the persons."""

    def __init__(self, name, w, h, ground_rows=None):
        self.name, self.w, self.h = name, w, h
        self.ground_rows = range(h) if ground_rows is None else ground_rows


def place(stamp, sheet, x, y, ground, above, grid=None):
    for row in range(stamp.h):
        for col in range(stamp.w):
            tile = sheet.id("%s.%d.%d" % (stamp.name, col, row))
            target = ground if row in stamp.ground_rows else above
            if grid is not None and target is ground and (col, row) != (0, 0):
                assert grid.at(x + col, y + row) == "*", (stamp.name, x + col, y + row)
            target.set(x + col, y + row, tile)
