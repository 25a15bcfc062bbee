"""Lays the frames of an animation sheet out tightly. Each painted cell is cut
down to the pixels it shows (its hot spot moves by what was cut off the left
and the top, so the frame is drawn where it was), cells that show the same
pixels are kept once, and what is left is packed by a skyline: every piece
goes where its bottom ends highest, the sheet as wide as gives the smallest
area.

    layout(cells, margins) -> Layout

The game draws a frame flipped about the middle of the animation's frame
width, so cutting a cell moves the flipped frame with the plain one; and it
may crop a frame's edges by a few pixels (against filtering bleed, or to
hide a hand): `margins` keeps that many pixels of the cell round what it
shows, so that a crop still takes what it took from the whole cell."""

from PIL import Image

# Transparent pixels between two pieces: filtering at a scaled draw reads
# one pixel beyond the piece's edge.
GAP = 1
# No sheet wider than this: the narrowest texture limit of the devices the
# game runs on is far above it, and a wide sheet is no faster to draw.
MAX_WIDTH = 2048
# What a cell keeps round what it shows unless told otherwise: the game
# crops a pixel off any edge of some frames (fish, turtle, hand, the
# heroine's arms) against bleed from their neighbours at scaled draws.
CROP_MARGINS = (1, 1, 1, 1)
# The width of the rows of an unpacked sheet.
WHOLE_WIDTH = 1024


class Layout:
    """width, height; pieces: the cut pictures; places: (x, y) of each
    piece on the sheet; of_cell: per cell (piece index, cut left, cut top),
    the cut measured from the cell's top-left corner."""

    def __init__(self, width, height, pieces, places, of_cell):
        self.width, self.height = width, height
        self.pieces, self.places, self.of_cell = pieces, places, of_cell

    def picture(self):
        img = Image.new("RGBA", (self.width, self.height), (0, 0, 0, 0))
        for piece, place in zip(self.pieces, self.places):
            img.alpha_composite(piece, place)
        return img


def shown_box(cell, margins=(0, 0, 0, 0)):
    """The part of a cell to keep: its visible pixels' box grown by margins
    (left, top, right, bottom) and held inside the cell; one transparent
    pixel for a cell that shows nothing."""
    box = cell.getchannel("A").getbbox()
    if box is None:
        return 0, 0, 1, 1
    w, h = cell.size
    ml, mt, mr, mb = margins
    return max(0, box[0] - ml), max(0, box[1] - mt), min(w, box[2] + mr), min(h, box[3] + mb)


def skyline(sizes, width):
    """Places of sizes (w, h) packed in this order into a sheet `width`
    wide, each at the lowest top it can have, then leftmost, GAP clear of
    every other: (places, height), or None when a piece is wider than the
    sheet."""
    line = [(0, 0, width)]  # (x, y, w) segments of the packed pieces' bottom
    places = []
    for w, h in sizes:
        best = None
        for i, (x, _, _) in enumerate(line):
            if x + w > width:
                break
            # the highest bottom under the piece and the gap on its right
            reach = min(x + w + GAP, width)
            top, j = 0, i
            while j < len(line) and line[j][0] < reach:
                top = max(top, line[j][1])
                j += 1
            if best is None or (top, x) < (best[0], best[1]):
                best = (top, x)
        if best is None:
            return None
        top, x = best
        places.append((x, top))
        # the piece, its gap on the right and below, is the new bottom there
        right = min(x + w + GAP, width)
        kept = [(x, top + h + GAP, right - x)]
        for sx, sy, sw in line:
            end = sx + sw
            if sx < x:
                kept.append((sx, sy, min(end, x) - sx))
            if end > right:
                kept.append((max(sx, right), sy, end - max(sx, right)))
        kept.sort()
        line = []
        for seg in kept:  # neighbours at one height become one segment
            if line and line[-1][1] == seg[1] and line[-1][0] + line[-1][2] == seg[0]:
                line[-1] = (line[-1][0], seg[1], line[-1][2] + seg[2])
            else:
                line.append(seg)
    height = max((y + h for (_, y), (_, h) in zip(places, sizes)), default=1)
    return places, height


def whole(cells):
    """Every cell uncut and kept even where it repeats another, in rows
    WHOLE_WIDTH wide: the sheet as painted."""
    x = y = row = 0
    places = []
    for c in cells:
        w, h = c.size
        if x + w > WHOLE_WIDTH:
            x, y, row = 0, y + row + GAP, 0
        places.append((x, y))
        x += w + GAP
        row = max(row, h)
    width = max(px + c.size[0] for (px, _), c in zip(places, cells))
    return Layout(width, y + row, list(cells), places, [(i, 0, 0) for i in range(len(cells))])


def layout(cells, margins):
    """margins: one (left, top, right, bottom) for all cells, or a list of
    them, one per cell."""
    if not isinstance(margins, list):
        margins = [margins] * len(cells)
    pieces, keys, of_cell = [], {}, []
    for cell, kept in zip(cells, margins):
        l, t, r, b = shown_box(cell, kept)
        piece = cell.crop((l, t, r, b))
        key = (piece.size, piece.tobytes())
        if key not in keys:
            keys[key] = len(pieces)
            pieces.append(piece)
        of_cell.append((keys[key], l, t))
    # tall pieces first, then wide ones; the index keeps the order fixed
    order = sorted(range(len(pieces)), key=lambda i: (-pieces[i].size[1], -pieces[i].size[0], i))
    sizes = [pieces[i].size for i in order]
    widest = max(w for w, _ in sizes)
    area = sum((w + GAP) * (h + GAP) for w, h in sizes)
    best = None
    # from a square of the pieces' area up to the widest sheet, in steps
    # fine enough to catch the widths where a row more fits
    start = max(widest, int(area ** 0.5) // 2)
    for width in sorted(set(range(start, MAX_WIDTH + 1, 8)) | {widest}):
        packed = skyline(sizes, width)
        if packed is None:
            continue
        places, height = packed
        used = max(x + w for (x, _), (w, _) in zip(places, sizes))
        if best is None or (used * height, max(used, height)) < (best[0] * best[1], max(best[0], best[1])):
            best = (used, height, places)
    used, height, places = best
    placed = [None] * len(pieces)
    for i, place in zip(order, places):
        placed[i] = place
    return Layout(used, height, pieces, placed, of_cell)
