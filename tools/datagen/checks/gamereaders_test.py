#!/usr/bin/python3
"""The reader of the game's C++ tables and constants that the data check
measures against: numbers keep their sign, base and kind; comments and
strings hide nothing and fake nothing; arrays declared with [] or {} are
found; anything it cannot read as written (an expression, a cast, a
missing comma) is an error, never a different number. The game's own
tables and constants read as the game is built with them.

    /usr/bin/python3 tools/datagen/checks/gamereaders_test.py"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from gamereaders import read_constant, read_table  # noqa: E402

REPOSITORY = os.path.join(HERE, "..", "..", "..")


def source(path):
    with open(os.path.join(REPOSITORY, path), encoding="utf-8") as f:
        return f.read()


class ReadTable(unittest.TestCase):
    def test_values_read_as_written(self):
        cases = [
            ("{10, -8, 2, -5}", [10, -8, 2, -5]),
            ("{+3, - 4, 0x1F, -0x10, 7u, 12L}", [3, -4, 31, -16, 7, 12]),
            ("{-0.5f, 1.25, 2.f, .5f, -.5f, 1e3f, 2.5e-1}", [-0.5, 1.25, 2.0, 0.5, -0.5, 1000.0, 0.25]),
            ('{"A_FISH", "a}{b", "x\\"y", \'c\'}', ["A_FISH", "a}{b", 'x\\"y', "c"]),
            ("{true, false, IMG_MAP, Ns::ID}", [True, False, "IMG_MAP", "Ns::ID"]),
            ("{{63, 9, {0, 160, 292, 314}}, {}, Vec2{1, -2},}", [[63, 9, [0, 160, 292, 314]], [], [1, -2]]),
        ]
        for text, expected in cases:
            with self.subTest(text):
                value = read_table("constexpr auto T = %s;" % text, "T")
                self.assertEqual(value, expected)
                self.assertEqual([type(v) for v in value], [type(v) for v in expected])

    def test_declarations_are_found_and_decoys_skipped(self):
        text = """
            // LIST = {1};
            /* LIST = {2}; a table that was */
            const char* NOTE = "LIST = {3}";
            constexpr int OTHER_LIST[] = {4};
            constexpr int LIST_SIZE = 5;
            constexpr std::array<int, 2> LIST = {{6, /* seven */ 7}};  // {8}
            constexpr Vec2 POINTS[] = {{1, 2}, {3, -4}};
            constexpr Rect4 BOX[2]{{0, 1}, {2, 3}};
            const char* URL = {"http://host/x", "y"};
        """
        cases = [("LIST", [[6, 7]]), ("POINTS", [[1, 2], [3, -4]]), ("BOX", [[0, 1], [2, 3]]),
                 ("URL", ["http://host/x", "y"]), ("OTHER_LIST", [4]), ("MISSING", None), ("NOTE", None)]
        for name, expected in cases:
            with self.subTest(name):
                self.assertEqual(read_table(text, name), expected)

    def test_what_it_cannot_read_is_an_error(self):
        for text in ["{1, 2 - 8}", "{static_cast<int>(1)}", "{1 2}", "{{1}, 2", "{1,, 2}", "{X * 2}"]:
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    read_table("int T = %s;" % text, "T")

    def test_the_games_tables(self):
        looks = read_table(source("shopfloor/aquarium_look.cpp"), "LOOKS")[0]
        self.assertEqual(len(looks), 4)
        self.assertEqual([look[8] for look in looks], [[10, 0, 0, 0], [10, -8, 2, -5], [12, -8, 2, -5], [8, -8, 0, 0]])
        self.assertEqual(looks[1][3], [-6, -3, [1, 255, 1, 167]])
        gui = source("game/game_session_gui.cpp")
        points = read_table(gui, "MAP_POINTS")
        self.assertEqual(len(points), 45)
        self.assertTrue(all(len(p) == 2 and all(isinstance(v, int) for v in p) for p in points), points)
        images = {row[0]: row[1:] for row in read_table(gui, "IMAGES")}
        self.assertEqual(images["IMG_MAP_MARK"][:5], ["ITEMS", 225, 256, 178, 201])



class ReadConstant(unittest.TestCase):
    def test_the_declaration_is_found_and_read_as_written(self):
        text = """
            // CARRY_Y = 4;
            const char* NOTE = "CARRY_Y = 5;";
            constexpr float CARRY_Y_MAX = 9.0f;
            constexpr float CARRY_Y = -8.0f;
            constexpr int FRAMES{0x10};
            if (y == LIMIT) {}
            constexpr float LIMIT = 2.5e1f;
        """
        cases = [("CARRY_Y", -8.0), ("FRAMES", 16), ("LIMIT", 25.0), ("CARRY_Y_MAX", 9.0), ("MISSING", None)]
        for name, expected in cases:
            with self.subTest(name):
                value = read_constant(text, name)
                self.assertEqual(value, expected)
                self.assertEqual(type(value), type(expected))

    def test_what_it_cannot_read_is_an_error(self):
        for text in ["int T = 1 + 2;", "int T = static_cast<int>(1);", "float T = OTHER;", "int T{1, 2};"]:
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    read_constant(text, "T")

    def test_the_games_constants(self):
        steps = source("heroine/bonus_game_steps.cpp")
        self.assertEqual([read_constant(steps, n) for n in ("GULL_BOX_WIDTH", "GULL_BOX_HEIGHT")], [200.0, 130.0])
        self.assertIsInstance(read_constant(steps, "GRAB_UPSIDE_DOWN_FRAMES"), int)

if __name__ == "__main__":
    unittest.main()
