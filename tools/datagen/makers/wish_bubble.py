"""The pet's wish bubble: its icons, body and water."""

import numpy as np
from PIL import Image, ImageDraw

import painters as P
import instrument_props as IP
from common import new
import wish_water as WW


def lit(paint):
    """An icon painter whose picture keeps the light of the shop: the
    brushes show as they hang on its walls and lie in her hand, where their
    pale bristles, flat, would wash their colour out beside the light blue
    medicine and the orange foods."""
    paint.lit = True
    return paint


# What a fish asks for in its wish bubble: (left, right, top, bottom, paint).
WISH_SINGLE_ICONS = [
    (213, 287, 349, 412, lambda w, h: P.food(1, w, h)),
    (45, 119, 234, 298, lambda w, h: P.food(2, w, h)),
    (118, 193, 223, 289, lambda w, h: P.food(3, w, h)),
    (211, 286, 291, 349, lambda w, h: P.food(4, w, h)),
    (217, 287, 410, 473, lambda w, h: P.vitamin("growth", w, h)),
    (77, 133, 303, 363, lambda w, h: P.vitamin("cost", w, h)),
    (160, 216, 363, 426, lambda w, h: P.medicine(2, w, h)),
    (227, 286, 189, 252, lambda w, h: P.medicine(1, w, h)),
    (87, 162, 363, 425, lit(lambda w, h: P.brush(1, w, h))),
    (131, 213, 303, 365, lit(lambda w, h: P.brush(2, w, h))),
]
WISH_INTERIOR_ICONS = [
    (423, 465, 473, 511, lambda w, h: P.ground("STONE", w, h, 7)),
    (425, 465, 433, 473, lambda w, h: P.ground("ROCK", w, h, 7)),
    (465, 511, 468, 511, lambda w, h: P.ground("SAND", w, h, 7)),
    (124, 174, 425, 464, lambda w, h: P.grass("GREEN_GRASS", w, h, 7)),
    (299, 342, 467, 508, lambda w, h: P.grass("BLUE_GRASS", w, h, 7)),
    (341, 401, 466, 512, lambda w, h: P.grass("RED_GRASS", w, h, 7)),
    (122, 174, 462, 511, lambda w, h: P.house("CASTLE", w, h)),
    (173, 216, 425, 473, lambda w, h: P.house("CHEST", w, h)),
    (211, 255, 472, 512, lambda w, h: P.house("SEA_SHELL", w, h)),
    (171, 213, 471, 512, lambda w, h: P.coral("RED_CORAL", w, h, 7)),
    (253, 301, 472, 512, lambda w, h: P.coral("BLUE_CORAL", w, h, 7)),
    (234, 282, 253, 290, lambda w, h: P.coral("YELLOW_CORAL", w, h, 7)),
]
# Several icon places overlap their neighbours by up to this much.
WISH_ICON_MARGIN = 3


def wish_icon_regions():
    """The wish icons, each painted inside its place so that no icon reaches
    into a neighbour's; flat, but for those painted lit."""
    return [(l, r, t, b, IP.inset(paint if getattr(paint, "lit", False) else P.unlit(paint), WISH_ICON_MARGIN))
            for l, r, t, b, paint in WISH_SINGLE_ICONS + WISH_INTERIOR_ICONS]


# The water picture and the surface strip of the wish bubble: columns (the
# single-icon size shows the left 79 and 80 of them), rows; and where the
# water stands right of the body's left edge in both sizes.
WISH_FILL = (116, 62)
WISH_STRIP = (WW.SURFACE_W, WW.SURFACE_H)
WISH_FILL_DX = 3


def wish_body(w, h):
    """The body of the size `w` wide: its walls (2 pixels) close round the
    water picture, so the water reaches from wall to wall."""
    shown = next(size["fill"][0][1] for _, size in WW.SIZES if size["body"][0][1] == w)
    return P.wish_body(w, h, WISH_FILL_DX + shown + 1)


wish_body.whole = True  # fits its cell exactly: the wish icons beside it leave the shared column empty


def wish_water_keeps():
    """Which pixels of the water picture and of a surface frame may show (a
    boolean plane each, rows by columns): those that land on the body at
    every level of the water, in every size that shows them."""
    keep = {"fill": np.ones(WISH_FILL[::-1], bool), "surface": np.ones(WISH_STRIP[::-1], bool)}
    origin = {"fill": (0, 423), "surface": (0, 0)}
    for _, size in WW.SIZES:
        (l, r, t, b), (bx, by) = size["body"]
        body = np.asarray(wish_body(r - l, b - t).getchannel("A")) > 0
        for f in WW.water_shares():
            for piece, (sl, st, sr, sb), (x, y) in WW.layers(size, f, 0):
                ox, oy = origin[piece]
                for k in range(st, sb):
                    for c in range(sl, sr):
                        bxy = (x + c - sl - bx, y + k - st - by)
                        on = 0 <= bxy[0] < body.shape[1] and 0 <= bxy[1] < body.shape[0] and body[bxy[1], bxy[0]]
                        if not on and k - oy < keep[piece].shape[0]:
                            keep[piece][k - oy, c - ox] = False
    return keep


def trim_wish_surface(img):
    """Clears the pixels of the 32 surface frames that could leave the body."""
    keep = wish_water_keeps()["surface"]
    px = img.load()
    for r, c in zip(*np.nonzero(~keep)):
        for frame in range(WW.SURFACE_FRAMES):
            px[int(c), frame * WW.SURFACE_H + int(r)] = (0, 0, 0, 0)


# The water's colour, and its opacity: a thin band under the surface line
# shows where the water stands; below it the water clears, so that the icons
# it rises over read through it with their colours.
WISH_WATER = (70, 150, 230)
WISH_WATER_BAND = (110, 2)     # alpha, rows
WISH_WATER_DEEP = (55, 3)      # alpha, rows of the fade from the band
# The surface line riding on the water: a wavering line, not a band.
WISH_SURFACE = (110, 190, 250, 210)
WISH_SURFACE_WIDTH = 2


def wish_water_alpha(row):
    """The water's opacity `row` rows under its surface."""
    (band, rows), (deep, fade) = WISH_WATER_BAND, WISH_WATER_DEEP
    if row < rows:
        return band
    return round(deep + (band - deep) * max(0.0, 1 - (row - rows + 1) / (fade + 1)))


def wish_bubble_pieces(img, d):
    """The wish bubble's small rising bubble (123..175 x 436..486) and its
    water (0..116 x 423..485; a single-icon bubble uses the left 79 pixels),
    trimmed to what stays on the body."""
    water = new(*WISH_FILL)
    w = ImageDraw.Draw(water)
    for row in range(WISH_FILL[1]):
        w.line([(0, row), (WISH_FILL[0] - 1, row)], fill=WISH_WATER + (wish_water_alpha(row),))
    keep = wish_water_keeps()["fill"]
    water.putalpha(Image.fromarray(np.where(keep, np.asarray(water.getchannel("A")), 0).astype(np.uint8)))
    img.alpha_composite(water, (0, 423))
    # an air bubble of the tank's water: sea-blue glass with a darker rim,
    # a bright crescent at the upper left and a glint at the lower right;
    # a white disc would read as an empty speech bubble while it rises
    d.ellipse([125, 438, 173, 484], fill=(120, 195, 240, 110), outline=(70, 140, 200, 235), width=2)
    d.ellipse([128, 441, 170, 481], outline=(200, 235, 255, 150), width=1)
    d.arc([131, 444, 167, 478], 190, 260, fill=(255, 255, 255, 240), width=4)
    d.ellipse([156, 466, 162, 472], fill=(255, 255, 255, 200))
