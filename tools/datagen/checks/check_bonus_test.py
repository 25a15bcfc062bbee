#!/usr/bin/python3
"""The data check's rules for the bonus level, one small fixture per rule:
each broken fixture must give its fault, the sound one none.

    /usr/bin/python3 tools/datagen/checks/check_bonus_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

from PIL import Image, ImageDraw  # noqa: E402

import bonus_beach  # noqa: E402
import bonus_sprites as B  # noqa: E402
import check_bonus  # noqa: E402
import creature_sheets  # noqa: E402
import hud  # noqa: E402

SOUND_TURTLE = '<Turtle type="0" path="1" speed="40" energy="4" rest="1.5" creation_time="1"/>'
SOUND_GULL = '<Gull type="1" path="0" speed="90" attack_speed="260" energy="0" rest="0" creation_time="3"/>'


def level(*enemies, need=200):
    return '<Levels><Level need="100"/><BonusLevel need="%d">%s</BonusLevel></Levels>' % (need, "".join(enemies))


def frame_lines(count, hot, size):
    """A frame file of `count` frames of `size` pixels side by side, each with
    the hot spot hot(frame), on a sheet 2000 x 200."""
    lines = []
    for f in range(count):
        w, h = size
        lines.append('"0;0;%f;%f;0;%f;%d;%d"' % (f * w / 2000.0, (f + 1) * w / 2000.0, h / 200.0, *hot(f)))
    return "\n".join(lines) + "\n"


class BonusRules(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.data, name), "w") as f:
            f.write(text)

    def faults(self, rule):
        found = []
        rule(self.data, found.append)
        return found

    def assertFault(self, rule, text):
        found = self.faults(rule)
        self.assertTrue(any(text in f for f in found), found)

    # --- levels.xml ---

    def test_sound_enemies_pass(self):
        self.write("levels.xml", level(SOUND_TURTLE, SOUND_TURTLE, SOUND_GULL, need=400))
        self.assertEqual(self.faults(check_bonus.check_levels), [])

    def test_broken_enemies(self):
        cases = [
            (SOUND_GULL.replace('speed="90"', 'speed="0"'), "Gull needs speed and attack_speed"),
            (SOUND_GULL.replace('attack_speed="260"', 'attack_speed="-1"'), "Gull needs speed and attack_speed"),
            (SOUND_TURTLE.replace('speed="40"', 'speed="0"'), "Turtle needs speed and energy"),
            (SOUND_TURTLE.replace('energy="4"', 'energy="0"'), "Turtle needs speed and energy"),
            (SOUND_TURTLE.replace('rest="1.5"', 'rest="-1"'), "Turtle rest below 0"),
            (SOUND_TURTLE.replace('type="0"', 'type="2"'), "Turtle type 2"),
            (SOUND_GULL.replace('type="1"', 'type="5"'), "Gull type 5"),
            (SOUND_TURTLE.replace('path="1"', 'path="3"'), "Turtle path 3"),
            (SOUND_TURTLE.replace('path="1"', 'path="-1"'), "Turtle path -1"),
            (SOUND_TURTLE.replace('speed="40"', 'speed="fast"'), "Turtle with a value that is no number"),
        ]
        for enemy, text in cases:
            with self.subTest(text=text, enemy=enemy):
                self.write("levels.xml", level(SOUND_TURTLE, enemy, need=0))
                self.assertFault(check_bonus.check_levels, "level 2: " + text)

    def test_a_goal_above_what_the_turtles_pay(self):
        self.write("levels.xml", level(SOUND_TURTLE, SOUND_GULL, need=250))
        self.assertFault(check_bonus.check_levels, "level 2: need 250 is more than 200 per turtle")

    # --- pictures ---

    def write_sprites(self, turtle_hot, gull_1_hot, gull_2_hot):
        self.write("resources.xml", "<Resources>%s</Resources>" % "".join(
            '<Animation2D id="%s" path="%s.txt" image_id="X" width="2000" height="200"/>' % (rid, rid)
            for rid in ("A_TURTLE", "A_GULL_PART_1", "A_GULL_PART_2")))
        self.write("A_TURTLE.txt", frame_lines(71, turtle_hot, B.TURTLE_SIZE))
        self.write("A_GULL_PART_1.txt", frame_lines(60, gull_1_hot, B.GULL_SIZE))
        self.write("A_GULL_PART_2.txt", frame_lines(60, gull_2_hot, B.GULL_SIZE))

    def test_the_generators_hot_spots_pass(self):
        self.write_sprites(B.turtle_hot, B.gull_1_hot, B.gull_2_hot)
        self.assertEqual(self.faults(check_bonus.check_sprites), [])

    def test_pictures_away_from_their_boxes(self):
        cases = [
            ("a turtle up and left of its box", lambda f: (-30, -22), B.gull_1_hot, B.gull_2_hot,
             "A_TURTLE frame 0 (rest)"),
            ("a swimming turtle 20 pixels too far right",
             lambda f: (B.turtle_hot(f)[0] + 20, B.turtle_hot(f)[1]) if f > 40 else B.turtle_hot(f),
             B.gull_1_hot, B.gull_2_hot, "A_TURTLE frame 41 (swim)"),
            ("gliding gulls far up and left", B.turtle_hot, lambda f: (-50, -35), B.gull_2_hot,
             "A_GULL_PART_1 frame 20 (glide)"),
            ("a grab frame above the box", B.turtle_hot, B.gull_1_hot,
             lambda f: (B.gull_2_hot(f)[0], -200) if f == 3 else B.gull_2_hot(f),
             "A_GULL_PART_2 frame 3 (grab)"),
        ]
        for name, turtle, gull_1, gull_2, text in cases:
            with self.subTest(name):
                self.write_sprites(turtle, gull_1, gull_2)
                self.assertFault(check_bonus.check_sprites, text)

    # --- everything a gull shows inside its click box ---

    # A gull whose box is 100 x 60 pixels; its clips in the game's order
    # (carrying, grabbing, missing, gliding, flying) on the frames of A_G.
    GULL_SOURCE = """
        constexpr float GULL_BOX_WIDTH = 100.0f;
        constexpr float GULL_BOX_HEIGHT = 60.0f;
        constexpr float CARRY_X = 40.0f;
        constexpr float CARRY_Y = %(carry_y)s;
        constexpr float GRAB_HEIGHTS[] = {%(grab)s};
        constexpr int GRAB_UPSIDE_DOWN_FRAMES = 1;
        constexpr float CARRY_SWING[] = {0.0f, 3.0f};
        constexpr BonusClipRow GULL_CLIPS[] = {
            {"A_G", 0, 1, 0.05f, 0.0f, 0.0f},
            {"A_G", 2, 4, 0.033f, 0.0f, 0.0f},
            {"A_G", 2, 5, 0.033f, 0.0f, 0.0f},
            {"A_G", 6, 6, 0.05f, 0.0f, 0.0f},
            {"A_G", 7, 7, 0.05f, -10.0f, -5.0f},
        };
    """
    # Per frame of A_G, its hot spot: the gulls above their turtles, each
    # frame's paint 10 x 10 pixels at 5..15 x 0..10 of its 20 x 40 cell.
    GULL_HOTS = [(40, 15), (40, 18), (40, 25), (40, 20), (40, 5), (40, 45), (10, 10), (20, 15)]

    def gull_faults(self, carry_y="30.0f", grab="50.0f, -1000.0f, 20.0f", hots=None):
        hots = hots or self.GULL_HOTS
        text = self.GULL_SOURCE % {"carry_y": carry_y, "grab": grab}
        places = check_bonus.GullPlaces(text, text)
        sheet = Image.new("RGBA", (20 * len(hots), 40))
        frames = []
        for k, (hx, hy) in enumerate(hots):
            ImageDraw.Draw(sheet).rectangle([20 * k + 5, 0, 20 * k + 14, 9], fill=(250, 250, 250, 255))
            frames.append((20 * k, 20 * k + 20, 0, 40, hx, hy))
        # the carried turtle paints rows 2..12 of its 20 x 16 picture
        body = Image.new("RGBA", (20, 16))
        ImageDraw.Draw(body).rectangle([0, 2, 17, 11], fill=(90, 160, 80, 255))
        found = []
        check_bonus.check_gull_paint(places, {"A_G": (frames, sheet)}, body, found.append)
        return found

    def test_a_gull_and_its_turtle_inside_the_box_pass(self):
        cases = [
            # the grab's second frame hangs the turtle out of sight
            ("the turtle inside the box", {}),
            # upside down it still lies in the water, which may be below the box
            ("the turtle upside down in the water below the box", {"grab": "70.0f, -1000.0f, 20.0f"}),
        ]
        for name, places in cases:
            with self.subTest(name):
                self.assertEqual(self.gull_faults(**places), [])

    def test_what_a_gull_shows_outside_its_box(self):
        def moved(frame, hot):
            return [hot if k == frame else h for k, h in enumerate(self.GULL_HOTS)]
        cases = [
            ("a carrying gull above the box, only its cell's empty rows reaching into it",
             {"hots": moved(0, (40, -20))}, "A_G frame 0 (carrying): the gull paints x 45..55, y -20..-10"),
            ("a flying gull past the box's right edge", {"hots": moved(7, (100, 15))},
             "A_G frame 7 (flying): the gull paints x 95..105"),
            ("a missed dive's splash below the box", {"hots": moved(5, (40, 55))},
             "A_G frame 5 (missing): the gull paints"),
            ("the carried turtle hung across the box's top edge", {"carry_y": "-5.0f"},
             "A_G frame 0 (carrying): the turtle it carries paints x 40..58, y -3..7"),
            ("the wing beat swinging it below the box", {"carry_y": "47.0f"},
             "A_G frame 1 (carrying): the turtle it carries paints x 40..58, y 52..62"),
            # upside down it lies above its height: read the right way up it would fit
            ("an upside-down turtle whose lower edge is at the box's top", {"grab": "8.0f, -1000.0f, 20.0f"},
             "A_G frame 2 (grabbing): the turtle it carries paints x 40..58, y -4..6"),
            ("a grab height that lifts it above the box but not out of sight", {"grab": "50.0f, -100.0f, 20.0f"},
             "A_G frame 3 (grabbing): the turtle it carries"),
            ("the last grab height held for the frames past the table's end", {"grab": "50.0f, 55.0f"},
             "A_G frame 4 (grabbing): the turtle it carries paints x 40..58, y 57..67"),
        ]
        for name, broken, text in cases:
            with self.subTest(name):
                found = self.gull_faults(**broken)
                self.assertTrue(any(f.startswith(text) for f in found), found)
                self.assertFalse(any("missing): the turtle" in f or "flying): the turtle" in f for f in found), found)

    def test_the_games_gull_places_read(self):
        places = check_bonus.gull_places()
        self.assertEqual(places.box, (200.0, 130.0))
        self.assertEqual([clip[0] for clip in places.clips],
                         ["A_GULL_PART_1", "A_GULL_PART_2", "A_GULL_PART_2", "A_GULL_PART_1", "A_GULL_PART_2"])
        self.assertEqual(len(places.swing), B.GULL_1_CLIPS["carry"][1] + 1)
        self.assertEqual(len(places.grab), B.GULL_2_CLIPS["grab"][1] + 1)

    # --- the nest where the turtles come in ---

    # Two rows of turtles coming in through the left edge, and one spawned
    # on the screen; a nest whose hollow holds the rows, and grass at the
    # edge over them reaching the nest's heap.
    THROUGH_EDGE = [(-60, 620, -10, 650), (-60, 645, -10, 675)]
    ON_SCREEN = [(120, 620, 170, 650)]
    NEST = dict(nest=(150, 640, 100, 80), hollow=0.6, heap=1.0, grass=(0, 590, 60, 700))

    def entry_faults(self, entries, **changes):
        layout = check_bonus.BeachLayout(**dict(self.NEST, **changes))
        found = []
        check_bonus.check_turtle_entry(entries, layout, found.append)
        return found

    def test_where_the_turtles_come_in(self):
        cases = [
            ("grass over the edge, walking into the nest", self.THROUGH_EDGE, {}, None),
            ("spawned inside the hollow", self.ON_SCREEN, {}, None),
            ("the nest centred off the left edge, as it once was", self.THROUGH_EDGE,
             {"nest": (-46, 640, 150, 92), "grass": (0, 590, 200, 700)},
             "the turtles' nest reaches x -196..104, y 548..732, past the screen's edge"),
            ("the nest past the bottom edge", self.THROUGH_EDGE, {"nest": (150, 720, 100, 80), "hollow": 0.95},
             "the turtles' nest reaches x 50..250, y 640..800"),
            ("grass stopping above the lower row", self.THROUGH_EDGE, {"grass": (0, 590, 60, 660)},
             "row 1: a turtle spawned at x -60..-10, y 645..675 comes in through the screen's left edge where no"
             " dune grass stands over it (the grass: x 0..60, y 590..660)"),
            ("grass standing off the edge", self.THROUGH_EDGE, {"grass": (20, 590, 60, 700)},
             "row 0: a turtle spawned at x -60..-10, y 620..650 comes in through the screen's left edge"),
            ("the nest above the rows", self.THROUGH_EDGE, {"nest": (150, 560, 100, 40)},
             "row 0: a turtle spawned at x -60..-10, y 620..650 walks along y 635, past the nest's hollow"),
            ("bare sand between the grass and the nest", self.THROUGH_EDGE, {"grass": (0, 590, 30, 700)},
             "row 0: a turtle spawned at x -60..-10, y 620..650 crosses bare sand from the dune grass (to x 30)"
             " to the nest (from x 50)"),
            ("spawned on the screen beside the nest", [(40, 100, 90, 130)], {},
             "row 0: a turtle spawned at x 40..90, y 100..130 appears outside the nest's hollow"),
        ]
        for name, entries, changes, text in cases:
            with self.subTest(name):
                found = self.entry_faults(entries, **changes)
                if text is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(f.startswith("bonus beach: " + text) for f in found), found)

    def test_the_grass_is_painted_where_they_come_in(self):
        sand = (236, 212, 150, 255)
        shipped = Image.new("RGBA", (1024, 768), sand)
        bonus_beach.paint_dune_grass(shipped)
        shipped_rows = [(-69, 624, -15, 654), (-69, 649, -15, 679), (-69, 674, -15, 704)]

        def beach(*strips):
            img = Image.new("RGBA", (100, 700), sand)
            for top, bottom in strips:
                ImageDraw.Draw(img).rectangle([0, top, 9, bottom - 1], fill=(138, 160, 84, 255))
            return img

        cases = [
            ("the generator's tussock", shipped, shipped_rows, []),
            ("bare sand at the edge", beach(), self.THROUGH_EDGE, [0, 1]),
            ("grass over the upper row only", beach((610, 655)), self.THROUGH_EDGE, [1]),
            ("grass over half of each row", beach((620, 635), (645, 660)), self.THROUGH_EDGE, []),
            ("a turtle spawned on the screen needs none", beach(), self.ON_SCREEN, []),
        ]
        for name, img, entries, rows in cases:
            with self.subTest(name):
                found = []
                check_bonus.check_grass_painted(img, entries, found.append)
                self.assertEqual([int(f.split("row ")[1].split(":")[0]) for f in found], rows, found)

    def test_the_games_turtle_entries_read(self):
        entries = check_bonus.turtle_entries()
        self.assertEqual(len(entries.rows), 3)
        self.assertEqual(entries.clip[0], "A_TURTLE")
        # the generator's turtle frames, spawned where the game spawns them,
        # fit the generator's beach
        width, height = B.TURTLE_SIZE
        sheet = Image.new("RGBA", (width * 71, height))
        ImageDraw.Draw(sheet).rectangle([0, 10, width * 71, 30], fill=(90, 160, 80, 255))
        frames = [(width * f, width * (f + 1), 0, height) + B.turtle_hot(f) for f in range(71)]
        paint = entries.paint(frames, sheet)
        found = []
        check_bonus.check_turtle_entry(paint, check_bonus.beach_layout(), found.append)
        self.assertEqual(found, [])

    # --- score bar ---

    def test_the_bar_needs_its_fill(self):
        self.write("resources.xml", '<Resources><SetDefaults path="Resources/Data/"/>'
                                    '<Image id="MINIGAME_BAR" path="bar.png"/></Resources>')
        bar = Image.new("RGBA", (109, 446), (18, 62, 112, 255))
        bar.save(os.path.join(self.data, "bar.png"))
        self.assertFault(check_bonus.check_bar, "MINIGAME_BAR: the column under the cover is not filled")
        B.paint_bar_fill(ImageDraw.Draw(bar))
        bar.save(os.path.join(self.data, "bar.png"))
        self.assertEqual(self.faults(check_bonus.check_bar), [])

    def test_only_the_column_shows_the_fill(self):
        def labels(bar):
            B.paint_bar_labels(bar, creature_sheets.turtle_pic)

        def full_arrow(bar):
            # the solid arrow in the fill's colour the frame once had
            ImageDraw.Draw(bar).polygon([(26, 132), (36, 132), (36, 350), (26, 350)], fill=(255, 214, 90, 255))

        cases = [("the shipped chevrons", labels, 0), ("a solid arrow in the fill's colour", full_arrow, 1)]
        for name, paint, faults in cases:
            with self.subTest(name):
                bar = Image.new("RGBA", (109, 446))
                draw = ImageDraw.Draw(bar)
                draw.rounded_rectangle([3, B.BAR_FRAME_TOP, 86, 445], 30, fill=(18, 62, 112, 255),
                                       outline=(255, 214, 90, 255), width=5)
                B.paint_bar_cover(draw)
                B.paint_bar_fill(draw)
                paint(bar)
                found = []
                check_bonus.check_bar_reads_empty(bar, found.append)
                self.assertEqual(len(found), faults, found)

    def test_the_bar_keeps_clear_of_the_hud_corner(self):
        icons = Image.new("RGBA", (512, 512))
        icons.alpha_composite(hud.hud_corner_frame(130, 88), (345, 423))
        cases = [
            ("the frame from its cell's top row, as it once was", 0, 1),
            ("the shipped frame", B.BAR_FRAME_TOP, 0),
        ]
        for name, top, faults in cases:
            with self.subTest(name):
                bar = Image.new("RGBA", (109, 446))
                ImageDraw.Draw(bar).rounded_rectangle([3, top, 86, 445], 30, fill=(18, 62, 112, 200))
                found = []
                check_bonus.check_bar_clear(bar, icons, found.append)
                self.assertEqual(len(found), faults, found)

    def test_the_gulls_do_not_show_through_the_bar(self):
        cases = [("the translucent frame it once had", 200, 1), ("an opaque frame", 255, 0)]
        for name, alpha, faults in cases:
            with self.subTest(name):
                bar = Image.new("RGBA", (109, 446))
                ImageDraw.Draw(bar).rounded_rectangle([3, B.BAR_FRAME_TOP, 86, 445], 30, fill=(18, 62, 112, alpha),
                                                      outline=(255, 214, 90, 255), width=5)
                found = []
                check_bonus.check_bar_opaque(bar, found.append)
                self.assertEqual(len(found), faults, found)
                if faults:
                    self.assertIn("see-through", found[0])


if __name__ == "__main__":
    unittest.main()
