#!/usr/bin/python3
"""The data check's rules for the instrument panel and its room: the shipped
data passes; pictures broken as they once were are reported. The sand
painted across the rock's cell (the dark strokes over the shelf), sand
filling its whole picture (over the stones), a machine whose
top runs up to the time frame, the city's wall paintings along the top of
the wall, a wall picture under the left HUD panel and a left panel whose
corner reaches over the pet's wish bubble each fail; so do a machine of
level 2 or 3 that reaches over a thing of the panel, a room piece over a
medicine, the shop's BUY sign as wide as its cell (under the machine), a
wall picture under the UP! sign or on the discard spot, a BUY sign over
the machine's lowered door (the machine as the shop draws it), a machine's
working clip that reaches past the body or ends one or two pixels inside
its edge, a jar on the wall with no shelf under it and the shop's name
under the upgrade shop's BUY button, and two of a room's pieces that meet
(a lamp on a plant's pillar, a poster up against the pennants) or a piece
in front of a tank that shows behind its body, the trainings' tanks and a
foot only just below the tank's included; so do a shelf hung below the
wall's foot, a low box out on the floor and a table on short legs or
against a tank or the pet's stand; so does a stroke
where a panel thing's cell overlaps a neighbouring cell of its atlas that
the panel does not cut, and one thing's picture painted again in another
thing's cell or in a neighbouring cell. On a small atlas of its own, every
two rectangles of different things that share a visible pixel are
reported, wherever they stand in the list. An outlined prop of the room
under the computer, a tank or the audio stand that the upgrade shop draws
see-through fails, at any decoration level, a renovation's piece included;
a flat rug there passes. A renovation's piece over the shop's name board,
over or up to a window, under a sea window's frame or before a painting
fails at the decoration levels that show it; one three rows clear passes.
A renovation's piece under the pet's bowl or under its wish card fails.

    /usr/bin/python3 tools/datagen/checks/check_panel_test.py"""

import os
import re
import shutil
import sys
import tempfile
import unittest
from unittest import mock

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_panel  # noqa: E402
import rooms  # noqa: E402
from shelf import SHELF_WOOD  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")
INK = (22, 34, 58, 255)

# The city's paintings as they once hung: five in a row along the top of
# the wall, behind the jars, the machine and the shelf and under the HUD.
OLD_CITY = {3: [("painting", (60 + 200 * k, 50, 201 + 200 * k, 191)) for k in range(5)]}


