"""The data check's rules for the shop's instrument panel and its room: the
pictures cut from one atlas keep out of each other's cells, no two things of
the panel (the twelve ingredients, the tools and jars, the machine at every
upgrade level) cover one another in any state the game draws them in, and
the room's windows, wall paintings and pieces keep clear of the panel and,
with everything else of the room, of the HUD; its standing furniture keeps
to the wall's foot, clear of the tanks and of the floor where the heroine
walks; its pieces keep out from under the pet's bowl and its wish card;
its shelves hang above the wall's foot, and what stands out on the
floor under a thing of the game stands on legs; and what the upgrade shop
draws see-through while it is for sale shows no prop of the room through
it. check_data.py runs them;
check_panel_test.py tries each rule on a broken fixture."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import gamereaders
import images
import rooms
from check_atlas import area
from room_floor import floor_top, wall_foot
from shop_tags import TANK_LOOKS

from shelf import (JAR_COUNTS, BUY_SIGN, BUY_SIGN_SCALE, CHARGE_SIGN, CLOCK_CELLS, CLOCK_SCALE, DISCARD_GLOW, DOOR_GLOW,
                   DOOR_GLOW_AT, DOOR_LOWERED, DOOR_REST, HUD_MARGIN, INGREDIENT_OFFSET, INGREDIENTS, MACHINE_CLIP,
                   MACHINE_CLIP_AT, MACHINE_LEVELS, MACHINE_OFFSET, ROOM_PIECES, SEA_WAVE_LOCATIONS, SEA_WAVES,
                   SELECT_SIGN, SHELF_BOARD, SHELF_WOOD, TOOLS, UP_SIGN, VITAMIN_CELLS, VITAMIN_PLATE, buy_sign_at, up_sign_at)

SCREEN = (1024, 768)
# An edge pixel fainter than this does not show; a glow dimmer than this adds
# nothing one can see.
SOLID, LIT = 32, 24

def cut_rects():
    """Every rectangle of an atlas that the panel and the machine cut, by
    image, with the thing it shows: no two things may share a visible
    pixel there."""
    rects = {}

    def add(image, src, owner):
        if (src, owner) not in rects.setdefault(image, []):
            rects[image].append((src, owner))
    for name, src, _, glow, _, _ in INGREDIENTS:
        add("ITEMS", src, name)
        add("GLOW", glow, name)
    for loc in TOOLS:
        for name, (image, src, _, _), (glow, _), _ in TOOLS[loc]:
            add(image, src, name)
            add("GLOW", glow, name)
    # the markers are pictures of their own, each kept apart from the others
    for name, (image, src) in (("SELECT_SIGN", SELECT_SIGN), ("CHARGE_SIGN", CHARGE_SIGN),
                               ("VITAMIN_PLATE", VITAMIN_PLATE)):
        add(image, src, name)
    for level, (body, _, glow, _, door, bar, _) in MACHINE_LEVELS.items():
        for src in (body, door, bar):
            add("UPGRADES", src, "MACHINE_%d" % level)
        add("MACHINE_GLOW", glow, "MACHINE_%d" % level)
    add("MACHINE_GLOW", DOOR_GLOW, "MACHINE_DOOR")
    return rects


LIGHT = {"GLOW", "MACHINE_GLOW"} | {image for image, _, _ in DISCARD_GLOW.values()}


class Pictures:
    """The data set's pictures by id, read once, as what shows of them: a
    boolean per pixel (opaque enough, or for a light bright enough)."""

    def __init__(self, data):
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        self.paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
        self.cache = {}

    def shows(self, image):
        if image not in self.cache:
            a = np.asarray(Image.open(self.paths[image]).convert("RGBA"))
            self.cache[image] = (a[:, :, :3].max(axis=2) >= LIT) if image in LIGHT else (a[:, :, 3] >= SOLID)
        return self.cache[image]


def stamp(mask, pics, image, src, at, scale=1.0, mirrored=False):
    """Lays what shows of a cut rectangle onto a screen mask at `at`."""
    l, r, t, b = src
    part = pics.shows(image)[t:b, l:r]
    if mirrored:
        part = part[:, ::-1]
        at = (at[0] - (r - l), at[1])
    if scale != 1.0:
        h, w = part.shape
        img = Image.fromarray(part.astype(np.uint8) * 255).resize((int(round(w * scale)), int(round(h * scale))))
        part = np.asarray(img) > 127
    x, y = int(round(at[0])), int(round(at[1]))
    h, w = part.shape
    x0, y0, x1, y1 = max(0, x), max(0, y), min(SCREEN[0], x + w), min(SCREEN[1], y + h)
    if x0 < x1 and y0 < y1:
        mask[y0:y1, x0:x1] |= part[y0 - y:y1 - y, x0 - x:x1 - x]


def blank():
    return np.zeros((SCREEN[1], SCREEN[0]), dtype=bool)


def panel_things(pics, loc, level):
    """(name, mask) of every thing of the panel in a location with the
    machine at `level`: each mask is what it shows in any of its states
    (normal, hovered, selected, disabled, charging)."""
    out = []
    ox, oy = INGREDIENT_OFFSET[loc]
    for name, src, at, glow, glow_at, tag in INGREDIENTS:
        m = blank()
        tag = (tag[0] + ox, tag[1] + oy)
        stamp(m, pics, "ITEMS", src, (at[0] + ox, at[1] + oy))
        stamp(m, pics, "GLOW", glow, (glow_at[0] + ox, glow_at[1] + oy))
        for image, cell in (SELECT_SIGN, CHARGE_SIGN):
            stamp(m, pics, image, cell, tag)
        for image, cell in CLOCK_CELLS:
            stamp(m, pics, image, cell, (tag[0] + 5, tag[1] + 4), CLOCK_SCALE)
        out.append((name, m))
    for name, (image, src, at, mirrored), (glow, glow_at), tag in TOOLS[loc]:
        m = blank()
        stamp(m, pics, image, src, at, mirrored=mirrored)
        stamp(m, pics, "GLOW", glow, glow_at, mirrored=mirrored)
        if "VITAMIN" in name:
            stamp(m, pics, VITAMIN_PLATE[0], VITAMIN_PLATE[1], (tag[0] - 4, tag[1] + 6))
            for image, cell in VITAMIN_CELLS:
                stamp(m, pics, image, cell, (tag[0] + 8, tag[1] + 23))
        else:
            stamp(m, pics, CHARGE_SIGN[0], CHARGE_SIGN[1], tag)
        out.append((name, m))
    m = blank()
    stamp(m, pics, *DISCARD_GLOW[loc])
    out.append(("DISCARD_SPOT", m))
    out.append(("MACHINE_%d" % level, machine(pics, loc, level)))
    return out


def shop_things(pics, loc):
    """(name, mask) of what the upgrade shop draws of the panel in a
    location: the computer, its BUY sign, the machine at each level (door
    lowered, body) and the machine's UP! sign."""
    computer = blank()
    _, (image, src, at, _), _, _ = TOOLS[loc][0]
    stamp(computer, pics, image, src, at)
    buy, up = blank(), blank()
    stamp(buy, pics, BUY_SIGN[0], BUY_SIGN[1], buy_sign_at(loc), BUY_SIGN_SCALE)
    stamp(up, pics, UP_SIGN[0], UP_SIGN[1], up_sign_at(loc))
    out = [("COMPUTER", computer), ("the BUY sign", buy)]
    ox, oy = MACHINE_OFFSET[loc]
    for level, (body, at, _, _, door, _, _) in MACHINE_LEVELS.items():
        m = blank()
        stamp(m, pics, "UPGRADES", door, (DOOR_LOWERED[0] + ox, DOOR_LOWERED[1] + oy))
        stamp(m, pics, "UPGRADES", body, (at[0] + ox, at[1] + oy))
        out.append(("MACHINE_%d" % level, m))
    out.append(("the UP! sign", up))
    return out


