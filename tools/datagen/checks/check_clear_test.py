#!/usr/bin/python3
"""The data check's rules for what is drawn over what a player needs: the
shipped data passes; a music stand drawn across its whole cell, under its
level meter, fails at its level; the shops' name boards where they hung
before fail where the heroine stands over them; a stone ground whose
stones are outlined inside the mound fails; a room whose skirting runs
below her shoes at a place where she stands fails there.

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
import rooms  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")


class ClearRules(unittest.TestCase):
    def setUp(self):
        # laid out as the repository: her figure's layers are found from
        # its root
        self.top = tempfile.mkdtemp()
        self.root = os.path.join(self.top, "Resources", "Data")
        os.makedirs(os.path.join(self.root, "Images"))
        for name in os.listdir(SHIPPED):
            if name != "Images":
                os.symlink(os.path.abspath(os.path.join(SHIPPED, name)), os.path.join(self.root, name))
        for name in os.listdir(os.path.join(SHIPPED, "Images")):
            os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), os.path.join(self.root, "Images", name))

    def tearDown(self):
        shutil.rmtree(self.top)

    def broken(self, name, paint):
        """The shipped picture `name` with `paint` applied to it."""
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        paint(ImageDraw.Draw(img))
        path = os.path.join(self.root, "Images", name)
        os.unlink(path)
        img.save(path)

    def faults(self, features=None):
        found = []
        check_clear.check(self.root, found.append, features=features)
        return found

    def test_shipped_data_passes(self):
        self.assertEqual(self.faults(rooms.ROOM_FEATURES), [])

    def test_a_name_board_behind_her_fails(self):
        # (location, the board, what she covers of it): the harbour's and the
        # city's boards where they hung before, her head over them at the
        # harbour's training start and at the machine
        cases = [(1, (588, 214, 754, 244), ["start place (660, 200)", "machine place (533, 79)"]),
                 (3, (420, 212, 596, 242), ["machine place (444, 79)"]),
                 (2, (820, 200, 996, 230), [])]    # clear of her, where it hung before
        for loc, board, places in cases:
            with self.subTest(location=loc):
                features = dict(rooms.ROOM_FEATURES)
                features[loc] = [f for f in features[loc] if f[0] != "name board"] + [("name board", board)]
                found = self.faults(features)
                self.assertEqual(len(found), len(places), found)
                for place, f in zip(places, found):
                    self.assertIn("location %d: at her %s the heroine covers" % (loc, place), f)
                    self.assertIn("of the shop's name board at %d, %d - %d, %d" % board, f)

    def test_stones_outlined_inside_their_mound_fail(self):
        # an ink ring round one stone in the middle of the first stone
        # ground, as the stones were drawn; ink along the mound's foot, its
        # own outline, passes
        ring = lambda d: d.ellipse((380, 175, 420, 205), outline=(24, 36, 60, 255), width=2)
        foot = lambda d: d.line([(300, 288), (500, 288)], fill=(24, 36, 60, 255), width=2)
        for paint, found in ((ring, True), (foot, False)):
            with self.subTest(found=found):
                self.broken("aquarium_interiors.png", paint)
                faults = self.faults()
                self.assertEqual(len(faults), int(found), faults)
                if found:
                    self.assertIn("the STONE ground at 285-512 x 145-219 has", faults[0])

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

    def test_shoes_above_the_floor_fail(self):
        # (room, the row its skirting now ends on, the places she stands on
        # the wall there): the beach's and the city's skirting lowered to
        # end at row 268, as the harbour's does, leave her on the wall at
        # her start places (and in the city at the stations of the shelf's
        # tools); ending two rows higher, the city's keeps her on the floor
        cases = [("location_2.png", 268, ["location 2: at her start place (430, 30) her soles (row 246)"]),
                 ("location_3.png", 268, ["location 3: at her start place (660, 20) her soles (row 236)",
                                          "location 3: at her ITEM_COMPUTER place (758, 54) her soles (row 270)"]),
                 ("location_3.png", 231, [])]
        for name, end, found in cases:
            with self.subTest(room=name, end=end):
                self.tearDown()
                self.setUp()    # the shipped rooms again

                def lower(d):
                    wall = d.im.getpixel((300, 199))
                    d.rectangle((0, 200, 1023, end - 19), fill=wall)
                    d.rectangle((0, end - 18, 1023, end), fill=tuple(int(c * 0.75) for c in wall[:3]) + (255,))
                self.broken(name, lower)
                faults = self.faults(rooms.ROOM_FEATURES)
                for text in found:
                    self.assertTrue(any(f.startswith(text) and f.endswith("starts at row %d" % (end + 1))
                                        for f in faults), (text, faults))
                self.assertEqual(len(faults) == 0, not found, faults)


if __name__ == "__main__":
    unittest.main()
