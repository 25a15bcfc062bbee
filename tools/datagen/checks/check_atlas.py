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
import atlas_layout
import shelf
from common import PAL


def touching(a, b):
    """Two cells of one size side by side, edge to edge (the frames of a
    strip, unlike the tiles of a nine-slice window that meet anyhow)."""
    across = a[2:] == b[2:] and (a[1] == b[0] or b[1] == a[0])
    down = a[:2] == b[:2] and (a[3] == b[2] or b[3] == a[2])
    return across or down


def neighbours(lists):
    """{cell: set of cells}: the cells that follow one another in a list
    (frames of one strip, icons of one row) and touch. They are pictures of
    their own, even inside one painted cell: neither may carry on into the
    other's ring."""
    out = {}
    for rects in lists:
        rects = [tuple(rc) for rc in rects]
        for a, b in zip(rects, rects[1:]):
            if touching(a, b):
                out.setdefault(a, set()).add(b)
                out.setdefault(b, set()).add(a)
    return out


def drawn_cells(extra=(), strips=None):
    """{Image id: set of (left, right, top, bottom)}: the cells painted into
    each atlas and the rectangles the game cuts from it (`extra`: more
    {id: rects} tables, such as the devices' and the panel's; `strips`:
    {id: [rects]}, several lists of one sheet, such as its animations'
    frames), and {Image id: neighbours} of their lists."""
    painted = images.atlas_cells()
    cells = {rid: set(rects) for rid, rects in painted.items()}
    lists = {rid: [rects] for rid, rects in painted.items()}
    for table in extra:
        for rid, rects in table.items():
            cells.setdefault(rid, set()).update(tuple(rc) for rc in rects)
            lists.setdefault(rid, []).append(rects)
    for rid, strip in (strips or {}).items():
        for rects in strip:
            cells.setdefault(rid, set()).update(tuple(rc) for rc in rects)
            lists.setdefault(rid, []).append(rects)
    return painted, cells, {rid: neighbours(ls) for rid, ls in lists.items()}


def shows(path):
    """Per pixel: does it show? Alpha for a picture with one, colour for a
    picture drawn additively (saved without alpha)."""
    img = Image.open(path)
    if img.mode in ("RGBA", "LA") or "transparency" in img.info:
        return np.asarray(img.convert("RGBA"))[:, :, 3] > 0
    return np.asarray(img.convert("RGB")).max(axis=2) > 0


def ring_faults(mask, rect, painted, beside=()):
    """The pixels of a cell's ring that show and do not carry its picture on
    (never so in a cell `beside` it in a list)."""
    h, w = mask.shape
    return [(x, y) for x, y in atlas_layout.ring(rect, (w, h))
            if mask[y, x] and (not atlas_layout.continues(x, y, rect, painted)
                               or any(n[0] <= x < n[1] and n[2] <= y < n[3] for n in beside))]


def area(a, b):
    return max(0, min(a[1], b[1]) - max(a[0], b[0])) * max(0, min(a[3], b[3]) - max(a[2], b[2]))


def home(rect, painted):
    """The painted cell whose picture a rectangle the game cuts shows: the
    cell itself, or, for a rectangle that lies in no painted cell (a cut a
    pixel off its picture), the painted cell it covers most."""
    if rect in painted or any(atlas_layout.inside(rect, c) for c in painted):
        return rect
    best = max(painted, key=lambda c: area(rect, c), default=None)
    return best if best is not None and area(rect, best) else rect


def overlap_faults(mask, cells, painted):
    """[(cell, cell, overlap, pixels that show there)]: two cells that
    overlap as two pictures (neither holds the other, no painted cell holds
    both, and neither is a cut of the other's picture) with anything showing
    where they overlap: each cell draws that piece of the other's picture."""
    out = []
    cells = sorted(cells)
    for i, a in enumerate(cells):
        for b in cells[i + 1:]:
            box = atlas_layout.shared(a, b, painted)
            if box is None or home(a, painted) == home(b, painted):
                continue
            ys, xs = np.nonzero(mask[box[2]:box[3], box[0]:box[1]])
            if len(xs):
                out.append((a, b, box, sorted(zip(ys + box[2], xs + box[0]))))
    return out


