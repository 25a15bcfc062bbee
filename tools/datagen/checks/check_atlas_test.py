#!/usr/bin/python3
"""The data check's rule for atlas cells: the shipped data passes; a pixel
painted just outside a cell (the grey line the HUD's left panel once showed
under it), two touching cells of the panel whose pictures meet at their
shared edge, a light on a glow sheet next to its cell, and a pixel between
two frames of an animation's sheet or a footwear clip each fail. A piece
cut out of a bigger picture may show its picture around it, unless it is
the neighbour of the next cell in a list (the frames of a strip). The sea shows
only through its window frames: a wave past the porthole's ring or on its
frame's last column, top or bottom row and a column cut out of a wave behind the glass each fail,
and so does the sea a room paints behind a frame, or the sky above it,
when it reaches the frame's edge. Two cells that overlap as two
pictures show nothing where they overlap (the rock ground once showed in a
wish icon); pieces and cuts of one picture may overlap.

    /usr/bin/python3 tools/datagen/checks/check_atlas_test.py"""

import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_atlas  # noqa: E402
import check_device_cells  # noqa: E402
import common  # noqa: E402
import atlas_layout  # noqa: E402
import shelf  # noqa: E402

SHIPPED = os.path.join(HERE, "..", "..", "..", "Resources", "Data")


def run(data, extra=(), strips=None):
    found = []
    check_atlas.check(data, found.append, extra, strips)
    return found