class PanelRules(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copy(os.path.join(SHIPPED, "resources.xml"), self.root)
        shutil.copy(os.path.join(SHIPPED, "levels.xml"), self.root)
        os.symlink(os.path.abspath(os.path.join(SHIPPED, "Images")), os.path.join(self.root, "shipped"))
        os.makedirs(os.path.join(self.root, "Images"))
        for name in os.listdir(os.path.join(SHIPPED, "Images")):
            os.symlink(os.path.join(self.root, "shipped", name), os.path.join(self.root, "Images", name))

    def tearDown(self):
        shutil.rmtree(self.root)

    def broken(self, name, paint):
        """Replaces a picture of the fixture by the shipped one with `paint`
        applied to it."""
        path = os.path.join(self.root, "Images", name)
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        os.unlink(path)
        paint(ImageDraw.Draw(img))
        img.save(path)

    def copied(self, name, src, dst, tint=0, shift=(0, 0)):
        """The shipped picture `name` with the cell `dst` emptied and the
        picture of the cell `src` painted into it from its top left, moved by
        `shift` and with `tint` added to its colours (a repaint, not a copy)."""
        path = os.path.join(self.root, "Images", name)
        img = Image.open(os.path.join(SHIPPED, "Images", name)).convert("RGBA")
        l, r, t, b = dst
        img.paste((0, 0, 0, 0), (l, t, r, b))
        piece = img.crop((src[0], src[2], src[1], src[3]))
        if tint:
            piece = Image.merge("RGBA", [band.point(lambda v: max(0, min(255, v + tint))) for band in piece.split()[:3]]
                                + [piece.getchannel("A")])
        dx, dy = shift
        img.alpha_composite(piece.crop((0, 0, r - l - dx, b - t - dy)), (l + dx, t + dy))
        os.unlink(path)
        img.save(path)

    def restore(self, name):
        path = os.path.join(self.root, "Images", name)
        os.unlink(path)
        os.symlink(os.path.join(self.root, "shipped", name), path)

    def faults(self, features=None):
        found = []
        check_panel.check(self.root, rooms.ROOM_FEATURES if features is None else features, found.append)
        return found

    def test_shipped_data_passes(self):
        self.assertEqual(self.faults(), [])

    def test_stroke_in_the_rocks_cell_fails(self):
        # the sand's last rows lie in the rock's cell: the rock shows them
        # as a dark stroke above itself
        self.broken("items.png", lambda d: d.line([(150, 80), (200, 80)], fill=INK, width=2))
        found = self.faults()
        self.assertTrue(any("cells of SAND (140-205 x 47-82) and ROCK" in f for f in found), found)

    def test_strokes_shared_with_a_neighbouring_cell_fail(self):
        # cells the panel does not cut are its neighbours all the same: a
        # stroke where one of them overlaps a panel thing's cell shows on both
        cases = [
            ("glow.png", [(190, 358), (230, 358)], (255, 255, 255, 255),
             "cell of YELLOW_CORAL (188-243 x 318-363) and the neighbouring cell 124-234 x 355-471"),
            ("instruments.png", [(380, 185), (421, 185)], INK,
             "cell of SELECT_SIGN (379-422 x 180-222) and the neighbouring cell 420-475 x 147-193"),
        ]
        for name, line, colour, expected in cases:
            with self.subTest(name):
                self.broken(name, lambda d: d.line(line, fill=colour, width=2))
                found = self.faults()
                self.assertTrue(any(expected in f for f in found), found)
                self.restore(name)

    def test_a_picture_painted_twice_fails(self):
        # one thing shown in another's place: the panel would offer two
        # alike jars, two alike machines or a jar beside its own copy; a
        # repaint moves the picture a pixel or two and shifts its colours a
        # little (5 to 7 apart of 255 here), and is the same picture all the same
        cases = [
            ("items.png", (56, 104, 204, 256), (0, 50, 117, 175), 0, (0, 0), ("FOOD_1 (0-50 x 117-175)", "FOOD_2 (56-104 x 204-256)")),
            ("items.png", (56, 104, 204, 256), (0, 50, 117, 175), 8, (1, 2), ("FOOD_1 (0-50 x 117-175)", "FOOD_2 (56-104 x 204-256)")),
            ("upgrades.png", (392, 511, 141, 263), (385, 513, 263, 384), 0, (0, 0), ("MACHINE_1 (392-511 x 141-263)", "MACHINE_2 (385-513 x 263-384)")),
            ("upgrades.png", (392, 511, 141, 263), (385, 513, 263, 384), -10, (2, 1), ("MACHINE_1 (392-511 x 141-263)", "MACHINE_2 (385-513 x 263-384)")),
            ("instruments.png", (244, 291, 433, 482), (47, 85, 2, 43), 0, (0, 0), ("GROWTH_VITAMIN", "a neighbouring cell (47-85 x 2-43)")),
        ]
        for name, src, dst, tint, shift, things in cases:
            with self.subTest(things=things, tint=tint):
                self.copied(name, src, dst, tint, shift)
                found = [f for f in self.faults() if "hold the same picture" in f]
                self.assertTrue(any(all(t in f for t in things) for f in found), found)
                self.restore(name)

    def test_sand_filling_its_picture_overlaps_the_stones_everywhere(self):
        self.broken("items.png", lambda d: d.chord([140, 47, 204, 110], 180, 360, fill=(236, 212, 150, 255), outline=INK))
        found = self.faults()
        self.assertTrue(any("cells of SAND (140-205 x 47-82) and CASTLE" in f for f in found), found)
        for loc in (1, 2, 3):
            self.assertTrue(any(f.startswith("location %d: SAND and STONE overlap" % loc) for f in found), (loc, found))

    def test_machine_reaching_up_to_the_time_frame_fails(self):
        # the level-3 body with its hopper in its top rows, as it once was
        self.broken("upgrades.png", lambda d: d.rectangle([420, 33, 480, 38], fill=INK))
        found = self.faults()
        self.assertTrue(any("MACHINE_3 lies against the HUD" in f for f in found), found)
        self.assertFalse(any("MACHINE_1 lies" in f or "MACHINE_2 lies" in f for f in found), found)

    def test_machine_levels_and_room_pieces_keep_off_the_panel(self):
        cases = [
            # the level-2 body's right edge painted down over the sand
            ("upgrades.png", [505, 300, 512, 320], INK, "location 1: SAND and MACHINE_2 overlap", "MACHINE_2"),
            # the level-3 glow's left edge lit over the second brush
            ("machine_glow.png", [0, 60, 6, 100], (255, 255, 255, 255), "location 1: BRUSH_2 and MACHINE_3 overlap",
             "MACHINE_3"),
            # the beach's left piece painted down to its cell's lower right
            # corner, where the cost vitamin stands
            ("location_updates_2.png", [465, 225, 485, 249], INK,
             "location 2: piece LOCATION_UPDATES_2 320-486 x 0-250 at (1, 0) lies against the panel (COST_VITAMIN)",
             None),
        ]
        for name, rect, fill, expected, machine in cases:
            with self.subTest(expected):
                self.broken(name, lambda d: d.rectangle(rect, fill=fill))
                found = self.faults()
                self.restore(name)
                self.assertTrue(any(f.startswith(expected) for f in found), found)
                others = [f for f in found if "MACHINE" in f and machine not in f] if machine else []
                self.assertEqual(others, [])

    def test_buy_sign_as_wide_as_its_cell_runs_under_the_machine(self):
        self.broken("icons.png", lambda d: d.rounded_rectangle([319, 145, 419, 203], 14, fill=(40, 160, 60, 255)))
        found = self.faults()
        self.assertEqual(len(found), 3, found)
        self.assertTrue(all(f.startswith("location 1, shop: the BUY sign and MACHINE_") for f in found), found)

    def test_shop_machine_takes_in_its_lowered_door(self):
        # the shop draws the machine with its door lowered under the body:
        # a BUY sign placed over the door alone (below the body) covers the
        # machine at every level, while the machine's own UP! sign may
        # stand on it
        shipped_buy, shipped_up = check_panel.buy_sign_at, check_panel.up_sign_at
        with mock.patch.object(check_panel, "buy_sign_at", lambda loc: (490, 115) if loc == 1 else shipped_buy(loc)):
            found = self.faults()
        self.assertEqual(found, ["location 1, shop: the BUY sign and MACHINE_%d overlap in 204 pixels, first at "
                                 "(495, 144)" % level for level in (1, 2, 3)])
        with mock.patch.object(check_panel, "up_sign_at", lambda loc: (485, 140) if loc == 1 else shipped_up(loc)):
            self.assertEqual(self.faults(), [])

    def test_working_clip_reaching_past_the_body_fails(self):
        # the bubble as wide as the clip's cell once painted it: its right
        # end hangs off the body's side at every level
        self.broken("aquarium_animation.png", lambda d: d.ellipse([311, 97, 333, 127], fill=(255, 255, 255, 150)))
        found = self.faults()
        self.assertEqual(len(found), 3, found)
        for level, f in zip((1, 2, 3), found):
            self.assertIn("the machine's working clip 307-343 x 77-154 shows", f)
            self.assertIn("off the level-%d body" % level, f)

    def test_working_clip_inside_the_rim_fails(self):
        # a bubble whose right side ends one or two pixels inside the body's
        # edge still reads as hanging on it: the body's right edge lies at
        # column 21, 25 and 22 of the clip's cell for levels 1, 2 and 3, and
        # a bubble must end three pixels inside it
        cases = [(18, []), (19, [1]), (20, [1, 3]), (22, [1, 3]), (23, [1, 2, 3])]
        for last, levels in cases:
            with self.subTest(last=last):
                self.broken("aquarium_animation.png",
                            lambda d: d.ellipse([307 + last - 10, 100, 307 + last, 110], fill=(255, 255, 255, 150)))
                found = self.faults()
                self.restore("aquarium_animation.png")
                self.assertEqual(len(found), len(levels), found)
                for level, f in zip(levels, found):
                    self.assertIn("the machine's working clip 307-343 x 77-154 shows", f)
                    self.assertIn("off the level-%d body" % level, f)

    def test_jar_on_the_bare_wall_fails(self):
        # the city's worm tin with its board painted over by the wall, as
        # the jars once hung: only that jar is reported
        self.broken("location_3.png", lambda d: d.rectangle([90, 184, 158, 196], fill=(190, 180, 230, 255)))
        found = self.faults()
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith("location 3: FOOD_3 stands on the bare wall"), found)

    def test_a_shelf_narrower_than_its_jar_fails(self):
        # the city's board under its worm tin cut back at its right end
        # (first bare column, found): short of the tin's foot, ending at the
        # foot's edge as it once did, and a pixel past it, which holds it
        wall = (190, 180, 230, 255)
        for end, found in ((133, True), (136, True), (137, False)):
            with self.subTest(end=end):
                self.broken("location_3.png", lambda d: d.rectangle([end, 191, 140, 195], fill=wall))
                faults = self.faults()
                self.assertEqual(len(faults), int(found), faults)
                if found:
                    self.assertTrue(faults[0].startswith("location 3: the shelf under FOOD_3 is narrower than its foot"),
                                    faults)

    def test_a_jar_in_front_of_another_jars_shelf_fails(self):
        # (the city's board under its flake tin run on to, found): to the
        # right, under the worm tin below, as it once ran; to the left,
        # where nothing stands, it passes
        wood = SHELF_WOOD + (255,)
        for end, found in ((149, True), (80, False)):
            with self.subTest(end=end):
                self.broken("location_3.png", lambda d: d.rectangle([min(end, 94), 191, max(end, 136), 195], fill=wood))
                faults = self.faults()
                self.assertEqual(len(faults), int(found), faults)
                if found:
                    self.assertIn("location 3: another jar covers", faults[0])
                    self.assertIn("of the shelf FOOD_3 stands on, first at (141, 194)", faults[0])

    def test_a_jar_shown_only_in_other_shops_needs_no_shelf(self):
        # the harbour has no shelves for the vitamins, which none of its
        # levels shows; levels that bring them there leave them on the wall
        path = os.path.join(self.root, "levels.xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(re.sub(r'(location="1"[^>]*food_types=")\d+"', r'\g<1>6"', text))
        found = self.faults()
        self.assertEqual(sorted(f.split(" stands")[0] for f in found),
                         ["location 1: COST_VITAMIN", "location 1: GROWTH_VITAMIN"], found)

    def test_wall_pictures_under_the_shop_signs_and_the_discard_glow_fail(self):
        # the signs are stickers on their things: a painting under one lies
        # against the thing first
        found = self.faults({1: [("painting", (540, 75, 556, 82)), ("painting", (20, 700, 60, 740))],
                             3: [("painting", (925, 180, 940, 190))]})
        self.assertEqual(found, [
            "location 1: the painting at 540, 75 - 556, 82 lies against the panel (MACHINE_1), first at (540, 75)",
            "location 1: the painting at 20, 700 - 60, 740 lies against the panel (DISCARD_SPOT), first at (24, 700)",
            "location 3: the painting at 925, 180 - 940, 190 lies against the panel (COMPUTER), first at (925, 180)"])
        # a sign counts by itself too: the UP! sign moved off the machine,
        # onto the bare wall
        shipped = check_panel.up_sign_at
        with mock.patch.object(check_panel, "up_sign_at", lambda loc: (170, 60) if loc == 1 else shipped(loc)):
            found = self.faults({1: [("painting", (175, 110, 185, 115))]})
        self.assertEqual(found, ["location 1: the painting at 175, 110 - 185, 115 lies against the panel "
                                 "(the UP! sign), first at (175, 110)"])

    def test_shop_name_on_the_doormat_lies_under_the_buy_button(self):
        # the name on a doormat at the floor's bottom edge, as it once lay:
        # the upgrade shop lays its BUY button over it
        features = {loc: [f for f in rooms.ROOM_FEATURES[loc] if f[0] != "name board"] for loc in (1, 2, 3)}
        features[2].append(("name board", (500, 734, 716, 768)))
        self.assertEqual(self.faults(features),
                         ["location 2: the shop's name at 500, 734 - 716, 768 lies under the shop's BUY button"])

    def test_furniture_out_on_the_floor_fails(self):
        # (where a standing piece is put, what it stands in the way of): a
        # palm among the first location's tanks (the top one in play and in
        # the training), crates a little way out
        # from the wall's foot, a bush against the top tank of the city,
        cases = [
            (1, ("palm", (480, 420, 560, 580)),
             ["location 1: the palm at 480, 420 - 560, 580 stands on the floor where the heroine walks",
              "location 1: the palm at 480, 420 - 560, 580 lies against the tank at (350, 280)",
              "location 1: the palm at 480, 420 - 560, 580 lies against the tank at (370, 300)"]),
            (2, ("crates", (962, 230, 1022, 292)),
             ["location 2: the crates at 962, 230 - 1022, 292 stands on the floor where the heroine walks"]),
            (3, ("bush", (640, 200, 690, 272)),
             ["location 3: the bush at 640, 200 - 690, 272 lies against the tank at (610, 280)"]),
            # a palm in the city's left corner, where the audio stand of
            # every level stands in front of its pot
            (3, ("palm", (8, 156, 60, 266)),
             ["location 3: the palm at 8, 156 - 60, 266 lies against the audio stand of level 1 at (21, 237)",
              "location 3: the palm at 8, 156 - 60, 266 lies against the audio stand of level 2 at (22, 246)",
              "location 3: the palm at 8, 156 - 60, 266 lies against the audio stand of level 3 at (18, 235)"]),
            # a palm behind the beach shop's pet bowl, as it once stood
            (2, ("palm", (330, 110, 396, 268)),
             ["location 2: the palm at 330, 110 - 396, 268 lies against the pet's aquarium at (263, 89)"]),
        ]
        for loc, piece, expected in cases:
            with self.subTest(piece=piece):
                features = {k: list(v) for k, v in rooms.ROOM_FEATURES.items()}
                features[loc].append(piece)
                found = [f for f in self.faults(features) if "against the panel" not in f and "HUD" not in f]
                self.assertEqual(len(found), len(expected), found)
                for fault in expected:
                    self.assertTrue(any(f.startswith(fault) for f in found), (fault, found))

    def test_furniture_that_reads_as_floating_fails(self):
        # (location, a support put into the room's, the fault's start): the
        # city's computer stand as it once stood, a low box out on the
        # floor; the beach's computer shelf hung below the wall's foot; a
        # table on legs too short; a table where the city's right tank
        # and the pet's stand are drawn. A box against the wall, a shelf
        # whose brackets reach onto the skirting and a rack board inside
        # the rack's posts pass.
        cases = [
            (3, ("stand", (871, 246, 947, 262)), "location 3: the stand at 871, 246 - 947, 262 stands out on the floor"),
            (2, ("board", (812, 226, 888, 231)), "location 2: the board at 812, 226 - 888, 231 hangs down to row 231"),
            (3, ("table", (874, 246, 944, 256)), "location 3: the table at 874, 246 - 944, 256 stands on legs 10 rows"),
            (3, ("table", (800, 300, 860, 330)), "location 3: the table at 800, 300 - 860, 330 lies against the tank"),
            (3, ("table", (480, 440, 560, 470)), "location 3: the table at 480, 440 - 560, 470 lies against the pet's"),
            (3, ("stand", (183, 216, 229, 243)), None),
            (2, ("board", (264, 216, 392, 221)), None),
            (3, ("board", (516, 210, 645, 215)), None),
        ]
        tanks = check_panel.tank_places()
        for loc, shape, found in cases:
            with self.subTest(shape=shape):
                shapes = {k: rooms.support_shapes(k) for k in (1, 2, 3)}
                shapes[loc] = shapes[loc] + [shape + (None,)]
                faults = []
                check_panel.check_supports(faults.append, tanks, shapes)
                if found is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertTrue(faults and all(f.startswith(found) for f in faults), faults)

    def test_paintings_along_the_top_of_the_city_wall_fail(self):
        found = self.faults(OLD_CITY)
        hud = [f for f in found if "against the HUD" in f]
        panel = [f for f in found if "against the panel" in f]
        self.assertEqual(len(hud), 3, found)    # the two at the left and the one at the right
        self.assertEqual(len(panel), 5, found)
        # the pieces of the renovations that come before them are named too
        self.assertTrue(all(f.startswith("location 3: ") and "the painting at " in f for f in found), found)

    def test_wall_picture_under_the_left_hud_panel_fails(self):
        # the city's hanging lamp filling its cell at (180, 0): its top lies
        # under the left panel
        self.broken("location_updates_2.png", lambda d: d.rectangle([215, 745, 300, 830], fill=INK))
        found = self.faults()
        self.assertEqual(len(found), 1, found)
        self.assertIn("location 3: piece LOCATION_UPDATES_2 210-308 x 742-836 at (180, 0) lies against the HUD", found[0])

    def test_left_panel_reaching_over_the_pets_bubble_fails(self):
        # the left panel's bar with its lower right corner whole, as it
        # once was: the beach shop's pet opens its wishes under it
        self.broken("left_menu.png", lambda d: d.rectangle([270, 20, 297, 45], fill=(24, 88, 140, 255)))
        found = self.faults()
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith("location 2: the pet's wish bubble lies against the HUD"), found)

    def test_room_pieces_that_meet_fail(self):
        # the city's floor lamp painted across its cell, onto the pillar
        # plant beside it, as the two once stood; the poster below the
        # pennants reaching up to them
        lamp = "piece LOCATION_UPDATES_2 130-209 x 742-859 at (925, 312)"
        pillar = "piece LOCATION_UPDATES_2 0-111 x 316-591 at (913, 270)"
        pennants = "piece LOCATION_UPDATES_2 113-345 x 344-432 at (317, 0)"
        poster = "piece LOCATION_UPDATES_2 111-194 x 433-583 at (270, 44)"
        bush = "piece LOCATION_UPDATES_2 0-130 x 592-854 at (894, 450)"
        cases = [
            ([170, 770, 204, 800], ["location 3: %s comes within 3 pixels of %s" % (pillar, lamp)]),
            ([161, 473, 181, 481], ["location 3: %s comes within 3 pixels of %s" % (pennants, poster)]),
            # the harbour's big bush reaching left over the tank behind it,
            # which also shows through that tank while the shop offers it
            ([1, 792, 30, 800], ["location 1: %s stands in front of the tank at (690, 500)" % bush,
                                 "location 1: the upgrade shop draws the tank at (690, 500) for sale see-through "
                                 "over the outline of %s" % bush]),
        ]
        for rect, expected in cases:
            with self.subTest(expected[0]):
                self.broken("location_updates_2.png", lambda d: d.rectangle(rect, fill=INK))
                found = self.faults()
                self.restore("location_updates_2.png")
                self.assertEqual(len(found), len(expected), found)
                for f, start in zip(sorted(found), sorted(expected)):
                    self.assertTrue(f.startswith(start), found)

    def test_props_under_what_the_shop_sells_fail(self):
        # the upgrade shop draws the computer, the audio stand and the tanks
        # it sells see-through: an outlined prop of the room under one shows
        # through it, in every room picture the shop draws from the
        # changed file; a flat rug without an outline, and the table top
        # under the computer's lowest row, pass
        cases = [
            # the city's spare goods on the computer's table, as they stood
            ("location_3.png", [900, 232, 910, 241], True,
             ["location 3: the upgrade shop draws the computer for sale see-through over the outline of "
              "piece LOCATION_3 0-1024 x 0-768 at (0, 0) (38 pixels, at decoration 0-6)"]),
            ("location_3.png", [880, 243, 940, 247], False, []),
            # a crate on the beach's floor behind a tank's place, in the
            # room as it starts and done up (that changes only the wall)
            ("location_2.png", [320, 400, 340, 415], True,
             ["location 2: the upgrade shop draws the tank at (300, 280) for sale see-through over the outline of "
              "piece LOCATION_2 0-1024 x 0-768 at (0, 0) (70 pixels, at decoration 0)",
              "location 2: the upgrade shop draws the tank at (300, 280) for sale see-through over the outline of "
              "piece LOCATION_2 0-1024 x 257-768 at (0, 257) (70 pixels, at decoration 1-6)"]),
            ("location_2.png", [320, 380, 400, 420], False, []),
            # a stool under the harbour's audio stand, in the done-up floor
            ("location_updates_1.png", [70, 572, 90, 582], True,
             ["location 1: the upgrade shop draws the audio system's stand for sale see-through over the outline of "
              "piece LOCATION_UPDATES_1 0-1024 x 400-960 at (0, 208)"]),
        ]
        self.assert_cases(cases)

    def test_renovation_pieces_under_what_the_shop_sells_fail(self):
        # the pieces a renovation adds show from their decoration level on:
        # the harbour's cabinet back across its cell, under the two tanks
        # offered beside it; the city's counter reaching under the tank at
        # its left, as it once ran along the whole floor; the harbour's
        # palm back in its pot under the first audio stand
        cabinet = "piece LOCATION_UPDATES_1 745-886 x 29-100 at (571, 268)"
        cases = [
            ("location_updates_1.png", [746, 60, 790, 95], True,
             ["location 1: the upgrade shop draws the tank at (350, 280) for sale see-through over the outline of "
              + cabinet,
              "location 1: the upgrade shop draws the tank at (370, 300) for sale see-through over the outline of "
              + cabinet]),
            ("location_updates_1.png", [10, 40, 100, 95], True,
             ["location 3: the upgrade shop draws the tank at (200, 280) for sale see-through over the outline of "
              "piece LOCATION_UPDATES_1 0-562 x 0-100 at (243, 266)"]),
            ("location_updates_1.png", [10, 40, 100, 95], False, []),
            ("location_updates_2.png", [60, 250, 110, 300], True,
             ["location 1: the upgrade shop draws the audio system's stand for sale see-through over the outline of "
              "piece LOCATION_UPDATES_2 0-148 x 0-315 at (0, 121)"]),
        ]
        self.assert_cases(cases)

    def test_pieces_over_the_name_board_and_the_windows_fail(self):
        # renovation pieces as they once were, at every decoration level
        # that shows them: the beach's lamp hung over its name board, the
        # harbour's palm grown up into the sea window whose frame is drawn
        # over it, the beach's hanging plant in front of its window; and
        # the city's framed angler reaching up onto the board above it
        lamp = "piece LOCATION_UPDATES_2 291-418 x 556-653 at (747, 0)"
        palm = "piece LOCATION_UPDATES_2 0-148 x 0-315 at (0, 121)"
        hanging = "piece LOCATION_UPDATES_2 320-486 x 0-250 at (1, 0)"
        angler = "piece LOCATION_UPDATES_2 131-234 x 609-740 at (922, 130)"
        cases = [
            ("location_updates_2.png", [375, 600, 400, 615], True,
             ["location 2: %s is drawn over the shop's name board at 826, 34 - 916, 90 (decoration 6)" % lamp]),
            ("location_updates_2.png", [40, 100, 60, 160], True,
             ["location 1: the sea window at 12, 178 - 102, 267 is drawn over %s, which reaches it: it reads as "
              "standing behind the wall (decoration 3-6)" % palm]),
            # three rows of wall between the plant and the window's box pass
            ("location_updates_2.png", [40, 149, 60, 155], True, []),
            ("location_updates_2.png", [420, 150, 440, 190], True,
             ["location 2: %s comes within 3 pixels of the window at 62, 114 - 172, 198 (decoration 2-6)" % hanging]),
            ("location_updates_2.png", [140, 612, 160, 620], True,
             ["location 3: %s is drawn over the shop's name board at 918, 84 - 1012, 142 (decoration 3-6)" % angler]),
        ]
        self.assert_cases(cases)

    def test_pieces_under_the_pets_bowl_and_its_card_fail(self):
        # the harbour's net hung down the wall where the pet's bowl stands,
        # as it once did; the city's piece between the tanks grown up into
        # the place of the pet's wish card, as its counter once stood
        cases = [
            ("location_updates_2.png", [165, 150, 200, 200], False,
             ["location 1: piece LOCATION_UPDATES_2 150-318 x 0-255 at (767, 0) lies under the pet's bowl at (755, 121)"]),
            ("location_updates_1.png", [260, 60, 300, 90], False,
             ["location 3: piece LOCATION_UPDATES_1 0-562 x 0-100 at (243, 266) lies under the pet's wish card at "
              "(460, 378)"]),
        ]
        self.assert_cases(cases)

    def test_a_piece_before_a_painting_fails(self):
        # the city's jellyfish painting hung under the place of the
        # pennants, which the renovation of level 3 adds
        pennants = "piece LOCATION_UPDATES_2 113-345 x 344-432 at (317, 0)"
        features = {k: list(v) for k, v in rooms.ROOM_FEATURES.items()}
        features[3] = [f if f[0] != "JELLY_FISH_1" else ("JELLY_FISH_1", (344, 84, 404, 144)) for f in features[3]]
        found = [f for f in self.faults(features) if "painting" in f]
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith("location 3: %s comes within 3 pixels of the painting of JELLY_FISH_1 at "
                                            "344, 84 - 404, 144 (decoration 3-6)" % pennants), found)

    def assert_cases(self, cases):
        """Each case, (picture, rectangle, outlined, expected): the shipped
        picture with a filled rectangle painted on it, outlined in ink or
        not, gives faults that start with the expected texts."""
        for name, rect, outlined, expected in cases:
            with self.subTest(name=name, rect=rect, outlined=outlined):
                self.broken(name, lambda d: d.rectangle(rect, fill=(200, 150, 100, 255),
                                                        outline=INK if outlined else None))
                found = self.faults()
                self.restore(name)
                self.assertEqual(len(found), len(expected), found)
                for f, start in zip(sorted(found), sorted(expected)):
                    self.assertTrue(f.startswith(start), found)


