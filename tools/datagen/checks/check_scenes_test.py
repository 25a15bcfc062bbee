#!/usr/bin/python3
"""The data check's rules for the session screens and the tunes, one small
fixture per rule: each broken fixture must give its fault, the sound one none.

    /usr/bin/python3 tools/datagen/checks/check_scenes_test.py"""

import math
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

import check_scenes as C  # noqa: E402
import check_map_marks  # noqa: E402
import check_map_routes  # noqa: E402
import scene_text  # noqa: E402
import map_art  # noqa: E402
import message_panel  # noqa: E402
import screens  # noqa: E402
from common import PAL  # noqa: E402


def faults(rule, *args):
    found = []
    rule(*args, found.append)
    return found


class TextBoxes(unittest.TestCase):
    def test_lines_are_laid_out_as_the_game_draws_them(self):
        # glyphs 10 wide, interval -1: "aa" is 18 wide, a space 0.7 of 9
        font = scene_text.Font({"0": 10, "1": 10, "2": 10, "a": 10}, 30, -1.0)
        self.assertEqual(font.boxes("aa", 100, 50, 1.0), [(100, 50, 118, 80)])
        self.assertEqual(font.boxes("aa", 100, 50, 1.0, "centre"), [(91, 50, 109, 80)])
        self.assertEqual(font.boxes("aa", 100, 50, 1.0, "right"), [(82, 50, 100, 80)])
        # the second line steps down by the whole pixels of (height + spacing) x size
        (l1, t1, r1, b1), (l2, t2, r2, b2) = font.boxes("a a\naa", 0, 0, 0.5, "left", -2)
        self.assertAlmostEqual(r1, 0.5 * (9 + 6.3 + 9))
        self.assertEqual(t2, 14)


class TextContrast(unittest.TestCase):
    """A 200 x 100 picture drawn at (100, 100): the page blue on the left,
    pale sand on the right, transparent at the bottom."""

    def setUp(self):
        self.pic = Image.new("RGBA", (200, 100), (0, 0, 0, 0))
        self.pic.paste((*message_panel.PAGE_BLUE, 255), (0, 0, 100, 70))
        self.pic.paste((236, 212, 150, 255), (100, 0, 200, 70))

    def check(self, colour, box):
        return faults(scene_text.check_text_on, self.pic, "FIXTURE", (100, 100), [("TEXT", colour, [box])])

    def test_cases(self):
        cases = [  # colour, line box, fault or None
            (scene_text.WHITE, (110, 110, 190, 130), None),             # white on the page blue
            (scene_text.BLACK, (110, 110, 190, 130), None),             # black on it too
            (scene_text.WHITE, (210, 110, 290, 130), "contrast"),        # white on pale sand
            (scene_text.WHITE, (150, 110, 250, 130), "contrast"),        # half on the sand
            (scene_text.BLACK, (110, 160, 190, 180), "not on an opaque part"),  # over the clear part
            (scene_text.WHITE, (980, 110, 1040, 130), "off the screen"),
        ]
        for colour, box, want in cases:
            with self.subTest(colour=colour, box=box):
                found = self.check(colour, box)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


class HeadingRule(unittest.TestCase):
    """A page 40 wide drawn at (100, 10): its rim, then page blue with a
    two-row rule in rows 16 and 17 (screen rows 26 and 27)."""

    def picture(self, rule=(16, 18)):
        pic = Image.new("RGBA", (40, 60), (0, 0, 0, 0))
        pic.paste((22, 34, 58, 255), (0, 0, 40, 2))
        pic.paste((*message_panel.PAGE_BLUE, 255), (0, 2, 40, 60))
        if rule:
            pic.paste((52, 90, 126, 255), (0, rule[0], 40, rule[0] + 1))
            pic.paste((129, 165, 197, 255), (0, rule[0] + 1, 40, rule[1]))
        return pic

    def test_the_rule_is_found_in_the_picture(self):
        self.assertEqual(C.heading_rule(self.picture(), (100, 10), 120), (26, 27))
        self.assertEqual(C.heading_rule(self.picture((6, 16)), (100, 10), 120), (16, 25))
        self.assertIsNone(C.heading_rule(self.picture(None), (100, 10), 120))

    def test_cases(self):
        cases = [  # rule rows, line boxes (ink rows) of one text, fault or None
            ((26, 27), [(0, 12, 50, 23), (0, 31, 50, 36)], None),           # heading, rule, then the rest
            ((26, 27), [(0, 12, 50, 23)], None),                            # the heading alone
            ((26, 27), [(0, 12, 50, 25), (0, 31, 50, 36)], "line 1 of T"),  # its descenders on the rule
            ((26, 27), [(0, 12, 50, 23), (0, 29, 50, 36)], "line 2 of T"),  # the next line hard under it
            ((26, 27), [(0, 20, 50, 30)], "line 1 of T"),                   # struck through
            ((26, 27), [(0, 14, 50, 18), (0, 19, 50, 23)], "line 2 of T"),  # two lines above it
            ((36, 37), [(0, 12, 50, 23)], "too far"),                       # far under the heading
            ((14, 25), [(0, 16, 50, 23)], "title bar"),                     # a band behind the heading
            ((14, 25), [(0, 31, 50, 36)], "title bar"),                     # an empty band
        ]
        for rule, boxes, want in cases:
            with self.subTest(rule=rule, boxes=boxes):
                found = faults(C.check_heading_rule, rule, [("T", C.WHITE, boxes)])
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)
        self.assertTrue(faults(C.check_heading_rule, None, []))

    def test_ink_boxes_follow_the_letters(self):
        font = C.Font({"0": 10, "a": 10, "p": 10}, 30, 0.0, ink={"a": (10, 20), "p": (10, 27)})
        self.assertEqual(font.boxes("a\nap", 0, 100, 1.0, ink=True), [(0, 110, 10, 121), (0, 140, 20, 158)])
        # an empty line draws nothing
        self.assertEqual(len(font.boxes("a\n\na", 0, 100, 1.0, ink=True)), 2)


