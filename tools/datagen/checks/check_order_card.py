"""The data check's rule for the order card: the card composed as the game
lays it (shopfloor/order_list.cpp: the card stretched by CARD_SCALE_Y, the
wanted fish, the time bar and the interior's icons at their places), in each
of its four states, with every fish kind and every interior item. No opaque
pixel of a picture on the card may land on its rim or outside it; the icons
keep a screen pixel off the rim besides.

The card's face is the flat middle of its picture: the pixels of the colour
at its centre, reached from there. tests/scripts/data_check_planted_order_card.sh
plants faults into a copy of the shipped pictures and wants each found."""


import numpy as np
from PIL import Image, ImageDraw

import check_bonus
import gamereaders as G

ORDERS = "shopfloor/order_list.cpp"
ORDERS_HEADER = "shopfloor/order_list.h"
BADGE = "shopfloor/sale_badge.cpp"
# The four states of the card (left, right, top, bottom): plain and hovered,
# the customer's and the computer's, as MakeCard cuts them.
CARD_CELLS = {"customer": (0, 90, 1, 67), "customer hovered": (0, 90, 68, 133),
              "computer": (0, 90, 135, 201), "computer hovered": (0, 90, 203, 270)}
# The time bar's back and fill (INSTRUMENTS), as AddOrder cuts them.
BAR_CELLS = [(189, 265, 359, 369), (189, 265, 349, 359)]
# Pixels at least this opaque count.
OPAQUE = 32
# Screen pixels between an icon and the rim.
MARGIN = 1.0
# A face pixel differs from the centre's colour by at most this much per
# channel.
FACE_TOLERANCE = 60
# Work at this many sub-pixels per screen pixel: the interior icons are
# drawn at half size.
SUB = 2


def game_layout(source=None):
    """What the game lays on the card, read from its source: {"scale_y",
    "bar": (x, y), "interior": [(item, cell, (x, y), scale)], "fish":
    [(kind, cell, (x, y))]}, cells as (left, right, top, bottom)."""
    orders = G.game_source(ORDERS, source)
    badge = G.game_source(BADGE, source)

    def table(text, name):
        # a std::array's initializer wraps its rows in one more pair of braces
        found = G.read_table(text, name)
        return found[0] if len(found) == 1 else found
    scale = G.read_constant(orders, "INTERIOR_ICON_SCALE")
    interior = [(item, (l, r, t, b), (x, y), scale) for item, l, r, t, b, x, y in table(orders, "INTERIOR_ICONS")]
    offsets = table(orders, "FISH_ICON_OFFSETS")
    icons = table(badge, "KIND_ICONS")
    fish = [(kind, (l, r, t, b), tuple(offsets[kind])) for kind, ((l, t, r, b), _) in enumerate(icons)]
    return {"scale_y": G.read_constant(G.game_source(ORDERS_HEADER, source), "CARD_SCALE_Y"),
            "bar": (G.read_constant(orders, "BAR_X"), G.read_constant(orders, "BAR_Y")),
            "interior": interior, "fish": fish}