# Each sign belongs to the thing it stands on.
SIGN_OF = {"the BUY sign": "COMPUTER", "the UP! sign": "MACHINE"}


def machine(pics, loc, level):
    ox, oy = MACHINE_OFFSET[loc]
    body, at, glow, glow_at, door, bar, bar_at = MACHINE_LEVELS[level]
    m = blank()
    stamp(m, pics, "UPGRADES", body, (at[0] + ox, at[1] + oy))
    stamp(m, pics, "MACHINE_GLOW", glow, (glow_at[0] + ox, glow_at[1] + oy))
    for y in range(DOOR_REST[1], DOOR_LOWERED[1] + 1):   # the door on its way down and up, with its glow
        stamp(m, pics, "UPGRADES", door, (DOOR_REST[0] + ox, y + oy))
        stamp(m, pics, "MACHINE_GLOW", DOOR_GLOW, (DOOR_GLOW_AT[0] + ox, y - 4 + oy))
    stamp(m, pics, "UPGRADES", bar, (bar_at[0] + ox, bar_at[1] + oy))
    for image, cell in MACHINE_CLIP:
        stamp(m, pics, image, cell, (MACHINE_CLIP_AT[0] + ox, MACHINE_CLIP_AT[1] + oy))
    return m


# The working clip keeps this far inside the body's outline.
CLIP_RIM = 3


def check_machine_clip(pics, fault):
    """The machine's working clip shows only over its body, CLIP_RIM pixels
    inside the body's edge, at every level: its cell reaches past the body,
    and a bubble painted there hangs off the machine's side."""
    ax, ay = MACHINE_CLIP_AT
    shows = pics.shows("UPGRADES")
    for level, (body, at, *_) in MACHINE_LEVELS.items():
        l, r, t, b = body
        inside = np.zeros((77 + 2 * CLIP_RIM, 36 + 2 * CLIP_RIM), dtype=bool)
        x, y = at[0] - ax + CLIP_RIM, at[1] - ay + CLIP_RIM
        solid = shows[t:b, l:r]
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(inside.shape[1], x + r - l), min(inside.shape[0], y + b - t)
        if x0 < x1 and y0 < y1:
            inside[y0:y1, x0:x1] = solid[y0 - y:y1 - y, x0 - x:x1 - x]
        inside = ~grow(~inside, CLIP_RIM)[CLIP_RIM:-CLIP_RIM, CLIP_RIM:-CLIP_RIM]
        for image, (cl, cr, ct, cb) in MACHINE_CLIP:
            off = pics.shows(image)[ct:cb, cl:cr] & ~inside
            if off.any():
                fx, fy = first_pixel(off)
                fault("%s: the machine's working clip %d-%d x %d-%d shows %d pixels off the level-%d body, "
                      "first at (%d, %d) of the cell" % (pics.paths[image], cl, cr, ct, cb, int(off.sum()), level, fx, fy))


# Rows of the skirting board and its shadow above the row where a room's
# floor starts: a jar standing above them stands on the wall.
SKIRTING_ROWS = 19
# The lowest rows of a jar that make its foot: its shelf runs on past them.
FOOT_ROWS = 6


def floor_line(pics, loc):
    """The first row of the floor in the room picture of location loc:
    where the dark skirting board gives way to the lit floor, the highest
    row in the picture's upper half where the rows' median lightness steps
    up by half the largest such step or more (the floor's laid pattern
    below may step as much)."""
    rgb = np.asarray(Image.open(pics.paths["LOCATION_%d" % loc]).convert("RGB")).astype(float)
    rows = np.median(rgb.mean(axis=2), axis=1)
    steps = rows[1:384] - rows[:383]
    return int(np.nonzero(steps >= max(12.0, steps.max() / 2))[0][0]) + 1


# What stands out on the floor, with bare floor between it and the wall,
# stands on legs at least this many rows long.
TABLE_LEGS = 20


