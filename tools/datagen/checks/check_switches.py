"""The data check's rules for a tank's switches: wherever a click works the
lamp or the air pump of a tank, in every look, pump build and level, a
control is drawn there that stands apart from the tank around it, and the
tank's level stars leave it in view; that control, with the switch on
and off, is the device its wish icon shows; and the light the lamp adds
while it is on gathers round the lamp; and a pump the tank's body carries
is drawn as large as the pump pictures. The lamp's switch and the pump of the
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
from check_bubble import SINGLE_ICONS, SWITCH_IMAGE, srgb_to_lab
from check_panel import SOLID, signature

# The game's source file whose tables place a tank's pictures and switches.
AQUARIUM_SOURCE = os.path.join("shopfloor", "aquarium_look.cpp")


def unwrap(table):
    """A std::array's initializer without its extra pair of braces."""
    while isinstance(table, list) and len(table) == 1 and isinstance(table[0], list):
        table = table[0]
    return table


class Tables:
    """The tank's tables as the game is built with them, read from its
    source: per look, the body picture and its cut, the lamp switch's hover
    place (offset and size of its glow) with its hit margins (left, right,
    top, bottom), and where the level marks 2, 3 and 4 lie; per look, the
    lamp's light (offset and cut of the body picture) and where its additive
    glow lies (lamp_lights); the marks' cuts
    of GUI; per look and pump build, the pump's picture on INSTRUMENTS
    (offset, cut; None where the body carries it) and its hover place and
    margins. Offsets are from the tank's position."""

    def __init__(self, source):
        looks = unwrap(gamereaders.read_table(source, "LOOKS"))
        marks = unwrap(gamereaders.read_table(source, "MARK_SOURCES"))
        pumps = unwrap(gamereaders.read_table(source, "COMPRESSOR_SWITCHES"))
        if not looks or not marks or not pumps:
            raise ValueError("the tables LOOKS, MARK_SOURCES and COMPRESSOR_SWITCHES")
        self.looks, self.pumps, self.lamp_lights = {}, {}, {}
        for k, look in enumerate(looks):
            body, _, cut, _, _, _, light, (lx, ly, (ll, lr, lt, lb)), margins, glow, at, _ = look
            self.looks[k] = (body, tuple(cut), ((lx, ly), (lr - ll, lb - lt), tuple(margins)),
                             [tuple(xy) for xy in unwrap(at)])
            self.lamp_lights[k] = ((light[0], light[1]), tuple(light[2]), tuple(glow))
        self.marks = [tuple(cut) for cut in marks]
        for k, builds in enumerate(pumps):
            self.pumps[k] = []
            for drawn, (px, py, picture), (gx, gy, (gl, gr, gt, gb)), margins in unwrap(builds):
                self.pumps[k].append(((px, py) if drawn else None, tuple(picture) if drawn else None,
                                      ((gx, gy), (gr - gl, gb - gt), tuple(margins))))


def game_tables(repository=None):
    """The tables of the game's source in `repository` (default: the one
    this check belongs to)."""
    return Tables(gamereaders.game_source(AQUARIUM_SOURCE, repository))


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


# The lamp's additive glow, cut from this picture, drawn while the lamp is on.
LAMP_GLOW_IMAGE, LAMP_GLOW_CUT = "LIGHT_ADD", (0, 128, 0, 64)


def tank(tables, pictures, look, style, level, lamp=False, over=None):
    """The tank as the body pass draws it without hover: body, pump picture,
    with the lamp on its light and additive glow, and the level mark.
    over: (picture, place) laid over the switches, under the lamp's light."""
    body, (l, r, t, b), _, marks = tables.looks[look]
    canvas = Image.new("RGBA", CANVAS, (0, 0, 0, 0))
    lay(canvas, pictures[body].crop((l, t, r, b)), (0, 0))
    at, cut, _ = tables.pumps[look][style]
    if cut:
        l, r, t, b = cut
        lay(canvas, pictures["INSTRUMENTS"].crop((l, t, r, b)), at)
    if over is not None:
        lay(canvas, *over)
    if lamp:
        at, (l, r, t, b), glow_at = tables.lamp_lights[look]
        lay(canvas, pictures[body].crop((l, t, r, b)), at)
        l, r, t, b = LAMP_GLOW_CUT
        glow = Image.new("RGBA", CANVAS, (0, 0, 0, 0))
        lay(glow, pictures[LAMP_GLOW_IMAGE].crop((l, t, r, b)), glow_at)
        g = np.asarray(glow).astype(float)
        px = np.asarray(canvas).copy()
        px[..., :3] = np.minimum(255, px[..., :3] + g[..., :3] * g[..., 3:] / 255.0 + 0.5).astype(np.uint8)
        canvas = Image.fromarray(px, "RGBA")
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