def check(data, fault, extra=(), strips=None):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return  # reported by check_resources
    paths = {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}
    painted, cells, beside = drawn_cells(extra, strips)
    for rid in sorted(cells):
        if rid not in paths or not os.path.isfile(paths[rid]):
            continue
        mask = shows(paths[rid])
        for rect in sorted(cells[rid]):
            bad = ring_faults(mask, rect, painted.get(rid, []), beside.get(rid, {}).get(rect, ()))
            if bad:
                fault("%s: %d pixels show just outside the cell %d-%d x %d-%d, first at (%d, %d);"
                      " scaled, the cell shows them as a line" % ((os.path.relpath(paths[rid], data), len(bad)) + rect + bad[0]))
        for a, b, box, shown in overlap_faults(mask, cells[rid], painted.get(rid, [])):
            fault("%s: the cells %d-%d x %d-%d and %d-%d x %d-%d overlap at %d-%d x %d-%d, where %d pixels show,"
                  " first at (%d, %d); each cell shows them as a piece of the other's picture"
                  % ((os.path.relpath(paths[rid], data),) + a + b + box + (len(shown), shown[0][1], shown[0][0])))


def wave_pixels(crop, frame, offset, mirrored):
    """(source x, screen x) of each column a wave frame shows, and (source y,
    screen y) of each row, the way the game draws the frame."""
    (fw, fh), (fx, fy) = shelf.SEA_WAVE_FRAME, frame
    left, right, top, bottom = crop
    cols = range(fx + left, fx + fw + right)
    if mirrored:  # a mirrored frame lies left of its crop-shifted offset
        xs = [(c, offset[0] + left - 1 - (c - fx - left)) for c in cols]
    else:
        xs = [(c, offset[0] + c - fx) for c in cols]
    return xs, [(r, offset[1] + r - fy) for r in range(fy + top, fy + fh + bottom)]


# The room pictures that paint the sea behind the wave frames, as the game
# draws them: file, source box (left, right, top, bottom), position; by the
# location whose frames lie over them.
ROOM_SEA = {
    1: [("location_1.png", (0, 1024, 0, 768), (0, 0)), ("location_updates_1.png", (0, 1024, 400, 960), (0, 208))],
    2: [("location_2.png", (0, 1024, 0, 768), (0, 0)), ("location_updates_1.png", (0, 1024, 101, 358), (0, 0))],
}
SEA_COLOURS = [PAL["water"], PAL["sea"]]
# The sky above the sea pales from the water's colour towards the foam's:
# its every row lies on that line of colours, within the rounding.
SKY_LINE = (PAL["water"], PAL["foam"])
SKY_ROUNDING = 1.5


def sea_pixels(room):
    """Where the room (an RGB array) paints the sea or the sky above it."""
    sea = np.zeros(room.shape[:2], bool)
    for colour in SEA_COLOURS:
        sea |= (room == colour).all(axis=2)
    start, end = (np.array(c, dtype=np.float64) for c in SKY_LINE)
    step = end - start
    rgb = room.astype(np.float64) - start
    t = np.clip(rgb @ step / (step @ step), 0, 1)
    off = np.linalg.norm(rgb - t[..., None] * step, axis=2)
    return sea | (off <= SKY_ROUNDING)


def room_sea_edges(room, frames):
    """(x, y) of the sea the room paints on the last row or column of a frame
    laid over it, where the sea ends there: scaled, such a pixel shows as a
    line beside the frame. room is an RGB array in screen places."""
    h, w = room.shape[:2]
    sea = sea_pixels(room)
    out = []
    for fl, ft, fr, fb in frames:
        def inside(x, y):
            return fl <= x < fr and ft <= y < fb
        ys, xs = np.nonzero(sea[ft:fb, fl:fr])
        for y, x in zip(ys + ft, xs + fl):
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if not inside(nx, ny) and 0 <= nx < w and 0 <= ny < h and not sea[ny, nx]:
                    out.append((int(x), int(y)))
                    break
    return sorted(set(out), key=lambda p: (p[1], p[0]))


