"""The data check's rules for the light the game adds over a tank and for the
wish bubble's card:
- the caustic frames, added over the tank after its interior and fish, light
  only strips near the side panes: no mark crosses the middle of the tank,
  where it would lie over the stones or read as the water's surface;
- the glow a tank wears under the pointer, added over its body, lights its
  outline and only tints the water inside it, so the water keeps its colours;
- the wish bubble's body is opaque wherever it is drawn: nothing of the room
  behind shows through the card under the wish's icons.

check_data.py runs them; check_tank_light_test.py tries each on a broken
fixture."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

from wish_water import BODY_IMAGE, SIZES

# The caustic clip: frames of 190 x 54 in two columns of 18 rows, laid 26
# pixels right of the tank's left edge. Columns closer than CAUSTIC_SIDE to a
# frame's side lie over the side panes; the rest may add at most
# CAUSTIC_MIDDLE_LIFT to any colour channel, and nowhere more than
# CAUSTIC_LIFT.
CAUSTIC_IMAGE, CAUSTIC_FRAME, CAUSTIC_GRID = "CAUSTIC", (190, 54), (2, 18)
CAUSTIC_SIDE, CAUSTIC_MIDDLE_LIFT, CAUSTIC_LIFT = 20, 6, 100

# Each tank look: body picture and its cell (left, right, top, bottom), the
# hover glow's picture, its cell and where the game lays it from the body's
# corner.
TANK_LOOKS = [
    ("AQUARIUM_1", (0, 242, 0, 158), "LOCATION_1_GLOW", (5, 247, 12, 173), (0, 0)),
    ("AQUARIUM_2", (0, 242, 0, 158), "LOCATION_2_GLOW", (1, 255, 1, 167), (-6, -3)),
    ("AQUARIUM_3", (0, 242, 0, 158), "LOCATION_3_GLOW", (1, 255, 1, 172), (-6, -8)),
    ("AQUARIUM_ADD", (0, 240, 0, 156), "GLOW", (1, 255, 1, 166), (-6, -5)),
]
# The water well inside the glass (body pixels, left, top, right and bottom
# inset from the body's edges): the glow may lift it by TANK_WATER_LIFT at
# most. Along the outline it must lift some pixel by TANK_RIM_LIFT at least,
# or the tank would not show that it is pointed at.
TANK_WATER = (24, 34, 24, 26)
TANK_WATER_LIFT, TANK_RIM_LIFT = 40, 120


def lift(rgba):
    """What an additive picture adds to each pixel: its strongest channel
    weighed by its opacity."""
    rgba = rgba.astype(float)
    return rgba[..., :3].max(axis=2) * rgba[..., 3] / 255.0


def check_caustic(picture, fault):
    fw, fh = CAUSTIC_FRAME
    added = lift(picture)
    for col in range(CAUSTIC_GRID[0]):
        for row in range(CAUSTIC_GRID[1]):
            frame = added[row * fh:(row + 1) * fh, col * fw:(col + 1) * fw]
            middle = frame[:, CAUSTIC_SIDE:fw - CAUSTIC_SIDE]
            if middle.size and middle.max() > CAUSTIC_MIDDLE_LIFT:
                y, x = np.unravel_index(middle.argmax(), middle.shape)
                fault("%s: frame %d lights the middle of the tank, %.0f at (%d, %d) of the frame (at most %d "
                      "more than %d columns from its sides)"
                      % (CAUSTIC_IMAGE, col * CAUSTIC_GRID[1] + row, middle.max(), x + CAUSTIC_SIDE, y,
                         CAUSTIC_MIDDLE_LIFT, CAUSTIC_SIDE))
                return
            if frame.size and frame.max() > CAUSTIC_LIFT:
                fault("%s: frame %d adds %.0f to the glass (at most %d)"
                      % (CAUSTIC_IMAGE, col * CAUSTIC_GRID[1] + row, frame.max(), CAUSTIC_LIFT))
                return


def check_tank_glow(pictures, fault):
    for body_id, (bl, br, bt, bb), glow_id, (gl, gr, gt, gb), (dx, dy) in TANK_LOOKS:
        if body_id not in pictures or glow_id not in pictures:
            continue
        w, h = br - bl, bb - bt
        glow = pictures[glow_id][gt:gb, gl:gr]
        # the glow in the body's frame of pixels
        laid = np.zeros((h, w))
        added = lift(glow)
        x0, y0 = max(0, dx), max(0, dy)
        x1, y1 = min(w, dx + added.shape[1]), min(h, dy + added.shape[0])
        laid[y0:y1, x0:x1] = added[y0 - dy:y1 - dy, x0 - dx:x1 - dx]
        left, top, right, bottom = TANK_WATER
        water = laid[top:h - bottom, left:w - right]
        if water.max() > TANK_WATER_LIFT:
            y, x = np.unravel_index(water.argmax(), water.shape)
            fault("%s: the glow over %s lifts the water by %.0f at (%d, %d) of the body (at most %d): the tank's "
                  "contents wash out when it is pointed at" % (glow_id, body_id, water.max(), x + left, y + top,
                                                               TANK_WATER_LIFT))
        if laid.max() < TANK_RIM_LIFT:
            fault("%s: the glow over %s lights its outline by %.0f at most (at least %d): a pointed tank does not "
                  "stand out" % (glow_id, body_id, laid.max(), TANK_RIM_LIFT))


def check_wish_card(body, fault):
    for name, size in SIZES:
        l, r, t, b = size["body"][0]
        alpha = body[t:b, l:r, 3]
        see_through = (alpha > 0) & (alpha < 255)
        if see_through.any():
            y, x = np.argwhere(see_through)[0]
            fault("%s: the %s wish bubble's body is see-through on %d pixels, the first at (%d, %d) of its cell: "
                  "the room behind shows through the card" % (BODY_IMAGE, name, int(see_through.sum()), x, y))


def pictures(data):
    """{Image id: RGBA array} of the pictures these rules read; those that
    cannot be read are left out (the main check reports them)."""
    ids = {CAUSTIC_IMAGE, BODY_IMAGE} | {look[0] for look in TANK_LOOKS} | {look[2] for look in TANK_LOOKS}
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return {}
    out = {}
    for el in root.iter("Image"):
        if el.get("id") in ids:
            try:
                with Image.open(os.path.join(data, el.get("path", ""))) as picture:
                    out[el.get("id")] = np.asarray(picture.convert("RGBA"))
            except OSError:
                pass
    return out


def check(data, fault):
    found = pictures(data)
    if CAUSTIC_IMAGE in found:
        check_caustic(found[CAUSTIC_IMAGE], fault)
    check_tank_glow(found, fault)
    if BODY_IMAGE in found:
        check_wish_card(found[BODY_IMAGE], fault)
