#!/usr/bin/python3
"""The data check's rules for the statistics labels, the hint arrow and the
names of things, each against a small fixture: the sound one gives no
fault, each broken one its own.

    /usr/bin/python3 tools/datagen/checks/check_words_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image, ImageDraw  # noqa: E402

import check_words  # noqa: E402

# Font 0 of the fixture: every glyph 20 wide, so a text of n letters is
# 14 n wide at the statistics' size (0.7).
CHARS = "0123456789$:!abcdefghijklmnopqrstuvwxyz "
FONT = "Define CharList\n" + "".join("'%s',\n" % c for c in CHARS) + \
    "Define WidthList\n" + ",".join("20" for _ in CHARS) + ");\nDefine RectList\n"
RESOURCES = '<Resources><Font id="F" path="f.png" data_path="f.txt" interval="0"/></Resources>'

SOUND_TEXTS = {"STATISTICS_1": "cash", "STATISTICS_2": "time", "STATISTICS_3": "combos",
               "STATISTICS_4": "sold", "STATISTICS_5": "sold", "STATISTICS_6": "sold",
               "STATISTICS_7": "lost", "BONUS_STATISTICS_1": "saved",
               "BONUS_STATISTICS_2": "lost", "BONUS_STATISTICS_3": "cash", "EXPERT_MODE": "top"}


def arrow(points):
    """The UPGRADES sheet with a polygon (in cell coordinates) in the arrow's cell."""
    left, top, right, bottom = check_words.ARROW_CELL
    w, h = right - left, bottom - top
    img = Image.new("RGBA", (512, 512))
    ImageDraw.Draw(img).polygon([(left + x * w, top + y * h) for x, y in points],
                                fill=(255, 214, 90, 255))
    return img


LEFT = [(0, 0.5), (0.4, 0), (0.4, 0.3), (1, 0.3), (1, 0.7), (0.4, 0.7), (0.4, 1)]


class StatisticsLabels(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name
        for name, text in (("resources.xml", RESOURCES), ("f.txt", FONT),
                           ("levels.xml", '<Levels><Level expert="4700"/></Levels>')):
            with open(os.path.join(self.data, name), "w") as f:
                f.write(text)

    def tearDown(self):
        self.tmp.cleanup()

    def faults(self, **changed):
        found = []
        check_words.check_statistics(self.data, dict(SOUND_TEXTS, **changed), found.append)
        return found

    def test_short_labels_fit(self):
        self.assertEqual(self.faults(), [])

    def test_a_label_that_runs_into_its_value_or_the_expert_word(self):
        # 308 between the edges: "999" (42) and the gap leave 258, 18 letters.
        cases = [("STATISTICS_7", "x" * 19, "STATISTICS_7: the label is 266 wide, 258 fit"),
                 ("BONUS_STATISTICS_3", "x" * 17, "BONUS_STATISTICS_3: the label is 238 wide, 230 fit"),
                 ("STATISTICS_1", "x" * 12, "STATISTICS_1: the label is 168 wide and runs into"),
                 # ends 38 before the expert word: the two read as one phrase
                 ("STATISTICS_1", "x" * 9, "STATISTICS_1: the label is 126 wide and runs into"),
                 ("EXPERT_MODE", "expert", "EXPERT_MODE: the word ends at x 598, over the cash $4700")]
        for tid, text, fault in cases:
            with self.subTest(tid=tid):
                found = self.faults(**{tid: text})
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(fault), found)

    def test_the_longest_line_of_a_label_counts(self):
        self.assertEqual(len(self.faults(STATISTICS_7="lost\n" + "x" * 19)), 1)


