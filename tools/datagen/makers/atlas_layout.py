"""Atlas building: each atlas is a list of (left, right, top, bottom, painter)
regions; its cells are noted, and a picture keeps inside its own cell."""

import numpy as np

from common import PAL, rgba, new


INK = rgba(PAL["ink"])


def atlas(w, h, regions):
    return atlas_onto(new(w, h), regions)


# While True, the atlas builders only note their cells and paint none: the
# data check reads the cells this way without drawing the whole data set.
CELLS_ONLY = False


def note_cells(img, rects):
    """Keeps the cells (left, right, top, bottom) painted into an atlas with
    it, for `clear_rings` and the data check."""
    if not hasattr(img, "cells"):
        img.cells = []
    img.cells.extend(tuple(rc) for rc in rects)
    return img


def atlas_onto(img, regions):
    cells = getattr(img, "cells", []) + [tuple(rc[:4]) for rc in regions]
    for l, r, t, b, paint in regions:
        if not CELLS_ONLY:
            cell = paint(r - l, b - t).crop((0, 0, r - l, b - t))
            # a picture that reaches into a cell beside it is painted again,
            # smaller, into the part of its cell no other cell draws
            reach = [c for c in cells if reaches(cell, (l, r, t, b), c, cells)]
            if reach and not getattr(paint, "whole", False):  # `whole`: must fill its cell exactly
                l, r, t, b = own_place((l, r, t, b), reach, cells)
                cell = paint(r - l, b - t).crop((0, 0, r - l, b - t))
            img.alpha_composite(cell, (l, t))
    return note_cells(img, [rc[:4] for rc in regions])


def reaches(cell, rect, other, cells):
    """Whether a cell's painted picture shows where `other` overlaps it."""
    box = shared(rect, other, cells) if other != rect else None
    if box is None:
        return False
    alpha = np.asarray(cell.getchannel("A"))
    return bool(alpha[box[2] - rect[2]:box[3] - rect[2], box[0] - rect[0]:box[1] - rect[0]].any())


def own_place(rect, others, cells):
    """The part of a cell its picture is painted into: the cell less the
    bands along its sides that the `others` overlap (the game draws those
    cells whole, so a picture there would show in them). Each band is cut
    off the side that loses least; an overlap that leaves no side whole is
    left to `clear_overlaps`."""
    place = list(rect)
    for other in others:
        box = overlap(place, other)
        if box[0] >= box[1] or box[2] >= box[3]:
            continue
        w, h = place[1] - place[0], place[3] - place[2]
        cuts = [(h * (box[1] - place[0]), 0, box[1]) if box[0] == place[0] and box[1] < place[1] else None,
                (h * (place[1] - box[0]), 1, box[0]) if box[1] == place[1] and box[0] > place[0] else None,
                (w * (box[3] - place[2]), 2, box[3]) if box[2] == place[2] and box[3] < place[3] else None,
                (w * (place[3] - box[2]), 3, box[2]) if box[3] == place[3] and box[2] > place[2] else None]
        cuts = [c for c in cuts if c]
        if cuts:
            _, side, to = min(cuts)
            place[side] = to
    return tuple(place)


def inside(inner, outer):
    return outer[0] <= inner[0] and inner[1] <= outer[1] and outer[2] <= inner[2] and inner[3] <= outer[3]


def ring(rect, size):
    """The pixels (x, y) just outside a cell that lie on the picture: scaled
    drawing samples them along with the cell's own edge."""
    l, r, t, b = rect
    w, h = size
    out = [(x, y) for y in (t - 1, b) if 0 <= y < h for x in range(max(0, l - 1), min(w, r + 1))]
    out += [(x, y) for x in (l - 1, r) if 0 <= x < w for y in range(max(0, t), min(h, b))]
    return out


def continues(x, y, rect, cells):
    """A pixel next to a cell carries on its picture when one painted cell
    holds both: a piece cut out of a bigger picture, such as a nine-slice
    tile or the strip the HUD's left panel lays over its own edge."""
    return any(inside(rect, c) and c[0] <= x < c[1] and c[2] <= y < c[3] for c in cells)


def overlap(a, b):
    """The rectangle two cells share (empty when left >= right or top >= bottom)."""
    return (max(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), min(a[3], b[3]))


def shared(a, b, cells):
    """Where two cells overlap as two pictures: (left, right, top, bottom),
    or None when they do not overlap, one holds the other (a piece of its
    picture) or one painted cell holds both (two pieces of one picture)."""
    box = overlap(a, b)
    if box[0] >= box[1] or box[2] >= box[3] or inside(a, b) or inside(b, a):
        return None
    if any(inside(a, c) and inside(b, c) for c in cells):
        return None
    return box


def clear_overlaps(img):
    """Makes the pixels two cells of an atlas share transparent: the game
    draws each cell whole, so anything there shows in both pictures."""
    cells = sorted(set(getattr(img, "cells", [])))
    px = img.load()
    for i, a in enumerate(cells):
        for b in cells[i + 1:]:
            box = shared(a, b, cells)
            if box:
                for y in range(box[2], box[3]):
                    for x in range(box[0], box[1]):
                        px[x, y] = (0, 0, 0, 0)
    return img


def clear_rings(img):
    """Makes the one-pixel ring round every cell of an atlas transparent, so
    that a scaled cell never shows a line of its neighbour's picture."""
    cells = getattr(img, "cells", [])
    if not cells:
        return img
    px = img.load()
    for rect in cells:
        for x, y in ring(rect, img.size):
            if not continues(x, y, rect, cells):
                px[x, y] = (0, 0, 0, 0)
    return img


def grid_anim(w, h, origin, cell, cols, rows, paint):
    img = new(w, h)
    rects = []
    for c in range(cols):
        for r in range(rows):
            x0, y0 = origin[0] + c * cell[0], origin[1] + r * cell[1]
            if not CELLS_ONLY:
                img.alpha_composite(paint(cell[0], cell[1], c * rows + r), (x0, y0))
            rects.append((x0, x0 + cell[0], y0, y0 + cell[1]))
    return note_cells(img, rects)