def check_supports(fault, tanks=None, shapes=None):
    """The furniture the room paints under what the game stands on its wall
    and floor (`shapes`: location -> [(kind, (left, top, right, bottom),
    goods)] as rooms.support_shapes gives them) reads as fixed: a shelf
    board hangs on the bare wall, its bottom at the wall's foot or above
    (its brackets may reach onto the skirting), unless the posts of the
    ingredients' rack stand either side of it; a stand, cupboard or rack
    post whose top lies on the floor, below the skirting, with bare floor
    between it and the wall, reads as a box floating there: only a table
    stands out there, on legs at least TABLE_LEGS rows long, clear of every
    tank's drawing (`tanks`: location -> [(x, y)]) and of the pet's
    aquarium."""
    if shapes is None:
        shapes = {loc: rooms.support_shapes(loc) for loc in (1, 2, 3)}
    dl, dt, dr, db = TANK_DRAWN
    for loc in sorted(shapes):
        foot, floor = wall_foot(loc), floor_top(loc) + 7
        posts = [box for kind, box, _ in shapes[loc] if kind == "post"]
        rack = (min(p[0] for p in posts), min(p[1] for p in posts), max(p[2] for p in posts)) if len(posts) >= 2 else None
        for kind, (l, t, r, b), _ in shapes[loc]:
            what = "location %d: the %s at %d, %d - %d, %d" % (loc, kind, l, t, r, b)
            in_rack = rack is not None and rack[0] <= l and r <= rack[2] and rack[1] <= t
            if kind == "board" and b > foot and not in_rack:
                fault("%s hangs down to row %d, below the wall's foot at row %d: on the skirting or the floor "
                      "a shelf reads as floating" % (what, b, foot))
            elif kind in ("stand", "cupboard", "post") and t >= floor:
                fault("%s stands out on the floor (its top at row %d, the floor from row %d) with no wall behind "
                      "it: a low box there reads as floating" % (what, t, floor))
            elif kind == "table":
                if b - t < TABLE_LEGS:
                    fault("%s stands on legs %d rows long, fewer than %d: it reads as a board lying on the floor"
                          % (what, b - t, TABLE_LEGS))
                for x, y in (tanks or {}).get(loc, []):
                    if max(l, x + dl) < min(r, x + dr) and max(t, y + dt) < min(b, y + db):
                        fault("%s lies against the tank at (%d, %d)" % (what, x, y))
                px, py = PET_AT[loc]
                if max(l, px) < min(r, px + PET_SIZE) and max(t, py) < min(b, py + PET_SIZE):
                    fault("%s lies against the pet's aquarium at (%d, %d)" % (what, px, py))


def offered_jars(data):
    """{location: jar names} of the jars some level of levels.xml shows in
    each location: foods by food_types (the vitamins are its fifth and
    sixth), medicines by medic_types. None when levels.xml cannot be read
    (the main check reports it)."""
    from check_claims import read_levels
    try:
        levels = read_levels(os.path.join(data, "levels.xml"))
    except (OSError, ET.ParseError):
        return None
    out = {}
    for level in levels:
        for name, (key, least) in JAR_COUNTS.items():
            if level.get(key, 0) >= least:
                out.setdefault(level.get("location"), set()).add(name)
    return out


def check_jar_shelves(pics, fault, offered):
    """A jar whose bottom is above the skirting stands on a shelf board of
    the room: under nine in ten of its bottom pixels the room shows the
    board's wood within the board's thickness, not the bare wall, or
    another jar hides the place, and the board runs on a pixel past the
    widest of the jar's lowest FOOT_ROWS rows at both ends (a jar wider
    than its board perches on it). No other jar covers that board's wood:
    a jar standing in front of the end of a board another jar stands on
    reads as a heap. Only the jars that some level shows in a location
    (`offered`) count there."""
    for loc in (1, 2, 3):
        room = np.asarray(Image.open(pics.paths["LOCATION_%d" % loc]).convert("RGB")).astype(int)
        wood_at = (np.abs(room - np.array(SHELF_WOOD)).max(axis=2) <= 24)
        foot = floor_line(pics, loc) - SKIRTING_ROWS
        jars = {}
        for name, (image, src, at, mirrored), _, _ in TOOLS[loc]:
            if name in offered.get(loc, ()):
                jars[name] = blank()
                stamp(jars[name], pics, image, src, at, mirrored=mirrored)
        for name, m in jars.items():
            ys, xs = np.nonzero(m)
            if not len(ys) or ys.max() + 1 >= foot:
                continue
            others = np.zeros_like(m)
            for other, om in jars.items():
                if other != name:
                    others |= om
            bottom = int(ys.max())
            cols = xs[ys == bottom]
            rows = slice(bottom + 1, bottom + 2 + SHELF_BOARD)
            held = (wood_at[rows, cols] | others[rows, cols]).any(axis=0)
            if held.mean() < 0.9:
                fault("location %d: %s stands on the bare wall, no shelf under %d of its %d bottom pixels at y %d"
                      % (loc, name, int((~held).sum()), len(cols), bottom))
            # the board: the wood in its rows that runs on from under the jar
            run = wood_at[rows].any(axis=0)
            l, r = int(cols.min()), int(cols.max())
            while l > 0 and run[l - 1]:
                l -= 1
            while r < SCREEN[0] - 1 and run[r + 1]:
                r += 1
            # the board holds the jar's whole foot: its wood runs on past
            # the widest of the jar's lowest FOOT_ROWS rows at both ends
            # (another jar hiding an end counts as holding it)
            sole = xs[ys > bottom - FOOT_ROWS]
            reach = run | others[rows].any(axis=0)
            fl, fr = int(sole.min()), int(sole.max())
            if held.mean() >= 0.9 and not (reach[max(0, fl - 1):fr + 2].all()):
                fault("location %d: the shelf under %s is narrower than its foot (x %d-%d at y %d): the jar "
                      "perches on it" % (loc, name, fl, fr, bottom))
            board = np.zeros_like(m)
            board[rows, l:r + 1] = wood_at[rows, l:r + 1]
            over = board & others
            if over.any():
                px, py = first_pixel(over)
                fault("location %d: another jar covers %d pixels of the shelf %s stands on, first at (%d, %d)"
                      % (loc, int(over.sum()), name, px, py))


def first_pixel(mask):
    ys, xs = np.nonzero(mask)
    return int(xs[0]), int(ys[0])


def inside(a, b):
    """Whether cell a (left, right, top, bottom) lies within cell b."""
    return b[0] <= a[0] and a[1] <= b[1] and b[2] <= a[2] and a[3] <= b[3]