def standing(w, h, left, right):
    """The mask of a figure in a box w x h: solid in the columns from left
    to right, clear beside them."""
    mask = np.zeros((h, w), dtype=bool)
    mask[:, left:right] = True
    return mask


class ComicLayout(unittest.TestCase):
    def panel(self, **change):
        p = dict(frame=(30, 30, 500, 370), caption=(42, 42, 488, 92), texts=[(80, 55, 450, 80)],
                 face=(100, 142, 160, 210), hero=(80, 142, 94, 222), text="A caption.",
                 pieces=[("window", (60, 100, 120, 140)), ("tank", (36, 120, 494, 250))])
        p.update(change)
        return p

    def test_cases(self):
        cases = [
            ({}, None),
            ({"caption": (20, 42, 488, 92)}, "leaves the picture"),
            ({"texts": [(40, 55, 490, 80)]}, "runs out of its box"),
            ({"face": (100, 80, 160, 150)}, "covers the heroine's face"),
            # a sea window of the game's room at the panel's left edge, one
            # at its top under the frame's ink, a tank reaching up behind the caption
            ({"pieces": [("window", (34.6, 110, 78, 140))]}, "window at (35, 110, 78, 140) is cut by the panel's frame"),
            ({"pieces": [("window", (350, 33, 410, 77))]}, "is cut by the panel's frame"),
            ({"pieces": [("tank", (36, 88, 494, 250))]}, "tank at (36, 88, 494, 250) is cut by the caption"),
            # the water filling the panel down to the sand under her feet
            ({"pieces": [("tank", (36, 100, 494, 365))]}, "stands in the tank's water"),
            # a tank on a cabinet down to her knees behind her, and the same
            # tank beside her
            ({"pieces": [("tank", (36, 120, 494, 300))]}, "reaches below the heroine's waist"),
            ({"pieces": [("tank", (180, 120, 494, 300))]}, None),
            # fish in a tank: two apart, one through the glass's bottom, one
            # through the panel's frame, two on top of each other
            ({"tanks": [((200, 120, 480, 240), [("FISH_1", (210, 130, 290, 180)), ("FISH_2", (300, 170, 380, 220))])]},
             None),
            ({"tanks": [((200, 120, 480, 240), [("FISH_1", (210, 200, 290, 250))])]},
             "FISH_1 at (210, 200, 290, 250) crosses the glass"),
            ({"tanks": [((200, 120, 500, 240), [("GOLD_FISH_1", (430, 130, 498, 180))])]},
             "GOLD_FISH_1 at (430, 130, 498, 180) is cut by the panel's frame"),
            ({"tanks": [((200, 120, 480, 240), [("FISH_1", (210, 130, 290, 180)), ("FISH_2", (260, 150, 340, 200))])]},
             "the FISH_1 at (210, 130, 290, 180) and the FISH_2 at (260, 150, 340, 200) overlap"),
            # people before a tank: she standing in front of its fish (the
            # last panel of the story as it was), a customer whose arm
            # reaches over its tail, and she beside it, her cell over the
            # fish's box but not her body
            ({"tanks": [((350, 180, 470, 240), [("FISH_3", (380, 190, 450, 236))])],
              "figures": [("heroine", (360, 120, 450, 360), standing(90, 240, 25, 65))]},
             "the heroine hides part of the FISH_3 at (380, 190, 450, 236)"),
            ({"tanks": [((350, 180, 470, 240), [("FISH_3", (380, 190, 450, 236))])],
              "figures": [("person", (440, 150, 490, 360), standing(50, 210, 0, 14))]},
             "the person hides part of the FISH_3"),
            ({"tanks": [((350, 180, 470, 240), [("FISH_3", (380, 190, 450, 236))])],
              "figures": [("heroine", (300, 120, 390, 360), standing(90, 240, 25, 65))]}, None),
            # the caption with the shop's name in the corner: her feet on it,
            # a person's just above its top edge, a shop tank's base against
            # it (the name lying on the floor as it was), and she beside it
            ({"place": (30, 330, 160, 370), "figures": [("heroine", (40, 120, 130, 364), standing(90, 244, 25, 65))]},
             "the heroine stands on the caption with the shop's name at (30, 330, 160, 370)"),
            ({"place": (30, 330, 160, 370), "figures": [("person", (100, 120, 150, 328), standing(50, 208, 0, 50))]},
             "the person stands on the caption with the shop's name"),
            ({"place": (250, 330, 380, 370), "stands": [("tank", (220, 260, 340, 328))]},
             "the tank at (220, 260, 340, 328) touches the caption with the shop's name at (250, 330, 380, 370)"),
            ({"place": (30, 330, 160, 370), "figures": [("heroine", (200, 120, 290, 364), standing(90, 244, 25, 65))],
              "stands": [("tank", (220, 260, 340, 320))]}, None),
            ({"place": (20, 330, 160, 370)}, "the caption with the shop's name at (20, 330, 160, 370) leaves the panel"),
            # someone's words in a caption; a panel whose words stand in a
            # bubble instead, with no caption at all
            ({"text": "Mira: I will make it the best shop in town!"},
             "speaks for Mira; put the words in a speech bubble"),
            ({"text": "A letter: a shop on the beach is for sale."}, None),
            ({"text": "", "caption": None, "texts": [], "bubbles": [("Hi!", (170, 60, 240, 90))]}, None),
            # a caption over a person's raised hand, and her cheering hands
            # over a window behind her (the story's third panel as it was);
            # a person's head under a window is only depth
            ({"figures": [("person", (300, 80, 350, 300), standing(50, 220, 10, 40))]},
             "the caption covers part of the person"),
            ({"pieces": [("window", (60, 100, 120, 140))], "face": (100, 160, 160, 210),
              "figures": [("heroine", (80, 110, 174, 364), standing(94, 254, 10, 60))]},
             "the heroine stands over the window at (60, 100, 120, 140)"),
            ({"pieces": [("window", (60, 100, 120, 140))], "face": (100, 160, 160, 210),
              "figures": [("person", (80, 110, 174, 364), standing(94, 254, 10, 60))]}, None),
            # her floor shadow: under her shoes reaching a little right; off
            # to the right of them (the first page's first panel as it was);
            # above the soles; and a person's feet, whose shadow is cast
            # with the room's things, not painted in the box
            ({"figures": [("heroine", (80, 142, 174, 364), standing(94, 222, 30, 60))],
              "shadow": (106, 355, 154, 366)}, None),
            ({"figures": [("heroine", (80, 142, 174, 364), standing(94, 222, 30, 60))],
              "shadow": (108, 353, 198, 365)},
             "the heroine's shadow at (108, 353, 198, 365) lies beside her feet (110..140, sole at 363)"),
            ({"figures": [("heroine", (80, 142, 174, 364), standing(94, 222, 30, 60))],
              "shadow": (106, 340, 154, 360)}, "lies beside her feet"),
            ({"figures": [("person", (80, 142, 174, 364), standing(94, 222, 30, 60))],
              "shadow": (300, 355, 340, 366)}, None),
            # speech bubbles: one above a head beside it, one on that head,
            # one on her face, one under the caption, one out of the frame
            ({"heads": [(300, 150, 350, 200)], "bubbles": [("Hi!", (352, 110, 420, 140))]}, None),
            ({"heads": [(300, 150, 350, 200)], "bubbles": [("Hi!", (290, 140, 400, 170))]},
             "bubble \"Hi!\" at (290, 140, 400, 170) covers a head at (300, 150, 350, 200)"),
            ({"bubbles": [("Hi!", (150, 180, 220, 210))]}, "covers a head at (100, 142, 160, 210)"),
            ({"bubbles": [("Hi!", (300, 80, 370, 110))]}, "bubble \"Hi!\" runs under the caption"),
            ({"bubbles": [("Hi!", (450, 150, 520, 180))]}, "bubble \"Hi!\" is cut by the panel's frame"),
        ]
        for change, want in cases:
            with self.subTest(change=change):
                found = faults(C.check_comic_layout, 1, [self.panel(**change)])
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


