#!/usr/bin/python3
"""The data check's rule that the menu backdrop keeps its decoration off the
buttons, on a small menu and scene: the sound scene gives no fault, each
broken one its own.

    /usr/bin/python3 tools/datagen/checks/check_menu_decor_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image, ImageDraw  # noqa: E402

import check_menu_decor  # noqa: E402

RESOURCES = """<Resources><SetDefaults path="Resources/Data/"/>
<Image id="SEA" path="sea.png" coverage="-1"/>
<Image id="CORAL" path="coral.png" coverage="-1"/>
<Image id="PLANT" path="plant.png" coverage="-1"/>
<Image id="CLAM" path="clam.png" coverage="-1"/>
<Image id="FISH" path="fish.png" coverage="-1"/>
<Image id="BUTTON" path="button.png" coverage="-1"/>
<Image id="ARROWS" path="arrows.png" coverage="-1"/>
<Image id="TRAY" path="tray.png" coverage="-1"/>
<Image id="STRIP" path="strip.png" coverage="-1"/>
<Image id="NOTCHED" path="notched.png" coverage="-1"/>
<FontFi id="FONT_TITLE" path="f.png" data_path="f.dat" height="40"/>
</Resources>"""

# The root page: a 200 x 60 button at x 412-612, y 600-660. The options page
# under it: a screen-size chooser, its arrows 40 x 40 at x 280-320 and, 400
# to the right, x 680-720, both y 500-540; the label of the chooser on the
# backdrop, its letters (the whole 40-row cell of a font without a sheet)
# rows 439.5-479.5.
MENU = """<Menu>
<item id="MAIN_3" type="_SIMPLE" image_id="BUTTON" x="512" y="600" r_right="200" r_bottom="60">
<item id="SIZE_LABEL" type="_HEADER" text_id="MENU_SCREEN_SIZE" font_id="FONT_TITLE" x="200" y="440"
 r_right="0" r_bottom="40"/>
<item id="MODES" type="_DISPLAYMODE" image_id="ARROWS" options_id="2" x="300" y="500" x_disp="400"
 r_right="40" r_bottom="40" r1_left="40" r1_right="80" r1_bottom="40"/>