def check_cells(pics, fault, painted=None):
    """Two rectangles cut from one atlas for different things share no
    visible pixel: a picture painted into the other's cell shows as stray
    strokes on both. The same holds between a cut rectangle and every other
    cell painted into its atlas (`painted`: {Image id: cells}, the
    generator's tables), the neighbouring pictures no panel thing cuts; a
    painted cell that holds a cut rectangle, or lies in one of its thing's,
    is that thing's own."""
    painted = images.atlas_cells() if painted is None else painted
    for image, rects in cut_rects().items():
        if image not in pics.paths:
            continue
        shows = pics.shows(image)
        for i, ((l1, r1, t1, b1), a) in enumerate(rects):
            for (l2, r2, t2, b2), b in rects[i + 1:]:
                l, r, t, bottom = max(l1, l2), min(r1, r2), max(t1, t2), min(b1, b2)
                if a != b and l < r and t < bottom and shows[t:bottom, l:r].any():
                    fault("%s: the cells of %s (%d-%d x %d-%d) and %s (%d-%d x %d-%d) share %d visible pixels"
                          % (pics.paths[image], a, l1, r1, t1, b1, b, l2, r2, t2, b2,
                             int(shows[t:bottom, l:r].sum())))
        for (l1, r1, t1, b1), a in rects:
            own = [src for src, b in rects if b == a]
            for cell in painted.get(image, []):
                if any(cell == src or inside(src, cell) or inside(cell, src) for src in own):
                    continue
                l2, r2, t2, b2 = cell
                l, r, t, bottom = max(l1, l2), min(r1, r2), max(t1, t2), min(b1, b2)
                if l < r and t < bottom and shows[t:bottom, l:r].any():
                    fault("%s: the cell of %s (%d-%d x %d-%d) and the neighbouring cell %d-%d x %d-%d share %d "
                          "visible pixels" % (pics.paths[image], a, l1, r1, t1, b1, l2, r2, t2, b2,
                                              int(shows[t:bottom, l:r].sum())))


# Two pictures, each trimmed to what shows and brought to SIGNATURE pixels
# square, that differ by less than this on average (of 255, over colour and
# alpha) are one picture. Things of the panel differ by 18 or more.
SIGNATURE, SAME_PICTURE = 16, 8.0


