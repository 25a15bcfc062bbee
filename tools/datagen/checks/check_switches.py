"""The data check's rule for a tank's switches: wherever a click works the
lamp or the air pump of a tank, in every look, pump build and level, a
control is drawn there that stands apart from the tank around it, and the
tank's level stars leave it in view. The lamp's switch and the pump of the
bought tank have no pictures of their own: they are part of the tank's
body picture. Where a click works each switch, and where the pump pictures
and level marks are drawn, the rule reads from the tables the game is built
with (shopfloor/aquarium_look.cpp), so a switch moved in the game is
measured where it now is. check_data.py runs the rule;
check_switches_test.py tries it on broken fixtures."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import gamereaders
from check_bubble import srgb_to_lab

# The game's source file whose tables place a tank's pictures and switches.
AQUARIUM_SOURCE = os.path.join("shopfloor", "aquarium_look.cpp")
REPOSITORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")


def unwrap(table):
    """A std::array's initializer without its extra pair of braces."""
    while isinstance(table, list) and len(table) == 1 and isinstance(table[0], list):
        table = table[0]
    return table


class Tables:
    """The tank's tables as the game is built with them, read from its
    source: per look, the body picture and its cut, the lamp switch's hover
    place (offset and size of its glow) with its hit margins (left, right,
    top, bottom), and where the level marks 2, 3 and 4 lie; the marks' cuts
    of GUI; per look and pump build, the pump's picture on INSTRUMENTS
    (offset, cut; None where the body carries it) and its hover place and
    margins. Offsets are from the tank's position."""

    def __init__(self, source):
        looks = unwrap(gamereaders.read_table(source, "LOOKS"))
        marks = unwrap(gamereaders.read_table(source, "MARK_SOURCES"))
        pumps = unwrap(gamereaders.read_table(source, "COMPRESSOR_SWITCHES"))
        if not looks or not marks or not pumps:
            raise ValueError("the tables LOOKS, MARK_SOURCES and COMPRESSOR_SWITCHES")
        self.looks, self.pumps = {}, {}
        for k, look in enumerate(looks):
            body, _, cut, _, _, _, _, (lx, ly, (ll, lr, lt, lb)), margins, _, at, _ = look
            self.looks[k] = (body, tuple(cut), ((lx, ly), (lr - ll, lb - lt), tuple(margins)),
                             [tuple(xy) for xy in unwrap(at)])
        self.marks = [tuple(cut) for cut in marks]
        for k, builds in enumerate(pumps):
            self.pumps[k] = []
            for drawn, (px, py, picture), (gx, gy, (gl, gr, gt, gb)), margins in unwrap(builds):
                self.pumps[k].append(((px, py) if drawn else None, tuple(picture) if drawn else None,
                                      ((gx, gy), (gr - gl, gb - gt), tuple(margins))))


def game_tables(repository=None):
    """The tables of the game's source in `repository` (default: the one
    this check belongs to)."""
    path = os.path.join(repository or REPOSITORY, AQUARIUM_SOURCE)
    with open(path, encoding="utf-8") as f:
        return Tables(f.read())


# The tank is laid at this point of a canvas that holds its marks above it.
ORIGIN = (20, 20)
CANVAS = (280, 200)
# The tank around a switch: the ring this wide outside its hit box; a colour
# of the tank is one that fills at least TANK_SHARE of that ring.
RING, TANK_SHARE = 6, 0.04
# A control pixel lies this far (CIE76) from every colour of the tank around.
APART = 20.0
# A control fills at least this box and this many pixels apart from the
# tank: 10 x 8 at the smallest window still takes a click and shows its shape.
MIN_W, MIN_H, MIN_PIXELS = 12, 10, 60
# A level mark may change this share of a control's pixels at most.
COVER_SHARE = 0.05


def hit_box(place):
    """The box (left, top, right, bottom) a click must hit, from a hover
    place ((x, y), (w, h), (margin left, right, top, bottom))."""
    (x, y), (w, h), (ml, mr, mt, mb) = place
    return (x + ml, y + mt, x + w + mr, y + h + mb)


def lay(canvas, picture, at):
    canvas.alpha_composite(picture, (ORIGIN[0] + at[0], ORIGIN[1] + at[1]))


def tank(tables, pictures, look, style, level):
    """The tank as the body pass draws it without hover: body, pump picture
    and level mark."""
    body, (l, r, t, b), _, marks = tables.looks[look]
    canvas = Image.new("RGBA", CANVAS, (0, 0, 0, 0))
    lay(canvas, pictures[body].crop((l, t, r, b)), (0, 0))
    at, cut, _ = tables.pumps[look][style]
    if cut:
        l, r, t, b = cut
        lay(canvas, pictures["INSTRUMENTS"].crop((l, t, r, b)), at)
    if level >= 2:
        l, r, t, b = tables.marks[level - 2]
        lay(canvas, pictures["GUI"].crop((l, t, r, b)), marks[level - 2])
    return np.asarray(canvas)


