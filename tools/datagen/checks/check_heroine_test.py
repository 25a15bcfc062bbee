#!/usr/bin/python3
"""The data check's rules for the heroine: the painted footwear sheets pass; a
cut cell left empty or with its shoes away from her feet fails, and so does a
still painted below her soles. Clips with pictures of their own pass, and
two clips that show one picture fail; an aquarium whose glass lets her legs
show through fails. Her figure with its ink outline stands out from every
room's floor; the figure without it fails, and so does an edge between 2:1
and 3:1, while one just above 3:1 passes. However she stands or walks, her
painted legs end where the footwear clips put her shoes. A carried jar
drawn in front of her must meet the end of her arm where it shows; a walk
frozen on one frame, a leg left down while its shoe lifts and both shoes
in the air fail.

    /usr/bin/python3 tools/datagen/checks/check_heroine_test.py"""

import os
import random
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

import check_footwear_sheets  # noqa: E402
import data_faults  # noqa: E402
import heroine_figure  # noqa: E402
import heroine_limbs  # noqa: E402
import check_heroine  # noqa: E402
import footwear  # noqa: E402
import heroine_scene  # noqa: E402
import aquariums  # noqa: E402
import rooms  # noqa: E402
import shoe_sheets  # noqa: E402

SIZES = {1: ((364, 504), (844, 1021)), 3: ((364, 504), (848, 1023))}


