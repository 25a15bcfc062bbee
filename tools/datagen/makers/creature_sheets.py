"""The frame sheets of turtles, gulls, the hand and the pets."""

import math

from PIL import Image

import painters as P
from common import PAL, rgba
from frame_sheet import INK, Sheet


# ---------------------------------------------------------------------------
# Pets, gulls, turtles and the bonus-level hand.

def turtle_pic(w, h, phase=0.0, swim=False, happy=False, sad=False, facing=-1):
    """A turtle seen from above, facing left (-1) or right (+1); the light
    falls from the upper left either way."""
    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.58
        sw = math.sin(phase * 2 * math.pi)
        for side in (-1, 1):
            for fy in (-1, 1):
                fx = cx + side * W * 0.26
                d.ellipse([fx - W * 0.09, cy + fy * H * 0.16 - H * 0.07 + (sw * side * H * 0.05 if swim else 0),
                           fx + W * 0.09, cy + fy * H * 0.16 + H * 0.07], fill=rgba(PAL["leaf"]), outline=INK, width=s)
        hx = cx - W * 0.38
        d.ellipse([hx - W * 0.1, cy - H * 0.14 - (H * 0.05 if happy else 0), hx + W * 0.1, cy + H * 0.1], fill=rgba(PAL["leaf"]), outline=INK, width=s * 2)
        d.ellipse([hx - W * 0.06, cy - H * 0.08, hx - W * 0.02, cy - H * 0.02], fill=INK)
        d.ellipse([cx - W * 0.3, cy - H * 0.3, cx + W * 0.3, cy + H * 0.22], fill=rgba((110, 160, 80)), outline=INK, width=s * 2)
        for k in range(3):
            x = cx - W * 0.15 + k * W * 0.15
            d.ellipse([x - W * 0.06, cy - H * 0.16, x + W * 0.06, cy], fill=rgba((150, 200, 100)), outline=INK, width=s)
        if sad:
            d.line([(hx - W * 0.06, cy + H * 0.06), (hx + W * 0.03, cy + H * 0.03)], fill=INK, width=s * 2)
    img = P._scaled(w, h, paint, 2)
    if facing > 0:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return P.shaded(P.highlight(img, [w * 0.3, h * 0.3, w * 0.42, h * 0.38]))


def gull_pic(w, h, phase, dive=False):
    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.5
        flap = math.sin(phase * 2 * math.pi)
        wy = cy - H * 0.35 * flap
        white, grey = rgba((250, 250, 250)), rgba((170, 180, 195))
        for side in (-1, 1):
            d.polygon([(cx, cy), (cx + side * W * 0.25, wy), (cx + side * W * 0.48, wy + H * 0.1), (cx + side * W * 0.1, cy + H * 0.08)],
                      fill=grey, outline=INK, width=s * 2)
        d.ellipse([cx - W * 0.2, cy - H * 0.12, cx + W * 0.2, cy + H * 0.14], fill=white, outline=INK, width=s * 2)
        hx = cx - W * 0.2
        d.ellipse([hx - W * 0.08, cy - H * 0.2, hx + W * 0.06, cy + H * 0.04], fill=white, outline=INK, width=s * 2)
        d.polygon([(hx - W * 0.07, cy - H * 0.1), (hx - W * 0.18, cy - H * 0.04 + (H * 0.1 if dive else 0)), (hx - W * 0.06, cy - H * 0.02)],
                  fill=rgba(PAL["sun"]), outline=INK, width=s)
        d.ellipse([hx - W * 0.04, cy - H * 0.14, hx - W * 0.01, cy - H * 0.1], fill=INK)
    img = P._scaled(w, h, paint, 2)
    if dive:
        img = img.rotate(-35, resample=Image.BICUBIC)
    return P.shaded(img)


def hand_pic(w, h, press=0.0):
    def paint(d, W, H, s):
        x0, y0 = W * 0.18, H * 0.12 + press * H * 0.06
        d.rounded_rectangle([x0, y0, x0 + W * 0.16, y0 + H * 0.45], int(W * 0.08), fill=rgba(PAL["skin"]), outline=INK, width=2 * s)
        d.rounded_rectangle([x0 - W * 0.04, y0 + H * 0.35, x0 + W * 0.6, y0 + H * 0.8], int(W * 0.15), fill=rgba(PAL["skin"]), outline=INK, width=2 * s)
        d.rectangle([x0 - W * 0.02, y0 + H * 0.8, x0 + W * 0.58, y0 + H * 0.88], fill=rgba(PAL["sea"]), outline=INK, width=s)
    return P._figure(w, h, paint, 2)


def simple_sheet(name, count, maker_for, hot):
    s = Sheet(name)
    for f in range(count):
        key, mk = maker_for(f)
        s.frame(s.cell(key, mk), *hot)
    return s


# The pet's figure stands at the base point of its tank plus PET_PLACE; each
# clip moves its frames by its own offset. Sheet name -> frame runs (first,
# last, clip offset) in the order of the frames.
PET_PLACE = {"fish": (27, 32), "turtle": (22, 46)}
PET_CLIP_OFFSETS = {
    "pf1": [(0, 59, (-112, -109)), (60, 119, (-114, -106)), (120, 219, (-108, -109))],
    "pf2": [(0, 39, (-111, -108))],
    "pf3": [(0, 39, (-112, -109))],
    "pt1": [(0, 49, (2, 10)), (50, 139, (4, -4)), (140, 209, (0, 0))],
    "pt2": [(0, 49, (1, 1))],
    "pt3": [(0, 39, (-2, -33))],
}
# Where the middle of the figure lies in the 130 x 131 tank picture: in the
# water, above the sand.
PET_CENTRE = (65, 64)


def pet_sheet(name, count, maker_for, kind):
    """Frames whose hot spots put the figure in the middle of its tank, for
    every clip that plays them."""
    s = Sheet(name)
    place = PET_PLACE[kind]
    for f in range(count):
        key, mk = maker_for(f)
        cell = s.cell(key, mk)
        off = [o for first, last, o in PET_CLIP_OFFSETS[name] if first <= f <= last][0]
        w, h = s.cells[cell].size
        s.frame(cell, PET_CENTRE[0] - w // 2 - place[0] - off[0], PET_CENTRE[1] - h // 2 - place[1] - off[1])
    return s