class ComicRims(unittest.TestCase):
    """A figure on a planked floor, its ink edge against the floor, or
    ringed by a pixel or two brighter than the floor (the friends at the
    party as they were: a sticker's white edge)."""

    @staticmethod
    def page(rim, w=60, h=90):
        floor = np.full((h + 40, w + 40, 3), 120, dtype=np.uint8)
        floor[::9] = 90                                  # the planks' seams
        solid = np.zeros((h, w), dtype=bool)
        solid[10:80, 20:40] = True
        ring = np.zeros(floor.shape[:2], dtype=bool)
        for dy in (-2, -1, 0, 1, 2):
            for dx in (-2, -1, 0, 1, 2):
                ring[20 + dy:20 + h + dy, 20 + dx:20 + w + dx] |= solid
        floor[ring] = rim
        inside = np.zeros(floor.shape[:2], dtype=bool)
        inside[20:20 + h, 20:20 + w] = solid
        floor[inside] = (40, 60, 200)
        return floor, [dict(figures=[("person", (20, 20, 20 + w, 20 + h), solid)])]

    def test_cases(self):
        cases = [((30, 30, 40), None), ((120, 120, 120), None), ((100, 100, 100), None),
                 ((170, 170, 160), "COMICS_5 panel 1: a light rim runs along 100% of the person's edge at (20, 20, 80, 110); "
                  "draw everyone as the heroine is drawn")]
        for rim, want in cases:
            with self.subTest(rim=rim):
                picture, panels = self.page(rim)
                found = faults(C.check_comic_rims, 5, picture, panels)
                self.assertEqual(found, [want] if want else [])


class SceneFish(unittest.TestCase):
    def test_cases(self):
        cases = [
            # apart, edge to edge, one over the other's tail (the loading
            # screen's left cluster as it was)
            ([("FISH_1", (40, 380, 160, 420)), ("SHARK_1", (200, 380, 320, 430))], None),
            ([("FISH_1", (40, 380, 160, 420)), ("SHARK_1", (160, 420, 280, 470))], None),
            ([("FISH_1", (260, 460, 360, 500)), ("CAT_FISH", (330, 450, 430, 505)), ("SHARK_1", (600, 380, 700, 420))],
             "INTRO_SCREEN: the FISH_1 at (260, 460, 360, 500) and the CAT_FISH at (330, 450, 430, 505) overlap"),
        ]
        for fish, want in cases:
            with self.subTest(fish=fish):
                found = faults(C.check_scene_fish, "INTRO_SCREEN", fish)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(found, [want])


class LogoLayout(unittest.TestCase):
    PLATE = (200, 156, 824, 335)
    SHOWS = (("the label", (437, 651, 587, 680)), ("the trough", (256, 682, 787, 746)))

    def test_cases(self):
        cases = [
            # a fish just under the plaque, and one at its side
            (self.PLATE, [("FISH_1", (300, 336, 400, 380)), ("SHARK_1", (830, 200, 950, 250))], None),
            (self.PLATE, [("FISH_1", (300, 320, 400, 370))],
             "INTRO_SCREEN: the FISH_1 at (300, 320, 400, 370) swims under the logo's plaque at (200, 156, 824, 335)"),
            # a plaque grown down onto the label over the bar
            ((200, 156, 824, 660), [],
             "INTRO_SCREEN: the logo's plaque at (200, 156, 824, 660) covers the label at (437, 651, 587, 680)"),
            ((-10, 156, 824, 335), [], "INTRO_SCREEN: the logo's plaque at (-10, 156, 824, 335) runs off the screen"),
        ]
        for plate, fish, want in cases:
            with self.subTest(plate=plate, fish=fish):
                found = faults(C.check_logo_layout, "INTRO_SCREEN", plate, fish, self.SHOWS)
                self.assertEqual(found, [want] if want else [])

    def test_the_shipped_scenes_keep_their_logos_clear(self):
        self.assertEqual(faults(C.check_water_scenes), [])


