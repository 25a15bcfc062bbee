#!/usr/bin/python3
"""The comics' people hold what they hold: wherever a hand closes on a thing
(Grandpa's key and cane, the visitor's bag, the party's balloon and glass),
a hand of skin shows at its grip, the hand covers a part of the thing and
the thing shows beside the hand, coming out of it. The fish of the comic
panels are drawn in the boxes the data check is given for them.

    /usr/bin/python3 tools/datagen/makers/comic_art_test.py"""

import os
import sys
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import comic_art as CA  # noqa: E402
import comics  # noqa: E402
import painters  # noqa: E402
import shoe_sheets  # noqa: E402
from common import PAL  # noqa: E402

# How far from the grip the hand covers the thing, and how far the thing
# must show beside it (pixels of the figure's cell: the fist is some 9 wide).
COVERED, SHOWN = 3, 10
# The light and the ink bands move the skin's colour this much at most in
# the middle of a hand.
SKIN_TOLERANCE = 60


def grip_faults(body, things, at, skin):
    """What is wrong with a hand closing at `at` on the things' canvas: no
    hand there, or the thing out of its reach."""
    solid = np.asarray(body.getchannel("A")) >= 128
    held = np.asarray(things.getchannel("A")) >= 128
    rgb = np.asarray(body.convert("RGB"), dtype=np.int16)
    x, y = round(at[0]), round(at[1])
    ys, xs = np.mgrid[0:solid.shape[0], 0:solid.shape[1]]
    near = np.hypot(xs - at[0], ys - at[1])
    faults = []
    if not solid[y, x] or np.abs(rgb[y, x] - np.array(skin)).max() > SKIN_TOLERANCE:
        faults.append("no hand at %s (%s)" % ((x, y), tuple(rgb[y, x]) if solid[y, x] else "clear"))
    if not (held & solid & (near <= COVERED)).any():
        faults.append("the hand at %s closes on nothing" % ((x, y),))
    if not (held & ~solid & (near <= SHOWN)).any():
        faults.append("nothing shows beside the hand at %s" % ((x, y),))
    return faults


def held_faults(person, held=None):
    """The faults of every hand of a CAST entry; held: the things painted
    instead of the entry's own (where the hands still close at the entry's
    grips)."""
    look = person["look"]
    body, _ = CA.held_layers(look, shoe_sheets.shod, person["shoes"], person["held"])
    out = []
    for k, (hand, grip, paint) in enumerate(person["held"]):
        _, things = CA.held_layers(look, shoe_sheets.shod, person["shoes"], [(held or person["held"])[k]])
        out += ["%s: %s" % (paint.__name__, f) for f in grip_faults(body, things, CA.grip_place(look, grip),
                                                                 look.get("skin", PAL["skin"]))]
    return out


class HandsOnWhatTheyHold(unittest.TestCase):
    def test_every_held_thing_is_in_its_hand(self):
        holders = [(scene, k, p) for scene, people in CA.CAST.items() for k, p in enumerate(people) if p["held"]]
        self.assertGreaterEqual(len(holders), 4)
        for scene, k, person in holders:
            with self.subTest(scene=scene, person=k):
                self.assertEqual(held_faults(person), [])

    def test_a_thing_away_from_its_hand_fails(self):
        # the thing painted 14 pixels off the grip while the hand stays
        moved = lambda grip: (grip[0] + 14, grip[1] + 6)
        for scene, k in (("grandpa", 0), ("party", 1), ("talk", 0)):
            person = CA.CAST[scene][k]
            hand, grip, paint = person["held"][0]
            with self.subTest(scene=scene):
                faults = held_faults(person, [(hand, moved(grip), paint)] + person["held"][1:])
                self.assertTrue(any("closes on nothing" in f or "nothing shows" in f for f in faults), faults)

    def test_an_open_hand_off_the_grip_fails(self):
        # the figure drawn with loose arms: no hand where the thing is held
        person = CA.CAST["party"][0]
        body, _ = CA.held_layers(person["look"], shoe_sheets.shod, person["shoes"], [])
        _, things = CA.held_layers(person["look"], shoe_sheets.shod, person["shoes"], person["held"])
        hand, grip, _ = person["held"][0]
        faults = grip_faults(body, things, CA.grip_place(person["look"], grip), PAL["skin"])
        self.assertTrue(any(f.startswith("no hand") for f in faults), faults)


# A colour nothing else of a panel is painted in.
MARK = (255, 0, 255)


def marked_panel(scene, w, h, at):
    """The panel with every fish painted as a solid block of MARK."""
    real = painters.fish
    painters.fish = lambda kind, fw, fh, *a, **k: Image.new("RGBA", (fw, fh), MARK + (255,))
    try:
        return comics.comic_scene(scene, w, h, "test", at)
    finally:
        painters.fish = real


def fish_faults(img, boxes):
    """Where the fish painted on img and the boxes laid out for them part:
    a fish painted outside every box, or a box with no fish in it."""
    rgb = np.asarray(img.convert("RGB"), dtype=np.int16)
    painted = (np.abs(rgb - np.array(MARK)).sum(axis=2) == 0)
    laid = np.zeros_like(painted)
    out = []
    for l, t, r, b in boxes:
        laid[t:b, l:r] = True
        if not painted[t:b, l:r].any():
            out.append("no fish in the box %s" % ((l, t, r, b),))
    ys, xs = np.nonzero(painted & ~laid)
    if len(xs):
        out.append("a fish painted outside every box, at %s" % ((int(xs[0]), int(ys[0])),))
    return out


def fish_boxes(scene, w, h, at):
    """The boxes the layout gives the fish of a panel (not the castle or the
    food tin beside them)."""
    return [box for _, things in comics.tank_contents(scene, w, h, at) for name, _, box in things
            if name in painters.FISH_LOOK]


class FishWhereLaidOut(unittest.TestCase):
    W, H = 470, 340

    def test_every_fish_in_its_box(self):
        scenes = ("sea", "care", "hall", "open", "talk")
        for scene in scenes:
            with self.subTest(scene=scene):
                boxes = fish_boxes(scene, self.W, self.H, 0.16)
                self.assertTrue(boxes)
                self.assertEqual(fish_faults(marked_panel(scene, self.W, self.H, 0.16), boxes), [])

    def test_a_box_away_from_its_fish_fails(self):
        img = marked_panel("sea", self.W, self.H, 0.16)
        boxes = fish_boxes("sea", self.W, self.H, 0.16)
        moved = [(l + 40, t, r + 40, b) for l, t, r, b in boxes[:1]] + boxes[1:]
        faults = fish_faults(img, moved)
        self.assertTrue(any("outside every box" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
