#!/usr/bin/python3
"""The data check's rules for the wish bubble: the shipped pictures pass.
Water that fills its whole rectangle (as it once did), an oval body, a
single corner pixel of the water put back, a surface frame that runs to the
strip's end (the last frame among them) and a picture painted right under
the water's rectangle (which the game shows at the top level) are each
reported for the sizes they spill in. An icon recoloured like another wish's,
the uniform pale wash that once greyed the icons and an opaque band that
greys them only as it passes below full water are reported for the pairs
of wishes they bring together. The pale band that once washed out the
middle of the icons, a surface line drawn as thick as a band and water made
opaque in its deep rows are reported as a band; a thin opaque surface line
is not.

    /usr/bin/python3 tools/datagen/checks/check_bubble_test.py"""

import os
import sys
import unittest
from unittest import mock

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_bubble  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")
BOTH = ["single-icon", "interior"]


def rectangle_water(water):
    """The water as it once was: its whole rectangle at alpha 150."""
    water[423:485, 0:116] = 150


def oval_body(body):
    """The bodies as they once were: ovals in their pictures."""
    for l, r, t, b in ((0, 88, 384, 448), (0, 122, 448, 512)):
        plane = Image.new("L", (r - l, b - t))
        ImageDraw.Draw(plane).ellipse([1, 1, r - l - 2, b - t - 2], fill=230)
        body[t:b, l:r] = np.asarray(plane)


def corner_pixel(water):
    water[423, 0] = 200


def strip_end(frame):
    """The surface strip's frame `frame` with a line down its 81st column,
    which only the single-icon size shows, at its right end."""
    def change(water):
        water[frame * 13:(frame + 1) * 13, 80] = 220
    return change


def below_the_water(water):
    water[485:487, 10:20] = 255


class BubbleWaterRule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.body, cls.water = (a[:, :, 3].copy() for a in check_bubble.pictures(SHIPPED))

    def spilling(self, body_change=None, water_change=None):
        body, water = self.body.copy(), self.water.copy()
        if body_change:
            body_change(body)
        if water_change:
            water_change(water)
        found = []
        check_bubble.check_pictures(body, water, found.append)
        return [f.split("the ")[1].split(" wish")[0] for f in found], found

    def test_shipped_pictures_pass(self):
        found = []
        check_bubble.check(SHIPPED, found.append)
        self.assertEqual(found, [])

    def test_water_off_the_body_is_reported(self):
        cases = [
            ("rectangle water", None, rectangle_water, BOTH),
            ("oval body", oval_body, None, BOTH),
            ("water corner put back", None, corner_pixel, BOTH),
            ("surface line at the strip's end", None, strip_end(7), ["single-icon"]),
            ("surface line in the last frame only", None, strip_end(31), ["single-icon"]),
            ("picture under the water", None, below_the_water, BOTH),
        ]
        for name, body_change, water_change, sizes in cases:
            with self.subTest(name):
                named, found = self.spilling(body_change, water_change)
                self.assertEqual(named, sizes, found)

    def test_the_fault_names_the_first_level(self):
        _, found = self.spilling(water_change=below_the_water)
        # the rows under the rectangle show only once the water is all but
        # full: the single-icon body's last row is kept clear, as it borders
        # the interior body's cell, so the first of them shows a level early
        self.assertIn("first at level 68", found[0])

    def test_the_fault_names_the_frame(self):
        _, found = self.spilling(water_change=strip_end(31))
        self.assertIn("(surface frame 31)", found[0])


def own_pixels(atlas, box):
    """The icon's own pixels in `box` (left, top, right, bottom) of `atlas`,
    as the rule takes them: opaque enough and lighter than the outline."""
    l, t, r, b = box
    src = atlas[t:b, l:r]
    return (src[..., 3] >= 128) & (check_bubble.srgb_to_lab(src[..., :3])[..., 0] >= check_bubble.OUTLINE_L)


def recolour(image, box, like):
    """Paints the own pixels of the icon at `box` in the mean colour of the
    icon at `like`, both in the atlas `image`, keeping its outline."""
    def change(atlases):
        atlas = atlases[image]
        mean = atlas[like[1]:like[3], like[0]:like[2]][own_pixels(atlas, like)][:, :3].mean(axis=0)
        l, t, r, b = box
        cell = atlas[t:b, l:r]
        cell[own_pixels(atlas, box), :3] = np.round(mean).astype(np.uint8)
    return change


def pale_wash(atlases):
    """The water as it once was: one pale blue at alpha 150 all the way
    down, over the icons too."""
    water = atlases[check_bubble.WATER_IMAGE]
    fill = water[423:485, 0:116]
    fill[2:][fill[2:, :, 3] > 0] = (90, 170, 235, 150)


def opaque_band(atlases):
    """The strong band under the surface made opaque and ten rows deep: at
    full water it lies over the icons' tops only, lower down across their
    middles."""
    water = atlases[check_bubble.WATER_IMAGE]
    band = water[423:433, 0:116]
    band[band[:, :, 3] > 0] = (90, 170, 235, 255)