class MapLayout(unittest.TestCase):
    DOTS = [(415, 709, 14), (433, 743, 9)]

    def test_cases(self):
        cases = [
            (self.DOTS, [("Harbour", 540, 600, 660, 625)], None),
            (self.DOTS, [("Harbour", 440, 730, 560, 757)], "under the dot, mark or marker of level 2"),
            # the game's mark is larger than the painted dot
            (self.DOTS, [("Harbour", 300, 694, 396, 720)], "under the dot, mark or marker of level 1"),
            # the heroine marker stands above the current level's dot
            (self.DOTS, [("Harbour", 380, 600, 470, 625)], "under the dot, mark or marker of level 1"),
            (self.DOTS + [(1020, 300, 9)], [], "dot of level 3 is cut"),
            (self.DOTS, [("Beach", 950, 300, 1050, 330)], "\"Beach\" is cut"),
        ]
        for dots, labels, want in cases:
            with self.subTest(labels=labels, dots=len(dots)):
                found = faults(check_map_marks.check_map_layout, dots, labels)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_islands_stay_off_the_screen_edge(self):
        """A 64 x 48 map seen whole and scaled to 48 x 36, with a band of 6
        px of sea (4 px when scaled)."""
        sea = (34, 118, 178)
        cases = [
            ((20, 10, 40, 30), None),
            ((20, 10, 57, 30), None),                # 7 px short of the right edge
            ((50, 10, 64, 30), "64x48 window"),      # sand running off the right edge
            ((20, 30, 40, 45), "64x48 window"),      # a coast 3 px above the bottom
        ]
        for box, want in cases:
            with self.subTest(box=box):
                img = Image.new("RGB", (64, 48), sea)
                img.paste((236, 212, 150), box)
                found = faults(lambda p, f: check_map_marks.check_map_edges(p, f, [(64, 48), (48, 36)], 6), img)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_marks_of_passed_levels_stay_apart(self):
        """Square marks 10 px wide in a 14 x 12 cell (the large one 16 x 16);
        marks with less than two pixels of ground between them read as one."""
        small = Image.new("RGBA", (14, 12))
        small.paste((255, 214, 90, 255), (2, 1, 12, 11))
        large = Image.new("RGBA", (16, 16))
        large.paste((248, 116, 96, 255), (1, 1, 15, 15))
        cases = [
            ([(10, 10), (30, 10)], (), None),
            ([(10, 10), (22, 10)], (), None),                        # two clear pixels between
            ([(10, 10), (21, 10)], (), "levels 1 and 2 touch"),     # one
            ([(10, 10), (20, 10)], (), "levels 1 and 2 touch"),     # side by side
            ([(10, 10), (40, 40), (18, 16)], (), "levels 1 and 3 touch"),
            ([(14, 14), (0, 0)], (), None),
            ([(14, 14), (0, 0)], (0,), "levels 1 and 2 touch"),     # the large mark reaches further
        ]
        for points, firsts, want in cases:
            with self.subTest(points=points, firsts=firsts):
                found = faults(check_map_marks.check_map_marks, small, large, points, firsts)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_current_mark_leaves_passed_marks_in_view(self):
        """The marks of the test above: the current level's large mark is
        laid 5 px left of and 6 px above its point, over the marks of the
        levels before it; level 1 is a location's first (large) in the last
        case. A mark ahead of the current level is not drawn yet."""
        small = Image.new("RGBA", (14, 12))
        small.paste((255, 214, 90, 255), (2, 1, 12, 11))
        large = Image.new("RGBA", (16, 16))
        large.paste((248, 116, 96, 255), (1, 1, 15, 15))
        cases = [
            ([(10, 10), (40, 10)], (), None),
            # the next level close by, as city level 32 after beach level 27
            ([(10, 10), (20, 14)], (), "at level 2 its large mark covers the mark of level 1"),
            ([(10, 10), (60, 60), (8, 24)], (), "at level 3 its large mark covers the mark of level 1"),
            ([(20, 14), (10, 10)], (), None),                             # level 2 is not passed at level 1
            ([(14, 14), (0, 0)], (), None),
            ([(14, 14), (0, 0)], (0,), "at level 2 its large mark covers the mark of level 1"),
        ]
        for points, firsts, want in cases:
            with self.subTest(points=points, firsts=firsts):
                found = faults(check_map_marks.check_map_current, small, large, points, firsts)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


    def test_played_dots_tell_apart_from_dots_ahead(self):
        """A meadow with two levels' dots as the map draws them, 8 px wide
        with a 2 px ink rim, white (the first coral), each where its mark's
        middle falls in a 31 x 23 cell; the marks laid over them as the game
        lays them, each 10 px wide round the cell's (15, 12)."""
        ink, white, coral = PAL["ink"], PAL["white"], PAL["coral"]
        gold, pale_gold = (246, 182, 30), PAL["sun"]
        points = [(10, 10), (50, 10)]

        def picture(first_fill):
            img = Image.new("RGBA", (100, 50), (96, 186, 98, 255))
            d = ImageDraw.Draw(img)
            for k, (x, y) in enumerate(points):
                d.ellipse([x + 11, y + 8, x + 18, y + 15], fill=first_fill if k == 0 else white,
                          outline=ink, width=2)
            return img

        def mark(cell, centre, shape, fill):
            img = Image.new("RGBA", cell)
            d = ImageDraw.Draw(img)
            cx, cy = centre
            if shape == "coin":
                d.ellipse([cx - 5, cy - 5, cx + 4, cy + 4], fill=fill, outline=ink, width=1)
            else:   # a thin star ringed in ink, as the map once marked a level
                d.polygon([(cx + (5 if k % 2 == 0 else 2.5) * math.sin(k * math.pi / 5),
                            cy - (5 if k % 2 == 0 else 2.5) * math.cos(k * math.pi / 5)) for k in range(10)],
                          fill=fill, outline=ink, width=1)
            return img

        def small(shape, fill):
            return mark((31, 23), (15, 12), shape, fill)

        def large(shape, fill):
            return mark((40, 35), (20, 18), shape, fill)

        cases = [
            # gold coins over white dots, the first level's gold over coral
            (white, small("coin", gold), (), None),
            (coral, small("coin", gold), large("coin", gold), None),
            # the old look: a thin yellow star in ink on a white dot
            (white, small("star", pale_gold), (), "2 played levels (1, 2)"),
            # a white coin: played and ahead alike
            (white, small("coin", white), (), "2 played levels (1, 2)"),
            # the first level's mark in the coral of its dot
            (coral, small("coin", gold), large("coin", coral), "1 played levels (1)"),
        ]
        for first_fill, small_mark, large_mark, want in cases:
            firsts = (0,) if large_mark else ()
            with self.subTest(first=first_fill, want=want):
                found = faults(check_map_marks.check_map_played, picture(first_fill), small_mark,
                               large_mark or small_mark, points, firsts)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

