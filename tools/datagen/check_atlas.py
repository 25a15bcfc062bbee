"""The data check's rule for atlas cells: the game draws its pictures scaled,
and scaled drawing samples the row and column just outside a cell along with
its edge, so the one-pixel ring round every cell the game cuts is
transparent (on a picture drawn additively: black), unless the cell is a
piece of a bigger picture that carries on there. check_data.py runs it;
check_atlas_test.py tries it on a picture with a pixel in a ring."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import images


def drawn_cells(extra=()):
    """{Image id: set of (left, right, top, bottom)}: the cells painted into
    each atlas and the rectangles the game cuts from it (`extra`: more
    {id: rects} tables, such as the devices' and the panel's)."""
    painted = images.atlas_cells()
    cells = {rid: set(rects) for rid, rects in painted.items()}
    for table in extra:
        for rid, rects in table.items():
            cells.setdefault(rid, set()).update(tuple(rc) for rc in rects)
    return painted, cells


def shows(path):
    """Per pixel: does it show? Alpha for a picture with one, colour for a
    picture drawn additively (saved without alpha)."""
    img = Image.open(path)
    if img.mode in ("RGBA", "LA") or "transparency" in img.info:
        return np.asarray(img.convert("RGBA"))[:, :, 3] > 0
    return np.asarray(img.convert("RGB")).max(axis=2) > 0


def ring_faults(mask, rect, painted):
    """The pixels of a cell's ring that show and do not carry its picture on."""
    h, w = mask.shape
    return [(x, y) for x, y in images.ring(rect, (w, h))
            if mask[y, x] and not images.continues(x, y, rect, painted)]


def check(data, fault, extra=()):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return  # reported by check_resources
    paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
    painted, cells = drawn_cells(extra)
    for rid in sorted(cells):
        if rid not in paths or not os.path.isfile(paths[rid]):
            continue
        mask = shows(paths[rid])
        for rect in sorted(cells[rid]):
            bad = ring_faults(mask, rect, painted.get(rid, []))
            if bad:
                fault("%s: %d pixels show just outside the cell %d-%d x %d-%d, first at (%d, %d);"
                      " scaled, the cell shows them as a line" % ((os.path.relpath(paths[rid], data), len(bad)) + rect + bad[0]))