class FootwearRule(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        os.makedirs(os.path.join(self.root, "Images"))
        data_faults.faults.clear()
        data_faults.IMAGES.clear()
        self.sheets = {}
        for level, ids in check_footwear_sheets.FOOTWEAR_SHEETS.items():
            small, large = SIZES.get(level, SIZES[1])
            for second, (rid, size) in enumerate(zip(ids, (small, large))):
                rel = "Images/%s.png" % rid.lower()
                self.sheets[(level, second + 1)] = rel
                data_faults.IMAGES[rid] = (None, rel)
                shoe_sheets.footwear(size[0], size[1], level, bool(second)).save(os.path.join(self.root, rel))

    def tearDown(self):
        self.tmp.cleanup()
        data_faults.IMAGES.clear()
        data_faults.faults.clear()

    def edit(self, level, sheet, change):
        path = os.path.join(self.root, self.sheets[(level, sheet)])
        img = Image.open(path).convert("RGBA")
        change(img)
        img.save(path)

    def test_painted_sheets_pass(self):
        check_footwear_sheets.check_footwear(self.root)
        self.assertEqual(data_faults.faults, [])

    def test_an_empty_cut_cell_fails(self):
        clip = footwear.clips(3)[1]  # the glance of the boots, with its shifted column
        l, r, t, b = footwear.cut(clip, footwear.visited(clip)[0])
        self.edit(3, 2, lambda img: img.paste((0, 0, 0, 0), (l, t, r, b)))
        check_footwear_sheets.check_footwear(self.root)
        self.assertEqual(len(data_faults.faults), 1, data_faults.faults)
        self.assertIn("transparent", data_faults.faults[0])

    def test_shoes_away_from_her_feet_fail(self):
        # The small sheet's walking-up cell painted with shoes high in the
        # cell: at the clip's offset they float at her knees. Both walking-up
        # clips (one of them mirrored) cut it.
        clip = footwear.clips(1)[14]
        l, r, t, b = footwear.cut(clip, footwear.visited(clip)[0])

        def raise_shoes(img):
            img.paste((0, 0, 0, 0), (l, t, r, b))
            img.paste((200, 100, 100, 255), (l + 20, t + 2, l + 40, t + 8))
        self.edit(1, 1, raise_shoes)
        check_footwear_sheets.check_footwear(self.root)
        self.assertEqual(len(data_faults.faults), 2, data_faults.faults)
        self.assertIn("clip 14 ", data_faults.faults[0])
        self.assertIn("clip 22 ", data_faults.faults[1])
        for f in data_faults.faults:
            self.assertIn("not under her feet", f)

    def test_shoes_beside_her_feet_fail(self):
        # The sandals of the serving clips (one cell, drawn plain and
        # mirrored) moved 10 pixels across: on her soles' band still, but
        # beside her legs in both clips.
        clip = footwear.clips(2)[7]
        l, r, t, b = footwear.cut(clip, footwear.visited(clip)[0])

        def slide(img):
            shoes = img.crop((l, t, r - 10, b))
            img.paste((0, 0, 0, 0), (l, t, r, b))
            img.paste(shoes, (l + 10, t))
        self.edit(2, 1, slide)
        check_footwear_sheets.check_footwear(self.root)
        self.assertEqual(len(data_faults.faults), 2, data_faults.faults)
        self.assertIn("clip 7 ", data_faults.faults[0])
        self.assertIn("clip 8 ", data_faults.faults[1])
        for f in data_faults.faults:
            self.assertIn("not under her feet at x", f)

    def test_a_still_painted_below_her_soles_fails(self):
        # The slab once painted in the still region of the large sheets of
        # levels 1 and 3: each is reported once.
        l, r, t, b = footwear.STILL
        for level in (1, 3):
            self.edit(level, 2, lambda img: img.paste((250, 140, 170, 200), (l + 6, t + 4, r - 6, b - 6)))
        check_footwear_sheets.check_footwear(self.root)
        self.assertEqual(len(data_faults.faults), 2, data_faults.faults)
        for f in data_faults.faults:
            self.assertIn("below her soles", f)


class ClipPictures(unittest.TestCase):
    """Two clips on one sheet of three 8 x 8 cells: red, blue, green."""

    def faults(self, rest, walk):
        with tempfile.TemporaryDirectory() as root:
            sheet = Image.new("RGBA", (24, 8))
            for k, colour in enumerate(((255, 0, 0, 255), (0, 0, 255, 255), (0, 255, 0, 255))):
                sheet.paste(colour, (k * 8, 0, k * 8 + 8, 8))
            sheet.save(os.path.join(root, "sheet.png"))
            el = ET.Element("Animation2D", image_id="SHEET")
            cells = {"REST": rest, "WALK": walk}

            def rects(root, el, pre):
                return [(k * 8, k * 8 + 8, 0, 8, 0, 0) for k in cells[pre]]
            anims = {"REST": (el, "REST"), "WALK": (el, "WALK")}
            found = []
            with mock.patch.dict(check_heroine.CLIPS, {"rest": ("REST", 0, 1), "walking": ("WALK", 0, 1)}, clear=True):
                check_heroine.check(root, anims, {"SHEET": (None, "sheet.png")}, rects, found.append)
            return found

    def test_clips_of_their_own_pass(self):
        self.assertEqual(self.faults([0, 1], [2, 2]), [])

    def test_a_shared_picture_fails(self):
        found = self.faults([0, 1], [2, 1])
        self.assertEqual(len(found), 1, found)
        self.assertIn('"rest" and "walking" show the same picture', found[0])


class TankGlass(unittest.TestCase):
    def faults(self, change):
        with tempfile.TemporaryDirectory() as root:
            body = aquariums.aquarium_body(0)
            change(body)
            body.save(os.path.join(root, "aquarium_1.png"))
            found = []
            with mock.patch.dict(check_heroine.TANK_BODIES, {"AQUARIUM_1": (0, 242, 0, 158)}, clear=True):
                check_heroine.check_tank_glass(root, {"AQUARIUM_1": (None, "aquarium_1.png")}, found.append)
            return found

    def test_the_painted_body_passes(self):
        self.assertEqual(self.faults(lambda img: None), [])

    def test_see_through_water_fails(self):
        # water at the translucency it once had, where her legs stand
        found = self.faults(lambda img: img.paste((120, 200, 240, 150), (100, 60, 140, 130)))
        self.assertEqual(len(found), 1, found)
        self.assertIn("2800 pixels", found[0])


class Outline(unittest.TestCase):
    """A sheet of her standing, walking and cheering on each room's floor."""

    POSES = (("stand", 0, 0), ("walk", 0.25, 1), ("walk", 0.5, 2), ("cheer", 0.2, 0))

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.images = {}
        for loc in (1, 2, 3):
            rel = "location_%d.png" % loc
            rooms.location(loc).save(os.path.join(cls.tmp.name, rel))
            cls.images["LOCATION_%d" % loc] = (None, rel)
        for outline in (True, False):
            sheet = Image.new("RGBA", (len(cls.POSES) * 111, 262))
            for k, (pose, phase, view) in enumerate(cls.POSES):
                sheet.alpha_composite(heroine_figure.heroine(pose, phase, view, outline=outline), (k * 111, 0))
            rel = "figure_%s.png" % ("outlined" if outline else "plain")
            sheet.save(os.path.join(cls.tmp.name, rel))
            cls.images[rel] = (None, rel)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def faults(self, loc, sheet):
        found = []
        floors = {"location %d" % loc: ("LOCATION_%d" % loc, 0, 1024, 262, 768)}
        with mock.patch.dict(check_heroine.FLOORS, floors, clear=True), \
                mock.patch.object(check_heroine, "FIGURE_SHEETS", [sheet]):
            check_heroine.check_outline(self.tmp.name, self.images, found.append)
        return found

    def test_the_outlined_figure_stands_out_from_every_floor(self):
        for loc in (1, 2, 3):
            with self.subTest(location=loc):
                self.assertEqual(self.faults(loc, "figure_outlined.png"), [])

    def test_a_figure_without_outline_fails_on_every_floor(self):
        # skin-coloured legs and a light dress on light floors
        for loc in (1, 2, 3):
            with self.subTest(location=loc):
                found = self.faults(loc, "figure_plain.png")
                self.assertEqual(len(found), 1, found)
                self.assertIn("floor of location %d" % loc, found[0])
                self.assertIn("less than 3:1", found[0])


class OutlineThreshold(unittest.TestCase):
    """A grey square on a sand floor, at contrasts on either side of 3:1:
    an edge between 2:1 and 3:1 is too faint, however little it misses."""

    FLOOR = (214, 196, 160)

    def faults(self, grey, grained=False):
        with tempfile.TemporaryDirectory() as root:
            floor = Image.new("RGBA", (64, 64), self.FLOOR + (255,))
            if grained:
                # every pixel a shade of its own, none covering a fair share
                r = random.Random(7)
                floor.putdata([tuple(c + r.randint(-5, 5) for c in self.FLOOR) + (255,) for _ in range(64 * 64)])
            floor.save(os.path.join(root, "floor.png"))
            figure = Image.new("RGBA", (24, 24))
            figure.paste((grey, grey, grey, 255), (6, 6, 18, 18))
            figure.save(os.path.join(root, "figure.png"))
            found = []
            with mock.patch.dict(check_heroine.FLOORS, {"the sand": ("FLOOR", 0, 64, 0, 64)}, clear=True), \
                    mock.patch.object(check_heroine, "FIGURE_SHEETS", ["FIGURE"]):
                check_heroine.check_outline(root, {"FLOOR": (None, "floor.png"), "FIGURE": (None, "figure.png")},
                                            found.append)
            return found

    def test_contrast_around_three_to_one(self):
        # grey level, the contrast it makes with the floor, whether it passes
        for grey, ratio, passes in ((122, "2.51", False), (110, "2.98", False), (102, "3.35", True)):
            with self.subTest(grey=grey, ratio=ratio):
                found = self.faults(grey)
                if passes:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn("44 of 44 pixels", found[0])
                    self.assertIn("(lowest %s:1)" % ratio, found[0])

    def test_a_grained_floor_is_held_to_its_shades(self):
        self.assertEqual(len(self.faults(110, grained=True)), 1)
        self.assertEqual(self.faults(96, grained=True), [])


class FeetUnderShoes(unittest.TestCase):
    """The shoes are painted on sheets of their own from footwear's idea of
    where her feet stand and how high a step lifts them; the figure's
    posture (the hips over one leg, the body turned, leaning or rising in
    the step) must end her legs at those ankles."""

    def runs(self, picture, row):
        """The opaque runs across a row: (first, last) x."""
        line = np.asarray(picture.getchannel("A"))[int(round(row))] >= 128
        edges = np.flatnonzero(np.diff(np.concatenate([[0], line.astype(int), [0]])))
        return list(zip(edges[::2], edges[1::2] - 1))

    def assert_feet(self, picture, feet, what):
        mid = heroine_limbs.HERO_W / 2
        for dx, lift in feet:
            x, row = mid + dx, heroine_limbs.SOLE_Y - lift - heroine_limbs.ANKLE
            runs = self.runs(picture, row)
            hit = [(a, b) for a, b in runs if a - 1 <= x <= b + 1]
            self.assertTrue(hit, "%s: no ankle at x %.1f, y %.1f in %s" % (what, x, row, runs))
            for a, b in hit:
                if b - a < 12:   # one ankle, not two side by side
                    self.assertLessEqual(abs((a + b) / 2 - x), 2, "%s: an ankle at %d-%d, the shoe at %.1f"
                                         % (what, a, b, x))
            # below the ankle the leg ends: the shoe shows the foot
            self.assertFalse([r for r in self.runs(picture, heroine_limbs.SOLE_Y - lift - 2) if r[0] - 1 <= x <= r[1] + 1],
                             "%s: the leg at x %.1f reaches down into the shoe" % (what, x))

    def test_standing_poses(self):
        for pose in ("stand", "glance", "hold", "work", "scrub", "serve"):
            with self.subTest(pose=pose):
                self.assert_feet(heroine_figure.heroine(pose, 0.25, layer="body", outline=False),
                                 footwear.feet(0, 0), pose)

    def test_every_walking_view_and_frame(self):
        first_walk = len(footwear.STAND_BODY_X)
        for view in range(5):
            clip = first_walk + footwear.WALK_VIEWS.index(view)
            for frame in range(15):
                with self.subTest(view=view, frame=frame):
                    pose = footwear.walk_pose(frame)
                    picture = heroine_figure.heroine("walk", pose / footwear.WALK_POSES, view, layer="body", outline=False)
                    self.assert_feet(picture, footwear.feet(clip, frame), "view %d frame %d" % (view, frame))

    def test_a_walk_steps(self):
        # In every view the feet move through the stride and one of them
        # leaves the floor: no frame repeats the one before it, and every
        # run of frames lifts each foot.
        first_walk = len(footwear.STAND_BODY_X)
        for view in range(5):
            clip = first_walk + footwear.WALK_VIEWS.index(view)
            with self.subTest(view=view):
                steps = [footwear.feet(clip, k) for k in range(15)]
                self.assertTrue(all(a != b for a, b in zip(steps, steps[1:])))
                for foot in (0, 1):
                    self.assertGreater(max(s[foot][1] for s in steps), 3)


SKIN = (246, 204, 170, 255)
DRESS = (40, 150, 210, 255)


class HandsOnWhatSheCarries(unittest.TestCase):
    """A figure on the composing canvas: a dress, an arm of skin from her
    shoulder down to a hand, and a jar the game lays in front of her (or
    behind her). The rule looks for the hand, the arm's far end, on the
    jar's edge where it shows."""

    JAR = (60, 130, 30, 36)   # left, top, width, height on the canvas

    def faults(self, arm, front=True):
        figure = Image.new("RGBA", heroine_scene.CANVAS)
        d = ImageDraw.Draw(figure)
        d.rectangle([110, 110, 180, 210], fill=DRESS)
        d.line(arm, fill=SKIN, width=6)
        left, jtop, w, h = self.JAR
        jar = Image.new("RGBA", (w, h), (200, 120, 40, 255))

        def compose(data, level, pose, frame, items, shown=None):
            if shown is not None:
                shown.append((0, items[0], jar, left, jtop, front))
            return figure
        with mock.patch.object(heroine_scene, "compose", compose):
            return check_heroine.held_apart(None, ("stand", 3), 0, ("food 1", None))

    def test_where_the_hand_ends(self):
        # canvas points: her shoulder lies at (112, 112), the jar covers
        # x 60-90, y 130-166
        cases = [
            # the arm, whether the jar floats
            ("the hand at the jar's bottom edge", [(112, 112), (75, 170)], False),
            ("the arm along the jar's side, the hand below it", [(94, 112), (94, 230)], True),
            ("the hand hidden under the jar", [(112, 112), (75, 150)], True),
            ("the hand nowhere near the jar", [(112, 112), (130, 150)], True),
        ]
        for what, arm, floats in cases:
            with self.subTest(what):
                self.assertEqual(self.faults(arm), ["food 1"] if floats else [])

    def test_a_jar_behind_her_is_held_out_of_sight(self):
        self.assertEqual(self.faults([(112, 112), (130, 150)], front=False), [])


class BothHandsFull(unittest.TestCase):
    """Both hands full: the first hand ends at a jar's bottom edge, the
    second at the bottom edge of a jar of its own, or on the top edge of a
    wide tray that reaches over the first hand. Every pair is tried, her
    figure composed once."""

    FIRST_JAR = (60, 130, 30, 36)   # left, top, width, height on the canvas
    SECOND = {"food 1": (150, 120, 20, 20), "food 2": (150, 120, 20, 20), "brush 1": (60, 146, 100, 28)}

    def pairs(self, second_front=True):
        figure = Image.new("RGBA", heroine_scene.CANVAS)
        d = ImageDraw.Draw(figure)
        d.rectangle([110, 110, 180, 210], fill=DRESS)
        d.line([(112, 112), (75, 170)], fill=SKIN, width=6)
        d.line([(150, 112), (160, 145)], fill=SKIN, width=6)
        composed = []

        def compose(data, level, pose, frame, items, shown=None):
            composed.append(items)
            shown += [(0, items[0], None, 0, 0, True), (1, items[1], None, 0, 0, second_front)]
            return figure

        def placed(data, item, hand, d):
            left, top, w, h = self.FIRST_JAR if hand == 0 else self.SECOND[item]
            return Image.new("RGBA", (w, h), (200, 120, 40, 255)), left, top
        with mock.patch.object(heroine_scene, "compose", compose), \
                mock.patch.object(heroine_scene, "placed", placed):
            found = check_heroine.items_apart(None, ("walk", 2), 0, (True, True), list(self.SECOND))
        self.assertEqual(len(composed), 1)
        return found

    def test_a_picture_over_the_other_hand(self):
        # the tray hides the first hand's grip with whatever that hand holds
        self.assertEqual(self.pairs(), {(a, "brush 1"): [0] for a in self.SECOND})

    def test_a_picture_drawn_behind_her_hides_no_hand(self):
        self.assertEqual(self.pairs(second_front=False), {})


class HandWhereThePicturesMeet(unittest.TestCase):
    """Both hands full: the first hand holds its small jar on the left; the
    second hand ends at the bottom corner of its tall jar on the right, just
    where the first hand's wide box lies under it. A hand that shows only
    where the picture drawn over its own one meets it holds neither; a
    picture drawn underneath its own one does not take it away."""

    FIRST = {"food 1": (60, 130, 30, 36), "food 2": (176, 148, 40, 20)}
    SECOND = (190, 100, 24, 46)

    def pairs(self, second_drawn_first):
        figure = Image.new("RGBA", heroine_scene.CANVAS)
        d = ImageDraw.Draw(figure)
        d.rectangle([110, 110, 180, 210], fill=DRESS)
        d.line([(112, 112), (75, 170)], fill=SKIN, width=6)
        d.line([(170, 112), (184, 154)], fill=SKIN, width=6)

        def compose(data, level, pose, frame, items, shown=None):
            pictures = [(0, items[0], None, 0, 0, True), (1, items[1], None, 0, 0, True)]
            shown += pictures[::-1] if second_drawn_first else pictures
            return figure

        def placed(data, item, hand, d):
            left, top, w, h = self.FIRST[item] if hand == 0 else self.SECOND
            return Image.new("RGBA", (w, h), (200, 120, 40, 255)), left, top
        with mock.patch.object(heroine_scene, "compose", compose), \
                mock.patch.object(heroine_scene, "placed", placed):
            return check_heroine.items_apart(None, ("walk", 2), 0, (True, True), list(self.FIRST))

    def test_the_hand_under_the_other_picture_holds_neither(self):
        # the box drawn over the tall jar: the second hand ends at the seam
        self.assertEqual(self.pairs(second_drawn_first=True), {("food 2", "food 1"): [1], ("food 2", "food 2"): [1]})

    def test_the_picture_underneath_leaves_the_hand_its_own(self):
        self.assertEqual(self.pairs(second_drawn_first=False), {})


class TwoJarsWalkingSideways(unittest.TestCase):
    """Two jars the game lays one above the other as she walks sideways:
    the one drawn first (the upper) keeps most of itself in view."""

    def faults(self, gap):
        figure = Image.new("RGBA", heroine_scene.CANVAS)
        jar = Image.new("RGBA", (30, 36), (200, 120, 40, 255))

        def compose(data, level, pose, frame, items, shown=None):
            shown.append((1, items[1], jar, 100, 60, True))
            shown.append((0, items[0], jar, 100, 60 + gap, True))
            return figure
        found = []
        with mock.patch.object(heroine_scene, "compose", compose), \
                mock.patch.object(heroine_scene, "Data", lambda root: None):
            check_heroine.check_jars(None, found.append)
        return found

    def test_the_share_of_the_jar_behind(self):
        # (rows between the jars' tops, whether it hides): 22 of 36 rows
        # show (61 %), 21 (58 %) and 14 do not; apart they all show
        for gap, hides in ((22, False), (21, True), (14, True), (40, False)):
            with self.subTest(gap=gap):
                found = self.faults(gap)
                self.assertEqual(len(found), 2 if hides else 0, found)
                if hides:
                    self.assertIn("walking in direction 2 with two jars", found[0])
                    self.assertIn("food 1 and food 2: %d%%" % (gap * 100 // 36), found[0])


class ReachIntoATank(unittest.TestCase):
    """Her rest and the reach after a delivery, composed: a head of skin,
    and in the reach an arm that hangs beside the skirt or one raised over
    her head."""

    def faults(self, raised):
        def figure(arm):
            img = Image.new("RGBA", heroine_scene.CANVAS)
            d = ImageDraw.Draw(img)
            d.ellipse([130, 40, 170, 80], fill=SKIN)
            d.rectangle([120, 110, 180, 210], fill=DRESS)
            if arm:
                d.line(arm, fill=SKIN, width=6)
            return img

        def compose(data, level, pose, frame=0, items=(None, None), shown=None):
            if pose == ("stand", 0):
                return figure(None)
            return figure([(122, 112), (100, 40 if raised and frame == 3 else 150)])
        found = []
        with mock.patch.object(heroine_scene, "Data"), mock.patch.object(heroine_scene, "compose", compose):
            check_heroine.check_reach(None, found.append)
        return found

    def test_an_arm_beside_the_skirt_passes(self):
        self.assertEqual(self.faults(raised=False), [])

    def test_a_fist_raised_over_her_head_fails_in_every_clip(self):
        found = self.faults(raised=True)
        self.assertEqual(len(found), 4, found)
        self.assertIn("clip 5 (the reach into a tank): a hand raised over her shoulders in frames 3", found[0])


class WalkOnTheShippedFrames(unittest.TestCase):
    """A walk of 15 frames: two shoes and two legs that end 10 pixels above
    their soles; the shoe on the right lifts in the frames of `lifts`."""

    FLOOR = 250

    def frame(self, k, lifts=(3, 4, 5), leg_lift=None, both=()):
        shoes = Image.new("RGBA", heroine_scene.CANVAS)
        body = Image.new("RGBA", heroine_scene.CANVAS)
        sd, bd = ImageDraw.Draw(shoes), ImageDraw.Draw(body)
        for x, lifted in ((120, k in both), (160, k in lifts or k in both)):
            up = 6 if lifted else 0
            sd.rectangle([x, self.FLOOR - 12 - up, x + 20, self.FLOOR - up], fill=(90, 60, 40, 255))
            leg_up = up if leg_lift is None or x == 120 else leg_lift(k)
            bd.rectangle([x + 4, 150, x + 16, self.FLOOR - 10 - leg_up], fill=SKIN)
        return shoes, body

    def faults(self, frame):
        with mock.patch.object(heroine_scene, "walk_layers",
                               lambda data, level, d, k, second_only=False: frame(k)):
            return check_heroine.walk_faults(None, 1, 0, False)

    def test_a_stepping_walk_passes(self):
        self.assertEqual(self.faults(self.frame), [])

    def test_faults_of_the_walk(self):
        cases = [
            ("frozen on its first frame", lambda k: self.frame(0), "her body shows one picture in all 15 frames"),
            ("the leg left down while its shoe lifts", lambda k: self.frame(k, leg_lift=lambda k: 0),
             "a leg ends away from its shoe in frames 3, 4, 5"),
            ("both shoes lifted together", lambda k: self.frame(k, both=(8,)),
             "both shoes leave the floor in frames 8"),
        ]
        for what, frame, fault in cases:
            with self.subTest(what):
                found = self.faults(frame)
                self.assertIn(fault, found)


if __name__ == "__main__":
    unittest.main()