class MapLevels(unittest.TestCase):
    """The map of every level composed from its pictures: sand with a white
    dot (ink rim, radius 3) for each level where its small mark's middle
    falls; square marks, the small one 9 px wide in a 13 x 11 cell, the large
    16 x 16; the marker a 4 x 20 pin laid 2 px left of and 18 px above the
    current point, the last of its frames leaning 6 px further right."""
    SAND = (238, 214, 148)

    def setUp(self):
        self.small = Image.new("RGBA", (13, 11))
        self.small.paste((255, 214, 90, 255), (2, 1, 11, 10))
        self.large = Image.new("RGBA", (16, 16))
        self.large.paste((248, 116, 96, 255), (1, 1, 15, 15))
        self.upright = Image.new("RGBA", (12, 20))
        self.upright.paste((40, 150, 210, 255), (2, 0, 6, 20))
        self.leaning = Image.new("RGBA", (12, 20))
        self.leaning.paste((40, 150, 210, 255), (8, 0, 12, 20))
        self.badge = Image.new("RGBA", (12, 20))
        self.badge.paste((40, 150, 210, 255), (0, 0, 12, 20))

    def picture(self, points):
        img = Image.new("RGB", (120, 90), self.SAND)
        d = ImageDraw.Draw(img)
        for x, y in points:
            d.ellipse([x + 3, y + 2, x + 9, y + 8], fill=(255, 255, 255), outline=(22, 34, 58))
        return img

    def test_cases(self):
        up = [self.upright]
        cases = [
            ([(10, 60), (60, 60), (100, 20)], up, (), None),
            # the pin of level 1 over the dot of level 2 above it, as the
            # marker's head over the city's dot before beach level 26
            ([(10, 60), (6, 45)], up, (), "at level 1 the heroine's marker covers the dot of level 2, not yet reached"),
            ([(10, 60), (17, 45)], up, (), None),
            ([(10, 60), (17, 45)], up + [self.leaning], (),
             "at level 1 the heroine's marker covers the dot of level 2, not yet reached"),
            # the current level's large mark over the next dot, 13 px away,
            # as beach level 27's over city level 32's
            ([(10, 60), (16, 53)], up, (), "at level 1 its large mark covers the dot of level 2, not yet reached"),
            # a passed mark over a dot further on
            ([(10, 60), (60, 20), (17, 64)], up, (), "at level 2 the mark of level 1 covers the dot of level 3"),
            ([(10, 60), (60, 20), (17, 64)], up, (0,), "at level 2 the mark of level 1 covers the dot of level 3"),
            # the pin of level 2 through the mark of level 1 above it hides
            # a third of it; a badge 12 px wide over it hides more than
            # half, moved 8 px right less
            ([(10, 40), (10, 62)], up, (), None),
            ([(10, 40), (10, 62)], [self.badge], (),
             "at level 2 the heroine's marker covers the mark of level 1 (59% of it)"),
            ([(10, 40), (18, 62)], [self.badge], (), None),
        ]
        for points, frames, firsts, want in cases:
            with self.subTest(points=points, frames=len(frames), firsts=firsts):
                found = faults(lambda *a: check_map_marks.check_map_levels(*a, scales={}, offset=(2, 18)),
                               self.picture(points), self.small, self.large, frames, points, firsts)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_the_marker_shrinks_at_the_last_levels(self):
        """Level 2's pin reaches the dot of level 3 drawn whole, not when the
        game draws it at half its size, standing on the same foot."""
        points = [(10, 70), (60, 70), (60, 50)]
        for scale, want in ((1.0, True), (0.5, False)):
            with self.subTest(scale=scale):
                found = faults(lambda *a: check_map_marks.check_map_levels(*a, scales={2: scale}, offset=(2, 18)),
                               self.picture(points), self.small, self.large, [self.upright], points, ())
                self.assertEqual(any("at level 2 the heroine's marker covers the dot of level 3" in f for f in found),
                                 want, found)

    def test_dots_are_measured_on_the_picture(self):
        img = self.picture([(40, 40)])
        d = ImageDraw.Draw(img)
        d.line([(46, 45), (100, 45)], fill=(255, 255, 255), width=4)   # a path leaving the dot
        (x, y, r), = check_map_marks.map_dots_seen(img, [(40, 40)], self.small)
        self.assertEqual((x, y), (46, 45))
        self.assertTrue(3 <= r <= 4, r)