class ShippedCopy(unittest.TestCase):
    """A copy of the shipped pictures to break."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copy(os.path.join(SHIPPED, "resources.xml"), self.root)
        shutil.copytree(os.path.join(SHIPPED, "Images"), os.path.join(self.root, "Images"))

    def tearDown(self):
        shutil.rmtree(self.root)

    def edit(self, name, change):
        path = os.path.join(self.root, "Images", name)
        img = Image.open(path)
        change(img.load())
        img.save(path)

    def fresh_edit(self, name, change):
        """A new copy of the shipped pictures, with `change` made to `name`."""
        self.tearDown()
        self.setUp()
        self.edit(name, change)

    def faults_of(self, check):
        found = []
        check(self.root, found.append)
        return found


class AtlasRings(ShippedCopy):
    def test_shipped_data_passes(self):
        self.assertEqual(run(SHIPPED), [])

    def test_a_pixel_just_outside_a_cell_fails(self):
        # (file, pixel, the cell it lies next to): under the HUD's left
        # panel, beside a fish icon, on a glow sheet drawn additively
        cases = [("icons.png", (300, 423), (142, 459, 325, 423)),
                 ("icons.png", (410, 40), (340, 410, 0, 77)),
                 ("glow.png", (311, 233), (310, 387, 150, 233))]
        for name, (x, y), cell in cases:
            with self.subTest(name=name, pixel=(x, y)):
                self.fresh_edit(name, lambda px: px.__setitem__((x, y), (200, 200, 200, 255)
                                                                if name != "glow.png" else (200, 200, 200)))
                found = run(self.root)
                self.assertTrue(any("%d-%d x %d-%d" % cell in f and "(%d, %d)" % (x, y) in f for f in found), found)

    def test_touching_cells_whose_pictures_meet_fail(self):
        # the sell button's two pictures, one under the other: the upper one
        # painted down to the shared edge shows in the lower one's ring
        def paint(px):
            for x in range(10, 80):
                px[x, 338] = (40, 160, 40, 255)
        self.edit("icons.png", paint)
        found = run(self.root)
        self.assertTrue(any("0-89 x 339-406" in f for f in found), found)

    def test_a_piece_of_a_bigger_picture_may_show_it_around(self):
        # a rectangle inside a painted cell is a piece of its picture: the
        # picture carries on round it (the hint windows' nine-slice tiles)
        hint_tile = {"GUI": [(110, 138, 352, 380)]}
        self.assertEqual(run(self.root, [hint_tile]), [])
        # the same rectangle standing out of every painted cell is checked
        self.assertTrue(run(self.root, [{"GUI": [(160, 190, 352, 380)]}]))

    def test_neighbouring_cells_of_a_list_are_compared(self):
        # two frames of one strip, next to each other in a list, cut from a
        # picture that runs on across their shared edge (here the hint
        # window's header): each shows the other's edge. Listed apart they are
        # two pieces of the one picture.
        strip = [(84, 112, 325, 353), (112, 140, 325, 353)]
        found = run(self.root, [{"GUI": strip}])
        for cell in ("84-112 x 325-353, first at (112, ", "112-140 x 325-353, first at (111, "):
            self.assertTrue(any(cell in f for f in found), found)
        self.assertEqual(run(self.root, [{"GUI": [strip[0], (300, 326, 75, 109), strip[1]]}]), [])
        # frames of one strip meet edge to edge at one size; the tiles of a
        # nine-slice window that merely touch are no strip
        self.assertTrue(check_atlas.touching((0, 10, 0, 5), (10, 20, 0, 5)))
        self.assertTrue(check_atlas.touching((0, 10, 5, 9), (0, 10, 0, 5)))
        self.assertFalse(check_atlas.touching((28, 56, 365, 393), (0, 28, 325, 367)))
        self.assertFalse(check_atlas.touching((0, 10, 0, 5), (11, 21, 0, 5)))

    def test_ring_clearing_leaves_a_continuing_picture(self):
        img = atlas_layout.note_cells(common.new(12, 12, (9, 9, 9, 255)), [(0, 12, 0, 12), (3, 6, 3, 6), (8, 10, 0, 4)])
        atlas_layout.clear_rings(img)
        a = np.asarray(img)[:, :, 3]
        self.assertTrue(a[2:7, 2:7].all())        # the piece inside the big cell keeps its picture round it
        self.assertEqual(int(a.sum()), 144 * 255)  # cells inside the big one: nothing cleared


class AtlasOverlaps(ShippedCopy):
    def test_a_picture_inside_a_cell_that_overlaps_it_fails(self):
        # (file, pixels painted, the two cells named): the rock ground's left
        # edge inside the food-1 wish icon (the dark tick at its right edge),
        # the upper rock ground's bottom row on the lower one's top, and the
        # charge clock's left edge in the rating stars' cell
        cases = [("aquarium_interiors.png", [(285, 400), (286, 400)], "213-287 x 349-412 and 285-512 x 359-432"),
                 ("aquarium_interiors.png", [(400, 359)], "285-512 x 287-360 and 285-512 x 359-432"),
                 ("gui.png", [(494, 100)], "351-496 x 71-142 and 493-512 x 100-120")]
        for name, pixels, cells in cases:
            with self.subTest(name=name, cells=cells):
                self.fresh_edit(name, lambda px: [px.__setitem__(xy, (90, 70, 50, 255)) for xy in pixels])
                found = run(self.root)
                self.assertTrue(any(cells in f and "first at (%d, %d)" % pixels[0] in f for f in found), found)

    def test_pieces_and_cuts_of_one_picture_may_overlap(self):
        # nine-slice tiles of one window overlap one another; a cut a pixel
        # off its picture (a shelf item cut from 56 and from 57) overlaps it
        tiles = {"GUI": [(0, 28, 325, 367), (0, 28, 365, 393), (28, 56, 325, 367)]}
        self.assertEqual(run(self.root, [tiles, {"ITEMS": [(56, 95, 148, 206)]}]), [])
        # a rectangle across two pictures shows each in the other
        found = run(self.root, [{"AQUARIUM_INTERIORS": [(240, 300, 300, 340)]}])
        self.assertTrue(any("240-300 x 300-340 and 285-512 x 287-360" in f for f in found), found)

    def test_pictures_are_painted_clear_of_overlapping_cells(self):
        def full(w, h):
            return common.new(w, h, (9, 9, 9, 255))

        def whole(w, h):
            return full(w, h)
        whole.whole = True
        sizes = []

        def sized(w, h):
            sizes.append((w, h))
            return full(w, h)
        # two cells that share two columns: each picture keeps out of them,
        # the second one painted again, two columns narrower
        img = atlas_layout.clear_overlaps(atlas_layout.atlas(20, 10, [(0, 10, 0, 10, full), (8, 20, 0, 10, sized)]))
        a = np.asarray(img)[:, :, 3]
        self.assertEqual(sizes, [(12, 10), (10, 10)])
        self.assertFalse(a[:, 8:10].any())
        self.assertTrue(a[:, :8].all() and a[:, 10:].all())
        # a picture that must fill its cell keeps its size; the shared
        # columns are cleared after painting
        img = atlas_layout.clear_overlaps(atlas_layout.atlas(20, 10, [(0, 10, 0, 10, whole), (8, 20, 0, 10, whole)]))
        self.assertEqual(int(np.asarray(img)[:, :, 3].astype(bool).sum()), 180)
        # a picture inside a bigger one, or two pieces of one, is left whole
        img = atlas_layout.clear_overlaps(atlas_layout.atlas(20, 10, [(0, 20, 0, 10, full), (2, 6, 2, 6, full), (4, 9, 0, 10, full)]))
        self.assertTrue(np.asarray(img)[:, :, 3].all())


class AnimationFrames(ShippedCopy):
    def test_a_pixel_between_two_frames_fails(self):
        # the frames animations cut from their sheets and the footwear cells:
        # (sheet, pixel, the frame it lies next to) for a fish, the heroine
        # and her slippers
        shutil.copytree(os.path.join(SHIPPED, "Animations"), os.path.join(self.root, "Animations"))
        strips = check_device_cells.animation_cells(os.path.join(SHIPPED, "..", ".."), SHIPPED)
        self.assertEqual(run(self.root, strips=strips), [])
        def beside_first_frame(image_id, name):
            # the pixel just right of the frame's middle row, or just left
            # of it where the frame ends at the sheet's edge
            l, r, t, b = strips[image_id][0][0]
            with Image.open(os.path.join(self.root, name)) as sheet:
                x = r if r < sheet.width else l - 1
            return name, (x, (t + b) // 2), (l, r, t, b)
        cases = [beside_first_frame("SHEET_FISH_1", "Animations/sheet_fish_1.png"),
                 beside_first_frame("PELKA_PART_1", "Animations/pelka_layer_1.png"),
                 ("Images/slippers_1.png", (59, 80), (0, 59, 57, 113))]
        for name, (x, y), cell in cases:
            with self.subTest(name=name):
                path = os.path.join(self.root, name)
                keep = Image.open(path)
                img = keep.convert("RGBA")
                img.putpixel((x, y), (90, 60, 30, 255))
                img.save(path)
                found = run(self.root, strips=strips)
                keep.save(path)
                self.assertTrue(any("%d-%d x %d-%d" % cell in f and "(%d, %d)" % (x, y) in f for f in found), found)


class SeaWindows(ShippedCopy):
    def test_shipped_waves_pass(self):
        self.assertEqual(self.faults_of(check_atlas.check_waves), [])

    def test_a_wave_past_its_frame_or_a_gap_in_it_fails(self):
        # (what is painted into the first frame, the fault): the two columns
        # the porthole shows right of its ring (the blue line on the beach
        # wall), the column under the frame's last one (scaled, the same
        # line), and a column cut out of the wave behind the harbour's glass
        def sea(x):
            return lambda px: [px.__setitem__((x, y), (40, 110, 180, 255)) for y in range(60, 89)]

        def gap(x):
            return lambda px: [px.__setitem__((x, y), (0, 0, 0, 0)) for y in range(90)]
        cases = [(sea(66), "frame at 0, 0 of wave 2 shows 29 pixels outside its window frame"),
                 (sea(67), "first at (320, 84)"),
                 (sea(65), "frame at 0, 0 of wave 2 shows 29 pixels on the edge of its window frame"
                           " (sea_wave_mask.png 361-429 x 0-84 at 251, 62), first at (318, 84)"),
                 (gap(50), "frame at 0, 0 of wave 0 has a clear column that shows through the glass"
                           " of sea_wave_mask.png 0-90 x 0-89, first at (45, 186)")]
        for change, fault in cases:
            with self.subTest(fault=fault):
                self.fresh_edit("sea_wave.png", change)
                found = self.faults_of(check_atlas.check_waves)
                self.assertTrue(any(fault in f for f in found), found)

    def test_a_wave_on_its_frames_top_or_bottom_row_fails(self):
        # the harbour's low window shows the wave from the frame's top row
        # down: a spray pixel painted on that row shows as a line above the
        # frame once scaled
        self.fresh_edit("sea_wave.png", lambda px: px.__setitem__((30, 38), (230, 240, 250, 255)))
        found = self.faults_of(check_atlas.check_waves)
        self.assertEqual(len(found), 1, found)
        self.assertIn("frame at 0, 0 of wave 2 shows 1 pixels on the edge of its window frame", found[0])
        self.assertIn("first at (283, 62)", found[0])
        # no wave reaches a frame's bottom row as shipped: the same low
        # window cut to end on the wave's last row (screen row 112) shows
        # that row's sea along its bottom edge
        self.fresh_edit("sea_wave.png", lambda px: None)
        offset, mirrored, crop, [((ml, mr, mt, _), at)] = shelf.SEA_WAVES[2]
        short = shelf.SEA_WAVES[:2] + [(offset, mirrored, crop, [((ml, mr, mt, 51), at)])]
        with mock.patch.object(shelf, "SEA_WAVES", short):
            found = self.faults_of(check_atlas.check_waves)
        edges = [f for f in found if "on the edge of its window frame" in f]
        self.assertEqual(len(edges), 10, found)   # every frame of the strip
        self.assertTrue(all("wave 2" in f and "x 0-51 at 251, 62), first at (25" in f and ", 112)" in f
                            for f in edges), found)


class RoomSea(ShippedCopy):
    def test_shipped_rooms_pass(self):
        self.assertEqual(self.faults_of(check_atlas.check_room_windows), [])

    def test_sea_on_the_edge_of_its_frame_fails(self):
        # (picture, the sea painted out to a frame's edge, the fault): the
        # porthole's sea to the frame's last column (the grey line right of
        # the beach's porthole), the renovated wall's copy of it, and the
        # harbour's low window up to its frame's top row, in the sea's colour
        # and in a sky that pales towards the horizon
        def sea(colour, box):
            l, t, r, b = box
            return lambda px: [px.__setitem__((x, y), colour) for x in range(l, r) for y in range(t, b)]

        def sky(box):
            # a sky paling from the water's colour towards the foam's, row by row
            l, t, r, b = box
            rows = {y: common.mix((86, 182, 226), (206, 240, 250), 0.1 + 0.3 * (y - t) / (b - t)) for y in range(t, b)}
            return lambda px: [px.__setitem__((x, y), rows[y]) for x in range(l, r) for y in range(t, b)]
        cases = [("location_2.png", sea((34, 118, 178), (300, 90, 319, 110)), "location_2.png: the sea of a window"
                  " shows on the edge of its wave frame at 20 pixels, first at (318, 90)"),
                 ("location_updates_1.png", sea((34, 118, 178, 255), (300, 191, 319, 211)),
                  "location_updates_1.png: the sea of a window shows on the edge of its wave frame at 20 pixels,"
                  " first at (318, 90)"),
                 ("location_1.png", sea((86, 182, 226), (30, 178, 60, 190)), "first at (30, 178)"),
                 ("location_1.png", sky((30, 178, 60, 190)), "first at (30, 178)")]
        for name, change, fault in cases:
            with self.subTest(name=name):
                self.fresh_edit(name, change)
                found = self.faults_of(check_atlas.check_room_windows)
                self.assertTrue(any(fault in f for f in found), found)


if __name__ == "__main__":
    unittest.main()