def check_room_windows(data, fault):
    """The sea the room paints behind a wave frame ends inside the frame, not
    on its edge."""
    for loc, pictures in ROOM_SEA.items():
        for name, (l, r, t, b), (x, y) in pictures:
            path = os.path.join(data, "Images", name)
            if not os.path.isfile(path):
                continue  # reported by check_resources
            room = np.zeros((768, 1024, 3), np.uint8)
            part = np.asarray(Image.open(path).convert("RGB"))[t:b, l:r]
            room[y:y + part.shape[0], x:x + part.shape[1]] = part[:768 - y, :1024 - x]
            edges = room_sea_edges(room, shelf.wave_frames(loc))
            if edges:
                fault("%s: the sea of a window shows on the edge of its wave frame at %d pixels, first at (%d, %d);"
                      " scaled, it shows as a line beside the frame" % ((name, len(edges)) + edges[0]))


def check_waves(data, fault):
    """The sea shows only through its windows: every pixel of a wave lies
    inside each window frame laid over it, and a column a frame leaves
    clear lies under the frame's wood, or the room shows through it."""
    wave_path = os.path.join(data, "Images", "sea_wave.png")
    mask_path = os.path.join(data, "Images", "sea_wave_mask.png")
    if not (os.path.isfile(wave_path) and os.path.isfile(mask_path)):
        return  # reported by check_resources
    wave = np.asarray(Image.open(wave_path).convert("RGBA"))[:, :, 3] > 0
    mask = np.asarray(Image.open(mask_path).convert("RGBA"))[:, :, 3] > 0
    (fw, fh), (gc, gr) = shelf.SEA_WAVE_FRAME, shelf.SEA_WAVE_GRID
    for n, (offset, mirrored, crop, masks) in enumerate(shelf.SEA_WAVES):
        for frame in [(c * fw, r * fh) for c in range(gc) for r in range(gr)]:
            xs, ys = wave_pixels(crop, frame, offset, mirrored)
            for (ml, mr, mt, mb), (px, py) in masks:
                def frame_at(x, y):
                    return px <= x < px + mr - ml and py <= y < py + mb - mt
                outside = [(x, y) for c, x in xs for r, y in ys if wave[r, c] and not frame_at(x, y)]
                if outside:
                    fault("sea_wave.png: frame at %d, %d of wave %d shows %d pixels outside its window frame"
                          " (sea_wave_mask.png %d-%d x %d-%d at %d, %d), first at (%d, %d)"
                          % ((frame[0], frame[1], n, len(outside), ml, mr, mt, mb, px, py) + outside[0]))
                # Scaled, a pixel spreads into its neighbours: one on the
                # frame's last row or column shows as a line beside it.
                edge = [(x, y) for c, x in xs for r, y in ys if wave[r, c] and frame_at(x, y)
                        and not all(frame_at(x + dx, y + dy) for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))]
                if edge:
                    fault("sea_wave.png: frame at %d, %d of wave %d shows %d pixels on the edge of its window frame"
                          " (sea_wave_mask.png %d-%d x %d-%d at %d, %d), first at (%d, %d); scaled, they show"
                          " as a line beside it" % ((frame[0], frame[1], n, len(edge), ml, mr, mt, mb, px, py) + edge[0]))
                gaps = [(x, y) for c, x in xs if not wave[[r for r, _ in ys], c].any()
                        for _, y in ys if frame_at(x, y) and not mask[mt + y - py, ml + x - px]]
                if gaps:
                    fault("sea_wave.png: frame at %d, %d of wave %d has a clear column that shows through"
                          " the glass of sea_wave_mask.png %d-%d x %d-%d, first at (%d, %d)"
                          % ((frame[0], frame[1], n, ml, mr, mt, mb) + gaps[0]))