class MapMarkerGround(unittest.TestCase):
    """The marker a 4 x 20 pin laid 2 px left of and 18 px above the current
    point (leaning: 6 px further right) on a map of meadow left of column 50
    and stone right of it, sea below row 70; each level a location of its
    own (1 the harbour's, 2 the beach's, 3 the city's)."""

    def setUp(self):
        self.upright = Image.new("RGBA", (12, 20))
        self.upright.paste((214, 38, 140, 255), (2, 0, 6, 20))
        self.leaning = Image.new("RGBA", (12, 20))
        self.leaning.paste((214, 38, 140, 255), (8, 0, 12, 20))
        self.picture = Image.new("RGB", (120, 90), PAL["sea"])
        self.picture.paste(map_art.LAND[1]["ground"], (0, 0, 50, 70))
        self.picture.paste(map_art.LAND[3]["ground"], (50, 0, 120, 70))

    def test_cases(self):
        up, leaning = [self.upright], [self.upright, self.leaning]
        stone = "at level 1 the heroine's marker stands over the city's stone"
        cases = [
            ([(40, 40)], up, None),
            # a quarter of the pin on the stone, then a frame leaning over
            # it: the marker counts as every frame covers it
            ([(47, 40)], up, None),
            ([(47, 40)], leaning, stone + " (62% of it)"),
            ([(50, 40)], up, stone),
            # the pin's foot out at sea, less than half of it on the stone:
            # the sea belongs to no location
            ([(50, 80)], up, None),
            ([(50, 76)], up, stone),
            # the same place is the beach's second level's, not its own
            ([(40, 40), (40, 40)], up,
             "at level 2 the heroine's marker stands over the harbour's meadow (100% of it), not over the beach's sand"),
        ]
        for points, frames, want in cases:
            with self.subTest(points=points, frames=len(frames)):
                found = faults(lambda *a: check_map_marks.check_map_marker_ground(*a, scales={}, offset=(2, 18), per_location=1),
                               self.picture, frames, points)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_the_marker_shrinks_at_the_last_levels(self):
        """Drawn at half its size, standing on the same foot at sea, the pin
        at (50, 76) keeps most of it off the stone."""
        for scale, want in ((1.0, True), (0.5, False)):
            with self.subTest(scale=scale):
                found = faults(lambda *a: check_map_marks.check_map_marker_ground(*a, scales={1: scale}, offset=(2, 18),
                                                                    per_location=1),
                               self.picture, [self.upright], [(50, 76)])
                self.assertEqual(any("at level 1 the heroine's marker stands over the city's stone" in f
                                     for f in found), want, found)


class MapStrands(unittest.TestCase):
    """Routes drawn 4 px wide in the route's white on sand between white
    dots of radius 3 with an ink rim."""
    SAND = (238, 214, 148)
    PATH = map_art.ROUTE

    def picture(self, dots, lines):
        img = Image.new("RGB", (160, 100), self.SAND)
        d = ImageDraw.Draw(img)
        for line in lines:
            d.line(line, fill=self.PATH, width=4, joint="curve")
        for x, y in dots:
            d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(255, 255, 255), outline=map_art.DOT_RIM)
        return img

    def test_cases(self):
        three = [(15, 50), (145, 50), (80, 52)]
        back = [three[1], (130, 85), (80, 85), three[2]]
        # a hairpin: out to level 2 and back, the strands this far apart
        hairpin = lambda apart: ([(15, 40), (145, 45), (60, 40 + apart)],
                                 [[(15, 40), (30, 30), (110, 30), (145, 45)],
                                  [(145, 45), (110, 30 + apart), (70, 30 + apart), (60, 40 + apart)]])
        cases = [
            (three, [[three[0], (80, 36), three[1]], back], None),
            # the stretch from 1 to 2 runs over the dot of level 3, as the
            # beach's path ran over the city's first dot
            (three, [[three[0], three[1]], back], "runs into the dots of levels 1, 3 together"),
            (three, [[three[0], (80, 47), three[1]], back], "runs into the dots of levels 1, 3 together"),
            hairpin(30) + (None,),
            # the strands at the city gate, 8 px apart: out and back run together
            hairpin(8) + ("runs into the dots of levels 1, 2, 3 together",),
            # a stretch beside another one that does not meet it
            ([(15, 30), (145, 30), (15, 38), (145, 38)],
             [[(15, 30), (145, 30)], [(15, 38), (145, 38)]], "the route from level 1-2 comes within 7 px"),
            # lanes side by side with 6 px of sand between them, as the
            # beach's switchbacks once ran by the city gate: they tangle
            ([(15, 30), (145, 30), (15, 40), (145, 40)],
             [[(15, 30), (145, 30)], [(15, 40), (145, 40)]], "the route from level 1-2 comes within 7 px"),
            ([(15, 30), (145, 30), (15, 44), (145, 44)],
             [[(15, 30), (145, 30)], [(15, 44), (145, 44)]], None),
        ]
        for dots, lines, want in cases:
            with self.subTest(dots=dots, lines=lines):
                found = faults(check_map_routes.check_map_strands, self.picture(dots, lines), [(x, y, 3.5) for x, y in dots])
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


