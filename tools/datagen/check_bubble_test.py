#!/usr/bin/python3
"""The data check's rule for the wish bubble's water: the shipped pictures
pass; water that fills its whole rectangle (as it once did), an oval body,
a single corner pixel of the water put back, a surface frame that runs to
the strip's end (the last frame among them) and a picture painted right
under the water's rectangle
(which the game shows at the top level) are each reported for the sizes
they spill in.

    /usr/bin/python3 tools/datagen/check_bubble_test.py"""

import os
import sys
import unittest

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)

import check_bubble  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "Resources", "Data")
BOTH = ["single-icon", "interior"]


def rectangle_water(water):
    """The water as it once was: its whole rectangle at alpha 150."""
    water[423:485, 0:116] = 150


def oval_body(body):
    """The bodies as they once were: ovals in their pictures."""
    for l, r, t, b in ((0, 88, 384, 448), (0, 122, 448, 512)):
        plane = Image.new("L", (r - l, b - t))
        ImageDraw.Draw(plane).ellipse([1, 1, r - l - 2, b - t - 2], fill=230)
        body[t:b, l:r] = np.asarray(plane)


def corner_pixel(water):
    water[423, 0] = 200


def strip_end(frame):
    """The surface strip's frame `frame` with a line down its 81st column,
    which only the single-icon size shows, at its right end."""
    def change(water):
        water[frame * 13:(frame + 1) * 13, 80] = 220
    return change


def below_the_water(water):
    water[485:487, 10:20] = 255


class BubbleWaterRule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.body, cls.water = (a[:, :, 3].copy() for a in check_bubble.pictures(SHIPPED))

    def spilling(self, body_change=None, water_change=None):
        body, water = self.body.copy(), self.water.copy()
        if body_change:
            body_change(body)
        if water_change:
            water_change(water)
        found = []
        check_bubble.check_pictures(body, water, found.append)
        return [f.split("the ")[1].split(" wish")[0] for f in found], found

    def test_shipped_pictures_pass(self):
        found = []
        check_bubble.check(SHIPPED, found.append)
        self.assertEqual(found, [])

    def test_water_off_the_body_is_reported(self):
        cases = [
            ("rectangle water", None, rectangle_water, BOTH),
            ("oval body", oval_body, None, BOTH),
            ("water corner put back", None, corner_pixel, BOTH),
            ("surface line at the strip's end", None, strip_end(7), ["single-icon"]),
            ("surface line in the last frame only", None, strip_end(31), ["single-icon"]),
            ("picture under the water", None, below_the_water, BOTH),
        ]
        for name, body_change, water_change, sizes in cases:
            with self.subTest(name):
                named, found = self.spilling(body_change, water_change)
                self.assertEqual(named, sizes, found)

    def test_the_fault_names_the_first_level(self):
        _, found = self.spilling(water_change=below_the_water)
        # the rows under the rectangle show only once the water is all but
        # full: the single-icon body's last row is kept clear, as it borders
        # the interior body's cell, so the first of them shows a level early
        self.assertIn("first at level 68", found[0])

    def test_the_fault_names_the_frame(self):
        _, found = self.spilling(water_change=strip_end(31))
        self.assertIn("(surface frame 31)", found[0])


if __name__ == "__main__":
    unittest.main()
