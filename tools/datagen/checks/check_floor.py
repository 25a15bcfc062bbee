"""The data check's rules for the shop floor's tanks and the upgrade shop's
tags: a tank's shadow meets the tank's bottom edge, so the tank stands on the
floor; and each tag, wherever a station draws it, lies inside the box a
click must hit to select that station, off the heroine's shoes and off every
other tank. check_data.py runs them; check_floor_test.py tries each on a
broken fixture."""

import numpy as np
from PIL import Image

import footwear as fw
import shop_tags as T
from check_heroine import FLOORS, luminance
from check_panel import TANK_SOURCE, Pictures, blank, first_pixel, from_game_source, stamp, tank_places

# The game draws a tank's shadow (AQUARIUM_SHADOW 0-223 x 0-92) here from
# the tank's position, under the body.
SHADOW = ("AQUARIUM_SHADOW", (0, 223, 0, 92), (8, 140))
# A shadow pixel lighter than this alpha does not show on the floor; the row
# under a tank's bottom edge shows shadow under this share of the edge.
SHADOW_ALPHA, SHADOW_SHARE = 40, 0.9
FOOTWEAR_SHEETS = {1: "SLIPPERS_2", 2: "SANDALS_2", 3: "BOOTS_2"}


def alpha_of(pics, image):
    return np.asarray(Image.open(pics.paths[image]).convert("RGBA"))[:, :, 3]


def check_shadows(pics, fault):
    """Under every look of tank, the row below its bottom edge as drawn
    shows the shadow along that edge: a shadow that starts lower leaves the
    tank floating."""
    image, (sl, sr, st, sb), (sx, sy) = SHADOW
    shadow = alpha_of(pics, image)[st:sb, sl:sr]
    for look, ((body, (l, r, t, b)), _, _) in sorted(T.TANK_LOOKS.items()):
        solid = pics.shows(body)[t:b, l:r]
        rows = np.nonzero(solid.any(axis=1))[0]
        if not len(rows):
            continue  # an empty body is reported by the device check
        bottom = int(rows[-1])
        under = bottom + 1 - sy
        cols = [c for c in np.nonzero(solid[bottom])[0] if 0 <= c - sx < shadow.shape[1]]
        if not cols:
            fault("%s: the tank's bottom edge (row %d) has no shadow cell under it" % (pics.paths[body], bottom))
            continue
        if not 0 <= under < shadow.shape[0]:
            fault("%s: the shadow's cell does not reach the row under the tank's bottom edge (row %d)"
                  % (pics.paths[image], bottom + 1))
            continue
        shown = [c for c in cols if shadow[under, c - sx] >= SHADOW_ALPHA]
        if len(shown) < SHADOW_SHARE * len(cols):
            ys = np.nonzero((shadow >= SHADOW_ALPHA).any(axis=1))[0]
            start = "starts %d rows lower" % (ys[0] - under) if len(ys) and ys[0] > under else "is too faint there"
            fault("%s: under the %s tank's bottom edge (row %d) the shadow shows under %d of %d pixels; it %s"
                  % (pics.paths[image], body, bottom, len(shown), len(cols), start))


# Where a floor's picture starts on the screen: the row under the wall's
# foot; a floor picture's top row (FLOORS) shows there.
FLOOR_TOP = 262
# Below a tank's body, its shadow darkens the floor by at least this much
# in CIELAB lightness, on the average of the pixels where the shadow shows:
# a rug or inlay too dark under a tank's place swallows the shadow, and the
# tank no longer stands on the floor.
SHADOW_DROP = 10.0


def lightness(rgb):
    y = luminance(rgb)
    return np.where(y > 0.008856, 116 * np.cbrt(y) - 16, 903.3 * y)


