#!/usr/bin/python3
"""The data check's rules for the tanks' switches: the shipped data passes; a
tank whose lamp switch or built-in pump is painted over with the rail and
water around it fails, and so do a pump picture in the tank's own colours
and level stars that run over the lamp switch; so does a switch that the
game's tables move to where the tank's picture has none, and a game source
without those tables. A pump or lamp switch that is another device than its
wish icon shows fails, on the tank's side and on the icon's; so does a
lamp light spread evenly along the lid, or gathered away from the lamp,
and a pump the bought tank carries drawn smaller or larger than the
other tanks' pumps.

    /usr/bin/python3 tools/datagen/checks/check_switches_test.py"""

import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_switches  # noqa: E402

REPOSITORY = os.path.join(HERE, "..", "..", "..")
SHIPPED = os.path.join(REPOSITORY, "Resources", "Data")


def covered(box, dx):
    """Paints the box over with the tank beside it, dx pixels to the side:
    the control is gone, the rail and water run on."""
    def paint(img):
        l, t, r, b = box
        img.paste(img.crop((l + dx, t, r + dx, b)), (l, t))
    return paint


INK = (22, 34, 58, 255)


def redrawn(cell, draw):
    """The cell (left, right, top, bottom) emptied and drawn anew:
    draw(d, l, r, t, b) with an ImageDraw on the picture."""
    def paint(img):
        l, r, t, b = cell
        d = ImageDraw.Draw(img)
        d.rectangle([l, t, r - 1, b - 1], fill=(0, 0, 0, 0))
        draw(d, l, r, t, b)
    return paint