def signature(rgba, cell):
    """What shows of a cell, trimmed and brought to one size; None when
    nothing shows."""
    l, r, t, b = cell
    part = rgba[t:b, l:r].astype(float)
    ys, xs = np.nonzero(part[:, :, 3] >= SOLID)
    if not len(ys):
        return None
    part = part[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    part[:, :, :3] *= part[:, :, 3:] / 255.0
    small = Image.fromarray(part.round().astype(np.uint8), "RGBA").resize((SIGNATURE, SIGNATURE), Image.BILINEAR)
    return np.asarray(small).astype(float)


def check_pictures_apart(pics, fault, painted=None):
    """Each thing of the panel shows a picture of its own: no two cells of
    an atlas that hold different things (the ingredients, the tools and
    jars, the markers, the machine's levels), nor such a cell and a
    neighbouring cell painted into the atlas for something else, hold the
    same picture, so a picture painted twice (one thing shown in another's
    place) is found. The glows are left out: they are alike by design. A
    painted cell that lies mostly within a thing's cell is that thing's."""
    painted = images.atlas_cells() if painted is None else painted
    for image, rects in cut_rects().items():
        if image not in pics.paths or image in LIGHT:
            continue
        rgba = np.asarray(Image.open(pics.paths[image]).convert("RGBA"))
        cells = list(rects)
        for cell in painted.get(image, []):
            cell = tuple(cell)
            size = area(cell, cell)
            if not any(2 * area(cell, src) > min(size, area(src, src))
                       for src, _ in rects):
                cells.append((cell, None))
        shown = {cell: signature(rgba, cell) for cell, _ in cells}
        for i, (a, owner_a) in enumerate(cells):
            for b, owner_b in cells[i + 1:]:
                if owner_a == owner_b or shown[a] is None or shown[b] is None:
                    continue
                apart = float(np.abs(shown[a] - shown[b]).mean())
                if apart < SAME_PICTURE:
                    fault("%s: the cells of %s (%d-%d x %d-%d) and %s (%d-%d x %d-%d) hold the same picture (%.1f apart)"
                          % ((pics.paths[image], owner_a) + a + (owner_b or "a neighbouring cell",) + b + (apart,)))


def check_overlaps(pics, fault):
    """No two things of the panel cover one another, in any location and
    with the machine at any level."""
    for loc in (1, 2, 3):
        for level in (1, 2, 3):
            things = panel_things(pics, loc, level)
            for i, (a, ma) in enumerate(things):
                for b, mb in things[i + 1:]:
                    if level > 1 and not (a.startswith("MACHINE") or b.startswith("MACHINE")):
                        continue  # the same as with the machine at level 1
                    both = ma & mb
                    if both.any():
                        fault("location %d: %s and %s overlap in %d pixels, first at (%d, %d)"
                              % ((loc, a, b, int(both.sum())) + first_pixel(both)))


def check_shop(pics, fault):
    """In the upgrade shop a sign covers nothing but the thing it stands on."""
    for loc in (1, 2, 3):
        things = shop_things(pics, loc)
        done = []
        for sign, owner in SIGN_OF.items():
            done.append(sign)
            ms = dict(things)[sign]
            for name, m in things:
                if name in done or name.startswith(owner):
                    continue
                both = ms & m
                if both.any():
                    fault("location %d, shop: %s and %s overlap in %d pixels, first at (%d, %d)"
                          % ((loc, sign, name, int(both.sum())) + first_pixel(both)))


def panel_parts(pics, loc):
    """name -> mask of every thing of the panel in a location, in play with
    the machine at any level and in the shop with its signs."""
    parts = {}
    for level in (1, 2, 3):
        for name, thing in panel_things(pics, loc, level):
            parts[name] = thing
    for name, thing in shop_things(pics, loc):
        if name in SIGN_OF:
            parts[name] = thing
    return parts


def against(m, hud, parts):
    """(what, first pixel) of everything that the mask `m` lies against: the
    HUD, then the panel named by the first of its things that it touches."""
    out = []
    if (m & hud).any():
        out.append(("the HUD", first_pixel(m & hud)))
    for name, thing in parts.items():
        if (m & thing).any():
            out.append(("the panel (%s)" % name, first_pixel(m & thing)))
            break
    return out


# The play HUD: image, source, position (left panel, goal bar, corner, time
# frame and bar, the decorations, the pause button and the training's SKIP).
HUD = [("LEFT_MENU", (0, 298, 0, 99), (0, 0)), ("GUI", (301, 408, 0, 74), (917, 0)),
       ("GUI", (92, 439, 475, 513), (394, 0)), ("ICONS", (142, 459, 325, 423), (-19, -13)),
       ("ICONS", (142, 162, 345, 423), (-19, 19)), ("ICONS", (345, 475, 423, 511), (913, -15)),
       ("ICONS", (1, 345, 423, 439), (394, -15)), ("GUI", (356, 445, 364, 434), (938, 0))]


def hud_mask(pics):
    m = blank()
    for image, src, at in HUD:
        if image in pics.paths:
            stamp(m, pics, image, src, at)
    return grow(m, HUD_MARGIN)


def grow(mask, n):
    out = mask.copy()
    for _ in range(n):
        g = out.copy()
        g[1:, :] |= out[:-1, :]
        g[:-1, :] |= out[1:, :]
        g[:, 1:] |= out[:, :-1]
        g[:, :-1] |= out[:, 1:]
        out = g
    return out


# The pet's aquarium (levels 1 to 6 share their place) and the body of the
# pet's wish bubble at full size, which opens above its left end.
PET_AT = {1: (755, 121), 2: (263, 89), 3: (460, 378)}
PET_SIZE = 131     # every level's picture lies within this square from PET_AT
PET_BUBBLE = ("AQUARIUM_INTERIORS", (0, 88, 384, 448), (22, -65))
PET_PICTURES = [((0, 130, 0, 131), (0, 0)), ((131, 261, 0, 131), (0, 0)), ((262, 392, 0, 131), (0, 0)),
                ((0, 131, 130, 262), (0, -1)), ((131, 261, 131, 262), (0, 0)), ((261, 391, 131, 262), (-1, 0))]


# The upgrade shop's buttons along the bottom edge (left, top, right,
# bottom): BUY while a purchase is pending and FINISH, each a 235 x 68
# button picture.
SHOP_BUTTONS = [("BUY", (535, 690, 770, 758)), ("FINISH", (780, 690, 1015, 758))]


def piece_name(image, src, at):
    """A room piece named by its picture, cut and place."""
    return "piece %s %d-%d x %d-%d at (%d, %d)" % ((image,) + tuple(src) + tuple(at))


def room_pieces(pics):
    """{location: [(name, image, mask)]}: each of a location's room pieces
    (ROOM_PIECES) laid on a screen mask where the room shows it, named by
    its picture, cut and place."""
    pieces = {}
    for loc in (1, 2, 3):
        pieces[loc] = []
        for image, src, at in ROOM_PIECES[loc]:
            m = blank()
            stamp(m, pics, image, src, at)
            pieces[loc].append((piece_name(image, src, at), image, m))
    return pieces


def check_room(pics, features, pieces, fault):
    """The room's windows and wall paintings (`features`: location -> list of
    (name, (left, top, right, bottom)) painted into its pictures), its pieces,
    the pet's aquarium and its wish bubble keep clear of the HUD by
    HUD_MARGIN; the windows, paintings and pieces also keep clear of the
    panel."""
    hud = hud_mask(pics)
    for loc in (1, 2, 3):
        parts = panel_parts(pics, loc)
        for name, (l, t, r, b) in features.get(loc, []):
            box = blank()
            box[max(0, t):max(0, b), max(0, l):max(0, r)] = True
            for what, first in against(box, hud, parts):
                fault("location %d: the %s at %d, %d - %d, %d lies against %s, first at (%d, %d)"
                      % ((loc, name, l, t, r, b, what) + first))
            for button, (bl, bt, br, bb) in SHOP_BUTTONS:
                if name == "name board" and max(l, bl) < min(r, br) and max(t, bt) < min(b, bb):
                    fault("location %d: the shop's name at %d, %d - %d, %d lies under the shop's %s button"
                          % (loc, l, t, r, b, button))
        for name, _, m in pieces[loc]:
            for what, first in against(m, hud, parts):
                fault("location %d: %s lies against %s, first at (%d, %d)" % ((loc, name, what) + first))
        for k, (src, (dx, dy)) in enumerate(PET_PICTURES):
            m = blank()
            stamp(m, pics, "UPGRADES", src, (PET_AT[loc][0] + dx, PET_AT[loc][1] + dy))
            if (m & hud).any():
                fault("location %d: the pet's aquarium of level %d lies against the HUD, first at (%d, %d)"
                      % ((loc, k + 1) + first_pixel(m & hud)))
        m = blank()
        image, src, (dx, dy) = PET_BUBBLE
        stamp(m, pics, image, src, (PET_AT[loc][0] + dx, PET_AT[loc][1] + dy))
        if (m & hud).any():
            fault("location %d: the pet's wish bubble lies against the HUD, first at (%d, %d)"
                  % ((loc,) + first_pixel(m & hud)))
        things = panel_things(pics, loc, 1) + [("MACHINE_%d" % lv, machine(pics, loc, lv)) for lv in (2, 3)]
        for name, m in things:
            if (m & hud).any():
                fault("location %d: %s lies against the HUD, first at (%d, %d)" % ((loc, name) + first_pixel(m & hud)))


# The game's source that places the pet's bowl in each location and cuts
# its picture of every level.
PET_SOURCE = os.path.join("shopfloor", "pet.cpp")


def pet_bowl(repository=None):
    """({location: (x, y)}, [((left, right, top, bottom), (dx, dy))]): the
    pet's base point in each location and the cut of each level's picture
    on UPGRADES with its offset from there, read from the game's source."""
    source = gamereaders.game_source(PET_SOURCE, repository)
    places = {loc: (row[0][0], row[0][1]) for loc, row in enumerate(unwrap(gamereaders.read_table(source, "PLACEMENTS")), 1)}
    pictures = [((l, r, t, b), (dx, dy)) for l, r, t, b, dx, dy in unwrap(gamereaders.read_table(source, "LEVEL_PICTURES"))]
    return places, pictures


def check_pieces_off_the_pet(pics, pieces, bowl, fault):
    """No room piece (`pieces`, as room_pieces gives them; the sea windows'
    frames, which belong to the wall, left out) lies under the pet's bowl at any of its levels (`bowl`, as pet_bowl gives it), where it
    would read as seen through the glass, nor under the wish card that
    opens above it, where it would read as a card of its own."""
    places, pictures = bowl
    for loc in (1, 2, 3):
        if loc not in places:
            continue
        x, y = places[loc]
        glass = blank()
        for src, (dx, dy) in pictures:
            stamp(glass, pics, "UPGRADES", src, (x + dx, y + dy))
        card = blank()
        image, src, (dx, dy) = PET_BUBBLE
        stamp(card, pics, image, src, (x + dx, y + dy))
        for name, image, m in pieces[loc]:
            if image == "SEA_WAVE_MASK":
                continue  # a sea window's frame, part of the wall behind
            for what, over in (("the pet's bowl", glass), ("the pet's wish card", card)):
                if (m & over).any():
                    fault("location %d: %s lies under %s at (%d, %d), first at (%d, %d)"
                          % ((loc, name, what, x, y) + first_pixel(m & over)))


# The game's source whose tables place the tanks of every location (and of
# the trainings), and the box round a tank's place that its drawing covers:
# the level marks and the lamp's glow above the body, the shadow below.
TANK_SOURCE = os.path.join("shopfloor", "aquarium_set.cpp")
TANK_DRAWN = (-20, -12, 262, 232)
# No place where the heroine stands (her feet) lies above this row: location
# 3's start; the computer stations lie lower.
FEET_TOP = 276


def tank_places(repository=None):
    """{location: [(x, y)]} of every tank the game can set up, read from its
    source."""
    return {loc: [(x, y) for _, x, y in slots] for loc, slots in tank_slots(repository).items()}


def unwrap(table):
    """A list of rows without the extra braces of std::array."""
    while len(table) == 1 and isinstance(table[0], list) and isinstance(table[0][0], list):
        table = table[0]
    return table


def tank_slots(repository=None):
    """{location: [(look, x, y)]} of every tank the game can set up, the
    trainings' included, read from its source."""
    source = gamereaders.game_source(TANK_SOURCE, repository)

    def slots(table):
        return [(slot[0], slot[3], slot[4]) for slot in unwrap(table)]
    places = {loc: slots(layout) for loc, layout in enumerate(unwrap(gamereaders.read_table(source, "LAYOUTS")), 1)}
    for loc in (1, 2):
        places[loc] += slots(gamereaders.read_table(source, "TRAINING_LOCATION_%d" % loc))
    return places


def from_game_source(fault, reader, source, what):
    """reader(), which reads `what` from the game's source file `source`; or
    None once `fault` has been told that it cannot be read."""
    try:
        return reader()
    except (OSError, ValueError, TypeError, IndexError) as e:
        fault("%s: cannot read %s (%s)" % (source, what, e))
        return None


# The game's source that places the audio system's stand of each level in
# each location.
AUDIO_SOURCE = os.path.join("heroine", "audio_system.cpp")


def audio_stands(repository=None):
    """{location: [(level, (left, top, right, bottom))]} of the audio
    system's stand pictures as the game places them, read from its source."""
    source = gamereaders.game_source(AUDIO_SOURCE, repository)
    sizes = [(r - l, b - t) for (l, r, t, b), _, _ in gamereaders.read_table(source, "STANDS")]
    stands = {}
    for loc, (_, levels) in enumerate(gamereaders.read_table(source, "LAYOUTS"), 1):
        stands[loc] = [(level, (x, y, x + w, y + h))
                       for level, ((_, (x, y), _), (w, h)) in enumerate(zip(levels, sizes), 1)]
    return stands


def check_standing(features, tanks, fault, stands=None):
    """The room's standing furniture stays at the wall's foot: its foot
    above every place where the heroine stands, its picture clear of every
    tank's drawing, of the pet's aquarium and of the audio system's stands
    (`stands`, as audio_stands gives them)."""
    dl, dt, dr, db = TANK_DRAWN
    for loc in sorted(features):
        px, py = PET_AT[loc]
        for kind, (l, t, r, b) in features[loc]:
            if kind not in rooms.STANDING:
                continue
            if max(l, px) < min(r, px + PET_SIZE) and max(t, py) < min(b, py + PET_SIZE):
                fault("location %d: the %s at %d, %d - %d, %d lies against the pet's aquarium at (%d, %d)"
                      % (loc, kind, l, t, r, b, px, py))
            if b > FEET_TOP:
                fault("location %d: the %s at %d, %d - %d, %d stands on the floor where the heroine walks "
                      "(its foot at row %d, below row %d)" % (loc, kind, l, t, r, b, b, FEET_TOP))
            for x, y in tanks.get(loc, []):
                if max(l, x + dl) < min(r, x + dr) and max(t, y + dt) < min(b, y + db):
                    fault("location %d: the %s at %d, %d - %d, %d lies against the tank at (%d, %d)"
                          % (loc, kind, l, t, r, b, x, y))
            for level, (sl, st, sr, sb) in (stands or {}).get(loc, []):
                if max(l, sl) < min(r, sr) and max(t, st) < min(b, sb):
                    fault("location %d: the %s at %d, %d - %d, %d lies against the audio stand of level %d at (%d, %d)"
                          % (loc, kind, l, t, r, b, level, sl, st))


# The room's pieces keep this many pixels apart: closer, a lamp reads as
# standing on a plant's pillar, or a string of pennants as tied to a poster.
PIECES_APART = 3


def check_pieces_apart(pieces, fault):
    """At the highest decoration level, where every piece of a room shows
    (ROOM_PIECES, the sea windows' frames left out: they take turns over
    their windows), no two pieces come within PIECES_APART pixels of each
    other."""
    for loc in (1, 2, 3):
        things = [(name, m) for name, image, m in pieces[loc] if image != "SEA_WAVE_MASK"]
        for k, (name, m) in enumerate(things):
            near = grow(m, PIECES_APART)
            for other, o in things[k + 1:]:
                if (near & o).any():
                    fault("location %d: %s comes within %d pixels of %s, at (%d, %d)"
                          % ((loc, name, PIECES_APART, other) + first_pixel(near & o)))


# The box round a tank's place that the body of every look covers: the
# room is drawn first, so a piece whose foot lies lower, in front of the
# tank, would show behind it.
TANK_BODY = (-6, -8, 242, 158)


def tank_feet(pics, slots):
    """{location: [(x, y, foot)]}: each tank place of `slots` (as tank_slots
    gives them) with the screen row of its look's foot, the lowest row its
    body picture shows."""
    feet = {}
    for loc, places in slots.items():
        feet[loc] = []
        for look, x, y in places:
            (body, (l, r, t, b)), _, _ = TANK_LOOKS[look]
            rows = np.nonzero(pics.shows(body)[t:b, l:r].any(axis=1))[0]
            feet[loc].append((x, y, y + (int(rows[-1]) if len(rows) else b - t)))
    return feet


def check_pieces_before_tanks(pieces, feet, fault):
    """A room piece whose foot lies below a tank's foot (nearer the viewer)
    keeps clear of that tank's body, at every tank place of its location
    (`feet`, as tank_feet gives them)."""
    bl, bt, br, bb = TANK_BODY
    for loc in (1, 2, 3):
        for name, image, m in pieces[loc]:
            if image == "SEA_WAVE_MASK":
                continue
            rows = np.nonzero(m.any(axis=1))[0]
            if not len(rows):
                continue
            for x, y, foot in feet.get(loc, []):
                body = m[max(0, y + bt):y + bb, max(0, x + bl):x + br]
                if rows[-1] > foot and body.any():
                    fault("location %d: %s stands in front of the tank at (%d, %d) but shows behind its body"
                          % (loc, name, x, y))


# The game's source that lists the pieces each room is drawn from.
LOCATION_SOURCE = os.path.join("shopfloor", "location.cpp")
# The rooms' outlines: a pixel of a room picture this close to the ink on
# every channel belongs to a prop (a shelf, a table, the goods on them, a
# painting, a window, a mat), not to the plain wall or floor, whose grain
# and light keep well off it.
PROP_INK, INK_NEAR = (22, 34, 58), 12


# The header that bounds the decoration levels the rooms are drawn at.
LOCATION_HEADER = os.path.join("shopfloor", "location.h")


def shown_at(shown, level, decoration):
    """Whether a room's drawing step shown as `shown` (Shown::ZERO and the
    rest) from `level` draws at `decoration`."""
    kind = shown.rsplit("::", 1)[-1]
    return {"ALWAYS": True, "ZERO": decoration == 0, "NOT_ZERO": decoration != 0,
            "ABOVE": decoration > level, "BELOW": decoration < level}[kind]


def room_pictures(pics, repository=None):
    """{location: [(decoration, RGB screen, owner, names)]}: each room as the
    game draws it at every decoration level the shop can show (0 to
    MAX_DECORATION), from its pieces (PIECES of the game's source) in the
    order and at the levels of its drawing table (ROOM_1 to ROOM_3); the
    waves behind the windows, which only show through the window frames,
    are left out. `owner` gives the index in `names` of the piece whose
    picture covers each pixel last, -1 where none does."""
    source = gamereaders.game_source(LOCATION_SOURCE, repository)
    top = gamereaders.read_constant(gamereaders.game_source(LOCATION_HEADER, repository), "MAX_DECORATION")
    pieces = unwrap(gamereaders.read_table(source, "PIECES"))
    layers = {}

    def layer(k):
        if k not in layers:
            image, l, r, t, b, x, y = pieces[k]
            cut = np.asarray(Image.open(pics.paths[image]).convert("RGBA").crop((l, t, r, b))).astype(int)
            layers[k] = (cut, int(x), int(y), piece_name(image, (l, r, t, b), (int(x), int(y))))
        return layers[k]
    out = {}
    for loc in (1, 2, 3):
        steps = gamereaders.read_table(source, "ROOM_%d" % loc)
        if steps is None:
            raise ValueError("no drawing table ROOM_%d" % loc)
        out[loc] = []
        for decoration in range(int(top) + 1):
            room = np.zeros((SCREEN[1], SCREEN[0], 3))
            owner = np.full((SCREEN[1], SCREEN[0]), -1)
            names = []
            for wave, k, shown, level in steps:
                if wave or not shown_at(shown, level, decoration):
                    continue
                cut, x, y, name = layer(k)
                h, w = cut.shape[:2]
                l, t = max(0, x), max(0, y)
                r, b = min(SCREEN[0], x + w), min(SCREEN[1], y + h)
                if l >= r or t >= b:
                    continue
                part = cut[t - y:b - y, l - x:r - x]
                a = part[:, :, 3:4] / 255.0
                room[t:b, l:r] = room[t:b, l:r] * (1 - a) + part[:, :, :3] * a
                owner[t:b, l:r][part[:, :, 3] >= 128] = len(names)
                names.append(name)
            out[loc].append((decoration, np.rint(room).astype(int), owner, names))
    return out


def audio_first_stand(repository=None):
    """((left, right, top, bottom) of UPGRADES, {location: (x, y)}): the
    audio system's first stand, which the shop sells, and where each
    location draws it, read from the game's source."""
    source = gamereaders.game_source(AUDIO_SOURCE, repository)
    src = tuple(gamereaders.read_table(source, "STANDS")[0][0])
    return src, {loc: stands[0][1][:2] for loc, stands in audio_stands(repository).items()}


def shop_ghosts(pics, slots, stand):
    """{location: [(name, mask)]} of what the upgrade shop draws see-through
    while it is for sale: the computer, the audio system's first stand
    (`stand`, as audio_first_stand gives it) and the body of each tank
    (`slots`, as tank_slots gives them)."""
    ghosts = {}
    for loc in (1, 2, 3):
        computer = blank()
        _, (image, src, at, _), _, _ = TOOLS[loc][0]
        stamp(computer, pics, image, src, at)
        ghosts[loc] = [("the computer", computer)]
        if stand is not None and loc in stand[1]:
            m = blank()
            stamp(m, pics, "UPGRADES", stand[0], stand[1][loc])
            ghosts[loc].append(("the audio system's stand", m))
        for look, x, y in (slots or {}).get(loc, []):
            (body, src), _, _ = TANK_LOOKS[look]
            m = blank()
            stamp(m, pics, body, src, (x, y))
            ghosts[loc].append(("the tank at (%d, %d)" % (x, y), m))
    return ghosts


def check_ghosts(rooms_, ghosts, fault):
    """What the upgrade shop sells shows see-through over the room
    (`ghosts`, as shop_ghosts gives them), so under it the room (`rooms_`,
    as room_pictures gives it, at every decoration level) shows the plain
    wall or floor: no outline of a prop, which would read as drawn through
    the thing for sale. What a thing stands on (its shelf, its table) lies
    below its lowest row and passes. Each piece is reported once under each
    thing, with the decoration levels it shows there at."""
    for loc in sorted(ghosts):
        found = {}
        for decoration, room, owner, names in rooms_.get(loc, []):
            ink = np.abs(room - np.array(PROP_INK)).max(axis=2) <= INK_NEAR
            for name, m in ghosts[loc]:
                under = m & ink
                for k in np.unique(owner[under]):
                    hit = under & (owner == k)
                    key = (name, names[k] if k >= 0 else "the room's background")
                    if key not in found:
                        found[key] = [[], int(hit.sum()), first_pixel(hit)]
                    found[key][0].append(decoration)
        for (name, piece), (levels, count, (x, y)) in found.items():
            fault("location %d: the upgrade shop draws %s for sale see-through over the outline of %s "
                  "(%d pixels, at decoration %s), first at (%d, %d)"
                  % (loc, name, piece, count, levels_text(levels), x, y))


def levels_text(levels):
    """Decoration levels as runs: [0, 1, 2, 5] reads as "0-2, 5"."""
    runs = []
    for v in levels:
        if runs and runs[-1][1] == v - 1:
            runs[-1][1] = v
        else:
            runs.append([v, v])
    return ", ".join("%d" % a if a == b else "%d-%d" % (a, b) for a, b in runs)


def wall_pictures(features, loc):
    """(what, box, frames) of what a room shows on its wall to be looked at
    or through: the windows and the fish paintings of its picture
    (`features`, as check_room takes them) and the sea windows whose frames
    it lays over the waves (box round those frames; `frames`: the names of
    the frame pieces, which belong to the window)."""
    out = [("the %s" % (name if name in ("window", "painting") else "painting of %s" % name), box, ())
           for name, box in features.get(loc, []) if name != "name board" and name not in rooms.STANDING]
    for l, t, r, b, _ in rooms.SEA_WINDOWS.get(loc, []):
        frames = [(src, at) for wave_loc, (_, _, _, masks) in zip(SEA_WAVE_LOCATIONS, SEA_WAVES) if wave_loc == loc
                  for src, at in masks if max(l, at[0]) < min(r, at[0] + src[1] - src[0])
                  and max(t, at[1]) < min(b, at[1] + src[3] - src[2])]
        box = (min(at[0] for _, at in frames), min(at[1] for _, at in frames),
               max(at[0] + src[1] - src[0] for src, at in frames), max(at[1] + src[3] - src[2] for src, at in frames))
        out.append(("the sea window", box, tuple(piece_name("SEA_WAVE_MASK", src, at) for src, at in frames)))
    return out


def check_wall_clear(rooms_, pieces, features, fault):
    """At every decoration level, no room piece the room shows there
    (`pieces`, as room_pieces gives them; `rooms_`, as room_pictures gives
    it, says which it draws, in which order) comes over the shop's name
    board, whose letters must read whole, nor within PIECES_APART pixels of
    a window or a painting (wall_pictures): a piece over a picture hides it,
    and a window frame drawn over a plant that grows up to it cuts the plant
    as if it stood behind the wall. Each fault names the decoration levels
    it shows at."""
    for loc in sorted(rooms_):
        masks = {name: m for name, image, m in pieces.get(loc, [])}
        boards = [box for name, box in features.get(loc, []) if name == "name board"]
        found = {}
        for decoration, _, _, names in rooms_[loc]:
            for name in names:
                if name not in masks:
                    continue
                m = masks[name]
                for l, t, r, b in boards:
                    hit = m[max(0, t):max(0, b), max(0, l):max(0, r)]
                    if hit.any():
                        key = (name, "board", (l, t, r, b))
                        ys, xs = np.nonzero(hit)
                        found.setdefault(key, [[], (int(xs[0]) + max(0, l), int(ys[0]) + max(0, t))])[0].append(decoration)
                for what, (l, t, r, b), frames in wall_pictures(features, loc):
                    if name in frames:
                        continue
                    box = blank()
                    box[max(0, t):max(0, b), max(0, l):max(0, r)] = True
                    near = grow(box, PIECES_APART) & m
                    if near.any():
                        later = [f for f in frames if f in names and names.index(f) > names.index(name)]
                        key = (name, what, (l, t, r, b), bool(later))
                        found.setdefault(key, [[], first_pixel(near)])[0].append(decoration)
        for key, (levels, (x, y)) in found.items():
            name, what, (l, t, r, b) = key[:3]
            if what == "board":
                fault("location %d: %s is drawn over the shop's name board at %d, %d - %d, %d (decoration %s), "
                      "first at (%d, %d)" % (loc, name, l, t, r, b, levels_text(levels), x, y))
            elif key[3]:
                fault("location %d: %s at %d, %d - %d, %d is drawn over %s, which reaches it: it reads as standing "
                      "behind the wall (decoration %s), first at (%d, %d)"
                      % (loc, what, l, t, r, b, name, levels_text(levels), x, y))
            else:
                fault("location %d: %s comes within %d pixels of %s at %d, %d - %d, %d (decoration %s), first at "
                      "(%d, %d)" % (loc, name, PIECES_APART, what, l, t, r, b, levels_text(levels), x, y))


def check(data, features, fault):
    try:
        pics = Pictures(data)
    except (OSError, ET.ParseError):
        return  # the main check reports an unreadable file
    needed = {"ITEMS", "GLOW", "INSTRUMENTS", "UPGRADES", "MACHINE_GLOW", "GUI", "TIME_BAR", "ICONS", "AQUARIUM_INTERIORS",
              "LOCATION_UPDATES_1", "LOCATION_UPDATES_2", "SEA_WAVE_MASK", "LOCATION_1", "LOCATION_2", "LOCATION_3", "AQUARIUM_ANIMATION", "LEFT_MENU"}
    needed |= {image for image, _, _ in DISCARD_GLOW.values()}
    if not needed <= set(pics.paths):
        return  # reported as missing by the main check
    check_cells(pics, fault)
    check_pictures_apart(pics, fault)
    check_overlaps(pics, fault)
    check_shop(pics, fault)
    check_machine_clip(pics, fault)
    offered = offered_jars(data)
    if offered is not None:
        check_jar_shelves(pics, fault, offered)
    pieces = room_pieces(pics)
    check_room(pics, features, pieces, fault)
    check_pieces_apart(pieces, fault)
    bowl = from_game_source(fault, pet_bowl, PET_SOURCE, "the pet's places")
    if bowl is not None:
        check_pieces_off_the_pet(pics, pieces, bowl, fault)
    slots = from_game_source(fault, tank_slots, TANK_SOURCE, "the tanks' places")
    if slots is None:
        return
    tanks = {loc: [(x, y) for _, x, y in places] for loc, places in slots.items()}
    check_standing(features, tanks, fault,
                   from_game_source(fault, audio_stands, AUDIO_SOURCE, "the audio stands' places"))
    check_supports(fault, tanks)
    check_pieces_before_tanks(pieces, tank_feet(pics, slots), fault)
    rooms_ = from_game_source(fault, lambda: room_pictures(pics), LOCATION_SOURCE, "the rooms' pieces")
    if rooms_ is not None:
        check_wall_clear(rooms_, pieces, features, fault)
        stand = from_game_source(fault, audio_first_stand, AUDIO_SOURCE, "the audio stand's picture")
        check_ghosts(rooms_, shop_ghosts(pics, slots, stand), fault)
