#!/usr/bin/python3
"""The data check's rules for what must read over a busy picture, on a copy
of the shipped data: it passes as shipped; the harbour's name board back
where the first tank's sale popup swelled over it, the city's board back
against the screen's edge with its letters up to its frame, a board off
the top edge, letters run to a board's frame, white anywhere the
gulls fly (a cloud high up or on the horizon, foam on the sea, a shell on
the sand), the count of saved turtles on bare sea, on sand spilled over
its plate or too long for the plate each give their fault.

    /usr/bin/python3 tools/datagen/checks/check_readable_test.py"""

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

import bonus_beach  # noqa: E402
import check_game_tables  # noqa: E402
import check_readable  # noqa: E402
import rooms  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")


class ReadableRules(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        for name in os.listdir(SHIPPED):
            source = os.path.abspath(os.path.join(SHIPPED, name))
            if name != "Images":
                os.symlink(source, os.path.join(self.root, name))
        os.makedirs(os.path.join(self.root, "Images"))
        for name in os.listdir(os.path.join(SHIPPED, "Images")):
            os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), os.path.join(self.root, "Images", name))
        self.texts = check_game_tables.check_texts(SHIPPED)

    def tearDown(self):
        shutil.rmtree(self.root)

    def faults(self, features=None):
        found = []
        check_readable.check(self.root, self.texts, rooms.ROOM_FEATURES if features is None else features, found.append)
        return found

    def redraw(self, name, paint):
        """Replaces the copy's picture by the shipped one with `paint` done on it."""
        path = os.path.join(self.root, "Images", name)
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        os.remove(path)
        paint(img)
        img.save(path)

    def test_the_shipped_data_passes(self):
        self.assertEqual(self.faults(), [])

    def test_a_name_board_where_a_popup_rises(self):
        # The harbour's board where it hung before: the first tank's sale
        # popup (and the training tank's) swelled over its left end.
        features = dict(rooms.ROOM_FEATURES)
        features[1] = [f for f in features[1] if f[0] != "name board"] + [("name board", (520, 214, 696, 244))]
        found = self.faults(features)
        self.assertEqual(len(found), 2, found)
        self.assertIn("location 1: the sale popup of the tank at (350, 280)", found[0])
        self.assertIn("rises over the shop's name board at 520, 214 - 696, 244", found[0])
        self.assertIn("the tank at (370, 300)", found[1])
        # The city's board touched the first tank's popup by a pixel.
        features = dict(rooms.ROOM_FEATURES)
        features[3] = [f for f in features[3] if f[0] != "name board"] + [("name board", (412, 212, 588, 242))]
        self.assertEqual([f.split(" (")[0] for f in self.faults(features)],
                         ["location 3: the sale popup of the tank at"])

    def test_a_name_board_at_the_edge_or_full_of_letters_fails(self):
        # The city's board where it hung, against the screen's right edge,
        # and a board run up to the top edge.
        for box, side in (((944, 84, 1022, 140), "2 pixels from the screen's right edge"),
                          ((918, 4, 1012, 62), "4 pixels from the screen's top edge")):
            features = dict(rooms.ROOM_FEATURES)
            features[3] = [f for f in features[3] if f[0] != "name board"] + [("name board", box)]
            found = [f for f in self.faults(features) if "screen's" in f]
            self.assertEqual(len(found), 1, found)
            self.assertIn(side, found[0])
        # (location, picture, a white stroke painted on the board, found):
        # letters run to the harbour's right frame, to the foot of the
        # beach's renovated board (the city's old letters came within 7 of
        # its side); a stroke in the middle of the city's board passes
        cases = [(1, "location_1.png", [1000, 140, 1003, 146], "in LOCATION_1 the letters"),
                 (2, "location_updates_1.png", [868, 101 + 87, 874, 101 + 89], "in LOCATION_UPDATES_1 the letters"),
                 (3, "location_3.png", [960, 110, 966, 113], None)]
        for loc, name, block, found in cases:
            with self.subTest(picture=name):
                self.redraw(name, lambda img: ImageDraw.Draw(img).rectangle(block, fill=(250, 252, 255, 255)))
                faults = [f for f in self.faults() if "name board" in f]
                path = os.path.join(self.root, "Images", name)
                os.remove(path)
                os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), path)
                if found is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith("location %d: %s" % (loc, found)), faults)

    def test_white_where_the_gulls_fly(self):
        # they circle high up, skim the horizon and dive over the sea to the
        # turtles on the sand: white anywhere on their way hides them
        cases = [("a cloud high up", [300, 60, 380, 110], (255, 255, 255), r"\(3\d\d, 6\d\)"),
                 ("a cloud on the horizon", [600, 372, 700, 416], (236, 240, 244), r"\(6\d\d, 37\d\)"),
                 ("foam on the sea", [820, 560, 940, 572], (240, 250, 252), r"\(8\d\d, 56\d\)"),
                 ("a white shell on the sand", [150, 700, 166, 712], (250, 248, 240), r"\(1\d\d, 70\d\)")]
        for what, box, colour, first in cases:
            with self.subTest(what):
                self.redraw("bonus_game_location.png", lambda img: ImageDraw.Draw(img).ellipse(box, fill=colour))
                found = self.faults()
                self.assertEqual(len(found), 1, found)
                self.assertRegex(found[0], r"BONUS_GAME_LOCATION: \d+ white pixels where the gulls fly, first at " + first)

    def test_the_count_of_saved_turtles_on_its_plate(self):
        l, t, r = bonus_beach.GOAL_PLATE
        sea = (20, 68, 119)
        sand = (230, 200, 140)

        def level_with(turtles):
            path = os.path.join(self.root, "levels.xml")
            os.remove(path)
            with open(path, "w") as f:
                f.write('<Levels><BonusLevel need="200">%s</BonusLevel></Levels>'
                        % ('<Turtle type="0" path="1" speed="40" energy="4" rest="1"/>' * turtles))

        cases = [("the plate washed away", lambda: self.redraw("bonus_game_location.png", lambda img: img.paste(
                      sea, (l - 10, t - 10, r + 10, 768))), {}, "shows its gold rim on 0%"),
                 ("sand over the letters", lambda: self.redraw("bonus_game_location.png", lambda img: img.paste(
                      sand, (880, 740, 900, 752))), {}, r"stands out from the plate by only 1\.\d \(\(230, 200, 140\)"),
                 ("a level of 140 turtles", lambda: level_with(140), {}, r'"Saved: \d{3}/\d{3}" fills x 8\d\d\.\.9\d\d'),
                 ("a longer word before the count", lambda: None, {"BONUS_LEVEL_GOAL": "Turtles saved: "},
                  r'"Turtles saved: \d\d/\d\d" fills')]
        for what, plant, words, found in cases:
            with self.subTest(what):
                plant()
                texts = dict(self.texts, **words)
                faults = []
                check_readable.check(self.root, texts, rooms.ROOM_FEATURES, faults.append)
                self.assertEqual(len(faults), 1, faults)
                self.assertRegex(faults[0], "BONUS_GAME_LOCATION: .*" + found)
            self.tearDown()  # a fresh copy for the next case
            self.setUp()


if __name__ == "__main__":
    unittest.main()