class OneNameForEachThing(unittest.TestCase):
    SOUND = {"TIP_1": "Click the order card,\nthen the aquarium.",
             "TIP_2": "First the fish wants an\ninterior: its wish bubble\nshows the rock.",
             "TIP_19": "This fish wants air from\nthe compressor.",
             "BRIEFING_3": "Upset customers leave.",  # "set" only inside a word
             "CREDITS_13": "Everyone who tested the tanks"}  # not the shop's own words

    def faults(self, texts=None, captions=()):
        found = []
        check_words.check_names(dict(self.SOUND, **(texts or {})), captions, found.append)
        return found

    def test_the_shop_s_own_names_pass(self):
        self.assertEqual(self.faults(captions=[("COMICS_2 panel 0", "Mira cleans the aquariums.")]), [])

    def test_another_name_for_a_thing(self):
        cases = [
            # the wish shown as if the order card showed it, across a line break
            ("TIP_2", "They are the interior the\norder card shows.", '"order card shows" names the wish bubble'),
            ("TIP_6", "Watch the bubble over the fish.", '"bubble" names the wish bubble'),
            ("TIP_19", "This fish wants the Bubbles\nof the compressor.", '"bubbles" names the wish bubble'),
            ("TIP_16", "The second set waits in line.", '"set" names the interior'),
            ("UPGRADE_PET_TEXT_1", "A bigger home for your pet.", '"home" names the interior'),
            ("BUY_AQUARIUM_HEADER", "New tank", '"tank" names the aquarium'),
            ("MINIGAME_TUTORIAL", "Buyers wait.", '"buyers" names the customer'),
        ]
        for tid, text, fault in cases:
            with self.subTest(tid=tid):
                found = self.faults({tid: text})
                self.assertEqual(len(found), 1, found)
                self.assertEqual(found[0], "%s: %s; say \"%s\"" % (tid, fault, fault.split(" names the ")[1]))

    def test_comic_captions_are_read_too(self):
        found = self.faults(captions=[("COMICS_2 panel 0", "Mira cleans every tank.")])
        self.assertEqual(found, ['COMICS_2 panel 0: "tank" names the aquarium; say "aquarium"'])


class BriefingGoal(unittest.TestCase):
    def test_the_black_goal_takes_one_line(self):
        cases = [("MINIGAME_TUTORIAL", "Goal: save the turtles!", []),
                 ("MINIGAME_TUTORIAL", "Help the turtles!\nClick the gulls\nand the turtles.",
                  ["MINIGAME_TUTORIAL: 3 lines in black under the white briefing; the goal takes one"]),
                 ("EXPERT", "Expert\ngoal: $", ["EXPERT: 2 lines in black under the white briefing; the goal takes one"]),
                 ("BRIEFING_31", "Day 1.\n\na\nb\nc\nd", []),
                 ("BRIEFING_31", "Day 1.\n\na\nb\nc\nd\ne",
                  ["BRIEFING_31: 7 lines; the goal under it needs an empty line above it, so at most 6"])]
        for tid, text, faults in cases:
            with self.subTest(text=text):
                found = []
                check_words.check_briefing_goal({tid: text}, found.append)
                self.assertEqual(found, faults)


class MoneyWritten(unittest.TestCase):
    def test_the_sign_stands_at_its_amount(self):
        cases = [("BRIEFING_2", "a fast bonus of $5.", []),
                 ("UPGRADE_PET_TEXT_1", "A bigger aquarium.\n\nPrice: $600", []),
                 ("GOAL", "Cash goal:", []),
                 ("BONUS_LEVEL_GOAL", "Saved: ", []),
                 ("COPYRIGHT", "Worth every $ spent", []),  # no amount after it
                 ("UPGRADE_PET_TEXT_1", "Price: $ 600",
                  ['UPGRADE_PET_TEXT_1: "$ 600" parts the "$" from its amount; write "$600"']),
                 # across a line break too
                 ("BRIEFING_2", "a fast bonus of $\n5.",
                  ['BRIEFING_2: "$ 5" parts the "$" from its amount; write "$5"']),
                 # the game adds the space and the number
                 ("GOAL", "Goal: $",
                  ['GOAL: "Goal: $" ends in "$" and the game writes " %i" after it: "$ 90"']),
                 ("EXPERT", "Expert goal: $ ",
                  ['EXPERT: "Expert goal: $ " ends in "$" and the game writes " %i" after it: "$ 90"'])]
        for tid, text, faults in cases:
            with self.subTest(text=text):
                found = []
                check_words.check_money({tid: text}, found.append)
                self.assertEqual(found, faults)


class MenuLines(unittest.TestCase):
    """The fixture font at the menu lines' size (0.6): 12 a letter; " 1.04"
    is 48 wide (its "." has no glyph)."""

    def faults(self, **texts):
        with tempfile.TemporaryDirectory() as tmp:
            for name, text in (("resources.xml", RESOURCES), ("f.txt", FONT)):
                with open(os.path.join(tmp, name), "w") as f:
                    f.write(text)
            found = []
            check_words.check_menu_lines(tmp, dict({"VERSION": "ver", "COPYRIGHT": "c"}, **texts),
                                         found.append)
            return found

    def test_the_version_keeps_off_the_edge_and_the_copyright_off_the_version(self):
        # The version has 1024 - 24 - 895 = 105 for itself, the copyright
        # 895 - 16 - 300 = 579.
        cases = [({"VERSION": "ver"}, []),
                 ({"VERSION": "vers"}, []),
                 ({"VERSION": "versi"},
                  ['VERSION: "versi 1.04" ends at x 1003, 21 from the screen\'s edge; keep 24']),
                 ({"VERSION": "version"},
                  ['VERSION: "version 1.04" ends at x 1027, -3 from the screen\'s edge; keep 24']),
                 ({"COPYRIGHT": "c" * 48}, []),
                 ({"COPYRIGHT": "c" * 49},
                  ["COPYRIGHT: the line ends at x 888, within 16 of the version line at x 895"])]
        for texts, faults in cases:
            with self.subTest(texts=texts):
                self.assertEqual(self.faults(**texts), faults)


