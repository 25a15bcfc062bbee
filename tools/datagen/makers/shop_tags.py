"""The upgrade shop's two tags: the BUY tag over things not yet bought and
the UP! tag over things that can be upgraded. Only a click on the thing
itself selects it, so each tag is a small sticker on the thing rather than
a button beside it. Every station that shows a tag draws the same cell, at
its own place: the sticker keeps to the part of its cell that lands inside
every station's hit box wherever the shop draws it, off the heroine's feet
and off the other tanks. `placements` lists them; the data check lays the
shipped tags over the same boxes."""

import shelf as S

BUY_TAG = ("ICONS", (319, 420, 145, 204))
UP_TAG = ("ICONS", (383, 491, 262, 323))

# The aquarium slots of the shop by location: look, position.
TANK_SLOTS = {
    1: [(0, (350, 280)), (3, (640, 340)), (3, (210, 440)), (0, (690, 500)), (0, (250, 600))],
    2: [(1, (300, 280)), (3, (585, 340)), (3, (200, 440)), (1, (650, 510)), (1, (250, 600))],
    3: [(2, (200, 280)), (3, (610, 280)), (3, (150, 440)), (2, (640, 470)), (2, (220, 600))],
}
# By look: the body picture (image, source) and its hover box (the glow's
# offset and size); every look takes the same margins.
TANK_LOOKS = {
    0: (("AQUARIUM_1", (0, 242, 0, 158)), (0, 0), (242, 161)),
    1: (("AQUARIUM_2", (0, 242, 0, 158)), (-6, -3), (254, 166)),
    2: (("AQUARIUM_3", (0, 242, 0, 158)), (-6, -8), (254, 171)),
    3: (("AQUARIUM_ADD", (0, 240, 0, 156)), (-6, -5), (254, 165)),
}
TANK_MARGINS = (5, -5, 8, -7)
TANK_BUY_AT, TANK_UP_AT = (200, -28), (200, -30)

# The pet's tank: its base point by location; the hover box of the level's
# picture (offset, size, margins; levels 4 to 6 lie a row higher) and the
# upgrade tag's place, both from the base point.
PET_AT = {1: (755, 121), 2: (263, 89), 3: (460, 378)}
PET_HOVER = ((-8, -9), (-8, -10)), (145, 145), (10, -10, 12, -10)
PET_UP_AT = (105, 5)

# The machine's shop hover box, from its body picture's corner.
MACHINE_BOX = (120, 195)

# The music stand by location: per level the stand's position and its
# hover box's (glow's) position; per level the hover size and margins, and
# where the tag stands beside the stand it goes with.
AUDIO_STANDS = {
    1: [((48, 347), (40, 338)), ((48, 360), (42, 357)), ((40, 340), (33, 330))],
    2: [((2, 457), (-6, 448)), ((3, 470), (-3, 467)), ((-1, 457), (-8, 447))],
    3: [((21, 237), (13, 228)), ((22, 246), (16, 243)), ((18, 235), (11, 225))],
}
AUDIO_HOVER = [((110, 116), (4, -2, 2, -2)), ((109, 103), (3, -1, 3, -6)), ((126, 134), (2, -2, 2, -2))]
AUDIO_BUY_AT = (81, 8)
AUDIO_UP_AT = [(81, 6), (80, -16), (88, -20)]

# The heroine: where she stands in the shop (where each location starts
# her; the harbour has two such points), her hover box and her footwear
# tag, both from her position, and where her standing shoes show (x 21 to
# 57, y 201 to 217 at every footwear level, and a pixel round them).
HEROINE_SPOTS = {1: [(550, 430)], 2: [(690, 80), (430, 30)], 3: [(660, 20)]}
HEROINE_BOX = (0, 20, 83, 256)
HEROINE_UP_AT = (55, 180)
HEROINE_FEET = (20, 200, 59, 219)


def hover_box(x, y, size, margins):
    """(left, top, right, bottom) of a picture's hover box at (x, y)."""
    ml, mr, mt, mb = margins
    return (x + ml, y + mt, x + size[0] + mr, y + size[1] + mb)


def tank_hover(look, at):
    _, (dx, dy), size = TANK_LOOKS[look]
    return hover_box(at[0] + dx, at[1] + dy, size, TANK_MARGINS)


