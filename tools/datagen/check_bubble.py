"""The data check's rule for the wish bubble's water: in both sizes of the
bubble and at every height the water reaches while a wish waits (and while
it fades out at the end), no pixel of the water picture or of the surface
strip riding on it lands outside the bubble's body. The water is drawn the
way the game draws it (wish_water.py), every frame of the strip included.

check_data.py runs it; check_bubble_test.py tries it on water that fills
its whole rectangle (as it once did) and on the shipped pictures. draw()
lays a bubble out as the game does, for looking at it."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

from wish_water import BODY_IMAGE, WATER_IMAGE, SIZES, SURFACE_FRAMES, layers, water_shares, water_state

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


def pictures(data):
    """The body's and the water's atlases as RGBA arrays, or None when the
    list or a picture cannot be read (the main check reports that)."""
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
        out = []
        for rid in (BODY_IMAGE, WATER_IMAGE):
            with Image.open(paths[rid]) as picture:
                out.append(np.asarray(picture.convert("RGBA")))
        return out
    except (OSError, KeyError, ET.ParseError):
        return None


def check(data, fault):
    found = pictures(data)
    if found is not None:
        body, water = found
        check_pictures(body[:, :, 3], water[:, :, 3], fault)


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
