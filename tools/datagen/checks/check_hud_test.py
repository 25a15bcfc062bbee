#!/usr/bin/python3
"""The data check's rule for the play HUD's texts: the shipped font passes,
and a font whose letters fill their cells from the top (as font 1 once did)
is reported for the labels cut by the screen's top edge and the one that
runs off the bottom of the panel. The painted top-right corner passes; a
frame painted whole over it (as it once was) covers the pause sign and runs
past the screen's right edge. The left panel's texts, edge and goal bar are
tried on the shipped panel and on two panels as they once were. The time
frame holds the closed sign and the full bar inside its rim where the
game's source places them; a frame as short as it once was (the sign on its
foot) and one whose sides close in on the bar fail. A time
frame with its rim along the top edge, a corner frame ending at the right
edge and a panel from the left edge are reported for the edge they meet.

    /usr/bin/python3 tools/datagen/checks/check_hud_test.py"""

import os
import sys
import tempfile
import unittest
from unittest import mock

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_hud  # noqa: E402
import fonts  # noqa: E402
import common  # noqa: E402
import hud  # noqa: E402
import painters  # noqa: E402
import menu  # noqa: E402
import lighting  # noqa: E402
from common import FONT_COND_BOLD  # noqa: E402

TEXTS = {"CASH": "Cash", "LEVEL": "Level", "MENU_NORMAL": "Goal", "MENU_EXPERT": "Expert", "CLOSED": "Closed"}


def font_data(root, glyphs):
    """A data folder holding only font 1 (and a font 0 before it)."""
    os.makedirs(os.path.join(root, "Fonts"))
    f1 = fonts.font_format1(root, "Fonts", "font_title", glyphs)
    with open(os.path.join(root, "resources.xml"), "w") as f:
        f.write('<Resources><Font id="FONT_TEXT"/><FontFi id="FONT_TITLE" path="%s" data_path="%s" '
                'symbols_path="%s" height="%d" max_length="%d"/></Resources>'
                % (f1["path"], f1["data_path"], f1["symbols_path"], f1["height"], f1["max_length"]))


class HudTextRule(unittest.TestCase):
    def faults(self, glyphs):
        with tempfile.TemporaryDirectory() as root:
            font_data(root, glyphs)
            found = []
            check_hud.check(root, TEXTS, found.append)
            return found

    def test_shipped_font_passes(self):
        found = []
        check_hud.check(os.path.join(HERE, "..", "..", "..", "Resources", "Data"), TEXTS, found.append)
        self.assertEqual(found, [])

    def test_letters_at_the_top_of_their_cells_fail(self):
        found = self.faults(fonts.Glyphs(FONT_COND_BOLD, 30, 3, False))
        named = sorted(f.split("HUD text ")[1].split(" at")[0] for f in found)
        self.assertEqual(named, ["CASH", "CLOSED", "MENU_EXPERT", "MENU_NORMAL"], found)



class CornerRule(unittest.TestCase):
    def faults(self, frame):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "Images"))
            gui = common.new(513, 513)
            gui.alpha_composite(hud.hud_corner(107, 74), (301, 0))
            gui.save(os.path.join(root, "Images", "gui.png"))
            icons = common.new(512, 512)
            icons.alpha_composite(frame(130, 88), (345, 423))
            icons.save(os.path.join(root, "Images", "icons.png"))
            found = []
            check_hud.check_corner(root, {"GUI": "Images/gui.png", "ICONS": "Images/icons.png"}, found.append)
            return found

    def test_painted_corner_passes(self):
        self.assertEqual(self.faults(hud.hud_corner_frame), [])

    def test_a_whole_frame_over_the_corner_fails(self):
        found = self.faults(lambda w, h: painters.panel(w, h, radius=24))
        self.assertEqual(len(found), 2, found)
        self.assertIn("frame picture is painted past the screen's right edge", found[0])
        self.assertIn("pause sign does not show at rest", found[1])


