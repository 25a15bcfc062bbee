#!/usr/bin/python3
"""The data check's rules for what is drawn over what a player needs: the
shipped data passes; a music stand drawn across its whole cell, under its
level meter, fails at its level.

    /usr/bin/python3 tools/datagen/checks/check_clear_test.py"""

import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_clear  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")


class ClearRules(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copy(os.path.join(SHIPPED, "resources.xml"), self.root)
        os.makedirs(os.path.join(self.root, "Images"))
        for name in os.listdir(os.path.join(SHIPPED, "Images")):
            os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), os.path.join(self.root, "Images", name))

    def tearDown(self):
        shutil.rmtree(self.root)

    def broken(self, name, paint):
        """The shipped picture `name` with `paint` applied to it."""
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        paint(ImageDraw.Draw(img))
        path = os.path.join(self.root, "Images", name)
        os.unlink(path)
        img.save(path)

    def faults(self):
        found = []
        check_clear.check(self.root, found.append)
        return found

    def test_shipped_data_passes(self):
        self.assertEqual(self.faults(), [])

    def test_a_stand_under_its_meter_fails(self):
        # (level, the stand's cell in UPGRADES, the columns its knobs reach):
        # each stand widened to the right end of its cell, where the meter
        # stands; a knob that stops just short of the meter passes
        cases = [(1, (0, 112, 263, 377), 111, "level 1"), (2, (0, 112, 375, 478), 111, "level 2"),
                 (3, (268, 386, 262, 391), 385, "level 3"), (1, (0, 112, 263, 377), 79, None)]
        for level, (l, r, t, b), reach, found in cases:
            with self.subTest(level=level, reach=reach):
                self.broken("upgrades.png", lambda d: d.ellipse([reach - 8, t + 40, reach, t + 48], fill=(250, 250, 250, 255)))
                faults = self.faults()
                if found is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn("the audio stand of %s: its level meter covers" % found, faults[0])


if __name__ == "__main__":
    unittest.main()
