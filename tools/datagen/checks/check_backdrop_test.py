#!/usr/bin/python3
"""The data check's rule that the moving things of the menu backdrop keep
out of the rows of the texts a page draws onto it, on a small menu and
scene: the sound scene gives no fault, each broken one its own.

    /usr/bin/python3 tools/datagen/checks/check_backdrop_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image, ImageDraw  # noqa: E402

import check_backdrop  # noqa: E402

RESOURCES = """<Resources><SetDefaults path="Resources/Data/"/>
<Font id="FONT_TEXT" path="t.png" data_path="t.txt" height="20"/>
<FontFi id="FONT_TITLE" path="f.png" data_path="f.dat" height="44"/>
<Image id="FISH" path="fish.png" coverage="-1"/>
<Image id="PLANT" path="plant.png" coverage="-1"/>
<Image id="CLAM" path="clam.png" coverage="-1"/>
<Image id="BUTTON" path="button.png" coverage="-1"/>
<Image id="PANEL" path="panel.png" coverage="-1"/>
</Resources>"""

# The title font's letters take rows 6-37 of its 44-row cells (its sheet),
# font 0 has no sheet and counts whole. So the greeting's letters take rows
# 114-146 of the root page; the options page's check box label rows
# 303.5-335.5; the Back button's caption (rows 414-446) stands on its own
# picture; the root page's version line takes rows 735-747.
MENU = """<Menu>
<item id="GREETING" type="_GREETING" text_id="MENU_GREETING" font_id="FONT_TITLE" x="512" y="100"/>
<item id="MAIN_3" type="_SIMPLE" image_id="BUTTON" text_id="MENU_OPTIONS" font_id="FONT_TITLE" x="512" y="200">
<item id="FULL" type="_CHECK" image_id="CHECK" text_id="MENU_FULL" font_id="FONT_TITLE" x="560" y="300"
 x_disp="-380" centered="0" r_left="0" r_top="0" r_right="40" r_bottom="40"/>
<item id="BACK" type="_SIMPLE" image_id="BUTTON" text_id="MENU_BACK" font_id="FONT_TITLE" x="512" y="400"/>
</item>
<item id="MAIN_4" type="_SIMPLE" image_id="BUTTON" text_id="MENU_HIGH_SCORES" font_id="FONT_TITLE" x="512" y="460">
<item id="HIGH_SCORES_BACK" type="_SIMPLE" image_id="BUTTON" text_id="MENU_BACK" font_id="FONT_TITLE" x="872" y="640"/>
</item>
</Menu>"""


def panel(x=282, y=180):
    """The panel behind the high-score table (x 300-712, y 196-744), 452 x
    570; the fixture's scene ends with it unless a case says otherwise."""
    return '<show menu_item="MAIN_4"/><object type="0" image="PANEL" x="%d" y="%d"/>' % (x, y)


def fish(y, rule="<show/>"):
    """A fish 40 x 20 whose body takes rows 5-15 of its picture."""
    return ('%s<object type="1" image="FISH" x="0" y="%s" min_x="-60" max_x="1044" speed_x="30"/>'
            % (rule, y))


def plant(y, angle):
    """An 80 x 40 block swaying about its bottom middle."""
    return ('<show/><object type="2" image="PLANT" x="300" y="%s" r_c_x="40" r_c_y="40" min_angle="-%s"'
            ' max_angle="%s" speed_r="0.2"/>' % (y, angle, angle))


def stem(y, angle):
    """A 10 x 40 strip of the plant's picture swinging about its bottom
    middle."""
    return ('<show/><object type="2" image="PLANT" x="300" y="%s" r_left="0" r_top="0" r_right="10" r_bottom="40"'
            ' r_c_x="5" r_c_y="40" min_angle="-%s" max_angle="%s" speed_r="0.2"/>' % (y, angle, angle))


def clam(y, columns):
    """Two frames of 20 x 20: the first solid on rows 10-20, the second on
    all its rows."""
    return ('<show/><object type="4" image="CLAM" x="700" y="%s" r_left="0" r_right="20" r_top="0" r_bottom="20">'
            '<animation max_frame_x="%d" max_frame_y="1" last_frame_x="%d" loop="1"'
            ' double_action_every_iteration="1"/></object>' % (y, columns, columns - 1))


