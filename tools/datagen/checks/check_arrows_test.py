#!/usr/bin/python3
"""The data check's rule for the training's arrows over the ingredient
shelf: the shipped pictures pass. The broad arrow that once hid the rock
while it named the stone, a fat head on the shipped arrow and a rock painted
flat under the arrow's shaft are reported for the tips and
ingredients they hit; an arrow that only passes by is not.

    /usr/bin/python3 tools/datagen/checks/check_arrows_test.py"""

import os
import sys
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_arrows  # noqa: E402

REPOSITORY = os.path.join(HERE, "..", "..", "..")
IMAGES = os.path.join(REPOSITORY, "Resources", "Data", "Images")


def broad_arrow(arrow, shelf, places):
    """The arrow as it once was: its head as tall as the cell, its shaft
    two fifths of it."""
    h, w = arrow.shape
    arrow[:] = 0
    for x in range(w):
        half = h / 2 * x / (0.4 * w) if x < 0.4 * w else 0.2 * h
        arrow[int(round(h / 2 - half)):int(round(h / 2 + half)) + 1, x] = 255


def fat_head(arrow, shelf, places):
    """A head as tall as the cell and twice as long as the shipped one."""
    h, w = arrow.shape
    for x in range(w // 2):
        half = h / 2 * x / (w / 2)
        arrow[int(round(h / 2 - half)):int(round(h / 2 + half)) + 1, x] = 255


def flat_rock(arrow, shelf, places):
    """The rock painted as a flat slab at the height of the arrow that names
    the stone (y 69 on the screen), right under its shaft."""
    (l, r, t, b), (_, y) = places["ROCK"]
    shelf[t:b, l:r] = 0
    shelf[t + 69 - y - 3:t + 69 - y + 3, l:r] = 255


def thin_line(arrow, shelf, places):
    """A two-row arrow: it passes over the rock and hides nothing."""
    arrow[:] = 0
    arrow[arrow.shape[0] // 2:arrow.shape[0] // 2 + 2, :] = 255


class ShelfArrowRule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cell, cls.bob, cls.tips, cls.places, cls.offsets = check_arrows.read_game(REPOSITORY)
        l, t, r, b = cls.cell
        cls.arrow = np.asarray(Image.open(os.path.join(IMAGES, "upgrades.png")).convert("RGBA"))[t:b, l:r, 3]
        cls.shelf = np.asarray(Image.open(os.path.join(IMAGES, "items.png")).convert("RGBA"))[..., 3]

    def hidden(self, change=None):
        arrow, shelf = self.arrow.copy(), self.shelf.copy()
        if change:
            change(arrow, shelf, {kind: (box, at) for kind, box, at in self.places})
        return {(tip, kind) for tip, kind, share in
                check_arrows.covered_shares(arrow, self.tips, self.places, self.offsets, shelf, self.bob)
                if share > check_arrows.MAX_COVERED}

    def test_shipped_pictures_pass(self):
        found = []
        check_arrows.check({"UPGRADES": os.path.join(IMAGES, "upgrades.png"),
                            "ITEMS": os.path.join(IMAGES, "items.png")}, found.append, REPOSITORY)
        self.assertEqual(found, [])

    def test_arrows_that_hide_an_ingredient_are_reported(self):
        cases = [
            ("the broad arrow of old", broad_arrow, {("TIP_13", "ROCK")}),
            ("a fat head", fat_head, {("TIP_13", "ROCK")}),
            ("a flat rock under the shaft", flat_rock, {("TIP_13", "ROCK")}),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                self.assertLessEqual(expected, self.hidden(change))

    def test_an_arrow_that_passes_by_is_not_reported(self):
        self.assertEqual(self.hidden(thin_line), set())

    def test_arrows_are_laid_as_the_game_turns_them(self):
        # a mark at the middle of the picture's left edge is the tip: it
        # lands on the point whichever way the arrow lies
        h, w = 57, 77
        plane = np.zeros((h, w))
        plane[h // 2, 0] = 1
        for direction, point in (((1, 0), (806, 69)), ((-1, 0), (410, 113)), ((0, 1), (611, 133)),
                                 ((0, -1), (500, 200))):
            with self.subTest(direction):
                laid, (x, y) = check_arrows.laid_arrow(plane, point, direction)
                row, col = np.argwhere(laid == 1)[0]
                tip = (x + col, y + row)
                if direction[1]:
                    self.assertLessEqual(abs(tip[0] - point[0]) + abs(tip[1] - point[1]), 1.5, tip)
                else:
                    # a horizontal arrow lies on the side it names, its tip a
                    # cell's length from the point
                    self.assertAlmostEqual(tip[0], point[0] - direction[0] * w, delta=1)
                    self.assertAlmostEqual(tip[1], point[1], delta=1)

    def test_the_fault_names_the_tip_and_the_ingredient(self):
        arrow = self.arrow.copy()
        broad_arrow(arrow, None, None)
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "check_arrows_test_upgrades_%d.png" % os.getpid())
        l, t, r, b = self.cell
        picture = np.asarray(Image.open(os.path.join(IMAGES, "upgrades.png")).convert("RGBA")).copy()
        picture[t:b, l:r, 3] = arrow
        Image.fromarray(picture).save(path)
        try:
            found = []
            check_arrows.check({"UPGRADES": path, "ITEMS": os.path.join(IMAGES, "items.png")}, found.append,
                               REPOSITORY)
        finally:
            os.remove(path)
        self.assertTrue(any(f.startswith("UPGRADES: the arrow of TIP_13 covers") and "of ROCK" in f
                            for f in found), found)


if __name__ == "__main__":
    unittest.main()