def placements():
    """(tag, location, station, tag position, scale, hit box, own tank slot
    or None) for every way the shop draws a tag. The hit box (left, top,
    right, bottom on the screen) is what a click must hit to select the
    station at that moment; a station that previews its next level while
    hovered moves its tag with the preview, not its hit box."""
    out = []
    for loc in (1, 2, 3):
        for slot, (look, (x, y)) in enumerate(TANK_SLOTS[loc]):
            box = tank_hover(look, (x, y))
            out.append((BUY_TAG, loc, "aquarium %d" % slot, (x + TANK_BUY_AT[0], y + TANK_BUY_AT[1]), 1.0, box, slot))
            out.append((UP_TAG, loc, "aquarium %d" % slot, (x + TANK_UP_AT[0], y + TANK_UP_AT[1]), 1.0, box, slot))
        _, (_, _, at, _), (_, glow_at), _ = S.TOOLS[loc][0]
        glow = S.COMPUTER_GLOW
        box = (glow_at[0], glow_at[1], glow_at[0] + glow[1] - glow[0], glow_at[1] + glow[3] - glow[2])
        out.append((BUY_TAG, loc, "computer", S.buy_sign_at(loc), S.BUY_SIGN_SCALE, box, None))
        ox, oy = S.MACHINE_OFFSET[loc]
        for level in (1, 2):
            bx, by = S.MACHINE_LEVELS[level][1]
            box = (bx + ox, by + oy, bx + ox + MACHINE_BOX[0], by + oy + MACHINE_BOX[1])
            out.append((UP_TAG, loc, "machine at level %d" % level, S.up_sign_at(loc), 1.0, box, None))
        px, py = PET_AT[loc]
        (offsets, size, margins) = PET_HOVER
        for level in range(1, 6):
            dx, dy = offsets[0] if level <= 3 else offsets[1]
            box = hover_box(px + dx, py + dy, size, margins)
            out.append((UP_TAG, loc, "pet at level %d" % level, (px + PET_UP_AT[0], py + PET_UP_AT[1]), 1.0, box, None))
        stands = AUDIO_STANDS[loc]

        def stand_box(level):
            size, margins = AUDIO_HOVER[level - 1]
            return hover_box(*stands[level - 1][1], size, margins)
        (sx, sy), _ = stands[0]
        out.append((BUY_TAG, loc, "music stand", (sx + AUDIO_BUY_AT[0], sy + AUDIO_BUY_AT[1]), 1.0, stand_box(1), None))
        for level in (1, 2):
            for shown in (level, level + 1):
                (sx, sy), _ = stands[shown - 1]
                dx, dy = AUDIO_UP_AT[shown - 1]
                out.append((UP_TAG, loc, "music stand at level %d showing %d" % (level, shown), (sx + dx, sy + dy),
                            1.0, stand_box(level), None))
        for hx, hy in HEROINE_SPOTS[loc]:
            l, t, r, b = HEROINE_BOX
            out.append((UP_TAG, loc, "heroine at %d, %d" % (hx, hy), (hx + HEROINE_UP_AT[0], hy + HEROINE_UP_AT[1]),
                        1.0, (hx + l, hy + t, hx + r, hy + b), None))
    return out


def keep_off(loc, own_slot):
    """The screen boxes a tag stays off in a location: the heroine's feet at
    each of her spots and every tank but its own."""
    out = []
    for hx, hy in HEROINE_SPOTS[loc]:
        l, t, r, b = HEROINE_FEET
        out.append((hx + l, hy + t, hx + r, hy + b))
    for slot, (look, (x, y)) in enumerate(TANK_SLOTS[loc]):
        if slot != own_slot:
            (_, (l, r, t, b)), _, _ = TANK_LOOKS[look]
            out.append((x, y, x + r - l, y + b - t))
    return out


def tag_box(tag):
    """The part of the tag's cell (left, top, right, bottom) that it paints:
    inside every hit box it is drawn over, off the heroine's feet and the
    other tanks, a pixel in from each edge."""
    _, (l, r, t, b) = tag
    box = [0, 0, r - l, b - t]
    for which, loc, _, (x, y), s, hit, slot in placements():
        if which != tag:
            continue
        inside = ((hit[0] - x) / s, (hit[1] - y) / s, (hit[2] - x) / s, (hit[3] - y) / s)
        box = [max(box[0], inside[0]), max(box[1], inside[1]), min(box[2], inside[2]), min(box[3], inside[3])]
        for k in keep_off(loc, slot):
            cut = ((k[0] - x) / s, (k[1] - y) / s, (k[2] - x) / s, (k[3] - y) / s)
            if S.overlap(box, cut):
                box = S.avoid(box, cut)
    import math
    return (math.ceil(box[0]) + 1, math.ceil(box[1]) + 1, math.floor(box[2]) - 1, math.floor(box[3]) - 1)