class RankGap(unittest.TestCase):
    """Font 1 of the fixture: cells 20 high, each glyph's ink a block of
    given columns, on a sheet 64 wide."""

    def write_font(self, tmp, glyphs, interval=-4):
        import struct
        chars = "".join(glyphs)
        strip, words, x, skip = Image.new("RGBA", (64, 200)), [], 0, 0
        for ch in chars:
            advance, (first, last) = glyphs[ch]
            # a word holds the glyph's place in the unbroken strip; the
            # sheet breaks it into rows without splitting a glyph
            if (x + skip) % 64 + advance > 64:
                skip += 64 - (x + skip) % 64
            left, top = (x + skip) % 64, 20 * ((x + skip) // 64)
            strip.paste((255, 255, 255, 255), (left + first, top + 4, left + last + 1, top + 16))
            words.append((advance << 16) | x)
            x += advance
        strip.save(os.path.join(tmp, "t.png"))
        with open(os.path.join(tmp, "t.dat"), "wb") as f:
            f.write(struct.pack("<%dI" % len(words), *words))
        with open(os.path.join(tmp, "t_symbols.txt"), "wb") as f:
            f.write(b"\xef\xbb\xbf" + chars.encode("utf-8"))
        with open(os.path.join(tmp, "resources.xml"), "w") as f:
            f.write('<Resources><FontFi id="T" path="t.png" data_path="t.dat" symbols_path="t_symbols.txt"'
                    ' height="20" max_length="64" interval="%d"/></Resources>' % interval)

    def faults(self, stop, digit=(18, (1, 16))):
        glyphs = {str(n): digit for n in range(10)}
        glyphs.update({".": stop, "N": (22, (1, 20)), "A": (22, (0, 21))})
        with tempfile.TemporaryDirectory() as tmp:
            self.write_font(tmp, glyphs)
            found = []
            check_words.check_rank_gap(tmp, found.append)
            return found

    def test_ranks_apart_from_the_names(self):
        # "10." ends at 300 + 14 + 14 + 9 = 337; "A" starts at 345: 8 apart
        self.assertEqual(self.faults((12, (0, 8))), [])

    def test_a_rank_that_runs_into_the_name(self):
        cases = [("a wide full stop", (14, (2, 11)), {}, '"10." ends at x 340, 5 pixels'),
                 ("wide digits", (12, (0, 8)), {"digit": (20, (1, 18))}, '"10." ends at x 341, 4 pixels')]
        for name, stop, extra, fault in cases:
            with self.subTest(name):
                found = self.faults(stop, **extra)
                self.assertEqual(len(found), 1, found)
                self.assertIn(fault, found[0])


class HintArrow(unittest.TestCase):
    def faults(self, img):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "upgrades.png")
            img.save(path)
            found = []
            check_words.check_hint_arrow(path, found.append)
            return found

    def test_an_arrow_pointing_left_gives_no_fault(self):
        self.assertEqual(self.faults(arrow(LEFT)), [])

    def test_arrows_whose_point_is_elsewhere(self):
        cases = [("reversed", [(1 - x, y) for x, y in LEFT], "does not point left"),
                 ("pointing up", [(y, x) for x, y in LEFT], "does not point left"),
                 ("point off the middle", [(x, y * 0.5) for x, y in LEFT], "does not point left"),
                 ("away from the edge", [(0.2 + 0.8 * x, y) for x, y in LEFT], "starts 15 pixels right"),
                 ("empty", [], "cell is empty")]
        for name, points, fault in cases:
            with self.subTest(name):
                img = arrow(points) if points else Image.new("RGBA", (512, 512))
                found = self.faults(img)
                self.assertEqual(len(found), 1, found)
                self.assertIn(fault, found[0])


if __name__ == "__main__":
    unittest.main()