</item>
</Menu>"""


def still(image, x, y, rule="<show/>"):
    return '%s<object type="0" image="%s" x="%d" y="%d"/>' % (rule, image, x, y)


def plant(x, y, lo, hi):
    """A 20 x 100 stalk swaying about the middle of its foot."""
    return ('<show/><object type="2" image="PLANT" x="%d" y="%d" r_c_x="10" r_c_y="100" min_angle="%s"'
            ' max_angle="%s" speed_r="0.2"/>' % (x, y, lo, hi))


def clam(x, y):
    """Two frames of 40 x 40: the first solid on its lower half, the second
    whole."""
    return ('<show/><object type="4" image="CLAM" x="%d" y="%d" r_left="0" r_right="40" r_top="0" r_bottom="40">'
            '<animation max_frame_x="2" max_frame_y="1" last_frame_x="1" loop="1"'
            ' double_action_every_iteration="1"/></object>' % (x, y))


class DecorOffButtons(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name

        def save(name, size, boxes=(), fill=(200, 80, 60, 255)):
            img = Image.new("RGBA", size)
            for box in boxes:
                ImageDraw.Draw(img).rectangle(box, fill=fill)
            img.save(os.path.join(self.data, name))

        save("sea.png", (1024, 768), [(0, 0, 1023, 767)], (30, 90, 160, 255))
        # a 50 x 50 coral on its cell's lower left, a faint shadow to its right
        save("coral.png", (80, 60), [(0, 10, 49, 59)])
        ImageDraw.Draw(img := Image.open(os.path.join(self.data, "coral.png"))).rectangle(
            (50, 10, 79, 59), fill=(0, 0, 0, 60))
        img.save(os.path.join(self.data, "coral.png"))
        save("plant.png", (20, 100), [(0, 0, 19, 99)], (60, 170, 70, 255))
        save("clam.png", (80, 40), [(0, 20, 39, 39), (40, 0, 79, 39)], (240, 200, 210, 255))
        save("fish.png", (40, 20), [(0, 0, 39, 19)], (250, 160, 40, 255))
        save("button.png", (200, 180), [(0, 0, 199, 179)], (90, 190, 100, 255))
        save("arrows.png", (80, 120), [(0, 0, 79, 119)], (250, 150, 40, 255))
        save("tray.png", (240, 100), [(0, 0, 239, 99)], (20, 40, 70, 255))
        # a dark strip across the screen, and one with a corner left open
        save("strip.png", (1024, 40), [(0, 0, 1023, 39)], (44, 50, 64, 255))
        save("notched.png", (1024, 40), [(10, 0, 1023, 39), (0, 10, 9, 39)], (44, 50, 64, 255))
        for name, text in (("resources.xml", RESOURCES), ("menu.xml", MENU)):
            with open(os.path.join(self.data, name), "w") as f:
                f.write(text)

    def tearDown(self):
        self.tmp.cleanup()

    def faults(self, *objects):
        with open(os.path.join(self.data, "menu scene.xml"), "w") as f:
            f.write("<Base>%s%s</Base>" % (still("SEA", 0, 0), "".join(objects)))
        found = []
        check_menu_decor.check(self.data, found.append)
        return found

    def test_decoration_beside_the_buttons_passes(self):
        self.assertEqual(self.faults(
            still("CORAL", 100, 600),
            # its faint shadow alone reaches under the button's left end
            still("CORAL", 352, 560),
            plant(800, 560, -6, 6),
            clam(620, 500),
            # a fish swims behind the buttons
            '<show/><object type="1" image="FISH" x="450" y="610" speed_x="30" min_x="-60" max_x="1044"/>',
            # shown on the root page only, under the chooser's arrow
            still("CORAL", 280, 500, '<hide menu_root="MAIN_3"/>'),
            # a tray the root page's button stands on whole, its foot just
            # inside the screen
            still("TRAY", 392, 580),
            still("TRAY", 700, 660, '<show menu_item="MAIN_3"/>'),
            # ground across the whole foot of the root page
            still("STRIP", 0, 728, '<hide menu_root="MAIN_3"/>'),
        ), [])

    def test_decoration_behind_a_control_is_found(self):
        cases = [
            ("a coral under the root page's button", [still("CORAL", 480, 620)],
             "CORAL at (480, 620) stands behind MAIN_3 on the root page"),
            ("a coral that stops 2 short of the button", [still("CORAL", 360, 540)],
             "CORAL at (360, 540) stands behind MAIN_3 on the root page"),
            ("a coral under the chooser's second arrow", [still("CORAL", 690, 520)],
             "CORAL at (690, 520) stands behind MODES on the page MAIN_3/"),
            ("a coral hidden on the root page, shown under the arrow", [still("CORAL", 280, 520, '<show menu_item="MAIN_3"/>')],
             "CORAL at (280, 520) stands behind MODES on the page MAIN_3/"),
            # upright it stands 12 clear of the button; leaning towards it its
            # top reaches in
            ("a plant swaying into the button", [plant(376, 560, -20, 20)],
             "PLANT at (376, 560) stands behind MAIN_3 on the root page"),
            # its first frame keeps 5 below the button
            ("a clam whose second frame reaches the button", [clam(420, 645)],
             "CLAM at (420, 645) stands behind MAIN_3 on the root page"),
            # its top row 4 under the label's letters
            ("a coral tip in the rows of a label", [still("CORAL", 100, 473, '<show menu_item="MAIN_3"/>')],
             "CORAL at (100, 473) stands in the rows 439-479 of SIZE_LABEL on the page MAIN_3/"),
            ("a board whose foot runs off the screen", [still("TRAY", 700, 668)],
             "TRAY at (700, 668) runs off the screen"),
            ("a tray the button overhangs", [still("TRAY", 420, 580)],
             "TRAY at (420, 580) stands behind MAIN_3 on the root page"),
            # ground only while it lies whole across the foot: lifted off it,
            # or with a corner open, it is a board cut by the screen's sides
            ("a strip lifted off the foot", [still("STRIP", 0, 700)],
             "STRIP at (0, 700) runs off the screen"),
            ("a strip with an open corner", [still("NOTCHED", 0, 728)],
             "NOTCHED at (0, 728) runs off the screen"),
        ]
        for name, objects, want in cases:
            with self.subTest(name):
                found = self.faults(*objects)
                self.assertTrue(any(want in f for f in found), found)

    def test_a_plant_standing_upright_beside_the_button_passes(self):
        self.assertEqual(self.faults(plant(376, 560, 0, 0)), [])


if __name__ == "__main__":
    unittest.main()
