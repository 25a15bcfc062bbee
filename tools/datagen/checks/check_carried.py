"""The data check's rule for the pictures her hands carry that the game also
draws mirrored (carried.mirrored_views): each reads the same either way
round, so that no digit, letter or sign on a label shows back to front as
she walks left or holds it in her second hand.

The test looks at the ink on the item's label: turned so that the item's
own axis stands upright (a bottle's lean, a brush's turn), the part of its
outline where the label lies (MARKS, a share of the outline's box) is laid
over its mirror image about that axis. Ink is how much darker a pixel is
than the brightest paint just round it, so the shading, which falls from
one side and only dims the paint, counts for nothing. A digit or a letter
misses its mirror image by much of its strokes; a blank label, a cross or
an upright pill meets itself but for the rounding of a pixel. The marks
of this art are dark ink; a pale one would go unseen.
check_carried_test.py tries it on painted tins and bottles and a planted
digit."""

import numpy as np
from PIL import Image

import carried
import heroine_scene
import instrument_props as IP
import shop_devices

# Where each kind of item bears its label's mark, as shares (left, top,
# right, bottom) of its outline's box standing upright; None: it bears none
# (a brush). The left and right shares are kept even round the axis.
MARKS = {"food": (0.3, 0.4, 0.7, 0.85), "vitamin": (0.2, 0.4, 0.8, 0.8),
         "medicine": (0.22, 0.48, 0.78, 0.78), "brush": None}
INK_FROM = 0.6    # a pixel darker than this share of the brightest paint near it is inked
NEAR = 2          # "near": within this many pixels
MISSED = 3.5      # the ink a mark may miss its mirror image by, in pixels: a
                  # bottle's mark turned upright again misses by under 3
AXIS_SLACK = 1    # the axis may sit this many half pixels off the outline's


def kind(item):
    """The MARKS entry of a carried item: "food 2" -> "food", "cost vitamin" -> "vitamin"."""
    words = item.split()
    return words[1] if words[0] in ("growth", "cost") else words[0]


def upright_turn(item, k):
    """How far view k of item is turned, counterclockwise in degrees, from
    its axis standing upright."""
    if kind(item) == "brush":
        return shop_devices.brush_turn(int(item.split()[1]), k)
    if kind(item) == "food":
        return 0
    return IP.TILTS[k]


def _brightest(lum, solid, steps):
    """The largest luminance of solid pixels within `steps` of each pixel."""
    v = np.where(solid, lum, 0.0)
    for _ in range(steps):
        m = np.pad(v, 1)
        v = np.max([m[1 + dy:m.shape[0] - 1 + dy, 1 + dx:m.shape[1] - 1 + dx]
                    for dy in (-1, 0, 1) for dx in (-1, 0, 1)], axis=0)
    return v


def _mirrored(a, twice_axis):
    """a mirrored about the column twice_axis / 2: column c shows column
    twice_axis - c; columns from outside are zero."""
    w = a.shape[1]
    out = np.zeros_like(a)
    for c in range(w):
        if 0 <= twice_axis - c < w:
            out[:, c] = a[:, twice_axis - c]
    return out


def mismatch(picture, turn, mark):
    """How much ink (in pixels) in the mark area (shares of the outline's
    box) of the picture, turned by -turn degrees to stand upright, misses
    its mirror image: 0 for a mark that reads the same mirrored, and for no
    ink at all."""
    if turn % 360:
        picture = picture.rotate(-turn, resample=Image.BICUBIC, expand=True)
    a = np.asarray(picture.convert("RGBA"), dtype=np.float64)
    solid = a[..., 3] >= 128
    if not solid.any():
        return 0.0
    lum = a[..., :3] @ np.array((0.3, 0.59, 0.11))
    darker = 1 - lum / np.maximum(_brightest(lum, solid, NEAR), 1)
    ink = np.where(solid, np.clip((darker - (1 - INK_FROM)) / INK_FROM, 0, 1), 0)
    rows, cols = np.nonzero(solid.any(axis=1))[0], np.nonzero(solid.any(axis=0))[0]
    mid = int(cols[0] + cols[-1])
    axis = max(range(mid - 4, mid + 5), key=lambda x2: ((solid & _mirrored(solid, x2)).sum(), -abs(x2 - mid)))
    l, t, r, b = mark
    half = (r - l) / 2 * (cols[-1] - cols[0] + 1)
    height = rows[-1] - rows[0] + 1
    y, x = np.arange(a.shape[0])[:, None], np.arange(a.shape[1])[None, :]
    rows_in = (y >= rows[0] + t * height) & (y < rows[0] + b * height)
    missed = []
    for x2 in range(axis - AXIS_SLACK, axis + AXIS_SLACK + 1):
        area = rows_in & (np.abs(2 * x - x2) <= 2 * half)
        area = area & _mirrored(area, x2)
        here = ink * area
        missed.append(np.abs(here - _mirrored(here, x2)).sum() / 2)
    return float(min(missed))


def reads_wrong(picture, turn, mark):
    """Whether the picture's mark (None: it bears none) reads differently
    mirrored."""
    return mark is not None and mismatch(picture, turn, mark) > MISSED


def mirrored_pictures(data):
    """(item, view index, picture) of every carried picture the game also
    draws mirrored."""
    for item in carried.CARE_ITEMS:
        for k in sorted(carried.mirrored_views(item)):
            hand, d = next((hand, d) for hand in (0, 1) for d in range(8)
                           if carried.view_index(item, hand, d) == (k, True))
            rid, rect, _, _, _ = carried.view(item, hand, d)
            yield item, k, data.picture(rid).crop(rect)


def check(root, fault):
    """Every carried picture the game draws mirrored reads the same either
    way round; one fault per item, naming its views."""
    data = heroine_scene.Data(root)
    wrong = {}
    try:
        for item, k, picture in mirrored_pictures(data):
            if kind(item) not in MARKS:
                wrong.setdefault(item, ["(where it bears its mark is unknown)"])
            elif reads_wrong(picture, upright_turn(item, k), MARKS[kind(item)]):
                wrong.setdefault(item, []).append(str(k))
    except (KeyError, OSError):
        return  # a missing resource is reported with the resources
    for item, views in wrong.items():
        fault("what the heroine carries: %s, which the game also draws mirrored, shows a mark that reads back to "
              "front (views %s)" % (item, ", ".join(views)))
