#!/usr/bin/python3
"""The data check's rules for the light over a tank and the wish card: the
shipped pictures pass; a caustic frame with a light arc across the tank's
middle fails, and so does one whose glint is glaring; a tank glow that
floods the water fails, and so does one too faint to show; a wish body whose
paper lets the room through fails.

    /usr/bin/python3 tools/datagen/checks/check_tank_light_test.py"""

import os
import sys
import unittest

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_tank_light as C  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")


def drawn(array, paint):
    """The RGBA array with `paint(ImageDraw)` drawn over it."""
    img = Image.fromarray(array.copy())
    paint(ImageDraw.Draw(img))
    return np.asarray(img)


class TankLightTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shipped = C.pictures(SHIPPED)

    def faults(self, pictures):
        found = []
        C.check_caustic(pictures[C.CAUSTIC_IMAGE], found.append)
        C.check_tank_glow(pictures, found.append)
        C.check_wish_card(pictures[C.BODY_IMAGE], found.append)
        return found

    def test_shipped_pictures_pass(self):
        self.assertEqual(self.faults(self.shipped), [])

    def test_broken_pictures_fail(self):
        fw, fh = C.CAUSTIC_FRAME
        cases = [
            # an arc of light across the middle of one frame, in its second column
            ("caustic arc", C.CAUSTIC_IMAGE,
             lambda d: d.arc([fw + 60, 3 * fh + 5, fw + 100, 4 * fh - 5], 200, 340, fill=(120, 160, 170, 80), width=3),
             "CAUSTIC: frame 21 lights the middle of the tank"),
            # a glaring glint at a frame's side
            ("glaring glint", C.CAUSTIC_IMAGE, lambda d: d.rectangle([4, 10, 7, 40], fill=(255, 255, 255, 200)),
             "CAUSTIC: frame 0 adds 200 to the glass"),
            # the bought tank's glow filled over its water
            ("flooded glow", "GLOW", lambda d: d.rectangle([60, 60, 120, 100], fill=(255, 250, 180, 200)),
             "GLOW: the glow over AQUARIUM_ADD lifts the water by 200"),
            # the first look's glow cleared: nothing shows a pointed tank
            ("blank glow", "LOCATION_1_GLOW", lambda d: d.rectangle([5, 12, 246, 172], fill=(0, 0, 0, 0)),
             "LOCATION_1_GLOW: the glow over AQUARIUM_1 lights its outline by 0"),
            # the interior card's paper a tenth see-through
            ("see-through card", C.BODY_IMAGE, lambda d: d.rectangle([10, 460, 100, 500], fill=(235, 248, 255, 230)),
             "AQUARIUM_INTERIORS: the interior wish bubble's body is see-through"),
        ]
        for name, image_id, paint, expected in cases:
            with self.subTest(name):
                pictures = dict(self.shipped)
                pictures[image_id] = drawn(pictures[image_id], paint)
                found = self.faults(pictures)
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(expected), found)


if __name__ == "__main__":
    unittest.main()