def builds(tables):
    """(look, body picture, pump build) of every different tank."""
    for look in sorted(tables.looks):
        for style in range(len(tables.pumps[look])):
            if not style or tables.pumps[look][style] != tables.pumps[look][0]:  # else the same tank as build 0
                yield look, tables.looks[look][0], style


def check_switches(tables, pictures, fault):
    """tables: the game's Tables; pictures: Image id -> RGBA picture (the
    bodies, INSTRUMENTS, GUI)."""
    for look, body, style in builds(tables):
        bare = tank(tables, pictures, look, style, 1)
        for name, box in switch_places(tables, look, style):
            shown = control(bare, box)
            if shown is None:
                fault("%s (pump build %d): where a click works the %s switch (%d..%d x %d..%d) no control "
                      "stands apart from the tank around it" % ((body, style, name) + (box[0], box[2], box[1], box[3])))
                continue
            for level in (2, 3, 4):
                marked = tank(tables, pictures, look, style, level)
                covered = (marked[shown] != bare[shown]).any(axis=-1).mean()
                if covered > COVER_SHARE:
                    fault("%s (pump build %d): the level %d mark covers %d%% of the %s switch"
                          % (body, style, level, int(covered * 100), name))


# What a switch's wish icon shows: the switch's own device standing at the
# icon's foot, and above it, apart from it (a clear gap between), the marks
# that say on or off. The device is the part of the icon that reaches lowest.
WISH_ICONS = {(name, on): box for name, on, wish in
              (("lamp", True, "lamp on"), ("lamp", False, "lamp off"),
               ("pump", True, "compressor on"), ("pump", False, "compressor off"))
              for w, image, box, _ in SINGLE_ICONS if w == wish and image == SWITCH_IMAGE}
# The control found apart from the tank may run on along a lid's lit edge:
# strokes this thin are left out when the switch's box is measured, and the
# box is then grown by the width of an outline, which the tank's own ink may
# have taken in.
STROKE, OUTLINE = 2, 2
# A tank drawn with the icon's device over its switch (brought to the
# switch's box), and the tank itself, each cut at the switch's box and
# brought to one size as the panel's rule for pictures painted twice does,
# differ by no more than this (of 255): one device drawn at two sizes
# differs by 8 at most, a gauge, a lever pump or a bulb in place of a box
# pump or a switch plate by 15 and more.
READS_AS = 12.0


def icon_device(atlas, box):
    """The device drawn in a wish icon, trimmed: the icon's part that
    reaches lowest (the largest of those that do), everything else cleared;
    None when the icon shows nothing."""
    l, t, r, b = box
    px = np.asarray(atlas)[t:b, l:r].copy()
    labels, n = components(px[..., 3] >= SOLID)
    if not n:
        return None
    lowest = labels[np.nonzero(labels.any(axis=1))[0].max()]
    sizes = np.bincount(labels.ravel(), minlength=n + 1)
    keep = labels == max(set(lowest[lowest > 0]), key=lambda k: sizes[k])
    px[~keep] = 0
    ys, xs = np.nonzero(keep)
    return Image.fromarray(px[ys.min():ys.max() + 1, xs.min():xs.max() + 1], "RGBA")


def switch_box(px, box):
    """The box (left, top, right, bottom, tank coordinates) of the switch
    drawn in a hit box: the parts of the control left when its thin strokes
    are taken away (the whole control when nothing is left), grown by an
    outline; None when no control is found."""
    found = control(px, box)
    if found is None:
        return None
    core = found
    for _ in range(STROKE):
        core = ~grow(~core)
    for _ in range(STROKE):
        core = grow(core)
    ys, xs = np.nonzero(core & found)
    if not len(ys):
        ys, xs = np.nonzero(found)
    return (int(xs.min()) - ORIGIN[0] - OUTLINE, int(ys.min()) - ORIGIN[1] - OUTLINE,
            int(xs.max()) + 1 - ORIGIN[0] + OUTLINE, int(ys.max()) + 1 - ORIGIN[1] + OUTLINE)


# The box found for a switch is near its drawing: the icon's device is tried
# this many pixels to every side of it and this much narrower or wider.
SHIFT, RESIZE = 3, (-8, 4)