class LoadingBar(unittest.TestCase):
    def test_the_bar_is_solid_under_its_gloss(self):
        t, b = screens.PROGRESS_ROWS

        def bar(gloss_alpha):
            img = np.zeros((64, 512, 4), np.uint8)
            img[t:b + 1, 2:510] = (80, 180, 90, 255)
            if gloss_alpha is not None:
                # a gloss drawn straight into the bar replaces its pixels
                img[t + 4:t + 18, 10:502] = (255, 255, 255, gloss_alpha)
            return img
        self.assertEqual(faults(C.check_progress_bar, bar(None)), [])
        self.assertEqual(faults(C.check_progress_bar, bar(255)), [])
        found = faults(C.check_progress_bar, bar(90))
        self.assertTrue(found and "see-through" in found[0], found)
        self.assertEqual(faults(C.check_progress_bar, screens_bar()), [])


class LoadingScreenBrightness(unittest.TestCase):
    def test_cases(self):
        sea = np.zeros((48, 64, 3), np.uint8)
        sea[:32] = (86, 182, 226)   # water over sand
        sea[32:] = (236, 212, 150)
        dimmed = (sea * 0.15).astype(np.uint8)   # the screen as a fade's first frames show it
        pale = np.full_like(sea, 250)
        cases = [
            (sea, None),
            ((sea * 0.9).astype(np.uint8), None),
            (dimmed, "reads as a darker sea"),
            (pale, "reads as a paler sea"),
        ]
        for k, (loading, want) in enumerate(cases):
            with self.subTest(case=k):
                found = faults(C.check_loading_brightness, loading, sea)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(len(found) == 1 and want in found[0], found)

    def test_the_shipped_loading_screen_is_lit_as_the_menu(self):
        data = os.path.join(HERE, "..", "..", "..", "Resources", "Data")
        self.assertEqual(faults(C.check_loading_screen, data), [])


def screens_bar():
    """The loading bar as the generator paints it."""
    return np.asarray(screens.progress_bar().convert("RGBA"))


class MapHarbour(unittest.TestCase):
    """The harbour's meadow along the top of a patch of sea, piers drawn
    from it down into the water, 6 px wide, with plank seams across, and
    boats as hull-coloured blocks."""
    MEADOW, SEA, SAND_COAST = (96, 186, 98), (48, 115, 162), (200, 168, 104)
    AFLOAT = [(60, 80), (120, 80)]

    def picture(self, piers, colour=map_art.PIER_WOOD, boats=AFLOAT):
        img = Image.new("RGB", (160, 110), self.SEA)
        d = ImageDraw.Draw(img)
        d.rectangle([0, 0, 159, 40], fill=self.MEADOW)
        for x, top, bottom in piers:
            d.rectangle([x - 3, top, x + 3, bottom], fill=colour)
            for y in range(top + 2, bottom, 3):
                d.line([(x - 2, y), (x + 2, y)], fill=map_art.PIER_POSTS)
        for k, (x, y) in enumerate(boats):
            d.rectangle([x - 3, y - 6, x + 3, y + 6], fill=map_art.HULLS[k % len(map_art.HULLS)])
        return img

    def test_cases(self):
        two = [(40, 34, 90), (100, 34, 90)]
        cases = [
            (self.picture(two), None),
            (self.picture(two + [(140, 34, 86)]), None),
            # trees only, as the harbour once was
            (self.picture([]), "shows 0 piers"),
            (self.picture(two[:1]), "shows 1 pier out"),
            # decks on the meadow that do not reach the sea, and decks out
            # at sea that start from no land, are no piers
            (self.picture([(40, 6, 36), (100, 50, 90)]), "shows 0 piers"),
            # the beach's coast is no wood
            (self.picture(two, self.SAND_COAST), "shows 0 piers"),
            # piers that end a few pixels off the coast
            (self.picture([(40, 34, 70), (100, 34, 70)]), "reads as a stub at the coast"),
            # boats hauled up on the meadow
            (self.picture(two, boats=[(60, 18), (120, 18)]), "0 boats afloat"),
        ]
        for picture, want in cases:
            with self.subTest(want=want):
                found = faults(check_map_routes.check_map_harbour, picture)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


class MapRoutes(unittest.TestCase):
    """Two locations of three levels each on sand, the route drawn 4 px wide
    in its white, dots of radius 3 with an ink rim."""
    SAND = (238, 214, 148)
    ROUTE = map_art.ROUTE
    # the brick red the beach's route was once drawn in
    BRICK = (150, 72, 48)
    DOTS = [(15, 20), (80, 20), (145, 20), (145, 70), (80, 70), (15, 70)]

    def picture(self, lines):
        img = Image.new("RGB", (160, 100), self.SAND)
        d = ImageDraw.Draw(img)
        for colour, line in lines:
            d.line(line, fill=colour, width=4, joint="curve")
        for x, y in self.DOTS:
            d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(255, 255, 255), outline=map_art.DOT_RIM)
        return img

    def test_cases(self):
        harbour, beach = (self.ROUTE, self.DOTS[:3]), (self.ROUTE, self.DOTS[3:])
        join = (self.ROUTE, self.DOTS[2:4])
        cases = [
            ([harbour, join, beach], []),
            # the join from one location's last dot to the next one's first
            # left out
            ([harbour, beach], ["levels 3 and 4"]),
            # the harbour's stretch from level 2 stops in open sand
            ([(self.ROUTE, self.DOTS[:2] + [(120, 20)]), join, beach], ["levels 2 and 3"]),
            # a stretch that bows away still joins
            ([(self.ROUTE, [self.DOTS[0], (80, 45), self.DOTS[1], self.DOTS[2]]), join, beach], []),
            # 1 and 2 joined only through the dot of 3: its own stretch is missing
            ([(self.ROUTE, [self.DOTS[0], (60, 45), (145, 45), self.DOTS[2], self.DOTS[1]]), join, beach],
             ["levels 1 and 2"]),
            # the beach's levels in a colour of their own
            ([harbour, join, (self.BRICK, self.DOTS[3:])], ["levels 4 and 5", "levels 5 and 6"]),
        ]
        for lines, want in cases:
            with self.subTest(lines=lines):
                found = faults(check_map_routes.check_map_routes, self.picture(lines),
                               [(x, y, 3.5) for x, y in self.DOTS])
                self.assertEqual(len(found), len(want), found)
                for text in want:
                    self.assertTrue(any(text in f for f in found), found)


