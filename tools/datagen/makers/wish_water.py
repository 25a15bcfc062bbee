"""How the game lays out the wish bubble's water, in both sizes of the
bubble: where the body stands, and where the water picture and the surface
strip riding on it stand and how far they are cropped for each share of the
waiting time used up. The game crops both from their top and moves them up
as the water rises, so every row of them passes down the body.

The generator trims the water pictures with it (wish_bubble.py) and the data
check draws them with it (check_bubble.py). Positions are relative to the
bubble's anchor point; source rectangles are (left, right, top, bottom)."""

import numpy as np

BODY_IMAGE = "AQUARIUM_INTERIORS"
WATER_IMAGE = "AQUARIUM_ANIMATION"

# Per size: the body at full size and its top and bottom edges drawn over the
# water (picture, top-left corner), the water fill, the surface strip's x and
# its right crop.
SIZES = [
    ("single-icon", {"body": ((0, 88, 384, 448), (80, -61)),
                     "top edge": ((0, 88, 384, 388), (80, -61)),
                     "bottom edge": ((0, 88, 445, 448), (80, 0)),
                     "fill": ((0, 79, 423, 485), (83, -60)),
                     "surface x": 82, "right crop": -40}),
    ("interior", {"body": ((0, 122, 448, 512), (64, -61)),
                  "top edge": ((0, 122, 448, 452), (64, -61)),
                  "bottom edge": ((0, 122, 509, 512), (64, 0)),
                  "fill": ((0, 116, 423, 485), (67, -60)),
                  "surface x": 66, "right crop": -4}),
]
# The surface strip: 32 frames of 121 x 13 stacked from the picture's top.
SURFACE_W, SURFACE_H, SURFACE_FRAMES = 121, 13, 32
# The strip stands this far below the anchor when the water is empty and
# rises one pixel per level.
SURFACE_RISE = 2


def water_state(f):
    """What the game makes of the share f of the waiting time used up (in
    32-bit floats): the water level, the strip's crop (left, right on top of
    the size's right crop, top, bottom), and the fill's y below its place
    and its source height."""
    f = np.float32(f)
    w = min(int(np.float32(62.0) * f), 13)
    level = int(np.float32(69.0) * f)
    top = 0 if level <= 61 else min(level - 61, 13)
    partial = 1 if (top > 0 or w < 13) else 0
    fill_y = 66 - level
    if fill_y < 1:
        fill_y = 0
    return {"level": level, "crop": (1 + partial, -partial, top, w - 13), "fill y": fill_y,
            "fill height": min(max(level - 5, 0), 64)}


def water_shares():
    """One share of the waiting time for each different state of the water:
    every point where the level or the strip's height steps, and one between
    each two of them; the end (1) is the water of a wish that fades out."""
    steps = sorted({k / 69.0 for k in range(70)} | {k / 62.0 for k in range(14)})
    mids = [(a + b) / 2 for a, b in zip(steps, steps[1:])]
    return sorted(set(steps) | set(mids))


def layers(size, f, frame):
    """The water pieces the game draws for this size, share and surface
    frame: (piece, source box (left, top, right, bottom), top-left x, y)."""
    s = water_state(f)
    out = []
    (fl, fr, ft, _), (fx, fy) = size["fill"]
    if s["fill height"] > 0:
        out.append(("fill", (fl, ft, fr, ft + s["fill height"]), (fx, fy + s["fill y"])))
    cl, cr, ct, cb = s["crop"]
    top = frame * SURFACE_H
    box = (cl, top + ct, SURFACE_W + size["right crop"] + cr, top + SURFACE_H + cb)
    if box[2] > box[0] and box[3] > box[1]:
        # the crop moves the drawn part by its left and top, so every pixel
        # of the strip keeps its place
        out.append(("surface", box, (size["surface x"] + cl, SURFACE_RISE - s["level"] + ct)))
    return out
