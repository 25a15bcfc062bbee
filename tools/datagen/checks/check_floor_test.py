#!/usr/bin/python3
"""The data check's rules for the tanks' shadows and the upgrade shop's
tags: the shipped data passes; a shadow that starts below the tank (the
floating tanks of old) or covers too little of its bottom edge fails, and so
does a floor so dark under a tank's place that its shadow no longer shows;
the tags drawn as buttons beside their things fail (outside the hit boxes,
over a neighbouring tank and the heroine's shoes), and so does a sticker low
enough to cover her shoes.

    /usr/bin/python3 tools/datagen/checks/check_floor_test.py"""

import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_floor  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")
SHADOW_INK = (20, 40, 70)


class FloorRules(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copy(os.path.join(SHIPPED, "resources.xml"), self.root)
        os.makedirs(os.path.join(self.root, "Images"))
        for name in os.listdir(os.path.join(SHIPPED, "Images")):
            os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), os.path.join(self.root, "Images", name))

    def tearDown(self):
        shutil.rmtree(self.root)

    def replace(self, name, img):
        path = os.path.join(self.root, "Images", name)
        os.unlink(path)
        img.save(path)

    def broken(self, name, paint):
        """The shipped picture `name` with `paint` applied to it."""
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        paint(ImageDraw.Draw(img))
        self.replace(name, img)

    def faults(self):
        found = []
        check_floor.check(self.root, found.append)
        return found

    def test_shipped_data_passes(self):
        self.assertEqual(self.faults(), [])

    def test_shadows_that_leave_the_tank_floating_fail(self):
        # (how the shadow is painted, the tanks it fails under): an ellipse
        # hung 23 rows down its cell and blurred, the tanks' bottom edges
        # lying on rows 13 to 16 of it (the look-3 tank's highest, the
        # look-0 tank's next); a band under the edge that starts one row too
        # low under the look-3 tank only; a band from the right row but only
        # three quarters as wide as the edge
        def ellipse(w, h):
            img = Image.new("RGBA", (w, h))
            ImageDraw.Draw(img).ellipse([4, 23, 219, 88], fill=SHADOW_INK + (90,))
            return img.filter(ImageFilter.GaussianBlur(4))

        def band(top, left, right):
            def paint(w, h):
                img = Image.new("RGBA", (w, h))
                ImageDraw.Draw(img).rectangle([left, top, right, 50], fill=SHADOW_INK + (120,))
                return img
            return paint
        every = ["AQUARIUM_1", "AQUARIUM_2", "AQUARIUM_3", "AQUARIUM_ADD"]
        cases = [(ellipse, every), (band(15, 0, 222), ["AQUARIUM_ADD"]), (band(14, 0, 222), []),
                 (band(14, 0, 160), every)]
        for paint, tanks in cases:
            with self.subTest(tanks=tanks):
                self.replace("aquarium_shadow.png", paint(223, 92))
                found = self.faults()
                self.assertEqual(len(found), len(tanks), found)
                for tank, f in zip(tanks, found):
                    self.assertIn("aquarium_shadow.png: under the %s tank's bottom edge" % tank, f)

    def test_dark_floor_under_a_tank_fails(self):
        # (picture, a dark rug painted on it at the screen box, the floor's
        # row offset in the picture, the tanks whose shadow it swallows): a
        # rug under the city's fourth tank and its shadow; one in the
        # renovated harbour under the last tank's shadow, whose few rows
        # above the screen's bottom edge still count; a rug wholly under the
        # city's fourth tank's body (rows 470 to 627), where the shadow's
        # top rows lie hidden
        cases = [("location_3.png", (600, 560, 930, 768), 0, ["location 3 under the tank at (640, 470)"]),
                 ("location_updates_1.png", (240, 740, 500, 768), 192,
                  ["location 1 renovated under the tank at (250, 600)"]),
                 ("location_3.png", (650, 480, 870, 628), 0, [])]
        for name, (l, t, r, b), offset, tanks in cases:
            with self.subTest(picture=name, rug=(l, t, r, b)):
                self.broken(name, lambda d: d.rectangle([l, t + offset, r - 1, b + offset - 1], fill=(60, 58, 70, 255)))
                found = self.faults()
                self.assertEqual(len(found), len(tanks), found)
                for tank, f in zip(tanks, found):
                    self.assertIn("%s: the floor of %s is so dark" % (name, tank), f)
                self.replace(name, Image.open(os.path.join(SHIPPED, "Images", name)))

    def test_tags_drawn_as_buttons_fail(self):
        # the tags as they were: a button filling each cell, beside its
        # thing rather than on it, out over a neighbouring tank's corner and
        # the heroine's shoes
        def buttons(d):
            d.rounded_rectangle([319, 145, 419, 203], 14, fill=(80, 200, 90, 255))
            d.rounded_rectangle([383, 262, 490, 322], 14, fill=(250, 150, 50, 255))
        self.broken("icons.png", buttons)
        found = self.faults()
        for expected in ["location 1: the BUY tag of the aquarium 0 shows 4970 pixels outside its hit box 355, 288 - "
                         "587, 434, first at (561, 252)",
                         "location 3: the UP! tag of the pet at level 1 covers tank 1",
                         "location 1: the UP! tag of the machine at level 1 shows",
                         "location 3: the UP! tag of the pet at level 1 shows",
                         "location 2: the BUY tag of the music stand shows",
                         "location 1: the BUY tag of the aquarium 2 covers tank 0, first at (421, 412)",
                         "location 1: the UP! tag of the heroine at 550, 430 covers the heroine's shoes at 550, 430"]:
            self.assertTrue(any(f.startswith(expected) for f in found), (expected, found))

    def test_sticker_over_the_heroines_shoes_fails(self):
        # the UP! sticker moved to the left edge of its cell, where the
        # heroine's own footwear tag puts it on her shoes at each of her
        # spots (it also leaves some stations' hit boxes, which other cases
        # cover); the shoes are found at every spot and nowhere else
        def lower_left(d):
            d.rectangle([383, 262, 490, 322], fill=(0, 0, 0, 0))
            d.ellipse([383, 295, 391, 299], fill=(250, 150, 50, 255))
        self.broken("icons.png", lower_left)
        found = [f.split(", first")[0] for f in self.faults() if "shoes" in f]
        spots = [(1, 550, 430), (2, 690, 80), (2, 430, 30), (3, 660, 20)]
        self.assertEqual(found,
                         ["location %d: the UP! tag of the heroine at %d, %d covers the heroine's shoes at %d, %d"
                          % (loc, x, y, x, y) for loc, x, y in spots])

if __name__ == "__main__":
    unittest.main()
