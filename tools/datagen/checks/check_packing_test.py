#!/usr/bin/python3
"""The rules for packed animation sheets, on a small animation the generator
writes both ways (whole cells and packed): the packed one must pass, and
each fault planted in it must be found. On sheets of boxes of its own, a
sheet 49 % in the boxes of what its frames show fails and one 51 % in them
passes, the boxes counted within frames that lie off the sheet's corner and
show nothing in their first rows and columns.

    /usr/bin/python3 tools/datagen/checks/check_packing_test.py"""

import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image, ImageDraw  # noqa: E402

import frame_sheet  # noqa: E402
import check_packing  # noqa: E402

# Twice the first frame's hot spot plus its cell: flipped, it lies where it
# lies unflipped.
F_SIZE = (30, 30)


def blob(box, colour=(200, 90, 40, 255)):
    """A 24 x 20 cell, transparent but for a box with a darker left column
    (so a cut or a shift by one shows)."""
    def make():
        img = Image.new("RGBA", (24, 20))
        d = ImageDraw.Draw(img)
        d.rectangle(box, fill=colour)
        d.line([(box[0], box[1]), (box[0], box[3])], fill=(20, 30, 60, 255))
        return img
    return make


def write(folder, packed, margins=None):
    """The fixture's animation into folder: three cells, one touching the
    cell's left edge and one painted again under another key."""
    sheet = frame_sheet.Sheet("t")
    kept = {} if margins is None else {"margins": margins}
    a = sheet.cell("a", blob((8, 4, 14, 9)), **kept)
    b = sheet.cell("b", blob((0, 10, 5, 19), (60, 160, 90, 255)), **kept)
    c = sheet.cell("c", blob((8, 4, 14, 9)), **kept)
    for cell, hot in ((a, (3, 5)), (b, (3, 5)), (c, (10, -2)), (a, (0, 0))):
        sheet.frame(cell, *hot)
    frame_sheet.Sheet.packed = packed
    try:
        W, H = sheet.write(folder, "Animations/t.png", "Animations/t.txt")
    finally:
        frame_sheet.Sheet.packed = True
    with open(os.path.join(folder, "resources.xml"), "w") as f:
        f.write('<Resources><Image id="T" path="Animations/t.png"/>'
                '<Animation2D id="A_T" path="Animations/t.txt" image_id="T" width="%d" height="%d"'
                ' f_width="%d" f_height="%d"/></Resources>\n' % ((W, H) + F_SIZE))


def edit_frame(folder, n, change):
    """Rewrites frame n of the fixture's frame file: change((left, right,
    top, bottom, hot x, hot y)) gives the new values in pixels."""
    anim = check_packing.animations(folder)["A_T"]
    h, w = anim.pixels.shape[:2]
    path = os.path.join(folder, anim.path)
    with open(path) as f:
        lines = f.read().splitlines()
    l, r, t, b, hx, hy = change(anim.frames[n])
    lines[n] = '"0;0;%.6f;%.6f;%.6f;%.6f;%d;%d"' % (l / w, r / w, t / h, b / h, hx, hy)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def edit_sheet(folder, edit):
    path = os.path.join(folder, "Animations", "t.png")
    img = Image.open(path).convert("RGBA")
    edit(img, check_packing.animations(folder)["A_T"].frames)
    img.save(path)


def edit_resources(folder, old, new):
    path = os.path.join(folder, "resources.xml")
    with open(path) as f:
        text = f.read()
    with open(path, "w") as f:
        f.write(text.replace(old, new))


