"""The data check's rule for a tank's switches: wherever a click works the
lamp or the air pump of a tank, in every look, pump build and level, a
control is drawn there that stands apart from the tank around it, and the
tank's level stars leave it in view. The lamp's switch and the pump of the
bought tank have no pictures of their own: they are part of the tank's
body picture. check_data.py runs the rule; check_switches_test.py tries it
on broken fixtures."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

from check_bubble import srgb_to_lab

# Per look: the body picture and its cut, the lamp switch's hover place
# (offset and size of its glow) with its hit margins (left, right, top,
# bottom), and where the level marks 2, 3 and 4 lie. Offsets are from the
# tank's position.
LOOKS = {
    0: ("AQUARIUM_1", (0, 242, 0, 158), ((63, 9), (160, 22), (10, 0, 0, 0)), [(72, -9), (72, -10), (72, -1)]),
    1: ("AQUARIUM_2", (0, 242, 0, 158), ((63, 2), (170, 39), (10, -8, 2, -5)), [(72, -9), (72, -10), (72, -1)]),
    2: ("AQUARIUM_3", (0, 242, 0, 158), ((60, -3), (172, 37), (12, -8, 2, -5)), [(72, -7), (72, -8), (72, 1)]),
    3: ("AQUARIUM_ADD", (0, 240, 0, 156), ((48, 6), (180, 28), (8, -8, 0, 0)), [(64, -10), (64, -10), (64, -1)]),
}
# The level marks' cuts of GUI (left, right, top, bottom), for levels 2-4.
MARKS = [(351, 496, 71, 142), (348, 494, 140, 211), (330, 494, 213, 275)]
# Per look and pump build: the pump's picture on INSTRUMENTS (offset, cut;
# None where the body carries it) and its hover place and margins.
PUMPS = {
    0: [((15, 7), (421, 480, 3, 51), ((15, 7), (60, 48), (0, -4, 0, 0))),
        ((21, 7), (419, 466, 99, 146), ((21, 5), (48, 50), (0, 0, 0, 0))),
        ((15, 8), (420, 474, 51, 99), ((16, 5), (55, 49), (0, 0, 0, 0)))],
    1: [((15, 9), (420, 475, 147, 193), ((6, 1), (72, 53), (0, -7, 2, 0))),
        ((15, 8), (420, 479, 192, 238), ((6, 1), (75, 52), (0, -8, 2, 0))),
        ((14, 3), (420, 476, 238, 289), ((8, -6), (71, 56), (0, -7, 2, 0)))],
    2: [((14, 9), (420, 481, 287, 334), ((7, 3), (72, 51), (5, -9, 5, 0))),
        ((14, 3), (420, 477, 333, 385), ((9, -7), (69, 56), (5, -8, 5, 0))),
        ((9, 9), (420, 479, 385, 432), ((3, 0), (73, 54), (5, -7, 5, 0)))],
    3: [(None, None, ((12, 4), (50, 50), (5, -8, 5, -3)))] * 3,
}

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


def tank(pictures, look, style, level):
    """The tank as the body pass draws it without hover: body, pump picture
    and level mark."""
    body, (l, r, t, b), _, marks = LOOKS[look]
    canvas = Image.new("RGBA", CANVAS, (0, 0, 0, 0))
    lay(canvas, pictures[body].crop((l, t, r, b)), (0, 0))
    at, cut, _ = PUMPS[look][style]
    if cut:
        l, r, t, b = cut
        lay(canvas, pictures["INSTRUMENTS"].crop((l, t, r, b)), at)
    if level >= 2:
        l, r, t, b = MARKS[level - 2]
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


def switch_places(look, style):
    _, _, lamp, _ = LOOKS[look]
    return [("lamp", hit_box(lamp)), ("pump", hit_box(PUMPS[look][style][2]))]


def check_switches(pictures, fault):
    """pictures: Image id -> RGBA picture (the bodies, INSTRUMENTS, GUI)."""
    for look in sorted(LOOKS):
        body = LOOKS[look][0]
        for style in range(3):
            if style and PUMPS[look][style] == PUMPS[look][0]:
                continue  # the same tank as build 0
            bare = tank(pictures, look, style, 1)
            for name, box in switch_places(look, style):
                shown = control(bare, box)
                if shown is None:
                    fault("%s (pump build %d): where a click works the %s switch (%d..%d x %d..%d) no control "
                          "stands apart from the tank around it" % ((body, style, name) + (box[0], box[2], box[1], box[3])))
                    continue
                for level in (2, 3, 4):
                    marked = tank(pictures, look, style, level)
                    changed = (marked[shown] != bare[shown]).any(axis=-1).mean()
                    if changed > COVER_SHARE:
                        fault("%s (pump build %d): the level %d mark covers %d%% of the %s switch"
                              % (body, style, level, int(changed * 100), name))


def check(data, fault):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
        ids = {look[0] for look in LOOKS.values()} | {"INSTRUMENTS", "GUI"}
        pictures = {i: Image.open(paths[i]).convert("RGBA") for i in ids}
    except (OSError, KeyError, ET.ParseError):
        return  # the main check reports a missing or unreadable file
    check_switches(pictures, fault)