FULL_LEVEL = check_bubble.water_state(1.0)["level"]
ICONS = {w: (img, box) for w, img, box, _ in check_bubble.SINGLE_ICONS}
ICONS.update({item: (check_bubble.BODY_IMAGE, box) for item, box, _ in check_bubble.INTERIOR_ICONS})


class IconColourRule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.atlases = check_bubble.atlases(SHIPPED)

    def pairs(self, change):
        atlases = {k: v.copy() for k, v in self.atlases.items()}
        change(atlases)
        return {(size, a, b) for size, a, b, *_ in check_bubble.close_icons(atlases)}

    def test_icons_recoloured_like_another_wish_are_reported(self):
        cases = [
            ("rock painted stone grey", "ROCK", "STONE", ("interior", "STONE", "ROCK")),
            ("first food in the second's green", "food 1", "food 2", ("single-icon", "food 1", "food 2")),
            ("lamp on drawn with the off bulb's colour", "lamp on", "lamp off", ("single-icon", "lamp on", "lamp off")),
        ]
        for name, icon, like, pair in cases:
            with self.subTest(name):
                image, box = ICONS[icon]
                self.assertEqual(self.pairs(recolour(image, box, ICONS[like][1])), {pair})

    def test_the_old_wash_brings_rock_and_stone_together(self):
        found = self.pairs(pale_wash)
        self.assertIn(("interior", "STONE", "ROCK"), found)

    def test_a_band_that_greys_the_icons_below_full_water_is_reported(self):
        atlases = {k: v.copy() for k, v in self.atlases.items()}
        opaque_band(atlases)
        found = check_bubble.close_icons(atlases)
        self.assertTrue(found)
        self.assertTrue(all(level < FULL_LEVEL for *_, level, _ in found), found)
        # at full water alone the icons keep apart: only the levels below
        # it show the fault
        with mock.patch.object(check_bubble, "water_shares", lambda: [1.0]):
            self.assertEqual(check_bubble.close_icons(atlases), [])

    def test_the_fault_names_the_pair_and_the_water(self):
        atlases = {k: v.copy() for k, v in self.atlases.items()}
        recolour(*ICONS["ROCK"], ICONS["STONE"][1])(atlases)
        found = []
        check_bubble.check_icon_colours(atlases, found.append)
        self.assertEqual(len(found), 1, found)
        self.assertRegex(found[0], r"interior wish bubble the icons of STONE and ROCK come within \d+\.\d "
                                   r".*at water level \d+ with surface frame \d+$")


def old_band(atlases):
    """The water as it once was under its surface: two rows at 200 and six
    at 150 over the clear water, a band across the icons' middles."""
    fill = atlases[check_bubble.WATER_IMAGE][423:485, 0:116]
    for rows, alpha in ((slice(0, 6), 150), (slice(0, 2), 200)):
        part = fill[rows]
        part[part[:, :, 3] > 0, 3] = alpha


def thick_surface(atlases):
    """The surface strip's line drawn nine rows deep in every frame."""
    water = atlases[check_bubble.WATER_IMAGE]
    for frame in range(check_bubble.SURFACE_FRAMES):
        water[frame * 13 + 2:frame * 13 + 11, 0:121] = (110, 190, 250, 210)


def opaque_deep_water(atlases):
    """The clear water under the band made more than half opaque."""
    atlases[check_bubble.WATER_IMAGE][433:485, 0:116] = (70, 150, 230, 160)


def opaque_thin_line(atlases):
    """The surface line made fully opaque, two rows as shipped."""
    water = atlases[check_bubble.WATER_IMAGE]
    strips = water[0:check_bubble.SURFACE_FRAMES * 13, 0:121]
    strips[strips[:, :, 3] > 0, 3] = 255


class WaterBandRule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.water = check_bubble.atlases(SHIPPED)[check_bubble.WATER_IMAGE]

    def band(self, change):
        atlases = {check_bubble.WATER_IMAGE: self.water.copy()}
        change(atlases)
        found = []
        check_bubble.check_water_band(atlases[check_bubble.WATER_IMAGE], found.append)
        return found

    def test_bands_that_wash_the_icons_out_are_reported(self):
        for name, change in (("the old pale band", old_band), ("a thick surface line", thick_surface),
                             ("opaque deep water", opaque_deep_water)):
            with self.subTest(name):
                found = self.band(change)
                self.assertEqual(len(found), 1, found)
                self.assertRegex(found[0], r"more than 0.5 opaque on \d+ rows in a row over an icon .*"
                                           r"at water level \d+ with surface frame \d+: it washes the icon out$")

    def test_a_thin_opaque_surface_line_is_not_a_band(self):
        self.assertEqual(self.band(opaque_thin_line), [])


if __name__ == "__main__":
    unittest.main()
