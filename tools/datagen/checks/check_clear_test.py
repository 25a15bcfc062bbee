#!/usr/bin/python3
"""The data check's rules for what is drawn over what a player needs: the
shipped data passes; a music stand drawn across its whole cell, under its
level meter, fails at its level; the shops' name boards where they hung
before fail where the heroine stands over them; a stone ground whose
stones are outlined inside the mound fails; a machine whose stand is
painted over with the wall hangs on it; an ingredient or its sign reaching
left under her at the machine fails, and so does a work cloud reaching up
over her skirt and the tank's rim; a room whose skirting runs below her
shoes at a place where she stands fails there; a window or painting behind
the pet's wish card fails, in the room, its renovated wall or a piece laid
over it, and the card is looked for where the game's source raises it.

    /usr/bin/python3 tools/datagen/checks/check_clear_test.py"""

import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_clear  # noqa: E402
import rooms  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")
REPOSITORY = os.path.join(HERE, "..", "..", "..")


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

    def restore(self, name):
        path = os.path.join(self.root, "Images", name)
        os.unlink(path)
        os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), path)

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

    def test_a_window_framing_her_fails(self):
        # (location, the window, the places it frames or half hides behind
        # her at, how): the beach's sea window where it hung, round her at
        # her start there; a window narrower than her, whose frame pokes out
        # beside her; one clear of her passes
        cases = [(2, (402, 42, 518, 200), ["start place (430, 30)"], "stands framed"),
                 (2, (440, 42, 500, 200), ["start place (430, 30)"], "hides part"),
                 (2, (530, 42, 590, 200), [], "")]
        for loc, window, places, how in cases:
            with self.subTest(window=window):
                features = dict(rooms.ROOM_FEATURES)
                features[loc] = features[loc] + [("window", window)]
                found = self.faults(features)
                self.assertEqual(len(found), len(places), found)
                for place, f in zip(places, found):
                    self.assertIn("location %d: at her %s the heroine %s" % (loc, place, how), f)
                    self.assertIn("at %d, %d - %d, %d" % window, f)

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
                faults = [f for f in self.faults(rooms.ROOM_FEATURES) if "stand above the floor" in f]
                for text in found:
                    self.assertTrue(any(f.startswith(text) and f.endswith("starts at row %d" % (end + 1))
                                        for f in faults), (text, faults))
                self.assertEqual(len(faults) == 0, not found, faults)


    def test_a_machine_without_its_stand_fails(self):
        # the room's columns under the machine painted over, row by row, with
        # the middle colour of the row, the wall's: (location, columns, the
        # sides found bare); a narrow strip between the posts passes
        cases = [(1, (440, 590), ["left", "right"]), (3, (360, 500), ["left", "right"]),
                 (2, (515, 545), ["left"]), (1, (480, 540), [])]
        for loc, (l, r), sides in cases:
            with self.subTest(location=loc, columns=(l, r)):
                name = "location_%d.png" % loc
                img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
                rows = np.median(np.asarray(img), axis=1).astype(int)
                for y in range(120, 262):
                    ImageDraw.Draw(img).line([(l, y), (r, y)], fill=tuple(rows[y]))
                path = os.path.join(self.root, "Images", name)
                os.unlink(path)
                img.save(path)
                faults = [f for f in self.faults() if "hangs on the bare wall" in f]
                self.restore(name)
                self.assertEqual(len(faults), 3 * len(sides), faults)
                for level in (1, 2, 3):
                    for side in sides:
                        self.assertTrue(any("location %d: the machine of level %d hangs on the bare wall: under its %s side"
                                            % (loc, level, side) in f for f in faults), (level, side, faults))


    def test_an_ingredient_under_her_at_the_machine_fails(self):
        # (picture, a block painted into it, the ingredients found in every
        # location): the green grass drawn from its cell's left edge again,
        # the signs at their cells' top-left corner again; a sign kept at
        # its cell's right passes
        cases = [("items.png", (70, 14, 80, 30), ["GREEN_GRASS"]),
                 ("instruments.png", (382, 267, 390, 285), ["GREEN_GRASS", "CHEST", "RED_CORAL"]),
                 ("instruments.png", (395, 183, 405, 197), []),
                 ("instruments.png", (412, 266, 420, 278), [])]
        for name, block, found in cases:
            with self.subTest(picture=name, block=block):
                self.broken(name, lambda d: d.rectangle(block, fill=(200, 40, 40, 255)))
                faults = [f for f in self.faults(rooms.ROOM_FEATURES) if "at the machine (" in f]
                self.restore(name)
                self.assertEqual(len(faults), 3 * len(found), faults)
                for loc in (1, 2, 3):
                    for ingredient in found:
                        self.assertTrue(any(f.startswith("location %d:" % loc) and "of the %s ingredient" % ingredient in f
                                            for f in faults), (loc, ingredient, faults))

    def test_a_work_cloud_over_her_or_the_rim_fails(self):
        # (a block painted into the cloud's atlas, found): a puff at the top
        # of the first frame, over her skirt; one on the rows of the rim in
        # the clip's last frame; bubbles low in a frame, in the water, pass,
        # and so does a puff in a cell past the clip's last frame
        cases = [((40, 2, 60, 12), True), ((240, 7 * 80 + 20, 260, 7 * 80 + 30), True),
                 ((40, 60, 60, 70), False), ((240, 11 * 80 + 2, 260, 11 * 80 + 12), False)]
        for block, found in cases:
            with self.subTest(block=block):
                self.broken("work_cloud.png", lambda d: d.ellipse(block, fill=(255, 255, 255, 170)))
                faults = [f for f in self.faults() if "work cloud" in f]
                self.restore("work_cloud.png")
                self.assertEqual(len(faults), 4 if found else 0, faults)

    def test_a_decoration_behind_the_pets_wish_card_fails(self):
        # (picture, a framed block painted into it, the fault's start or
        # None): a window where the harbour's card opens, the beach's
        # renovated upper wall with a painting under its card, a ring on the
        # mask over the beach's wave, a frame's edge within the margin right
        # of the harbour's card; a picture beside the harbour's card and a
        # rug on the city's floor under its card pass
        cases = [("location_1.png", (790, 70, 850, 110), "location 1: LOCATION_1 shows"),
                 ("location_updates_1.png", (300, 101 + 30, 360, 101 + 80), "location 2: LOCATION_UPDATES_1 shows"),
                 ("sea_wave_mask.png", (380, 4, 420, 30), "location 2: piece SEA_WAVE_MASK 361-429 x 0-84 at (251, 62)"),
                 ("location_1.png", (867, 70, 880, 110), "location 1: LOCATION_1 shows"),
                 ("location_1.png", (875, 20, 900, 60), None),
                 ("location_3.png", (470, 320, 580, 380), None)]
        for name, block, found in cases:
            with self.subTest(picture=name, block=block):
                self.broken(name, lambda d: d.rectangle(block, fill=(120, 60, 30, 255), outline=(20, 20, 20, 255), width=3))
                faults = [f for f in self.faults() if "wish card" in f]
                self.restore(name)
                if found is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith(found), faults)

    def test_the_card_is_read_where_the_game_raises_the_wish(self):
        # the wish raised further left in a copy of the game's source: the
        # card's box moves with it, and a painting there is found
        top = tempfile.mkdtemp()
        try:
            for path in (check_clear.PET_SOURCE, check_clear.BUBBLE_SOURCE):
                os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(REPOSITORY, path), encoding="utf-8") as f:
                    text = f.read()
                with open(os.path.join(top, path), "w", encoding="utf-8") as f:
                    f.write(text.replace("picture.x - 58.0f", "picture.x - 158.0f"))
            shipped = check_clear.wish_cards()
            moved = check_clear.wish_cards(top)
        finally:
            shutil.rmtree(top)
        for loc in shipped:
            self.assertEqual(moved[loc], (shipped[loc][0] - 100, shipped[loc][1], shipped[loc][2] - 100, shipped[loc][3]))
        l, t, r, b = moved[1]
        self.broken("location_1.png", lambda d: d.rectangle((l + 10, t + 10, r - 10, b - 10), fill=(120, 60, 30, 255)))
        found = []
        check_clear.check_wish_cards(check_clear.Pictures(self.root), moved, {}, found.append)
        self.assertTrue(any(f.startswith("location 1: LOCATION_1 shows") for f in found), found)


if __name__ == "__main__":
    unittest.main()
