#!/usr/bin/python3
"""The data check's rules for the overlay pages and the hint windows: the
shipped pictures pass; an inner page that ends where Resume stands (as it
once did, with "Save & exit" hanging below it), a hint window opened
over the shop's BUY or FINISH button and a training tip under SKIP are reported at
each button they cross; hint
tiles whose body or header lets the shop through, all over or at a
pin-hole, are reported under the texts on them.

    /usr/bin/python3 tools/datagen/checks/check_overlays_test.py"""

import os
import sys
import unittest
from unittest import mock

from PIL import ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_overlays as C  # noqa: E402
import check_scenes as S  # noqa: E402
import scene_text  # noqa: E402
import common  # noqa: E402
import gui_atlases  # noqa: E402
import message_panel  # noqa: E402
import painters as P  # noqa: E402

DATA = os.path.join(HERE, "..", "..", "..", "Resources", "Data")


def shipped():
    from PIL import Image
    return {rid: Image.open(os.path.join(DATA, "Images", name)).convert("RGBA")
            for rid, name in (("MESSAGE", "message.png"), ("GUI", "gui.png"))}


class ButtonRule(unittest.TestCase):
    def faults(self, pictures):
        found = []
        C.check_buttons(pictures, found.append)
        return sorted(f.split(" at (")[0] for f in found)

    def test_shipped_pictures_pass(self):
        self.assertEqual(self.faults(shipped()), [])

    def test_buttons_across_an_edge_fail(self):
        old_page = dict(shipped(), MESSAGE=None)
        l, _, r, _ = message_panel.MESSAGE_PAGE
        with mock.patch.object(message_panel, "MESSAGE_PAGE", (l, 326, r, 586)):
            old_page["MESSAGE"] = message_panel.message()
        cases = [
            ("page ending under Resume", old_page, None,
             ["bonus level's end page: the OK button", "briefing page: the OK button",
              "level complete page: the OK button",
              "level failed page: the TRY_AGAIN button", "pause page: the RESUME button",
              "pause page: the SAVE_AND_EXIT button"]),
            ("hint window over BUY", shipped(), 300,
             ["shop hint window of %d x %d tiles: the BUY button" % size
              for size in ((13, 5), (14, 5), (14, 6), (16, 5), (16, 6))]),
            ("hint window over FINISH", shipped(), 800,
             ["shop hint window of %d x %d tiles: the FINISH button" % size
              for size in ((13, 5), (14, 5), (14, 6), (16, 5), (16, 6))]),
        ]
        for name, pictures, hint_left, expected in cases:
            with self.subTest(name), mock.patch.object(C, "HINT_LEFT", hint_left or C.HINT_LEFT):
                self.assertEqual(self.faults(pictures), expected)

    def test_a_training_tip_under_skip_fails(self):
        # the two tips the game places under SKIP are reported once they are
        # no longer left out
        with mock.patch.object(C, "SKIP_UNDER", set()):
            found = []
            C.check_buttons(shipped(), found.append)
        self.assertEqual(sorted(f.split(", first")[0] for f in found),
                         ["training tip TIP_1 at (500, 588): the SKIP button at (765, 690) crosses its edge",
                          "training tip TIP_32 at (297, 507): the SKIP button at (765, 690) crosses its edge"])


class HintAlphaRule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.texts = S.read_texts(DATA)
        cls.fonts = scene_text.Font.load(DATA), scene_text.Font.load_title(DATA)

    def faults(self, body_alpha, header_alpha, hole=None):
        """`hole`: a box (left, top, right, bottom) of the tiles left
        see-through."""
        gui = common.new(513, 513)
        w, h = 80, 79
        header = P.panel(w, h + 40, radius=12, alpha=header_alpha, gloss=False, open_top=True).crop((0, 0, w, h))
        header.alpha_composite(P.panel(w, h - gui_atlases.HEADER_ROOM, (40, 102, 160), radius=12, alpha=header_alpha,
                                       gloss=False))
        gui.alpha_composite(header, (84, 325))
        gui.alpha_composite(P.panel(82, 108, radius=12, alpha=body_alpha, gloss=False, open_top=True), (0, 325))
        if hole:
            ImageDraw.Draw(gui).rectangle(hole, fill=(0, 0, 0, 0))
        found = []
        C.check_hint_alpha(gui, self.texts, *self.fonts, found.append)
        return found

    def test_cases(self):
        every = len(C.H.SHOP_HINTS)
        # the header's band lies on the body's picture: two layers of 200
        # still let a fifth of the shop through
        # a pin-hole of 2 x 2 pixels in a tile repeats with the tile under
        # every text, yet leaves a line's mean alpha above the least
        for name, body, header, hole, count, alpha in [
            ("opaque tiles", 255, 255, None, 0, None),
            ("translucent body", 235, 255, None, every, "alpha of 235 under its text at"),
            ("translucent header", 255, 200, None, every, "alpha of 243 under its text at"),
            ("pin-hole in the body", 255, 255, (38, 372, 39, 373), every, "alpha of 0 under its text at"),
            ("pin-hole in the header", 255, 255, (115, 340, 116, 341), every, "alpha of 0 under its text at"),
        ]:
            with self.subTest(name):
                found = self.faults(body, header, hole)
                self.assertEqual(len(found), count, found)
                for f in found:
                    self.assertIn(alpha, f)

    def test_shipped_tiles_pass(self):
        found = []
        C.check_hint_alpha(shipped()["GUI"], self.texts, *self.fonts, found.append)
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