def check_shadows_show(pics, places, fault):
    """On every floor of a location (`places`: location -> tank places, as
    the game's tables give them), the shadow laid as the game lays it under
    each tank's place darkens the floor below the tank's body by SHADOW_DROP
    or more."""
    image, (sl, sr, st, sb), (sx, sy) = SHADOW
    shadow = np.asarray(Image.open(pics.paths[image]).convert("RGBA"), dtype=np.float64)[st:sb, sl:sr]
    # the rows of the shadow's cell below the lowest body of every look
    below = max(int(np.nonzero(pics.shows(body)[t:b, l:r].any(axis=1))[0][-1]) + 1
                for (body, (l, r, t, b)), _, _ in T.TANK_LOOKS.values() if pics.shows(body)[t:b, l:r].any()) - sy
    for name, (floor_image, fl, fr, ft, fb) in sorted(FLOORS.items()):
        if floor_image not in pics.paths:
            continue  # reported as missing by the main check
        loc = int(name.split()[1])
        floor = np.asarray(Image.open(pics.paths[floor_image]).convert("RGB"), dtype=np.float64)
        for x, y in places.get(loc, []):
            # the shadow's rows and columns below the body that land on this floor
            top, left = y + sy + max(below, 0), x + sx
            rows = range(max(top, FLOOR_TOP), min(y + sy + sb - st, FLOOR_TOP + fb - ft))
            cols = range(max(left, 0), min(x + sx + sr - sl, fr - fl))
            if not len(rows) or not len(cols):
                continue
            cast = shadow[rows.start - y - sy:rows.stop - y - sy, cols.start - left:cols.stop - left]
            ground = floor[rows.start - FLOOR_TOP + ft:rows.stop - FLOOR_TOP + ft, cols.start + fl:cols.stop + fl]
            a = cast[..., 3:] / 255.0
            shows = cast[..., 3] >= SHADOW_ALPHA
            if not shows.any():
                continue  # a shadow too faint is reported by check_shadows
            drop = (lightness(ground) - lightness(ground * (1 - a) + cast[..., :3] * a))[shows].mean()
            if drop < SHADOW_DROP:
                fault("%s: the floor of %s under the tank at (%d, %d) is so dark that the tank's shadow darkens it "
                      "by %.1f in lightness, less than %.0f" % (pics.paths[floor_image], name, x, y, drop, SHADOW_DROP))


def shoes(pics):
    """Where the heroine's standing shoes show in her box, at any footwear
    level (the shop draws the first clip of the large sheet)."""
    box = np.zeros((300, 140), dtype=bool)
    for level, image in FOOTWEAR_SHEETS.items():
        sheet = pics.shows(image)
        c = fw.clips(level)[0]
        for cell in fw.visited(c):
            l, r, t, b = fw.cut(c, cell)
            for y, x in zip(*np.nonzero(sheet[t:b, l:r])):
                bx, by = fw.to_box(c, int(x), int(y))
                box[by, bx] = True
    return box


def check_tags(pics, fault):
    """Each tag as every station draws it lies inside that station's hit
    box (a click on it selects the station), off the heroine's shoes at each
    of her spots and off every tank but its own."""
    feet = shoes(pics)
    tanks = {}
    for loc, slots in T.TANK_SLOTS.items():
        for slot, (look, at) in enumerate(slots):
            m = blank()
            image, src = T.TANK_LOOKS[look][0]
            stamp(m, pics, image, src, at)
            tanks[loc, slot] = m
    for tag, loc, station, at, scale, (l, t, r, b), own in T.placements():
        name = "BUY" if tag == T.BUY_TAG else "UP!"
        m = blank()
        stamp(m, pics, tag[0], tag[1], at, scale)
        outside = m.copy()
        outside[max(0, t):max(0, b), max(0, l):max(0, r)] = False
        if outside.any():
            fault("location %d: the %s tag of the %s shows %d pixels outside its hit box %d, %d - %d, %d, "
                  "first at (%d, %d)" % ((loc, name, station, int(outside.sum()), l, t, r, b) + first_pixel(outside)))
        for hx, hy in T.HEROINE_SPOTS[loc]:
            on = blank()
            h, w = feet.shape
            on[hy:hy + h, hx:hx + w] = feet[:768 - hy, :1024 - hx]
            if (m & on).any():
                fault("location %d: the %s tag of the %s covers the heroine's shoes at %d, %d, first at (%d, %d)"
                      % ((loc, name, station, hx, hy) + first_pixel(m & on)))
        for (tl, slot), tank in tanks.items():
            if tl == loc and slot != own and (m & tank).any():
                fault("location %d: the %s tag of the %s covers tank %d, first at (%d, %d)"
                      % ((loc, name, station, slot) + first_pixel(m & tank)))


def check(data, fault):
    try:
        pics = Pictures(data)
    except OSError:
        return  # the main check reports an unreadable file
    needed = {SHADOW[0], "ICONS"} | {look[0][0] for look in T.TANK_LOOKS.values()} | set(FOOTWEAR_SHEETS.values())
    if not needed <= set(pics.paths):
        return  # reported as missing by the main check
    check_shadows(pics, fault)
    check_tags(pics, fault)
    places = from_game_source(fault, tank_places, TANK_SOURCE, "the tanks' places")
    if places is None:
        return
    check_shadows_show(pics, places, fault)