class BackdropRows(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name
        body = Image.new("RGBA", (40, 20))
        ImageDraw.Draw(body).rectangle([0, 5, 39, 14], fill=(250, 160, 40, 255))
        body.save(os.path.join(self.data, "fish.png"))
        Image.new("RGBA", (80, 40), (60, 170, 70, 255)).save(os.path.join(self.data, "plant.png"))
        frames = Image.new("RGBA", (40, 20))
        ImageDraw.Draw(frames).rectangle([0, 10, 19, 19], fill=(240, 200, 210, 255))
        ImageDraw.Draw(frames).rectangle([20, 0, 39, 19], fill=(240, 200, 210, 255))
        frames.save(os.path.join(self.data, "clam.png"))
        sheet = Image.new("RGBA", (30, 88))
        ImageDraw.Draw(sheet).rectangle([2, 6, 12, 37], fill=(255, 255, 255, 255))
        ImageDraw.Draw(sheet).rectangle([16, 50, 26, 70], fill=(255, 255, 255, 255))
        sheet.save(os.path.join(self.data, "f.png"))
        self.button(255)
        self.paint_panel(255)
        for name, text in (("resources.xml", RESOURCES), ("menu.xml", MENU)):
            with open(os.path.join(self.data, name), "w") as f:
                f.write(text)

    def tearDown(self):
        self.tmp.cleanup()

    def paint_panel(self, alpha, hole=None):
        """`hole`: a see-through box (left, top, right, bottom) of the panel."""
        img = Image.new("RGBA", (452, 570), (10, 26, 52, alpha))
        if hole:
            ImageDraw.Draw(img).rectangle(hole, fill=(10, 26, 52, 0))
        img.save(os.path.join(self.data, "panel.png"))

    def button(self, alpha):
        Image.new("RGBA", (206, 61), (90, 190, 100, alpha)).save(os.path.join(self.data, "button.png"))

    def faults(self, *objects, last=panel()):
        with open(os.path.join(self.data, check_backdrop.SCENE), "w") as f:
            f.write("<Base>%s%s</Base>" % ("".join(objects), last))
        found = []
        check_backdrop.check(self.data, found.append)
        return found

    def test_the_sound_scene_passes(self):
        # the first fish wholly behind the root page's button, the second
        # wholly behind the high-score board
        self.assertEqual(self.faults(fish(200), fish(380), plant(350, 2), clam(340, 2), clam(600, 2)), [])

    def test_each_crossing_is_found(self):
        cases = [
            ("a fish through the greeting", [fish(110)], "on the root page, where GREETING stands on the backdrop (rows 114-146)"),
            ("a fish through an option label", [fish(300)], "on the page MAIN_3/, where FULL stands on the backdrop (rows 303-335)"),
            ("a fish over the version line", [fish(725)], "the version and notice lines"),
            ("a plant swaying up into a label", [plant(350, 30)], "PLANT at (300, 350) passes over rows 335-"),
            # a thin stem reaches highest upright, in the middle of its
            # swing: at both ends its top stays below the label's rows
            ("a stem swinging up through a label", [stem(332, 40)], "PLANT at (300, 332) passes over rows 331-375"),
            ("a clam whose second frame reaches a label", [clam(330, 2)], "CLAM at (700, 330) passes over rows 330-350"),
            # the button takes rows 200-261 of the root page, the board rows
            # 180-750 of the high-score page: each one hides the fish's body
            # only in part
            ("a fish with its fins out round a button", [fish(190)],
             "swims half behind MAIN_3 on the root page: rows 195-205 against its rows 200-261"),
            ("a fish half behind the high-score board", [fish(170)],
             "swims half behind PANEL on the page MAIN_4/: rows 175-185 against its rows 180-750"),
        ]
        for name, objects, want in cases:
            with self.subTest(name):
                found = self.faults(*objects)
                self.assertTrue(any(want in f for f in found), found)

    def test_the_games_own_texts_need_an_opaque_panel_over_the_fish(self):
        want = "on the page MAIN_4/, where the high-score table stands on the backdrop"
        cases = [
            ("no panel", dict(last="")),
            ("the panel drawn under the fish", dict(last="", first=panel())),
            ("a panel short of the table's last rows", dict(last=panel(282, 170))),
            ("a panel the fish shows through", dict(alpha=215)),
            # opaque but for a window where the fish passes behind the table
            ("a panel with a see-through window", dict(hole=(100, 190, 300, 220))),
        ]
        for name, case in cases:
            with self.subTest(name):
                self.paint_panel(case.get("alpha", 255), case.get("hole"))
                found = self.faults(case.get("first", ""), fish(380), last=case.get("last", panel()))
                self.assertTrue(any(want in f for f in found), found)

    def test_a_caption_on_glass_stands_on_the_backdrop(self):
        self.button(200)
        found = self.faults(fish(400))
        self.assertTrue(any("where BACK stands on the backdrop (rows 414-446)" in f for f in found), found)

    def test_what_a_page_hides_or_covers_is_not_crossed(self):
        cases = [
            ("the fish hidden on the options page", [fish(290, '<hide menu_item="MAIN_3"/>')]),
            ("the fish shown on the options page only, clear of its label", [fish(100, '<show menu_item="MAIN_3"/>')]),
            ("a caption on its own button", [fish(400)]),
            ("the clam's first frame alone", [clam(330, 1)]),
            ("a fish that does not move", ['<show/><object type="1" image="FISH" x="0" y="100"/>']),
        ]
        for name, objects in cases:
            with self.subTest(name):
                self.assertEqual(self.faults(*objects), [])


if __name__ == "__main__":
    unittest.main()
