"""Persons drawn on the real engine and driver, each grab compared with the
screen worked out from the rules (personview.py): the sort by truncated y
with creation order for ties, fractional and negative positions, scaled and
rotated persons (the plain blit only for an unrotated person of its frame's
size), masks, a reflective layer's mirrored persons under its translucent
tiles, persons on two layers, the camera following an attached person from
the next logical frame, a direction the spriteset lacks, and positions,
angles and sizes too large or not numbers, which draw nothing."""
import json
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgames import games, kestal, maps  # noqa: E402
import personview as pv  # noqa: E402
import rss  # noqa: E402

RED, BLUE, GREEN, YELLOW = (220, 40, 40, 255), (40, 40, 220, 255), (30, 200, 60, 255), (230, 220, 20, 255)
CLEAR = (0, 0, 0, 0)


def halves(w, h, top, bottom, clear_column=None):
    """A w x h picture: the top half one colour, the bottom the other, and
    optionally one column fully transparent."""
    return [CLEAR if x == clear_column else (top if y < h // 2 else bottom)
            for y in range(h) for x in range(w)]


SPRITES = {
    # name: (w, h, base, [(direction, [image...])], images)
    "a.rss": (8, 8, (2, 4, 6, 7), [("south", [0])], [halves(8, 8, RED, BLUE, clear_column=0)]),
    "b.rss": (6, 10, (5, 9, 0, 8), [("south", [0])], [halves(6, 10, GREEN, YELLOW)]),
    "dirs.rss": (4, 4, (0, 0, 3, 3), [("south", [0, 2]), ("east", [1])],
                 [[RED] * 16, [GREEN] * 16, [BLUE] * 16]),
}


def sprite_file(name):
    w, h, base, directions, images = SPRITES[name]
    return rss.version3(w, h, [b"".join(bytes(p) for p in img) for img in images],
                        [(d, [(i, 8) for i in frames]) for d, frames in directions], base)


def sprite_image(name, frame_image=0):
    w, h, _, _, images = SPRITES[name]
    return pv.Image(w, h, images[frame_image])


def normal_base(name):
    b = SPRITES[name][2]
    return (min(b[0], b[2]), min(b[1], b[3]), max(b[0], b[2]), max(b[1], b[3]))


INF = "Infinity"
NAN = "NaN"

# A case: (map, persons, steps). A person: (spriteset, x, y, options); options
# may hold layer, scale, absolute, angle, mask, hidden, face. Steps are "grab"
# (render and keep the screen) and "update" (one UpdateMapEngine()).
CASES = [
    ("small.rmp", [("b.rss", 40, 61.5, {}), ("a.rss", 50, 60, {}), ("a.rss", 53, 60, {}),
                   ("a.rss", 60, 62, {"hidden": True})], ["grab"]),
    ("small.rmp", [("a.rss", 70, 100.9, {}), ("b.rss", 72, 100.2, {}), ("a.rss", 71, 99.99, {})],
     ["grab"]),
    ("small.rmp", [("a.rss", 10.6, -3.5, {}), ("b.rss", -2.5, 30, {}), ("a.rss", 30, 2.5, {})],
     ["grab"]),
    ("small.rmp", [("a.rss", 40, 40, {"scale": [2, 2]}), ("b.rss", 80, 40, {"scale": [0.5, 0.5]}),
                   ("a.rss", 100, 40, {"absolute": [8, 8]}), ("a.rss", 120, 40, {"absolute": [9, 7]}),
                   ("b.rss", 140, 40, {"scale": [0.01, 0.01]})], ["grab"]),
    ("small.rmp", [("a.rss", 40, 50, {"angle": 0.5}), ("b.rss", 90, 60, {"angle": -2.0, "scale": [3, 3]}),
                   ("a.rss", 130, 50, {"angle": 1e-12}), ("a.rss", 150, 80, {"angle": 1e300})], ["grab"]),
    ("small.rmp", [("a.rss", 40, 40, {"mask": [200, 100, 50, 128]}),
                   ("b.rss", 60, 40, {"mask": [255, 255, 255, 0]}),
                   ("a.rss", 80, 40, {"mask": [0, 255, 0, 255], "scale": [2, 2]}),
                   ("b.rss", 120, 40, {"mask": [90, 90, 255, 200], "angle": 0.7})], ["grab"]),
    ("two.rmp", [("a.rss", 80, 80, {}), ("b.rss", 84, 82, {"layer": 1}), ("b.rss", 40, 30, {"angle": 0.4})],
     ["grab"]),
    ("large.rmp", [("a.rss", 200.7, 150.2, {"camera": True}), ("b.rss", 190, 140, {})],
     ["grab", "update", "grab"]),
    ("small.rmp", [("dirs.rss", 30, 30, {"frame": 1}), ("dirs.rss", 50, 30, {"frame": 1, "face": 9})],
     ["update", "grab"]),
    ("small.rmp", [("a.rss", INF, 30, {}), ("a.rss", 30, NAN, {}), ("a.rss", 1e12, 30, {}),
                   ("a.rss", 30, 30, {"angle": NAN}), ("a.rss", 40, 30, {"angle": INF}),
                   ("a.rss", 50, 30, {"scale": [1e300, 1e300]}),
                   ("a.rss", 60, 30, {"absolute": [2147483647, 5]}), ("b.rss", 70, 30, {})], ["grab"]),
]

GAME = r"""
var cases = %s;
var grabs = 0;
function number(v) { return v === "Infinity" ? Infinity : v === "NaN" ? NaN : v; }
function setUp(persons) {
  for (var i = 0; i < persons.length; i++) {
    var p = persons[i], o = p[3], name = "p" + i;
    CreatePerson(name, p[0], false);
    SetPersonXYFloat(name, number(p[1]), number(p[2]));
    if (o.layer) SetPersonLayer(name, o.layer);
    if (o.scale) SetPersonScaleFactor(name, o.scale[0], o.scale[1]);
    if (o.absolute) SetPersonScaleAbsolute(name, o.absolute[0], o.absolute[1]);
    if (o.angle) SetPersonAngle(name, number(o.angle));
    if (o.mask) SetPersonMask(name, CreateColor(o.mask[0], o.mask[1], o.mask[2], o.mask[3]));
    if (o.hidden) SetPersonVisible(name, false);
    if (o.frame) SetPersonFrame(name, o.frame);
    if (o.face) QueuePersonCommand(name, o.face, false);
    if (o.camera) AttachCamera(name);
  }
}
function runCases() {
  var map = GetCurrentMap();
  grabs = 0;
  for (var i = 0; i < cases.length; i++) {
    if (cases[i][0] != map) { grabs += cases[i][2].filter(function (s) { return s == "grab"; }).length; continue; }
    setUp(cases[i][1]);
    var steps = cases[i][2];
    for (var s = 0; s < steps.length; s++) {
      if (steps[s] == "update") { UpdateMapEngine(); continue; }
      Rectangle(0, 0, 320, 240, CreateColor(0, 0, 0));
      RenderMap();
      GrabSurface(0, 0, 320, 240).save("grab" + grabs++ + ".png");
    }
    DetachCamera();
    var names = GetPersonList();
    for (var n = 0; n < names.length; n++) DestroyPerson(names[n]);
  }
  ExitMapEngine();
}
function game() {
  MapEngine("small.rmp", 60);
  MapEngine("two.rmp", 60);
  MapEngine("large.rmp", 60);
}
"""

TINT = (0, 0, 200, 128)  # the reflective layer's tiles
TILE = (70, 70, 70, 255)  # the large map's tiles


def maps_files():
    opaque = [maps.Tile(maps.solid(16, 16, TILE))]
    clear = maps.Tile(maps.solid(16, 16, CLEAR))
    tinted = maps.Tile(maps.solid(16, 16, TINT))
    return {
        "maps/small.rmp": maps.map_file([maps.Layer(10, 10, hidden=True)], opaque, scripts={0: "runCases()"}),
        "maps/two.rmp": maps.map_file([maps.Layer(10, 10, [1] * 100, reflective=True),
                                       maps.Layer(10, 10, [0] * 100)], [clear, tinted],
                                      scripts={0: "runCases()"}),
        "maps/large.rmp": maps.map_file([maps.Layer(100, 100)], opaque, scripts={0: "runCases()"}),
    }


def model_persons(persons):
    out = []
    for name, x, y, o in persons:
        x = {INF: math.inf, NAN: math.nan}.get(x, x)
        y = {INF: math.inf, NAN: math.nan}.get(y, y)
        w, h = SPRITES[name][0], SPRITES[name][1]
        size = (w, h)
        if "scale" in o:
            size = tuple(max(1, min(2147483647, math.trunc(d * f))) for d, f in zip((w, h), o["scale"]))
        if "absolute" in o:
            size = tuple(max(1, a) for a in o["absolute"])
        angle = {INF: math.inf, NAN: math.nan}.get(o.get("angle", 0.0), o.get("angle", 0.0))
        frame_image = 0
        if name == "dirs.rss":
            # Frame 1 of the first direction shows image 2; facing a direction
            # the spriteset lacks resets the frame and draws the first
            # direction's frame 0.
            frame_image = 0 if "face" in o else 2
        out.append(pv.Person(x, y, sprite_image(name, frame_image), normal_base(name),
                             layer=o.get("layer", 0), size=size, angle=angle,
                             mask=tuple(o["mask"]) if "mask" in o else None, visible=not o.get("hidden")))
    return out


def drawable(p):
    """Persons the rules leave out: positions or angles that are not numbers,
    and corners beyond the int range."""
    finite = all(math.isfinite(v) for v in (p.x, p.y, p.angle))
    return finite and abs(p.x) < 2 ** 31 and abs(p.y) < 2 ** 31 and p.x + p.size[0] < 2 ** 31


def expected(case, step_camera):
    """The screen after a render: the layers with their persons, then the
    colour mask, which a run starts at (0, 0, 0, 0): its rectangle changes no
    colour but leaves every pixel opaque."""
    return [[p[:3] + (255,) for p in row] for row in layers_and_persons(case, step_camera)]


def layers_and_persons(case, step_camera):
    map_name, persons, _ = case
    people = [p for p in model_persons(persons) if drawable(p)]
    screen = pv.blank()
    if map_name == "two.rmp":
        offsets = pv.layer_offsets(16, 16, 10, 10, step_camera)
        pv.draw_persons(screen, people, 0, True, step_camera, offsets)
        for y in range(160):
            for x in range(160):
                screen[y][x] = pv.blend(screen[y][x], TINT)
        pv.draw_persons(screen, people, 0, False, step_camera, offsets)
        pv.draw_persons(screen, people, 1, False, step_camera, offsets)
        return screen
    size = 100 if map_name == "large.rmp" else 10
    offsets = pv.layer_offsets(16, 16, size, size, step_camera)
    if map_name == "large.rmp":
        ex, ey = step_camera[0] + offsets[0] - 160, step_camera[1] + offsets[1] - 120
        for y in range(240):
            for x in range(320):
                if 0 <= x + ex < 1600 and 0 <= y + ey < 1600:
                    screen[y][x] = TILE
    pv.draw_persons(screen, people, 0, False, step_camera, offsets)
    return screen


class PersonDrawing(unittest.TestCase):
    def test_grabs_against_the_rules(self):
        with games.Base() as base:
            files = {"spritesets/" + n: sprite_file(n) for n in SPRITES}
            files.update(maps_files())
            files["images/.keep"] = ""
            root = base.add_game("draw", GAME % json.dumps(CASES), prelude=False, files=files,
                                 screen_width=320, screen_height=240)
            code, out = base.run(["-game", "draw"], timeout=60)
            self.assertEqual(code, 0, out)
            grab = 0
            for i, case in enumerate(CASES):
                camera = (0, 0)  # every map starts at (0, 0)
                for step in case[2]:
                    if step == "update":
                        followed = [p for p in case[1] if p[3].get("camera")]
                        if followed:
                            camera = (math.trunc(followed[0][1]), math.trunc(followed[0][2]))
                        continue
                    got = kestal.rgba_pixels(os.path.join(root, "images", "grab%d.png" % grab))
                    grab += 1
                    with self.subTest(case=i, grab=grab - 1):
                        want = pv.to_bytes(expected(case, camera))
                        self.assertEqual(len(got), len(want))
                        wrong = [(k // 4 % 320, k // 4 // 320) for k in range(0, len(want), 4)
                                 if got[k:k + 4] != want[k:k + 4]]
                        self.assertEqual(wrong[:10], [], "case %d: %d pixels differ" % (i, len(wrong)))


if __name__ == "__main__":
    unittest.main()
