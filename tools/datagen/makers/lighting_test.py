#!/usr/bin/python3
"""The light on the figures (fish, creatures, the objects a player handles):
it falls from the upper left whichever way a figure faces, and it covers no
pixel the flat figure leaves clear, so that frame boxes and the hot spots
made from them stay where the flat pictures put them.

    /usr/bin/python3 tools/datagen/makers/lighting_test.py"""

import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import creature_sheets  # noqa: E402
import painters as P  # noqa: E402

# Figures painted the ways that turn them: mirrored, squashed, tilted. (A
# figure of parts lit one by one, like the gull and its two wings, has no
# one shaded side.)
FIGURES = [
    ("gold fish facing left", lambda: P.fish("GOLD_FISH_1", 86, 60, -1, 0.2)),
    ("gold fish facing right", lambda: P.fish("GOLD_FISH_1", 86, 60, 1, 0.2)),
    ("shark turning", lambda: P.fish("SHARK_1", 110, 52, 1, 0, 0.45)),
    ("crab", lambda: P.crab(84, 60, 0.25)),
    ("octopus", lambda: P.octopus(80, 84, 0.5)),
    ("food tin", lambda: P.food(3, 74, 64)),
    ("brush tilted", lambda: P.brush(2, 75, 62, 45)),
    ("turtle facing left", lambda: creature_sheets.turtle_pic(84, 60, 0.25)),
    ("turtle facing right", lambda: creature_sheets.turtle_pic(84, 60, 0.25, facing=1)),
    ("pet turtle swimming left", lambda: creature_sheets.pet_turtle_pic(84, 60, 0.25)),
    ("pet turtle swimming right", lambda: creature_sheets.pet_turtle_pic(84, 60, 0.75, facing=1)),
]


def planes(picture):
    a = np.asarray(picture.convert("RGBA"), dtype=np.float64)
    return a[..., :3] @ np.array((0.3, 0.59, 0.11)), a[..., 3]


class FigureLight(unittest.TestCase):
    def test_the_light_covers_the_flat_figure_and_no_more(self):
        for name, paint in FIGURES:
            with self.subTest(name):
                _, lit = planes(paint())
                _, flat = planes(P.unlit(paint)())
                self.assertTrue(np.array_equal(lit > 0, flat > 0))

    def test_the_shade_lies_below_and_right_of_the_light(self):
        for name, paint in FIGURES:
            with self.subTest(name):
                lum, _ = planes(paint())
                flat_lum, alpha = planes(P.unlit(paint)())
                change = (lum - flat_lum) * (alpha >= 128)
                ys, xs = np.mgrid[:alpha.shape[0], :alpha.shape[1]]
                middles = []
                for weight in (np.maximum(change, 0), np.maximum(-change, 0)):
                    self.assertGreater(weight.sum(), 0, "no light or no shade")
                    middles.append(((weight * xs).sum() / weight.sum(), (weight * ys).sum() / weight.sum()))
                (light_x, light_y), (shade_x, shade_y) = middles
                self.assertGreater(shade_x, light_x)
                self.assertGreater(shade_y, light_y)

if __name__ == "__main__":
    unittest.main()