class PackedSheets(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.whole = os.path.join(self.tmp, "whole")
        self.packed = os.path.join(self.tmp, "packed")
        write(self.whole, packed=False)
        write(self.packed, packed=True)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def faults(self, rule, *folders):
        found = []
        rule(*folders, found.append)
        return found

    def test_packed_sheet_draws_as_painted_and_fills_its_sheet(self):
        self.assertEqual(self.faults(check_packing.check_drawn_alike, self.packed, self.whole), [])
        self.assertEqual(self.faults(check_packing.check_filled, self.packed), [])
        packed = check_packing.animations(self.packed)["A_T"]
        # the cell painted twice is kept once
        self.assertEqual(len({f[:4] for f in packed.frames}), 2)
        # the whole cells are mostly empty
        found = self.faults(check_packing.check_filled, self.whole)
        self.assertEqual(len(found), 1)
        self.assertIn("Animations/t.png", found[0])

    def test_planted_faults_are_found(self):
        def paint_in_rectangle(img, frames):
            # a pixel of the margin kept round frame 0's picture
            l, r, t, b, _, _ = frames[0]
            img.putpixel((l, t), (255, 255, 255, 255))

        cases = [
            ("a rectangle that cuts off the picture's edge", lambda: edit_frame(self.packed, 0, lambda f: (f[0], f[1] - 2) + f[2:]),
             "frame 0 drawn from"),
            ("a hot spot a pixel off", lambda: edit_frame(self.packed, 2, lambda f: f[:4] + (f[4] + 1, f[5])),
             "frame 2 drawn from"),
            ("another picture's pixel in a rectangle", lambda: edit_sheet(self.packed, paint_in_rectangle),
             "frame 0 drawn from"),
            ("another frame size", lambda: edit_resources(self.packed, 'f_width="30"', 'f_width="32"'),
             "frame size 32x30, painted 30x30"),
            # a generator that declares the size a pixel short writes it into
            # the painted sheet too: flipped frames land a pixel left
            ("a frame size one pixel narrow both ways",
             lambda: [edit_resources(d, 'f_width="30"', 'f_width="29"') for d in (self.packed, self.whole)],
             "frame size 29x30, painted 30x30"),
            ("a frame size one pixel short both ways",
             lambda: [edit_resources(d, 'f_height="30"', 'f_height="29"') for d in (self.packed, self.whole)],
             "frame 0 drawn flipped along y from"),
            ("a frame lost", lambda: edit_frame(self.packed, 3, lambda f: (0, 0, 0, 0, 0, 0)),
             "3 frames, painted 4"),
            ("no pixel kept for a crop", lambda: write(self.packed, True, (0, 0, 0, 0)),
             "frame 0 drawn cropped by 1, 1, 1, 1 from"),
        ]
        for what, plant, expected in cases:
            with self.subTest(what):
                write(self.whole, packed=False)
                write(self.packed, packed=True)
                plant()
                found = self.faults(check_packing.check_drawn_alike, self.packed, self.whole)
                self.assertTrue(any(expected in f for f in found), found)

    def test_a_clip_crop_of_its_own(self):
        # the game cuts pixels off the right of frames 0-1 (and of them
        # mirrored): the cells must keep that many beside what they show.
        # Frame 0's picture ends 9 pixels short of its cell's right edge: a
        # crop of 10 cuts it whatever the packing keeps.
        cases = [
            # (crop, margins, the faults expected)
            (9, (1, 1, 9, 1), []),
            (9, None, ["frame 0 drawn cropped by 0, 0, 9, 0"]),
            (10, (1, 1, 10, 1), ["the game's crop of 0, 0, 10, 0 cuts the painted picture of frames 0 (6 pixels"]),
        ]
        for right, margins, faults in cases:
            crops = {"A_T": [(0, 1, (0, 0, right, 0), ("", "x"))]}
            with self.subTest(crop=right, margins=margins), \
                    mock.patch.dict(check_packing.CLIP_CROPS, crops, clear=True):
                write(self.packed, True, margins)
                found = self.faults(check_packing.check_drawn_alike, self.packed, self.whole)
                self.assertEqual(len(found), len(faults), found)
                for f, expected in zip(found, faults):
                    self.assertIn(expected, f)


def sheet_of_boxes(folder, size, frames):
    """A sheet of size (width, height) of its own, with one animation whose
    frames are the rectangles of `frames`: ((left, right, top, bottom), the
    box (left, right, top, bottom) painted opaque, in sheet pixels)."""
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    lines = []
    for (l, r, t, b), (bl, br, bt, bb) in frames:
        d.rectangle((bl, bt, br - 1, bb - 1), fill=(200, 90, 40, 255))
        lines.append('"0;0;%.6f;%.6f;%.6f;%.6f;0;0"' % (l / size[0], r / size[0], t / size[1], b / size[1]))
    os.makedirs(os.path.join(folder, "Animations"), exist_ok=True)
    img.save(os.path.join(folder, "Animations", "t.png"))
    with open(os.path.join(folder, "Animations", "t.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "resources.xml"), "w") as f:
        f.write('<Resources><Image id="T" path="Animations/t.png"/>'
                '<Animation2D id="A_T" path="Animations/t.txt" image_id="T" width="%d" height="%d"'
                ' f_width="%d" f_height="%d"/></Resources>\n' % (size + size))


class FilledSheets(unittest.TestCase):
    """The share of a sheet in the boxes of what its frames show, counted
    within each frame's own rectangle, against half."""

    def test_share_against_half(self):
        cases = [
            # (what, sheet size, frames, a fault expected)
            ("three full frames side by side, off the sheet's corner but the first", (30, 10),
             [((0, 10, 0, 10), (0, 10, 0, 10)), ((10, 20, 0, 10), (10, 20, 0, 10)),
              ((20, 30, 0, 10), (20, 30, 0, 10))], False),
            ("49 % in a box well inside its frame", (100, 10), [((20, 100, 0, 10), (40, 89, 0, 10))], True),
            ("51 % in a box well inside its frame", (100, 10), [((20, 100, 0, 10), (40, 91, 0, 10))], False),
            ("49 % in boxes of two frames lower down", (10, 100),
             [((0, 10, 30, 60), (0, 10, 35, 60)), ((0, 10, 60, 100), (0, 10, 66, 90))], True),
        ]
        for what, size, frames, fails in cases:
            with self.subTest(what):
                folder = tempfile.mkdtemp()
                try:
                    sheet_of_boxes(folder, size, frames)
                    found = []
                    check_packing.check_filled(folder, found.append)
                finally:
                    shutil.rmtree(folder)
                self.assertEqual(len(found), 1 if fails else 0, found)
                if fails:
                    self.assertIn("only 49 % of it in the boxes", found[0])


if __name__ == "__main__":
    unittest.main()
