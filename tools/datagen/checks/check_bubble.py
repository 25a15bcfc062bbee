"""The data check's rules for the wish bubble, drawn the way the game draws
it (wish_water.py), in both sizes, at every height the water reaches while a
wish waits (and while it fades out at the end) and with every frame of the
surface strip:
- no pixel of the water picture or of the surface strip riding on it lands
  outside the bubble's body;
- the icons of two different wishes, each drawn over the body and under the
  water as the game places it, keep their mean colours apart;
- the water lays no thick pale band across an icon: where it crosses an icon
  it is more than half opaque on a few rows at most.

check_data.py runs them; check_bubble_test.py tries them on broken fixtures
and on the shipped pictures. draw() lays a bubble out as the game does, for
looking at it."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

from wish_water import BODY_IMAGE, WATER_IMAGE, SIZES, SURFACE_FRAMES, layers, water_shares, water_state

# The switch wishes' icons are cut from the shop devices' atlas.
SWITCH_IMAGE = "INSTRUMENTS"
# The scratch canvas: anchor-relative x from 0, y from CANVAS_TOP.
CANVAS_W, CANVAS_H, CANVAS_TOP = 200, 100, -80


def lay(canvas, picture, box, at):
    """Lays `picture`'s box onto `canvas` at the anchor-relative `at`, keeping
    the larger value."""
    l, t, r, b = box
    src = picture[t:b, l:r]
    x, y = at[0], at[1] - CANVAS_TOP
    h, w = src.shape[:2]
    canvas[y:y + h, x:x + w] = np.maximum(canvas[y:y + h, x:x + w], src)


def spills(body_alpha, water_alpha, size):
    """Where the water shows off the body: {(share, frame): (pixels, the
    first one's anchor-relative x, y)} for every share and strip frame that
    has any."""
    (bl, br, bt, bb), at = size["body"]
    body = np.zeros((CANVAS_H, CANVAS_W), np.uint8)
    lay(body, body_alpha, (bl, bt, br, bb), at)
    found = {}
    for f in water_shares():
        for frame in range(SURFACE_FRAMES):
            water = np.zeros((CANVAS_H, CANVAS_W), np.uint8)
            for _, box, at in layers(size, f, frame):
                lay(water, water_alpha, box, at)
            off = (water > 0) & (body == 0)
            if off.any():
                ys, xs = np.nonzero(off)
                found[(f, frame)] = (int(off.sum()), (int(xs[0]), int(ys[0]) + CANVAS_TOP))
    return found


def check_pictures(body_alpha, water_alpha, fault):
    """The rule on the alpha planes of the body's and the water's atlases."""
    shares = water_shares()
    for name, size in SIZES:
        found = spills(body_alpha, water_alpha, size)
        if not found:
            continue
        (f, frame), (count, (x, y)) = min(found.items())
        fault("%s: the %s wish bubble's water shows outside its body at %d of the %d water levels, "
              "first at level %d (surface frame %d): %d pixels, the first at (x + %d, y %+d)"
              % (WATER_IMAGE, name, len({k[0] for k in found}), len(shares), water_state(f)["level"],
                 frame, count, x, y))


def atlases(data):
    """The atlases of the bubble's body and water and of the switch icons,
    {Image id: RGBA array}, or None when the list or a picture cannot be read
    (the main check reports that)."""
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
        out = {}
        for rid in (BODY_IMAGE, WATER_IMAGE, SWITCH_IMAGE):
            with Image.open(paths[rid]) as picture:
                out[rid] = np.asarray(picture.convert("RGBA"))
        return out
    except (OSError, KeyError, ET.ParseError):
        return None


def pictures(data):
    """The body's and the water's atlases as RGBA arrays, or None."""
    found = atlases(data)
    return None if found is None else [found[BODY_IMAGE], found[WATER_IMAGE]]


def check(data, fault):
    found = atlases(data)
    if found is not None:
        check_pictures(found[BODY_IMAGE][:, :, 3], found[WATER_IMAGE][:, :, 3], fault)
        check_icon_colours(found, fault)
        check_water_band(found[WATER_IMAGE], fault)


def draw(body_rgba, water_rgba, size, f, frame=0):
    """The bubble as the game draws it at full opacity (no icon): the body,
    the water, the surface strip, then both edges over them. A PIL picture
    of the scratch canvas, the anchor at (0, -CANVAS_TOP)."""
    canvas = Image.new("RGBA", (CANVAS_W, CANVAS_H))
    body, water = Image.fromarray(body_rgba), Image.fromarray(water_rgba)

    def put(picture, box, at):
        canvas.alpha_composite(picture.crop(box), (at[0], at[1] - CANVAS_TOP))
    (bl, br, bt, bb), at = size["body"]
    put(body, (bl, bt, br, bb), at)
    for _, box, at in layers(size, f, frame):
        put(water, box, at)
    for edge in ("top edge", "bottom edge"):
        (el, er, et, eb), at = size[edge]
        put(body, (el, et, er, eb), at)
    return canvas


# The wish icons as the game places them, relative to the bubble's anchor:
# per size of the bubble, (wish, image id, source box (left, top, right,
# bottom), places). A single icon has one place; an interior item has one
# for each number of categories in the wish that shows it (the algae's with
# three categories twice: a castle in the wish moves it 5 pixels left).
SINGLE_ICONS = [
    ("food 1", BODY_IMAGE, (213, 349, 287, 412), (86, -58)),
    ("food 2", BODY_IMAGE, (45, 234, 119, 298), (86, -59)),
    ("food 3", BODY_IMAGE, (118, 223, 193, 289), (86, -60)),
    ("food 4", BODY_IMAGE, (211, 291, 286, 349), (86, -58)),
    ("growth vitamin", BODY_IMAGE, (217, 410, 287, 473), (89, -59)),
    ("cost vitamin", BODY_IMAGE, (77, 303, 133, 363), (96, -53)),
    ("medicine 2", BODY_IMAGE, (160, 363, 216, 426), (95, -58)),
    ("medicine 1", BODY_IMAGE, (227, 189, 286, 252), (92, -58)),
    ("brush 1", BODY_IMAGE, (87, 363, 162, 425), (87, -61)),
    ("brush 2", BODY_IMAGE, (131, 303, 213, 365), (81, -61)),
    ("lamp on", SWITCH_IMAGE, (190, 369, 248, 432), (96, -60)),
    ("lamp off", SWITCH_IMAGE, (249, 369, 308, 432), (97, -61)),
    ("compressor on", SWITCH_IMAGE, (308, 369, 350, 432), (104, -63)),
    ("compressor off", SWITCH_IMAGE, (350, 369, 410, 432), (96, -64)),
]
# Interior items: (item, source box, places for 1, 2, 3 and 4 categories;
# None where the item is not shown).
INTERIOR_ICONS = [
    ("STONE", (423, 473, 465, 511), [(103, -44), (85, -44), (68, -42), (69, -52)]),
    ("ROCK", (425, 433, 465, 473), [(103, -46), (85, -46), (68, -44), (69, -53)]),
    ("SAND", (465, 468, 511, 511), [(102, -49), (84, -49), (67, -47), (68, -56)]),
    ("GREEN_GRASS", (124, 425, 174, 464), [None, (115, -43), (98, -41), (86, -37)]),
    ("BLUE_GRASS", (299, 467, 342, 508), [None, (118, -49), (101, -47), (88, -43)]),
    ("RED_GRASS", (341, 466, 401, 512), [None, (111, -54), (94, -52), (80, -47)]),
    ("CASTLE", (122, 462, 174, 511), [None, (116, -56), (131, -56), (113, -62)]),
    ("CHEST", (173, 425, 216, 473), [None, (121, -50), (137, -51), (115, -58)]),
    ("SEA_SHELL", (211, 472, 255, 512), [None, (121, -49), (137, -48), (115, -58)]),
    ("RED_CORAL", (171, 471, 213, 512), [None, (121, -46), (139, -44), (139, -39)]),
    ("BLUE_CORAL", (253, 472, 301, 512), [None, (121, -47), (136, -45), (135, -39)]),
    ("YELLOW_CORAL", (234, 253, 282, 290), [None, (121, -45), (136, -43), (135, -37)]),
]
ALGAE = ("GREEN_GRASS", "BLUE_GRASS", "RED_GRASS")
CASTLE_ALGAE_SHIFT = -5


def icon_places():
    """{size name: [(wish, image id, source box, {occasion: [places]})]}: an
    occasion is what decides which icons can stand in the bubble together
    (the single icon; the number of categories of an interior wish)."""
    out = {"single-icon": [(w, img, box, {"single": [at]}) for w, img, box, at in SINGLE_ICONS],
           "interior": []}
    for item, box, places in INTERIOR_ICONS:
        occasions = {}
        for n, at in enumerate(places, 1):
            if at is None:
                continue
            occasions[n] = [at]
            if n == 3 and item in ALGAE:
                occasions[n].append((at[0] + CASTLE_ALGAE_SHIFT, at[1]))
        out["interior"].append((item, BODY_IMAGE, box, occasions))
    return out


# What stands behind the bubble: the body lets a tenth of it through, so a
# neutral grey stands for every room.
BACKDROP = (128, 128, 128)
# An icon's own colours are its pixels at least half opaque and lighter than
# its outline (CIELAB lightness from OUTLINE_L): the dark outline that every
# icon shares would only pull their means together.
OUTLINE_L = 25.0
# Two icons that mean different wishes must keep their mean colours at least
# this far apart (CIEDE2000) wherever the water stands. Side by side about 1
# is the least difference seen; but a player sees one small icon at a time
# and names its colour from memory, which takes many times more. The rock and
# the stone that a player took for one another under a paler, stronger wash
# came within 4 of each other there; a mid grey (128, 128, 128) and a greyish
# light brown (150, 128, 105), which still read as grey and brown, are 12.5
# apart.
MIN_ICON_DELTA_E = 12.0


def srgb_to_lab(rgb):
    """CIELAB (D65) of sRGB colours given as 0..255 in the last axis."""
    c = np.asarray(rgb, float) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    xyz = c @ np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]).T
    xyz = xyz / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def delta_e00(lab1, lab2):
    """CIEDE2000 colour differences of CIELAB colours (last axis L, a, b)."""
    l1, a1, b1 = np.moveaxis(np.asarray(lab1, float), -1, 0)
    l2, a2, b2 = np.moveaxis(np.asarray(lab2, float), -1, 0)
    c_mean = (np.hypot(a1, b1) + np.hypot(a2, b2)) / 2
    g = 0.5 * (1 - np.sqrt(c_mean ** 7 / (c_mean ** 7 + 25.0 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = np.hypot(a1p, b1), np.hypot(a2p, b2)
    h1p = np.degrees(np.arctan2(b1, a1p)) % 360
    h2p = np.degrees(np.arctan2(b2, a2p)) % 360
    grey = c1p * c2p == 0
    dh = h2p - h1p
    dh = np.where(dh > 180, dh - 360, np.where(dh < -180, dh + 360, dh))
    dh = np.where(grey, 0.0, dh)
    dhp = 2 * np.sqrt(c1p * c2p) * np.sin(np.radians(dh / 2))
    lp, cp = (l1 + l2) / 2, (c1p + c2p) / 2
    hp = h1p + h2p
    hp = np.where(np.abs(h1p - h2p) > 180, np.where(hp < 360, hp + 360, hp - 360), hp) / 2
    hp = np.where(grey, h1p + h2p, hp)
    t = (1 - 0.17 * np.cos(np.radians(hp - 30)) + 0.24 * np.cos(np.radians(2 * hp))
         + 0.32 * np.cos(np.radians(3 * hp + 6)) - 0.20 * np.cos(np.radians(4 * hp - 63)))
    sl = 1 + 0.015 * (lp - 50) ** 2 / np.sqrt(20 + (lp - 50) ** 2)
    sc, sh = 1 + 0.045 * cp, 1 + 0.015 * cp * t
    rt = (-2 * np.sqrt(cp ** 7 / (cp ** 7 + 25.0 ** 7))
          * np.sin(np.radians(60 * np.exp(-(((hp - 275) / 25) ** 2)))))
    return np.sqrt((l2 - l1) ** 2 / sl ** 2 + (dcp := c2p - c1p) ** 2 / sc ** 2 + (dhp / sh) ** 2
                   + rt * (dcp / sc) * (dhp / sh))


def canvas_layer(picture, box, at):
    """`picture`'s box (left, top, right, bottom) placed on an empty RGBA
    scratch canvas (floats 0..1) at the anchor-relative `at`."""
    layer = np.zeros((CANVAS_H, CANVAS_W, 4))
    l, t, r, b = box
    x, y = at[0], at[1] - CANVAS_TOP
    layer[y:y + b - t, x:x + r - l] = picture[t:b, l:r] / 255.0
    return layer


def over(under, layer):
    """Blends `layer` over the opaque `under` as the renderer does (colours
    weighed by the layer's alpha, at full opacity)."""
    a = layer[..., 3:]
    return under * (1 - a) + layer[..., :3] * a


def water_states(size):
    """The different states of the water of a size: {key: share}; two
    shares have different keys only when the game draws different water
    for them."""
    states = {}
    for f in water_shares():
        pieces = layers(size, f, 0)
        states.setdefault(tuple(pieces), f)
    return states


def icon_colours(atlases, size, icons):
    """The mean colour (sRGB, 0..255, averaged as the screen blends) of each
    icon's own pixels as the game draws it under the bubble, at every state
    of the water and with every frame of the surface strip: ({(wish,
    occasion, place, water key): SURFACE_FRAMES colours}, water_states)."""
    body, water = atlases[BODY_IMAGE], atlases[WATER_IMAGE]
    (bl, br, bt, bb), at = size["body"]
    base = over(np.ones((CANVAS_H, CANVAS_W, 3)) * np.array(BACKDROP) / 255.0,
                canvas_layer(body, (bl, bt, br, bb), at))
    edges = [canvas_layer(body, (el, et, er, eb), eat)
             for el, er, et, eb, eat in ((*size[e][0], size[e][1]) for e in ("top edge", "bottom edge"))]
    # the icons over the body, each with the crop of the canvas it covers
    # and the pixels of its own colours
    placed = []
    for wish, image, (l, t, r, b), occasions in icons:
        src = atlases[image][t:b, l:r]
        own = (src[..., 3] >= 128) & (srgb_to_lab(src[..., :3])[..., 0] >= OUTLINE_L)
        for occasion, places in occasions.items():
            for x, y in places:
                crop = (slice(y - CANVAS_TOP, y - CANVAS_TOP + b - t), slice(x, x + r - l))
                drawn = over(base, canvas_layer(atlases[image], (l, t, r, b), (x, y)))[crop]
                placed.append(((wish, occasion, (x, y)), crop, own, drawn))
    out = {}
    for key, f in water_states(size).items():
        fill = [canvas_layer(water, box, wat) for piece, box, wat in layers(size, f, 0) if piece == "fill"]
        # the strip stands in the same box in every frame: its rows and
        # columns on the canvas, and each frame's pixels there
        boxes = [[(box, at) for piece, box, at in layers(size, f, frame) if piece == "surface"]
                 for frame in range(SURFACE_FRAMES)]
        strip = None
        if boxes[0]:
            (l, t, r, b), (x, y) = boxes[0][0]
            rows, cols = slice(y - CANVAS_TOP, y - CANVAS_TOP + b - t), slice(x, x + r - l)
            strip = (rows, cols, np.stack([water[t:b, l:r] / 255.0 for ((l, t, r, b), _), in boxes]))

        def edged(picture, rows, cols):
            for edge in edges:
                e = edge[rows, cols]
                picture = picture * (1 - e[..., 3:]) + e[..., :3] * e[..., 3:]
            return picture

        for name, (rows, cols), own, drawn in placed:
            for layer in fill:
                drawn = over(drawn, layer[rows, cols])
            total = edged(drawn, rows, cols)[own].sum(axis=0)
            sums = np.tile(total, (SURFACE_FRAMES, 1))
            if strip is not None:
                # the part of the icon under the strip, in the icon's and the
                # strip's coordinates
                srows, scols, pixels = strip
                r0, r1 = max(rows.start, srows.start), min(rows.stop, srows.stop)
                c0, c1 = max(cols.start, scols.start), min(cols.stop, scols.stop)
                if r0 < r1 and c0 < c1:
                    ir, ic = slice(r0 - rows.start, r1 - rows.start), slice(c0 - cols.start, c1 - cols.start)
                    sr, sc = slice(r0 - srows.start, r1 - srows.start), slice(c0 - scols.start, c1 - scols.start)
                    mine, canvas_rows, canvas_cols = own[ir, ic], slice(r0, r1), slice(c0, c1)
                    before = edged(drawn[ir, ic], canvas_rows, canvas_cols)[mine].sum(axis=0)
                    s = pixels[:, sr, sc]
                    under = drawn[ir, ic][None] * (1 - s[..., 3:]) + s[..., :3] * s[..., 3:]
                    sums += edged(under, canvas_rows, canvas_cols)[:, mine].sum(axis=1) - before
            out[name + (key,)] = sums / own.sum() * 255.0
    return out, water_states(size)


def close_icons(atlases):
    """Pairs of icons that mean different wishes and come closer than
    MIN_ICON_DELTA_E under the bubble: [(size name, wish, wish, the least
    difference, the water level and surface frame where it is least)]."""
    found = []
    for name, size in SIZES:
        icons = icon_places()[name]
        colours, states = icon_colours(atlases, size, icons)
        keys = list(states)
        labs = {k: srgb_to_lab(v) for k, v in colours.items()}
        for i, (wish1, _, _, occ1) in enumerate(icons):
            for wish2, _, _, occ2 in icons[i + 1:]:
                worst = None
                for occasion in set(occ1) & set(occ2):
                    for p1 in occ1[occasion]:
                        for p2 in occ2[occasion]:
                            lab1 = np.stack([labs[(wish1, occasion, p1, k)] for k in keys])
                            lab2 = np.stack([labs[(wish2, occasion, p2, k)] for k in keys])
                            d = delta_e00(lab1, lab2)  # states x frames
                            s, frame = np.unravel_index(int(np.argmin(d)), d.shape)
                            if worst is None or d[s, frame] < worst[0]:
                                worst = (float(d[s, frame]), water_state(states[keys[s]])["level"], int(frame))
                if worst is not None and worst[0] < MIN_ICON_DELTA_E:
                    found.append((name, wish1, wish2) + worst)
    return found


def check_icon_colours(atlases, fault):
    """The rule on the icons: wishes told apart by colour under the water."""
    for name, wish1, wish2, d, level, frame in close_icons(atlases):
        fault("%s: in the %s wish bubble the icons of %s and %s come within %.1f of each other in colour "
              "(CIEDE2000 of their mean colours; %g or more tell them apart), at water level %d with surface frame %d"
              % (BODY_IMAGE, name, wish1, wish2, d, MIN_ICON_DELTA_E, level, frame))


# The water shows its level with a thin line; beneath it the icons must read
# through it. Over an icon, no column of the water may be more than
# WATER_BAND_ALPHA opaque on more than WATER_BAND_ROWS rows in a row: a
# thicker band washes out the middle of a food tin or a vitamin.
WATER_BAND_ALPHA = 0.5
WATER_BAND_ROWS = 3


def thickest_band(water):
    """The thickest run of rows where the water over an icon is more than
    WATER_BAND_ALPHA opaque: (rows, size name, water level, surface frame),
    worst first, over every size, water state and surface frame."""
    worst = (0, None, 0, 0)
    for name, size in SIZES:
        cover = np.zeros((CANVAS_H, CANVAS_W), bool)
        for _, _, (l, t, r, b), occasions in icon_places()[name]:
            for places in occasions.values():
                for x, y in places:
                    cover[y - CANVAS_TOP:y - CANVAS_TOP + b - t, x:x + r - l] = True
        for key, f in water_states(size).items():
            for frame in range(SURFACE_FRAMES):
                alpha = np.zeros((CANVAS_H, CANVAS_W))
                for _, box, at in layers(size, f, frame):
                    a = canvas_layer(water, box, at)[..., 3]
                    alpha = alpha + a * (1 - alpha)
                thick = (alpha > WATER_BAND_ALPHA) & cover
                run = np.zeros(CANVAS_W, int)
                for row in thick:
                    run = np.where(row, run + 1, 0)
                    if run.max() > worst[0]:
                        worst = (int(run.max()), name, water_state(f)["level"], frame)
                if not key:
                    break
    return worst


def check_water_band(water, fault):
    """The rule on the water: icons read through it."""
    rows, name, level, frame = thickest_band(water)
    if rows > WATER_BAND_ROWS:
        fault("%s: in the %s wish bubble the water is more than %g opaque on %d rows in a row over an icon "
              "(at most %d), at water level %d with surface frame %d: it washes the icon out"
              % (WATER_IMAGE, name, WATER_BAND_ALPHA, rows, WATER_BAND_ROWS, level, frame))
