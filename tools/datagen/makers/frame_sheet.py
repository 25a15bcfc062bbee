"""A frame sheet: frames that look alike share one cell, and the frame file
lists every frame."""

import packing
from common import PAL, rgba, save_png, write_text


INK = rgba(PAL["ink"])


class Sheet:
    # Set false, every sheet is written unpacked: the data check draws each
    # frame both ways and compares them.
    packed = True

    def __init__(self, name):
        self.name = name
        self.cells = []
        self.frames = []      # (cell index, hot x, hot y)
        self.cache = {}
        # per cell, the pixels kept round what it shows when the sheet is
        # packed: the most the game crops off its left, top, right, bottom
        self.margins = []

    def cell(self, key, make, margins=packing.CROP_MARGINS):
        if key not in self.cache:
            self.cache[key] = len(self.cells)
            self.cells.append(make())
            self.margins.append(margins)
        return self.cache[key]

    def frame(self, cell, hx, hy):
        self.frames.append((cell, int(hx), int(hy)))

    def write(self, out_dir, rel_img, rel_frames):
        """Writes the sheet and its frame file: the cells cut to what they
        show and packed (see packing), or, unpacked, every cell whole as
        painted, one row after another."""
        if self.packed:
            lay = packing.layout(self.cells, self.margins)
        else:
            lay = packing.whole(self.cells)
        W, H = lay.width, lay.height
        save_png(lay.picture(), "%s/%s" % (out_dir, rel_img))
        lines = []
        for ci, hx, hy in self.frames:
            piece, cut_x, cut_y = lay.of_cell[ci]
            px, py = lay.places[piece]
            w, h = lay.pieces[piece].size
            lines.append('"0;0;%.6f;%.6f;%.6f;%.6f;%d;%d"' % (px / W, (px + w) / W, py / H, (py + h) / H,
                                                              hx + cut_x, hy + cut_y))
        write_text("%s/%s" % (out_dir, rel_frames), "\n".join(lines) + "\n")
        return W, H


# The game's draw offsets of a kind's clips: young, half grown, adult.
