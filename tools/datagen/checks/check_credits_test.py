#!/usr/bin/python3
"""The data check's rules for the credits, against small fixtures: headings
each with a line under them give no fault, an ornament in the heading style
is no heading, the title may stand alone, and a heading right above another
or above nothing gives its fault. A panel under every row where a line shows, from its fade in to the
end of its fade out, gives no fault; one that starts or ends inside those
rows, a line of several rows that reaches below it, a slower fade in the
scroller's source that takes the lines higher, or a panel that runs into
the page's banner or Back button gives its own.

    /usr/bin/python3 tools/datagen/checks/check_credits_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_credits  # noqa: E402

# Headings at 1, 3, 4, 6, 8, 10 and 12, each with its line under it; the
# heading-style line 3 carries an ornament.
SOUND = ["Title", "subtitle", "* * *", "Design", "team", "Code", "team", "Art", "us",
         "Sound", "us", "Thanks", "testers"]


def credits(lines, copyright="(c) us"):
    texts = {"CREDITS_%d" % n: text for n, text in enumerate(lines, 1)}
    texts["COPYRIGHT"] = copyright
    return texts


class Credits(unittest.TestCase):
    def faults(self, texts):
        found = []
        check_credits.check(texts, found.append)
        return found

    def test_every_heading_with_a_line_under_it(self):
        self.assertEqual(self.faults(credits(SOUND)), [])

    def test_a_heading_without_a_line_of_its_own(self):
        def changed(**lines):
            out = list(SOUND)
            for key, text in lines.items():
                out[int(key[1:]) - 1] = text
            return out
        cases = [
            (changed(n3="Made with care by"),
             'CREDITS_3: the heading "Made with care by" is followed at once by the heading CREDITS_4 "Design"'),
            (changed(n5=""), 'CREDITS_4: the heading "Design" has no line under it'),
            (changed(n13=" "), 'CREDITS_12: the heading "Thanks" has no line under it'),
            # the title may stand alone; a heading under it may not follow at once
            (changed(n2="", n3="Made by"),
             'CREDITS_3: the heading "Made by" is followed at once by the heading CREDITS_4 "Design"'),
        ]
        for lines, fault in cases:
            with self.subTest(fault=fault):
                self.assertEqual(self.faults(credits(lines)), [fault])

    def test_the_title_may_stand_alone(self):
        self.assertEqual(self.faults(credits(["Title", ""] + SOUND[2:])), [])

    def test_missing_texts_count_as_empty_lines(self):
        texts = credits(SOUND)
        del texts["CREDITS_7"]
        self.assertEqual(self.faults(texts), ['CREDITS_6: the heading "Code" has no line under it'])


# The panel's fixture: fonts without sheets (letters fill their cells), the
# names' font 20 high at 0.85, the headings' 30; the scroller's lines rise 25
# a second and fade over 1.275 s, so they show from 220 - 31.9 down to
# 580 + 30. The panel's picture is opaque throughout; the banner's rows run
# 100-170, the Back button's 640-701.
SCROLLER = """class CCreditsScroller {
    static constexpr float START_X = 512.0f;
    static constexpr float SCROLL_SPEED = 25.0f;
    static constexpr float FADE_SPEED = %s;
    static constexpr float FADE_IN_LINE = 580.0f;
    static constexpr float FADE_OUT_LINE = 220.0f;
};"""
FONTS = ('<Font id="FONT_TEXT" path="none.png" height="20"/>'
         '<FontFi id="FONT_TITLE" path="none.png" height="30"/>')
MENU = """<Menu><item id="MAIN_5" type="_SIMPLE" image_id="BUTTON" x="512" y="530">
<item id="CREDITS_HEADER" type="_HEADER" image_id="BANNER" x="512" y="100" r_left="0" r_top="0" r_right="420" r_bottom="70"/>
<item id="CREDITS_BACK" type="_SIMPLE" image_id="BUTTON" x="512" y="%d" r_left="0" r_top="0" r_right="240" r_bottom="61"/>
</item></Menu>"""
SCENE = """<Base><show menu_item="%s"/>
<object type="0" image="BACKDROP_CREDITS_PANEL" x="212" y="%d"/></Base>"""


class Panel(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.repo = os.path.join(self.tmp.name, "repo")
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(os.path.join(self.repo, "game"))
        os.makedirs(self.data)
        from PIL import Image
        for name, size in (("banner", (420, 70)), ("button", (240, 183))):
            Image.new("RGBA", size, (40, 90, 160, 255)).save(os.path.join(self.data, name + ".png"))
        self.write(os.path.join(self.data, "resources.xml"),
                   '<Resources>%s<Image id="BANNER" path="banner.png"/><Image id="BUTTON" path="button.png"/>'
                   '<Image id="BACKDROP_CREDITS_PANEL" path="panel.png"/></Resources>' % FONTS)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)

    def faults(self, top=180, height=440, fade="200.0f", back=640, page="MAIN_5", texts=None):
        from PIL import Image
        Image.new("RGBA", (600, height), (10, 26, 52, 255)).save(os.path.join(self.data, "panel.png"))
        self.write(os.path.join(self.repo, "game", "credits_scroller.h"), SCROLLER % fade)
        self.write(os.path.join(self.data, "menu.xml"), MENU % back)
        self.write(os.path.join(self.data, "menu scene.xml"), SCENE % (page, top))
        found = []
        check_credits.check_panel(self.data, found.append, self.repo, texts)
        return found

    def test_the_lines_show_only_inside_the_panels_rim(self):
        holds = "menu scene.xml: BACKDROP_CREDITS_PANEL holds letters in rows %d-%d inside its rim; " \
                "the credits show in rows %s-610, fading in above y 580 and out above y 220"
        cases = [({}, []),
                 # the old panel from 205: the fading lines rise over its top
                 (dict(top=205, height=415), [holds % (211, 614, 188)]),
                 # a panel ending 20 rows higher leaves the lines fading in
                 (dict(height=420), [holds % (186, 594, 188)]),
                 # fading half as fast, the lines rise 64 rows while they fade
                 (dict(fade="100.0f"), [holds % (186, 614, 156)])]
        for change, faults in cases:
            with self.subTest(change=change):
                self.assertEqual(self.faults(**change), faults)

    def test_a_line_of_several_rows_reaches_lower(self):
        # A name opening with an empty row draws its letters one cell (20 at
        # 0.85, 17) lower: 580 + 34 still ends on the rim at 614; a second
        # empty row takes it to 631. An empty row over a heading moves no
        # letter higher.
        holds = "menu scene.xml: BACKDROP_CREDITS_PANEL holds letters in rows 186-614 inside its rim; " \
                "the credits show in rows 188-%s, fading in above y 580 and out above y 220"
        cases = [(credits(SOUND), []),
                 (credits(["Title", "\nsubtitle"] + SOUND[2:]), []),
                 (credits(["\nTitle"] + SOUND[1:]), [holds % 640]),
                 (credits(["Title", "\n\nsubtitle"] + SOUND[2:]), [holds % 631]),
                 (credits(SOUND, copyright="(c) us\nand\nthem"), [holds % 631])]
        for texts, faults in cases:
            with self.subTest(texts=texts):
                self.assertEqual(self.faults(texts=texts), faults)

    def test_the_panel_clear_of_the_banner_and_the_back_button(self):
        near = "menu scene.xml: BACKDROP_CREDITS_PANEL in rows %d-%d comes within 4 of %s in rows %d-%d"
        cases = [(dict(top=174, height=446), []),
                 (dict(top=172, height=448), [near % (172, 620, "CREDITS_HEADER", 100, 170)]),
                 (dict(back=623), [near % (180, 620, "CREDITS_BACK", 623, 684)]),
                 (dict(back=624), [])]
        for change, faults in cases:
            with self.subTest(change=change):
                self.assertEqual(self.faults(**change), faults)

    def test_no_panel_or_no_constants(self):
        self.assertEqual(self.faults(page="MAIN_4"),
                         ["menu scene.xml: no BACKDROP_CREDITS_PANEL shows on the credits page"])
        self.assertEqual(self.faults(fade="speed"),
                         ["game/credits_scroller.h: cannot read where the credits show "
                          "(FADE_SPEED: no single number at offset 158)"])


if __name__ == "__main__":
    unittest.main()