class MapFoot(unittest.TestCase):
    """A meadow island in a 160 x 100 sea, its route 4 px wide from a dot at
    (40, 84), 15 px above the foot, east to one at (130, 50); the rule keeps
    12 px of sea along the foot, except within 6 px of the route."""
    MEADOW, SEA = (96, 186, 98), (34, 118, 178)
    DOTS = [(40, 84, 3.5), (130, 50, 3.5)]

    def picture(self, bottom, margin):
        """The island's coast `bottom` px above the foot, and `margin` px
        either side of the route's middle."""
        img = Image.new("RGB", (160, 100), self.SEA)
        d = ImageDraw.Draw(img)
        d.rectangle([20, 30, 150, 99 - bottom], fill=self.MEADOW)
        d.line([(40, 84), (130, 50)], fill=self.MEADOW, width=2 * margin)
        for x, y, _ in self.DOTS:
            d.ellipse([x - margin, y - margin, x + margin, y + margin], fill=self.MEADOW)
        d.line([(40, 84), (130, 50)], fill=map_art.ROUTE, width=4)
        for x, y, _ in self.DOTS:
            d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(255, 255, 255), outline=map_art.DOT_RIM)
        return img

    def test_cases(self):
        cases = [
            # the coast well above the foot, dipping only under the route
            ((20, 7), None),
            ((12, 7), None),
            # the land's body down at the foot, as the old harbour was cut
            ((5, 7), "land reaches 5 px above the screen's foot"),
            ((11, 7), "land reaches 11 px above the screen's foot"),
            # under the route's low end, land running on farther than it needs
            ((20, 14), "land reaches 1 px above the screen's foot at (3"),
        ]
        for (bottom, margin), want in cases:
            with self.subTest(bottom=bottom, margin=margin):
                found = faults(lambda *a: check_map_routes.check_map_foot(*a, sea=12, near=6),
                               self.picture(bottom, margin), self.DOTS)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


class MapLands(unittest.TestCase):
    """Three lands side by side, one dot of each location on them (one
    level per location); the dots are white with an ink rim, the path
    white, as on the map."""
    MEADOW, SAND, STONE = (96, 186, 98), (238, 214, 148), (176, 174, 166)
    DOTS = [(30, 40, 9), (90, 40, 9), (150, 40, 9)]

    def picture(self, dots):
        img = Image.new("RGB", (180, 100), (34, 118, 178))
        d = ImageDraw.Draw(img)
        for k, colour in enumerate((self.MEADOW, self.SAND, self.STONE)):
            d.rectangle([k * 60 + 4, 10, k * 60 + 56, 70], fill=colour)
        d.line([(x, y) for x, y, _ in dots], fill=(250, 252, 255), width=5)
        for x, y, r in dots:
            d.ellipse([x - r, y - r, x + r, y + r], fill=(250, 252, 255), outline=(22, 34, 58), width=2)
        return img

    def test_cases(self):
        cases = [
            (self.DOTS, None),
            # the beach's dot drawn on the city's stone
            ([self.DOTS[0], (150, 25, 9), self.DOTS[2]], "level 2 lies on the city's stone, not on the beach's sand"),
            # the harbour's dot out on the water
            ([(30, 86, 9)] + self.DOTS[1:], "level 1 lies on the sea"),
            # half on its land is not enough: the dot sits on the coast
            ([self.DOTS[0], (60, 40, 9), self.DOTS[2]], "level 2"),
        ]
        for dots, want in cases:
            with self.subTest(dots=dots):
                found = faults(lambda *a: check_map_routes.check_map_lands(*a, per_location=1), self.picture(dots), dots)
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


    def test_the_ground_under_the_mark_counts(self):
        """A harbour dot on a patch of meadow in the city's stone: a patch
        reaching 3 px past the rim is not enough, as the mark laid on the
        dot shows more stone around it than meadow."""
        for patch, want in ((12, None), (3, "level 1 lies on the city's stone")):
            with self.subTest(patch=patch):
                img = Image.new("RGB", (60, 60), self.STONE)
                d = ImageDraw.Draw(img)
                d.ellipse([21 - patch, 21 - patch, 39 + patch, 39 + patch], fill=self.MEADOW)
                d.ellipse([21, 21, 39, 39], fill=(250, 252, 255), outline=(22, 34, 58), width=2)
                found = faults(check_map_routes.check_map_lands, img, [(30, 30, 9)])
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)


class Tunes(unittest.TestCase):
    """Sine tunes made with sox: 441 Hz at 22050 Hz has a period of exactly
    50 samples, so a whole number of seconds loops cleanly."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def tune(self, seconds):
        path = os.path.join(self.tmp.name, "tune_%s.wav" % seconds)
        subprocess.run(["sox", "-D", "-n", "-r", "22050", "-c", "1", "-b", "16", path,
                        "synth", str(seconds), "sine", "441", "vol", "0.5"], check=True)
        return path

    def test_cases(self):
        cases = [
            (90, None),
            (30, "lasts 30.0 s"),
            (90.0113, "jumps by"),       # cut off a quarter period before its end
        ]
        for seconds, want in cases:
            with self.subTest(seconds=seconds):
                found = faults(C.check_tune, self.tune(seconds), "TUNE")
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_an_undecodable_file_is_a_fault(self):
        path = os.path.join(self.tmp.name, "broken.ogg")
        with open(path, "wb") as f:
            f.write(b"OggS not really")
        self.assertTrue(any("cannot be decoded" in f for f in faults(C.check_tune, path, "TUNE")))


if __name__ == "__main__":
    unittest.main()