class PiecesBeforeTanks(unittest.TestCase):
    """A piece standing on the beach's floor, laid over the training tank
    there (at (420, 330) in the game's tables, its foot on row 486): its
    foot one row below the tank's fails, even where it lies above the
    bottom of the box every look's body fits in (row 488); its foot above
    the tank's passes."""

    def test_piece_just_in_front_of_the_training_tank(self):
        pics = check_panel.Pictures(SHIPPED)
        feet = check_panel.tank_feet(pics, check_panel.tank_slots())
        self.assertIn((420, 330, 486), feet[2])
        for foot, expected in ((487, True), (486, False), (483, False)):
            with self.subTest(foot=foot):
                m = check_panel.blank()
                m[440:foot + 1, 545:575] = True
                found = []
                check_panel.check_pieces_before_tanks({1: [], 2: [("a piece", "X", m)], 3: []}, feet, found.append)
                self.assertEqual(found, ["location 2: a piece stands in front of the tank at (420, 330) but shows "
                                         "behind its body"] if expected else [])


class CutCells(unittest.TestCase):
    """check_cells on a 12 x 6 atlas of its own: every two rectangles of
    different things are compared, next to each other in the list or not."""

    class Atlas:
        paths = {"ATLAS": "atlas.png"}

        def __init__(self, pixel):
            self.mask = np.zeros((6, 12), dtype=bool)
            self.mask[pixel[1], pixel[0]] = True

        def shows(self, image):
            return self.mask

    def faults(self, rects, pixel):
        found = []
        with mock.patch.object(check_panel, "cut_rects", lambda: {"ATLAS": rects}):
            check_panel.check_cells(self.Atlas(pixel), found.append, painted={})
        return found

    def test_every_pair_of_things_is_compared(self):
        a, b, c = ((0, 5, 0, 6), "A"), ((4, 9, 0, 6), "B"), ((8, 12, 0, 6), "C")
        cases = [
            # (rectangles, the visible pixel, the pair reported or None)
            ([a, b], (4, 3), ("A (0-5", "B (4-9")),
            ([b, c], (8, 0), ("B (4-9", "C (8-12")),
            ([a, b, c], (8, 5), ("B (4-9", "C (8-12")),
            ([a, c, b], (4, 2), ("A (0-5", "B (4-9")),
            ([a, b], (2, 3), None),                     # in A's cell only
            ([a, ((5, 9, 0, 6), "B")], (4, 3), None),   # cells that touch share no pixel
            ([a, ((4, 9, 0, 6), "A")], (4, 3), None),   # two rectangles of one thing
        ]
        for rects, pixel, pair in cases:
            with self.subTest(rects=rects, pixel=pixel):
                found = self.faults(rects, pixel)
                if pair is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn("the cells of %s" % pair[0], found[0])
                    self.assertIn("and %s" % pair[1], found[0])
                    self.assertIn("share 1 visible pixels", found[0])


if __name__ == "__main__":
    unittest.main()