def stars_across(cell):
    """Level stars spread over the whole mark cell, as far as the lid's end."""
    def draw(d, l, r, t, b):
        for k in range(4):
            x = l + k * (r - l) // 4
            d.regular_polygon((x + 20, (t + b) // 2, 18), 5, fill=(255, 214, 90, 255), outline=INK)
    return redrawn(cell, draw)


def tank_coloured(cell, colour):
    """The pump's picture redrawn as a box in the tank's own colour."""
    return redrawn(cell, lambda d, l, r, t, b: d.rounded_rectangle([l + 4, t + 12, r - 5, b - 3], 5,
                                                                    fill=colour + (255,)))


def gauge(cell):
    """A round grey gauge with a dial in the cell, where a box pump was."""
    def draw(d, l, r, t, b):
        d.ellipse([l + 4, t + 10, r - 5, b - 3], fill=(150, 160, 170, 255), outline=INK, width=2)
        cx, cy = (l + r) // 2, (t + b) // 2 + 4
        d.ellipse([cx - 8, cy - 8, cx + 8, cy + 8], fill=(250, 234, 196, 255), outline=INK, width=2)
        d.line([(cx, cy), (cx + 5, cy - 6)], fill=(226, 64, 60, 255), width=2)
    return redrawn(cell, draw)


def plate_icon(box):
    """A wish icon (left, top, right, bottom) that shows a wall switch, a
    slate plate with a red rocker, not the lamp's bulb."""
    l, t, r, b = box

    def draw(d, l, r, t, b):
        cx = (l + r) // 2
        d.rounded_rectangle([cx - 20, b - 30, cx + 20, b - 2], 6, fill=(64, 70, 84, 255), outline=INK, width=2)
        d.rounded_rectangle([cx - 6, b - 25, cx + 6, b - 7], 3, fill=(226, 64, 60, 255), outline=INK, width=2)
    return redrawn((l, r, t, b), draw)


class SwitchRules(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copy(os.path.join(SHIPPED, "resources.xml"), self.root)
        os.makedirs(os.path.join(self.root, "Images"))
        for name in os.listdir(os.path.join(SHIPPED, "Images")):
            self.link(name)

    def tearDown(self):
        shutil.rmtree(self.root)

    def link(self, name):
        path = os.path.join(self.root, "Images", name)
        if os.path.lexists(path):
            os.unlink(path)
        os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images", name)), path)

    def broken(self, name, paint):
        """The shipped picture `name` with `paint` applied to it."""
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        paint(img)
        path = os.path.join(self.root, "Images", name)
        os.unlink(path)
        img.save(path)

    def faults(self, repository=None):
        found = []
        check_switches.check(self.root, found.append, repository)
        return found

    def test_shipped_data_passes(self):
        self.assertEqual(self.faults(), [])

    def test_hidden_or_covered_switches_fail(self):
        cases = [
            # the lamp's switch painted over: nothing to click on the lid
            ("aquarium_1.png", covered((186, 5, 222, 33), -60), "AQUARIUM_1 (pump build 0): where a click works the lamp"),
            ("aquarium_3.png", covered((186, 5, 222, 33), -60), "AQUARIUM_3 (pump build 1): where a click works the lamp"),
            # the bought tank without its pump: hover alone showed where it was
            ("aquarium_add.png", covered((3, 7, 57, 52), 100), "AQUARIUM_ADD (pump build 0): where a click works the pump"),
            # a pump in the rail's blue on the blue tank
            ("instruments.png", tank_coloured((421, 480, 3, 51), (90, 150, 190)),
             "AQUARIUM_1 (pump build 0): where a click works the pump"),
            # level stars as far as the lid's right end hide the lamp switch
            ("gui.png", stars_across((330, 494, 213, 275)), "AQUARIUM_2 (pump build 2): the level 4 mark covers"),
        ]
        for name, paint, fault in cases:
            with self.subTest(fault=fault):
                self.broken(name, paint)
                try:
                    found = self.faults()
                    self.assertTrue(any(f.startswith(fault) for f in found), found)
                finally:
                    self.link(name)

    def test_switches_that_are_not_their_wish_icons_device_fail(self):
        cases = [
            # the second pump build drawn as a gauge: the wish shows a box
            ("instruments.png", gauge((419, 466, 99, 146)),
             ["AQUARIUM_1 (pump build 1): the pump switch with the pump on does not read as its wish icon",
              "AQUARIUM_1 (pump build 1): the pump switch with the pump off does not read as its wish icon"]),
            # the bought tank's own pump drawn as a gauge
            ("aquarium_add.png", gauge((18, 54, 10, 50)),
             ["AQUARIUM_ADD (pump build 0): the pump switch with the pump off does not read as its wish icon"]),
            # the lamp-on and the lamp-off wish show a wall switch, the tanks a bulb
            ("instruments.png", plate_icon((190, 369, 248, 432)),
             ["AQUARIUM_%s (pump build 0): the lamp switch with the lamp on does not read as its wish icon" % look
              for look in ("1", "2", "3", "ADD")]),
            ("instruments.png", plate_icon((249, 369, 308, 432)),
             ["AQUARIUM_%s (pump build 0): the lamp switch with the lamp off does not read as its wish icon" % look
              for look in ("1", "2", "3", "ADD")]),
            # the pump-off wish shows a gauge: every tank's pump fails it
            ("instruments.png", gauge((350, 410, 395, 432)),
             ["AQUARIUM_2 (pump build 2): the pump switch with the pump off does not read as its wish icon"]),
        ]
        for name, paint, expected in cases:
            with self.subTest(fault=expected[0]):
                self.broken(name, paint)
                try:
                    found = self.faults()
                    for fault in expected:
                        self.assertTrue(any(f.startswith(fault) for f in found), (fault, found))
                finally:
                    self.link(name)

    def test_pump_drawn_smaller_or_larger_than_the_others_fails(self):
        # the bought tank's pump, which its body carries, cut to the place a
        # click works it (17..54 x 9..51), or blown up past the lid's end
        # (the rail and water beside it fill where it stood)
        cases = [((17, 9, 54, 51), "a smaller device"), ((0, 0, 84, 60), "a larger device")]
        for place, size in cases:
            with self.subTest(size=size):
                pump = (3, 7, 57, 52)

                def paint(img, place=place):
                    l, t, r, b = pump
                    device = img.crop(pump)
                    covered(pump, 100)(img)
                    pl, pt, pr, pb = place
                    w = pr - pl
                    h = min(pb - pt, round(w * (b - t) / (r - l)))
                    img.paste(device.resize((w, h), Image.LANCZOS), (pl, pb - h))
                self.broken("aquarium_add.png", paint)
                try:
                    found = self.faults()
                    self.assertTrue(any(f.startswith("AQUARIUM_ADD (pump build 0): the pump the tank carries shows")
                                        and size in f for f in found), found)
                finally:
                    self.link("aquarium_add.png")

    def test_lamp_light_that_misses_the_lamp_fails(self):
        def even_glow(img):
            # one soft glow along the whole lid, none gathered round the bulb
            img.paste((0, 0, 0, 0), (0, 0) + img.size)
            d = ImageDraw.Draw(img)
            d.ellipse([4, 4, 124, 60], fill=(255, 240, 170, 200))
            img.paste(img.filter(ImageFilter.GaussianBlur(8)))

        def halo_left(img):
            # the halo drawn round the lid's left end, far from the lamp
            img.paste((0, 0, 0, 0), (0, 0) + img.size)
            d = ImageDraw.Draw(img)
            d.ellipse([4, 4, 124, 60], fill=(255, 236, 160, 110))
            d.ellipse([8, 15, 32, 39], fill=(255, 214, 70, 220))
        for paint in (even_glow, halo_left):
            with self.subTest(glow=paint.__name__):
                self.broken("light_add.png", paint)
                try:
                    found = self.faults()
                    for look in ("1", "2", "3", "ADD"):
                        self.assertTrue(any(f.startswith("AQUARIUM_%s: while the lamp is on" % look) for f in found),
                                        found)
                finally:
                    self.link("light_add.png")

    def test_switches_are_measured_where_the_game_places_them(self):
        with open(os.path.join(REPOSITORY, check_switches.AQUARIUM_SOURCE), encoding="utf-8") as f:
            source = f.read()
        cases = [
            # the bought tank's pump clicked over its water, right of the pump it carries
            ("{12, 4, {401, 451, 0, 50}}", "{112, 4, {401, 451, 0, 50}}",
             "AQUARIUM_ADD (pump build 0): where a click works the pump"),
            # the first look's lamp switch clicked in the water under the lid
            ("{63, 9, {0, 160, 292, 314}}", "{63, 60, {0, 160, 292, 314}}",
             "AQUARIUM_1 (pump build 0): where a click works the lamp"),
            # a source that no longer holds the tables by these names
            ("COMPRESSOR_SWITCHES =", "PUMP_SWITCHES =", "shopfloor/aquarium_look.cpp: cannot read"),
        ]
        for old, new, fault in cases:
            with self.subTest(fault=fault):
                self.assertIn(old, source)
                game = os.path.join(self.root, "game")
                os.makedirs(os.path.join(game, "shopfloor"), exist_ok=True)
                with open(os.path.join(game, check_switches.AQUARIUM_SOURCE), "w", encoding="utf-8") as f:
                    f.write(source.replace(old, new))
                found = self.faults(game)
                self.assertTrue(any(f.startswith(fault) for f in found), found)


if __name__ == "__main__":
    unittest.main()
