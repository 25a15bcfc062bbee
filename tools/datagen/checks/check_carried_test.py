#!/usr/bin/python3
"""The data check's rule on the carried pictures the game also draws
mirrored: painted as the instruments atlas paints them, a tin's blank
label, a vitamin's cross or upright pill and a medicine's cross read the
same mirrored and pass; a digit, a letter or a "$" on a tin's label, and a
digit on a tipped bottle, fail. The shipped data passes; the same data with
a numbered tin planted in a view the game mirrors fails, naming the view.

    /usr/bin/python3 tools/datagen/checks/check_carried_test.py"""

import os
import sys
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image, ImageDraw  # noqa: E402

import carried  # noqa: E402
import check_carried as C  # noqa: E402
import heroine_scene  # noqa: E402
import instrument_props as IP  # noqa: E402
import painters as P  # noqa: E402
from common import fit  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
INK = (40, 20, 10, 255)


def cell_size(item):
    """The size of one view's cell in item's atlas column."""
    (_, l, r, t, b, views), _, _ = carried.CARE_ITEMS[item]
    return r - l, (b - t) // views


def tin(n, k, mark=None):
    """View k of food n's tin as its column paints it (one pixel in from
    the cell's edge), its label blank or bearing the text `mark` as large as
    the tins' own numbers."""
    def front(w, h):
        img = P.food(n, 40, 48, tin=True, digit=False)
        if mark:
            ImageDraw.Draw(img).text((20, 30), mark, font=P.font(24, True), fill=INK, anchor="mm")
        return fit(img, w, h)
    w, h = cell_size("food %d" % n)
    return IP.inset(lambda ww, hh: IP.turned(front, ww, hh, k))(w, h)


def bottle(item, k, mark=None):
    """View k of a vitamin or medicine as its column paints it, tipped; with
    `mark`, a vitamin whose round label bears that text instead of its sign."""
    def make():
        if item.endswith("vitamin"):
            img = P.vitamin(item.split()[0], 40, 56)
            if mark:
                d = ImageDraw.Draw(img)
                d.ellipse([9, 23, 31, 45], fill=(200, 240, 200, 255))
                d.text((20, 34), mark, font=P.font(20, True), fill=INK, anchor="mm")
            return img
        return P.medicine(int(item.split()[1]), 40, 64)
    w, h = cell_size(item)
    return IP.inset(IP.tipped(make))(w, h, k)


def brand(item, k, picture):
    return C.reads_wrong(picture, C.upright_turn(item, k), C.MARKS[C.kind(item)])


class MarksOfMirroredPictures(unittest.TestCase):
    def test_marks(self):
        # (what, item, view, picture, reads wrong mirrored)
        cases = []
        for n in (1, 2, 3, 4):
            for k in (1, 3):
                cases.append(("tin %d view %d, blank label" % (n, k), "food %d" % n, k, tin(n, k), False))
                cases.append(("tin %d view %d, its number" % (n, k), "food %d" % n, k, tin(n, k, str(n)), True))
        for mark, wrong in (("$", True), ("R", True), ("7", True), ("H", False)):
            cases.append(("tin 3 view 1 marked %s" % mark, "food 3", 1, tin(3, 1, mark), wrong))
        for item in ("growth vitamin", "cost vitamin", "medicine 1", "medicine 2"):
            for k in range(8):
                cases.append(("%s view %d" % (item, k), item, k, bottle(item, k), False))
        for k in (0, 2, 4, 6):
            cases.append(("growth vitamin view %d numbered 2" % k, "growth vitamin", k, bottle("growth vitamin", k, "2"),
                          True))
        for what, item, k, picture, wrong in cases:
            with self.subTest(what):
                self.assertEqual(brand(item, k, picture), wrong, C.mismatch(
                    picture, C.upright_turn(item, k), C.MARKS[C.kind(item)]))


class ShippedData(unittest.TestCase):
    def faults(self, planted=None, marks=None):
        """The rule's faults on the shipped data, with the view planted[1]
        of item planted[0] painted over by planted[2]."""
        out = []
        original = heroine_scene.Data.picture

        def picture(data, rid):
            img = original(data, rid)
            if planted:
                item, k, paint = planted
                (pid, l, r, t, b, views), _, _ = carried.CARE_ITEMS[item]
                if rid == pid:
                    img = img.copy()
                    top, bot = t + k * (b - t) // views, t + (k + 1) * (b - t) // views
                    img.paste(Image.new("RGBA", (r - l, bot - top)), (l, top))
                    img.alpha_composite(paint, (l, top))
            return img
        with mock.patch.object(heroine_scene.Data, "picture", picture), \
                mock.patch.dict(C.MARKS, marks or {}, clear=marks is not None):
            C.check(ROOT, out.append)
        return out

    def test_shipped_passes(self):
        self.assertEqual(self.faults(), [])

    def test_planted_number_on_a_mirrored_view_fails(self):
        faults = self.faults(("food 2", 1, tin(2, 1, "2")))
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("food 2", faults[0])
        self.assertIn("views 1", faults[0])

    def test_number_on_a_view_never_mirrored_passes(self):
        self.assertEqual(self.faults(("food 2", 0, tin(2, 0, "2"))), [])

    def test_item_without_a_known_mark_place_fails(self):
        marks = {k: v for k, v in C.MARKS.items() if k != "medicine"}
        faults = self.faults(marks=marks)
        self.assertEqual(sorted(f.split(":")[1].split(",")[0].strip() for f in faults), ["medicine 1", "medicine 2"])


if __name__ == "__main__":
    unittest.main()
