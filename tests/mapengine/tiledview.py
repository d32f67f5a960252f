"""Views of a Tiled map as the engine draws it (opened directly with
MapEngine) and as Tiled's tmxrasterizer draws it, cut to the same window, and
their difference."""
import os
import shutil
import subprocess
import sys
from xml.etree import ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kestal  # noqa: E402

SW, SH = 320, 240

# Each view is cleared to black, rendered and grabbed, after the given number
# of logical frames; then the engine ends.
GAME = r"""
var cameras = %s;
function shoot() {
  for (var u = 0; u < %d; u++) UpdateMapEngine();
  for (var i = 0; i < cameras.length; i++) {
    SetCameraX(cameras[i][0]); SetCameraY(cameras[i][1]);
    Rectangle(0, 0, GetScreenWidth(), GetScreenHeight(), CreateColor(0, 0, 0));
    RenderMap();
    GrabSurface(0, 0, GetScreenWidth(), GetScreenHeight()).save("view" + i + ".png");
  }
  ExitMapEngine();
}
function game() {
  SetDefaultMapScript(SCRIPT_ON_ENTER_MAP, "shoot()");
  MapEngine(%s, 60);
}
"""


def origin(camera, size, screen):
    """The map pixel at the window's top left for a camera on a map of `size` pixels."""
    if size <= screen:
        return 0
    return min(max(camera - screen // 2, 0), size - screen)


def engine_views(base, tree, name, cameras, folder="tiled", updates=0):
    """Copies the directory `tree` into a game's maps/, opens maps/`name` there
    and returns (whether it ran to its end, output, the pixels of each camera's
    view). A map that does not open leaves the engine on its error screen,
    which is stopped once the error has come."""
    root = base.add_game(folder, GAME % ([list(c) for c in cameras], updates, '"%s"' % name),
                         prelude=False, files={"images/.keep": ""})
    shutil.copytree(tree, os.path.join(root, "maps"), dirs_exist_ok=True)
    out, alive = base.watch(["-game", folder], "Script error", quiet=0.2, timeout=120)
    views = []
    for i in range(len(cameras)):
        path = os.path.join(root, "images", "view%d.png" % i)
        views.append(kestal.rgba_pixels(path, "-alpha", "off") if os.path.exists(path) else None)
    return not alive, out, views


def rasterize(tmx, out, advance=0):
    """tmxrasterizer's picture of the map at `tmx`, written to `out`, with its
    animations `advance` milliseconds on."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR="/tmp")
    later = ["--advance-animations", str(advance)] if advance else []
    subprocess.run(["tmxrasterizer", "--no-smoothing", *later, tmx, out], check=True, env=env,
                   capture_output=True)


def margins(tmx):
    """How far tmxrasterizer's picture reaches left of and above the map: it
    grows to take in layers moved up or left by their offsets."""
    def walk(element, dx, dy):
        for child in element:
            if child.tag in ("layer", "imagelayer", "objectgroup", "group"):
                x = dx + float(child.get("offsetx", 0))
                y = dy + float(child.get("offsety", 0))
                yield x, y
                yield from walk(child, x, y)
    offsets = list(walk(ElementTree.parse(tmx).getroot(), 0, 0)) or [(0, 0)]
    return max(0, -round(min(x for x, _ in offsets))), max(0, -round(min(y for _, y in offsets)))


def map_size(tmx, picture):
    """The map's size in pixels: from its grid, or for an infinite map what
    tmxrasterizer drew less its margins."""
    root = ElementTree.parse(tmx).getroot()
    if root.get("infinite") == "1":
        w, h = kestal.picture_size(picture)
        left, top = margins(tmx)
        return w - left, h - top
    return (int(root.get("width")) * int(root.get("tilewidth")),
            int(root.get("height")) * int(root.get("tileheight")))


def background(tmx):
    """The colour Tiled shows behind the map (tmxrasterizer leaves it clear),
    as ImageMagick writes it; black when the map has none."""
    colour = ElementTree.parse(tmx).getroot().get("backgroundcolor", "")
    if len(colour) == 9:  # Tiled's #AARRGGBB
        return "#" + colour[3:] + colour[1:3]
    return colour or "black"


def tiled_view(picture, camera, map_size, shift=(0, 0), behind="black"):
    """The window of tmxrasterizer's `picture` that a camera shows, over the
    colour `behind`; the map's top left corner lies at `shift` in the picture."""
    x = origin(camera[0], map_size[0], SW) + shift[0]
    y = origin(camera[1], map_size[1], SH) + shift[1]
    return kestal.rgba_pixels(picture, "-background", behind, "-flatten", "-crop",
                              "%dx%d+%d+%d" % (SW, SH, x, y), "+repage", "-gravity", "NorthWest",
                              "-extent", "%dx%d" % (SW, SH), "-alpha", "off")


def differences(a, b, tolerance=2):
    """How many pixels of two RGBA views differ by more than `tolerance` in a channel."""
    if a is None or b is None or len(a) != len(b):
        return -1
    return sum(1 for i in range(0, len(a), 4)
               if max(abs(a[i + k] - b[i + k]) for k in range(3)) > tolerance)


def drop_shapes(tmx):
    """Removes the map's shape and text objects, which tmxrasterizer outlines
    and which are no part of what a game shows; tile objects stay."""
    tree = ElementTree.parse(tmx)
    for group in tree.getroot().iter("objectgroup"):
        for o in list(group.findall("object")):
            if o.get("gid") is None:
                group.remove(o)
    tree.write(tmx, encoding="UTF-8", xml_declaration=True)