class ReadableRule(unittest.TestCase):
    """The closed sign and the button captions on the shipped pictures pass,
    and on the darker button the play screens once had, where the white
    letters read rather than their outline; a time frame with a see-through
    track and a yellow rim (as it once was), a button whose gloss is cut into
    its face and a grey-green face that neither the letters nor their
    outline stand out from fail."""

    def faults(self, frame, button):
        with tempfile.TemporaryDirectory() as root:
            font_data(root, fonts.Glyphs(FONT_COND_BOLD, 23, 3, False, margin=fonts.TITLE_MARGIN, narrow=0.2))
            gui = common.new(513, 513)
            gui.alpha_composite(frame(347, 38), (92, 475))
            gui.alpha_composite(button(235, 65, False), (0, 86))
            gui.alpha_composite(button(235, 68, True), (0, 226))
            gui.save(os.path.join(root, "gui.png"))
            found = []
            check_hud.check_readable(root, {"GUI": "gui.png"}, dict(TEXTS, RESUME="Resume", BUY="Buy"),
                                     found.append)
            return found

    def test_shipped_pictures_pass(self):
        self.assertEqual(self.faults(hud.time_frame, painters.button), [])

    def test_a_see_through_frame_fails(self):
        def frame(w, h):
            img = common.new(w, h)
            img.alpha_composite(painters.bar(w, hud.TIME_FRAME_ROWS, None, frame=True), (0, 0))
            return img
        found = self.faults(frame, painters.button)
        self.assertEqual(len(found), 1, found)
        self.assertIn("GUI time frame: CLOSED", found[0])

    def test_a_gloss_cut_into_the_button_fails(self):
        def button(w, h, hover):
            img = painters.button(w, h, hover)
            ImageDraw.Draw(img).rounded_rectangle([8, 5, w - 9, h // 2], h // 4, fill=(255, 255, 255, 40))
            return img
        found = self.faults(hud.time_frame, button)
        self.assertEqual(sorted(f.split(": ")[1].split(" ")[0] for f in found), ["BUY", "BUY", "RESUME", "RESUME"])

    def test_a_face_between_the_letters_and_their_outline(self):
        for name, button, captions in [
                ("the old dark button", dark_button, []),
                ("a grey-green face", flat_button((100, 130, 100)), ["BUY", "BUY", "RESUME", "RESUME"])]:
            with self.subTest(name):
                found = self.faults(hud.time_frame, button)
                self.assertEqual(sorted(f.split(": ")[1].split(" ")[0] for f in found), captions, found)
                for f in found:
                    self.assertIn("below 4.5:1", f)


def dark_button(w, h, hover=False):
    """The play screens' button as it was before it took the menu's green:
    a dark face with a faint gloss."""
    base = (34, 104, 52) if not hover else (40, 120, 60)
    img = common.new(w, h)
    d = ImageDraw.Draw(img)
    r = h // 2
    d.rounded_rectangle([1, 3, w - 2, h - 1], r, fill=common.rgba(common.shade(base, 0.6)))
    img.alpha_composite(lighting.lit_box((w, h), (1, 1, w - 2, h - 4), r, base, top=1.0 if hover else 1.1,
                                         bottom=0.85, light=0.45, dark=0.3, edge=3))
    d.rounded_rectangle([1, 1, w - 2, h - 4], r, outline=painters.INK, width=2)
    gloss = common.new(w, h)
    ImageDraw.Draw(gloss).rounded_rectangle([8, 5, w - 9, h // 2], r // 2, fill=(255, 255, 255, 20))
    img.alpha_composite(gloss)
    return img


def flat_button(colour):
    def paint(w, h, hover=False):
        img = common.new(w, h)
        ImageDraw.Draw(img).rounded_rectangle([0, 0, w - 1, h - 1], h // 2, fill=colour + (255,))
        return img
    return paint


class ButtonGreenRule(unittest.TestCase):
    """The play screens' buttons beside the menu's: the shipped pictures
    pass; the darker green they once had, a teal one and a hover picture
    that is the resting one fail, each for the states that differ."""

    def faults(self, button):
        with tempfile.TemporaryDirectory() as root:
            gui = common.new(513, 513)
            gui.alpha_composite(button(235, 65, False), (0, 86))
            gui.alpha_composite(button(235, 68, True), (0, 226))
            gui.save(os.path.join(root, "gui.png"))
            menu.rows(*menu.BUTTON, menu.button_row).save(os.path.join(root, "menu_button.png"))
            found = []
            check_hud.check_button_greens(root, {"GUI": "gui.png", "MENU_BUTTON": "menu_button.png"}, found.append)
            return found

    def test_cases(self):
        def teal(w, h, hover=False):
            with mock.patch.dict(common.PAL, leaf=(60, 170, 170)), \
                    mock.patch.object(painters, "BUTTON_HOVER", (110, 215, 215)):
                return painters.button(w, h, hover)

        for name, button, states in [
                ("shipped", painters.button, []),
                ("old dark green", dark_button, ["at rest", "hovered"]),
                ("teal", teal, ["at rest", "hovered"]),
                ("hover as at rest", lambda w, h, hover=False: painters.button(w, h, False), ["hovered"])]:
            with self.subTest(name):
                found = self.faults(button)
                self.assertEqual([s for s in ("at rest", "hovered") if any(s in f for f in found)], states, found)
                self.assertEqual(len(found), len(states), found)



def short_time_frame(w, h):
    """The time frame as it once was: 26 rows, the closed sign's letters
    reaching its lit edge and rim."""
    with mock.patch.object(hud, "TIME_FRAME_ROWS", 26):
        return hud.time_frame(w, h)


def narrow_time_frame(w, h):
    """The shipped frame with its sides drawn in past the time bar's ends."""
    img = common.new(w, h)
    img.alpha_composite(hud.time_frame(w - 60, h), (30, 0))
    return img


class FrameHoldsRule(unittest.TestCase):
    """The closed sign and the full time bar lie on the time frame's track,
    placed as the game's source places them."""

    def faults(self, frame):
        with tempfile.TemporaryDirectory() as root:
            font_data(root, fonts.Glyphs(FONT_COND_BOLD, 23, 3, False, margin=fonts.TITLE_MARGIN, narrow=0.2))
            font = check_hud.scene_text.Font.load_title(root)
            rows = check_hud.glyph_rows(root, next(check_hud.ET.parse(os.path.join(root, "resources.xml"))
                                                   .getroot().iter("FontFi")))
        gui = common.new(513, 513)
        gui.alpha_composite(frame(347, 38), (92, 475))
        found = []
        check_hud.check_frame_holds(gui, font, rows, TEXTS, check_hud.frame_layout(), found.append)
        return [f.split(" at ")[0].split("HUD: ")[1] for f in found]

    def test_cases(self):
        for name, frame, expected in [
            ("shipped", hud.time_frame, []),
            ("26 rows, the sign on the foot", short_time_frame, ["the closed sign"]),
            ("sides inside the bar's ends", narrow_time_frame, ["the full time bar"]),
            ("no track at the top", lambda w, h: common.new(w, h), ["the time frame shows no track"]),
        ]:
            with self.subTest(name):
                self.assertEqual(self.faults(frame), expected)

    def test_layout_is_read_from_the_game(self):
        layout = check_hud.frame_layout()
        (l, r, t, b), at = layout["frame"]
        self.assertEqual((r - l, b - t), (347, 38))
        bl, bt, br, bb = layout["bar"]
        self.assertTrue(at[0] < bl < br <= at[0] + r - l and at[1] <= bt < bb <= at[1] + b - t, layout)

def square_need_part(w, h):
    """The goal bar with its need part a block whose end is as tall as the
    bar, eight columns short of the need mark."""
    img = common.new(w, h)
    top, bottom = hud.GOAL_FILL_ROWS
    ImageDraw.Draw(img).rectangle([2, top, hud.GOAL_NEED - 9, bottom - 1], fill=common.PAL["sun"] + (255,))
    return img


class LeftPanelRule(unittest.TestCase):
    """The shipped left panel passes. An L that starts at the window's left
    edge and ends at the picture's bottom (as it once did) puts "Cash" on its
    rim and shows the rim and the gold stub behind it at the edge; a goal bar
    painted whole across its cell (as it once was) runs under the goal
    labels and ends square at the need mark; so do a need part that ends
    square before the mark and a track that the goal labels touch."""

    @classmethod
    def setUpClass(cls):
        data = os.path.join(HERE, "..", "..", "..", "Resources", "Data")
        import xml.etree.ElementTree as ET
        cls.font = check_hud.scene_text.Font.load_title(data)
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        cls.rows = check_hud.glyph_rows(data, next(el for el in root.iter("FontFi")))

    def faults(self, bar=None, **constants):
        with mock.patch.multiple(hud, HUD_LEFT_CUT=hud.HUD_LEFT_CUT, **constants):
            icons = common.new(512, 512)
            icons.alpha_composite(hud.hud_left(317, 98, (-19, -13), radius=24), (142, 325))
            icons.alpha_composite(painters.panel(20, 78, radius=6), (142, 345))
            left = hud.left_menu()
        if bar:
            left.paste(bar(268, 24), (8, 109))
        found = []
        check_hud.check_left_panel({"ICONS": icons, "LEFT_MENU": left}, self.font, self.rows, TEXTS, found.append)
        return sorted(f.split(" at ")[0].split(" from ")[0].split(" (")[0] for f in found)

    def test_cases(self):
        for name, bar, constants, expected in [
            ("shipped", None, {}, []),
            ("L from the left edge", None, {"HUD_LEFT_BAR": (0, -40, 298, 46), "HUD_LEFT_ARM": (0, -40, 176, 99)},
             ["HUD: the text CASH", "HUD: the window's left edge shows a rim or another picture"]),
            ("bar across its cell", lambda w, h: painters.bar(w, h, common.PAL["sun"]), {},
             ["HUD: the goal bar stopped", "HUD: the text MENU_EXPERT",
              "HUD: the text MENU_NORMAL"]),
            # the need part as a plain block: it stops short of the mark,
            # so nothing shows in the mark's column, yet it ends square
            ("need part ending square before the mark", square_need_part, {}, ["HUD: the goal bar stopped"]),
            # the track raised until the goal labels' letters rest on it
            ("track touching the goal labels", None, {"GOAL_TRACK": (8, 18, 276, 34)},
             ["HUD: the text MENU_EXPERT", "HUD: the text MENU_NORMAL"]),
        ]:
            with self.subTest(name):
                self.assertEqual(self.faults(bar, **constants), expected)


def rounded_time_frame(w, h):
    """The time frame as it once was: a whole rounded box from the top row,
    its rim running along the screen's edge."""
    img = common.new(w, h)
    ImageDraw.Draw(img).rounded_rectangle([0, 0, w - 1, hud.TIME_FRAME_ROWS - 1], 13, fill=(91, 66, 14, 255))
    ImageDraw.Draw(img).rounded_rectangle([3, 3, w - 4, hud.TIME_FRAME_ROWS - 4], 10, fill=(20, 50, 90, 255))
    return img


def whole_corner_frame(w, h):
    """The corner frame as it once was: a whole panel ending at the screen's
    right edge, its top cut by the top edge, with the hole over the sign."""
    img = common.new(w, h)
    img.alpha_composite(painters.panel(1024 - hud.HUD_FRAME_AT[0], h, radius=24), (0, 0))
    hole = hud.hud_corner_frame(w, h).getchannel("A").point(lambda a: 255 if a else 0)
    img.putalpha(Image.composite(img.getchannel("A"), hole, hole))
    return img


class EdgeRule(unittest.TestCase):
    """The shipped pieces at the screen's edges run on past them; a time
    frame whose rim and rounded corners meet the top edge and a corner
    frame cut by the top and right edges (as they once were) fail, and so
    does a left panel that starts at the window's left edge."""

    def faults(self, frame=hud.time_frame, corner_frame=hud.hud_corner_frame, **constants):
        with mock.patch.multiple(hud, HUD_LEFT_CUT=hud.HUD_LEFT_CUT, **constants):
            gui = common.new(513, 513)
            gui.alpha_composite(hud.hud_corner(107, 74), (301, 0))
            gui.alpha_composite(frame(347, 38), (92, 475))
            icons = common.new(512, 512)
            icons.alpha_composite(hud.hud_left(317, 98, (-19, -13), radius=24), (142, 325))
            icons.alpha_composite(painters.panel(20, 78, radius=6), (142, 345))
            icons.alpha_composite(corner_frame(130, 88), (345, 423))
            icons.alpha_composite(painters.bar(344, 16, common.PAL["panel_light"]), (1, 423))
            left = hud.left_menu()
        found = []
        check_hud.check_edge_pieces({"GUI": gui, "ICONS": icons, "LEFT_MENU": left}, found.append)
        return [f.split(" edge cuts")[0].split("screen's ")[1] for f in found]

    def test_cases(self):
        for name, pieces, expected in [
            ("shipped", {}, []),
            # the rim along the edge and both upper corners
            ("rounded time frame", {"frame": rounded_time_frame}, ["top"]),
            ("whole corner frame", {"corner_frame": whole_corner_frame}, ["right"]),
            ("L from the left edge", {"HUD_LEFT_BAR": (0, -40, 298, 46), "HUD_LEFT_ARM": (0, -40, 176, 99)},
             ["left"]),
        ]:
            with self.subTest(name):
                self.assertEqual(self.faults(**pieces), expected)


if __name__ == "__main__":
    unittest.main()