def laid(base, device, box):
    """`base` (a tank as an RGBA array) with `device` brought to the box
    (left, top, right, bottom, tank coordinates) and laid over it."""
    l, t, r, b = box
    layer = np.asarray(device.resize((r - l, b - t), Image.LANCZOS)).astype(float)
    out = base.copy()
    x, y = l + ORIGIN[0], t + ORIGIN[1]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(out.shape[1], x + r - l), min(out.shape[0], y + b - t)
    if x0 >= x1 or y0 >= y1:
        return out
    layer = layer[y0 - y:y1 - y, x0 - x:x1 - x]
    under = out[y0:y1, x0:x1].astype(float)
    a = layer[..., 3:] / 255.0
    under[..., :3] = under[..., :3] * (1 - a) + layer[..., :3] * a
    under[..., 3:] = under[..., 3:] * (1 - a) + 255.0 * a
    out[y0:y1, x0:x1] = (under + 0.5).astype(np.uint8)
    return out


def fitted(base, device, where):
    """The box near `where` in which the device laid over the tank changes
    it least, and that change (see READS_AS): the best of a coarse grid of
    places and widths, then the best of its neighbours, step by step."""
    l, t, r, b = where

    def box(dx, dy, dw):
        w = r - l + dw
        h = max(1, int(round(w * device.size[1] / device.size[0])))
        x, y = l + dx - dw // 2, (t + b - h) // 2 + dy
        return (x, y, x + w, y + h)
    scores = {}

    def score(key):
        if key not in scores:
            scores[key] = changed(base, laid(base, device, box(*key)), box(*key))
        return scores[key]
    best = min(((dx, dy, dw) for dx in (-SHIFT, 0, SHIFT) for dy in (-SHIFT, 0, SHIFT)
                for dw in range(RESIZE[0], RESIZE[1] + 1, 2)), key=score)
    while True:
        near = [tuple(v + d * (i == k) for k, v in enumerate(best)) for i in range(3) for d in (-1, 1)]
        step = min(near, key=score)
        if score(step) >= score(best):
            return box(*best), score(best)
        best = step


def changed(before, after, box):
    """How much two tanks differ in a box, each cut there and brought to
    one size."""
    l, t, r, b = box
    cut = (l + ORIGIN[0], r + ORIGIN[0], t + ORIGIN[1], b + ORIGIN[1])
    first, second = signature(before, cut), signature(after, cut)
    if first is None or second is None:
        return float("inf")  # off the tank: no place a switch could stand
    return float(np.abs(first - second).mean())


def check_icons(tables, pictures, fault):
    """Each look's lamp and pump switch, as the tank shows it with the
    switch on and off, reads as the wish icon of that state: the tank drawn
    with the icon's device laid over its switch looks the same. The player
    who sees a wish looks for the device it shows."""
    devices = {key: icon_device(pictures[SWITCH_IMAGE], box) for key, box in WISH_ICONS.items()}
    for look, body, style in builds(tables):
        off = tank(tables, pictures, look, style, 1)
        for name, hit in switch_places(tables, look, style):
            if name == "lamp" and style:
                continue  # the lamp is the body's, the same in every build
            where = switch_box(off, hit)
            for on in (True, False):
                device = devices[(name, on)]
                if where is None or device is None:
                    continue  # no control or no icon: reported by their own rules
                box, apart = fitted(off, device, where)
                if on and name == "lamp":
                    # the lamp's light and glow fall over the switch; the
                    # wish for the light shows while the lamp is out, so
                    # the icon reads as the unlit lamp too
                    drawn = tank(tables, pictures, look, style, 1, lamp=True)
                    l, t, r, b = box
                    swapped = tank(tables, pictures, look, style, 1, lamp=True,
                                   over=(device.resize((r - l, b - t), Image.LANCZOS), (l, t)))
                    apart = max(apart, changed(drawn, swapped, box))
                if apart > READS_AS:
                    fault("%s (pump build %d): the %s switch with the %s %s does not read as its wish icon "
                          "(%.1f apart; %g or less reads as the same device)"
                          % (body, style, name, name, "on" if on else "off", apart, READS_AS))


# While the lamp is on, the light the game adds gathers round it: over the
# lamp's box it adds, on average, at least this many times the middle of
# what it adds along the lid (its pixels that add more than GLOW_FLOOR). A
# glow spread evenly along the lid leaves the lamp on looking like the lamp
# off under a bright lid.
LAMP_LIT_SHARE, GLOW_FLOOR = 1.5, 10


