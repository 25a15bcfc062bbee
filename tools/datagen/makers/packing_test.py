#!/usr/bin/python3
"""Packing of animation sheets: pieces never overlap, keep a transparent gap
between them (scaled drawing reads a pixel beyond a piece's edge) and stay
on the sheet; a cell is cut to what it shows plus its margins, never beyond
the cell.

    /usr/bin/python3 tools/datagen/makers/packing_test.py"""

import os
import random
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image  # noqa: E402

import packing  # noqa: E402


class Skyline(unittest.TestCase):
    def test_pieces_keep_apart_and_on_the_sheet(self):
        rng = random.Random(7)
        runs = [[(5, 5)] * 30, [(40, 3), (3, 40)] * 6, [(64, 8), (8, 8), (56, 8)]]
        runs += [[(rng.randint(1, 50), rng.randint(1, 50)) for _ in range(rng.randint(2, 40))]
                 for _ in range(40)]
        for sizes in runs:
            sizes = sorted(sizes, key=lambda s: (-s[1], -s[0]))
            width = max(w for w, _ in sizes) + rng.randint(0, 60)
            places, height = packing.skyline(sizes, width)
            boxes = [(x, y, x + w, y + h) for (x, y), (w, h) in zip(places, sizes)]
            for i, a in enumerate(boxes):
                self.assertTrue(a[0] >= 0 and a[1] >= 0 and a[2] <= width and a[3] <= height, (sizes, a))
                for b in boxes[i + 1:]:
                    apart = (a[2] + packing.GAP <= b[0] or b[2] + packing.GAP <= a[0]
                             or a[3] + packing.GAP <= b[1] or b[3] + packing.GAP <= a[1])
                    self.assertTrue(apart, (sizes, width, a, b))

    def test_a_piece_wider_than_the_sheet_does_not_fit(self):
        self.assertIsNone(packing.skyline([(10, 4), (30, 2)], 20))


class Cutting(unittest.TestCase):
    def test_cut_keeps_margins_inside_the_cell(self):
        img = Image.new("RGBA", (20, 10))
        img.putpixel((1, 4), (9, 9, 9, 255))
        img.putpixel((12, 8), (9, 9, 9, 255))
        cases = [((0, 0, 0, 0), (1, 4, 13, 9)),
                 ((1, 1, 1, 1), (0, 3, 14, 10)),
                 ((3, 2, 15, 0), (0, 2, 20, 9))]
        for margins, box in cases:
            with self.subTest(margins=margins):
                self.assertEqual(packing.shown_box(img, margins), box)
        self.assertEqual(packing.shown_box(Image.new("RGBA", (5, 5))), (0, 0, 1, 1))


if __name__ == "__main__":
    unittest.main()