def tank_colours(px, box):
    """Lab colours that fill much of the tank in the ring round the box."""
    l, t, r, b = (v + o for v, o in zip(box, ORIGIN * 2))
    ring = np.zeros(px.shape[:2], bool)
    ring[max(0, t - RING):b + RING, max(0, l - RING):r + RING] = True
    ring[t:b, l:r] = False
    ring &= px[..., 3] > 128
    colours = px[ring][:, :3] // 16
    if not len(colours):
        return np.zeros((0, 3))
    keys, counts = np.unique(colours, axis=0, return_counts=True)
    common = keys[counts >= TANK_SHARE * len(colours)]
    return srgb_to_lab(common * 16 + 8)


def components(mask):
    """Labels of the 8-connected parts of a boolean mask (0 is background)."""
    labels = np.zeros(mask.shape, int)
    n = 0
    for y, x in zip(*np.nonzero(mask)):
        if labels[y, x]:
            continue
        n += 1
        stack = [(y, x)]
        labels[y, x] = n
        while stack:
            cy, cx = stack.pop()
            for ny in range(cy - 1, cy + 2):
                for nx in range(cx - 1, cx + 2):
                    if 0 <= ny < mask.shape[0] and 0 <= nx < mask.shape[1] and mask[ny, nx] and not labels[ny, nx]:
                        labels[ny, nx] = n
                        stack.append((ny, nx))
    return labels, n


def grow(mask):
    """The mask grown by a pixel in all eight directions."""
    out = mask.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            out |= np.roll(np.roll(mask, dy, 0), dx, 1)
    return out


def control(px, box):
    """The pixels of the control drawn in the hit box, as a canvas mask: the
    largest part (gaps of a pixel bridged) of the pixels apart from every
    colour of the tank around it, lines of two pixels or less left out; None
    when no part is large enough."""
    l, t, r, b = (v + o for v, o in zip(box, ORIGIN * 2))
    inside = np.zeros(px.shape[:2], bool)
    inside[max(0, t):b, max(0, l):r] = True
    lab = srgb_to_lab(px[..., :3])
    tank = tank_colours(px, box)
    far = np.ones(px.shape[:2], bool)
    for colour in tank:
        far &= np.linalg.norm(lab - colour, axis=-1) >= APART
    # thin lines (the rails' outlines) are drawing of the tank, not a control
    apart = grow(~grow(~(far & inside & (px[..., 3] > 128))))
    bridged = grow(apart)
    labels, n = components(bridged & inside)
    best = None
    for k in range(1, n + 1):
        part = (labels == k) & apart
        ys, xs = np.nonzero(part)
        if (xs.max() - xs.min() + 1 >= MIN_W and ys.max() - ys.min() + 1 >= MIN_H and len(xs) >= MIN_PIXELS
                and (best is None or len(xs) > best.sum())):
            best = part
    return best


def switch_places(tables, look, style):
    _, _, lamp, _ = tables.looks[look]
    return [("lamp", hit_box(lamp)), ("pump", hit_box(tables.pumps[look][style][2]))]


def check_switches(tables, pictures, fault):
    """tables: the game's Tables; pictures: Image id -> RGBA picture (the
    bodies, INSTRUMENTS, GUI)."""
    for look in sorted(tables.looks):
        body = tables.looks[look][0]
        for style in range(len(tables.pumps[look])):
            if style and tables.pumps[look][style] == tables.pumps[look][0]:
                continue  # the same tank as build 0
            bare = tank(tables, pictures, look, style, 1)
            for name, box in switch_places(tables, look, style):
                shown = control(bare, box)
                if shown is None:
                    fault("%s (pump build %d): where a click works the %s switch (%d..%d x %d..%d) no control "
                          "stands apart from the tank around it" % ((body, style, name) + (box[0], box[2], box[1], box[3])))
                    continue
                for level in (2, 3, 4):
                    marked = tank(tables, pictures, look, style, level)
                    changed = (marked[shown] != bare[shown]).any(axis=-1).mean()
                    if changed > COVER_SHARE:
                        fault("%s (pump build %d): the level %d mark covers %d%% of the %s switch"
                              % (body, style, level, int(changed * 100), name))


def check(data, fault, repository=None):
    """repository: the game's source tree whose tables place the switches
    (default: the one this check belongs to)."""
    try:
        tables = game_tables(repository)
    except (OSError, ValueError, TypeError) as e:
        fault("%s: cannot read the tanks' switch places (%s)" % (AQUARIUM_SOURCE, e))
        return
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
        ids = {look[0] for look in tables.looks.values()} | {"INSTRUMENTS", "GUI"}
        pictures = {i: Image.open(paths[i]).convert("RGBA") for i in ids}
    except (OSError, KeyError, ET.ParseError):
        return  # the main check reports a missing or unreadable file
    check_switches(tables, pictures, fault)