def added_light(rgba):
    """What an additive picture adds to each pixel: its strongest channel
    weighed by its opacity."""
    rgba = rgba.astype(float)
    return rgba[..., :3].max(axis=2) * rgba[..., 3] / 255.0


def check_lamp_lit(tables, pictures, fault):
    """Each look's lamp, where its switch is found on the tank, lies under
    the brightest part of the lamp's added light."""
    l, r, t, b = LAMP_GLOW_CUT
    glow = added_light(np.asarray(pictures[LAMP_GLOW_IMAGE].crop((l, t, r, b))))
    lit = glow[glow > GLOW_FLOOR]
    lid = float(np.median(lit)) if len(lit) else 0.0
    for look, body, style in builds(tables):
        if style:
            continue  # the lamp is the body's, the same in every build
        where = switch_box(tank(tables, pictures, look, style, 1), switch_places(tables, look, style)[0][1])
        if where is None:
            continue  # reported by the rule on the switches' places
        gx, gy = tables.lamp_lights[look][2]
        bl, bt, br, bb = where
        over = glow[max(0, bt - gy):max(0, bb - gy), max(0, bl - gx):max(0, br - gx)]
        added = float(over.mean()) if over.size else 0.0
        if added < LAMP_LIT_SHARE * lid:
            fault("%s: while the lamp is on its light adds %.0f over the lamp and %.0f along the lid: the lit "
                  "lamp does not stand out (%g times the lid's or more)" % (body, added, lid, LAMP_LIT_SHARE))


# The pump's housing is the shop's orange on every tank: a pixel of it is
# saturated this much or more, its hue in this range (degrees), apart from
# the wooden and gilt rails, which are as warm but paler. It is looked for
# within PUMP_REACH pixels round the place a click works the pump.
HOUSING_SATURATION, HOUSING_HUE, PUMP_REACH = 0.65, (15, 40), 24
# A pump the tank's body carries shows a housing this close (a share either
# way) to the middle of the housings the pump pictures show.
PUMP_SIZE_SPREAD = 0.10


def housing_area(px, box):
    """The pixels of the pump's orange housing round the box (tank
    coordinates) in a tank drawn as an RGBA array."""
    l, t, r, b = (v + o for v, o in zip(box, ORIGIN * 2))
    near = px[max(0, t - PUMP_REACH):b + PUMP_REACH, max(0, l - PUMP_REACH):r + PUMP_REACH].astype(float)
    rgb = near[..., :3]
    top = rgb.max(axis=2)
    saturation = (top - rgb.min(axis=2)) / np.maximum(top, 1)
    red, green, blue = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    hue = np.degrees(np.arctan2(np.sqrt(3) * (green - blue), 2 * red - green - blue)) % 360
    return int(((near[..., 3] >= 128) & (saturation >= HOUSING_SATURATION)
                & (hue >= HOUSING_HUE[0]) & (hue <= HOUSING_HUE[1])).sum())


def check_pump_sizes(tables, pictures, fault):
    """A pump the tank's body carries (the bought tank has no pump picture
    of its own) is drawn as large as the pump pictures on the other tanks:
    a pump cut down to the narrower place a click works it there reads as
    a smaller device on the grandest tank."""
    areas = {}
    for look, body, style in builds(tables):
        place = tables.pumps[look][style][2]
        areas[(look, body, style)] = housing_area(tank(tables, pictures, look, style, 1), hit_box(place))
    pictured = [a for (look, _, style), a in areas.items() if tables.pumps[look][style][1]]
    if not pictured:
        return
    middle = float(np.median(pictured))
    for (look, body, style), area in sorted(areas.items()):
        if tables.pumps[look][style][1] is None and abs(area - middle) > PUMP_SIZE_SPREAD * middle:
            fault("%s (pump build %d): the pump the tank carries shows %d pixels of housing, the pump pictures "
                  "on the other tanks %d in the middle: it reads as %s device (within %d%% reads as the same)"
                  % (body, style, area, middle, "a smaller" if area < middle else "a larger",
                     int(PUMP_SIZE_SPREAD * 100)))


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
        ids = {look[0] for look in tables.looks.values()} | {"INSTRUMENTS", "GUI", LAMP_GLOW_IMAGE}
        pictures = {i: Image.open(paths[i]).convert("RGBA") for i in ids}
    except (OSError, KeyError, ET.ParseError):
        return  # the main check reports a missing or unreadable file
    check_switches(tables, pictures, fault)
    check_icons(tables, pictures, fault)
    check_lamp_lit(tables, pictures, fault)
    check_pump_sizes(tables, pictures, fault)