def face_mask(card, scale_y):
    """The card's face on the screen, at SUB sub-pixels per pixel: the card
    picture stretched as the game draws it, then the pixels of its centre's
    colour reached from the centre."""
    h, w = card.shape[:2]
    size = (w * SUB, int(round(h * scale_y * SUB)))
    img = Image.fromarray(card).convert("RGB").resize(size, Image.NEAREST)
    marker = (255, 0, 255)
    probe = (size[0] // 2, size[1] // 2)
    if img.getpixel(probe) == marker:
        marker = (0, 255, 0)
    ImageDraw.floodfill(img, probe, marker, thresh=FACE_TOLERANCE)
    mask = np.all(np.asarray(img) == marker, axis=2) & (np.asarray(Image.fromarray(card).resize(size, Image.NEAREST))[:, :, 3] == 255)
    return mask


def shrink(mask, by):
    """The mask less `by` sub-pixels at every edge (a square's erosion)."""
    out = mask.copy()
    for _ in range(by):
        m = out.copy()
        m[1:, :] &= out[:-1, :]
        m[:-1, :] &= out[1:, :]
        m[:, 1:] &= out[:, :-1]
        m[:, :-1] &= out[:, 1:]
        out = m
    return out


def footprint(picture, cell, at, scale, shape):
    """The sub-pixels that the opaque pixels of `picture`'s cell cover when
    laid at `at` (screen pixels from the card's corner) scaled by `scale`,
    as a mask of `shape`, and how many of them fall outside it."""
    l, r, t, b = cell
    alpha = picture[t:b, l:r, 3] >= OPAQUE
    out = np.zeros(shape, bool)
    outside = 0
    for y, x in zip(*np.nonzero(alpha)):
        x0, y0 = int(np.floor((at[0] + x * scale) * SUB)), int(np.floor((at[1] + y * scale) * SUB))
        x1, y1 = int(np.ceil((at[0] + (x + 1) * scale) * SUB)), int(np.ceil((at[1] + (y + 1) * scale) * SUB))
        cx0, cy0, cx1, cy1 = max(x0, 0), max(y0, 0), min(x1, shape[1]), min(y1, shape[0])
        if cx1 <= cx0 or cy1 <= cy0 or (cx0, cy0, cx1, cy1) != (x0, y0, x1, y1):
            outside += 1
        if cx1 > cx0 and cy1 > cy0:
            out[cy0:cy1, cx0:cx1] = True
    return out, outside


def check_pictures(pictures, layout, fault):
    """The rule on {Image id: RGBA array} for ICONS, ITEMS and INSTRUMENTS."""
    icons, items, instruments = pictures["ICONS"], pictures["ITEMS"], pictures["INSTRUMENTS"]
    riders = [("time bar %d-%d x %d-%d" % cell, instruments, cell, layout["bar"], 1.0, 0) for cell in BAR_CELLS]
    riders += [("%s icon %d-%d x %d-%d" % ((item,) + cell), items, cell, at, scale, MARGIN)
               for item, cell, at, scale in layout["interior"]]
    riders += [("fish %d icon %d-%d x %d-%d" % ((kind,) + cell), icons, cell, at, 1.0, MARGIN)
               for kind, cell, at in layout["fish"]]
    for state, (l, r, t, b) in CARD_CELLS.items():
        face = face_mask(icons[t:b, l:r], layout["scale_y"])
        kept = {0: face, MARGIN: shrink(face, int(round(MARGIN * SUB)))}
        for name, picture, cell, at, scale, margin in riders:
            covered, outside = footprint(picture, cell, at, scale, face.shape)
            off = covered & ~kept[margin]
            if outside or off.any():
                ys, xs = np.nonzero(off) if off.any() else (np.array([0]), np.array([0]))
                fault("ICONS: the %s order card (%d-%d x %d-%d): the %s at (%g, %g) crosses its rim: "
                      "%d sub-pixels on the rim or within %g of it, %d pixels off the card, first at (%.1f, %.1f)"
                      % (state, l, r, t, b, name, at[0], at[1], int(off.sum()), margin, outside,
                         xs[0] / SUB, ys[0] / SUB))


def atlases(data):
    """{Image id: RGBA array} of the card's atlases, or None when the list or
    a picture cannot be read (the main check reports that)."""
    out = {}
    for rid in ("ICONS", "ITEMS", "INSTRUMENTS"):
        picture = check_bonus.picture(data, rid)
        if picture is None:
            return None
        out[rid] = np.asarray(picture)
    return out


def check(data, fault, source=None):
    found = atlases(data)
    if found is None:
        return  # the main check reports missing or broken files
    try:
        layout = game_layout(source)
    except (OSError, ValueError, IndexError, KeyError) as e:
        fault("%s: cannot read how the order card is laid out (%s)" % (ORDERS, e))
        return
    check_pictures(found, layout, fault)
