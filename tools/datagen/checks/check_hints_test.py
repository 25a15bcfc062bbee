#!/usr/bin/python3
"""The data check's rules for the upgrade shop's hints, against a small
fixture: hints that end with the right price and fill their panels give no
fault; a hint without its price, with the price of another level or of a
changed upgrades.xml, or whose text leaves or half fills its panel gives
its own; so does a header whose band runs down onto the text's first line,
and a body whose frame reaches down so far that the shop's lowest windows
touch the screen's foot. The text's room ends at the frame the picture
draws, not at the foot of its tiles.

    /usr/bin/python3 tools/datagen/checks/check_hints_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_hints  # noqa: E402

# Font 0 of the fixture: every glyph 20 wide, so a line of n letters is 13 n
# wide at the hints' size (0.65); its cells 35 high, so lines are 18 apart.
CHARS = "0123456789$:abcdefghijklmnopqrstuvwxyzP "
FONT = "Define CharList\n" + "".join("'%s',\n" % c for c in CHARS) + \
    "Define WidthList\n" + ",".join("20" for _ in CHARS) + ");\nDefine RectList\n"
RESOURCES = ('<Resources><Font id="F" path="f.png" data_path="f.txt" height="35" '
             'max_length="512" interval="0"/><Image id="GUI" path="gui.png"/></Resources>')
# Every cost tells its element and level apart.
UPGRADES = """<Upgrades>
<Footwear cost_1="1" cost_2="2" cost_3="3"/>
<PetAquarium cost_1="10" cost_2="20" cost_3="30" cost_4="40" cost_5="50" cost_6="60"/>
<Aquarium cost_1="100" cost_2="200" cost_3="300" cost_4="400"/>
<Machine cost_1="1000" cost_2="2000" cost_3="3000"/>
<AudioSystem cost_1="5" cost_2="6" cost_3="7"/>
<Computer cost="800"/>
</Upgrades>"""
# What the shop charges for the level each hint offers.
PRICES = {"BUY_AQUARIUM_TEXT_1": 100, "UPGRADE_AQUARIUM_TEXT_1": 200,
          "UPGRADE_AQUARIUM_TEXT_2": 300, "UPGRADE_AQUARIUM_TEXT_3": 400,
          "UPGRADE_PET_TEXT_1": 20, "UPGRADE_PET_TEXT_2": 30, "UPGRADE_PET_TEXT_3": 40,
          "UPGRADE_PET_TEXT_4": 50, "UPGRADE_PET_TEXT_5": 60, "BUY_COMPUTER_TEXT_1": 800,
          "UPGRADE_MACHINE_TEXT_1": 2000, "UPGRADE_MACHINE_TEXT_2": 3000,
          "BUY_AUDIO_SYSTEM_TEXT_1": 5, "UPGRADE_AUDIO_SYSTEM_TEXT_1": 6,
          "UPGRADE_AUDIO_SYSTEM_TEXT_2": 7, "UPGRADE_FOOTWEAR_TEXT_1": 2,
          "UPGRADE_FOOTWEAR_TEXT_2": 3}
# Lines that fill a panel whose frame stands 12 rows above its tiles' foot:
# the most each holds.
FILLING = {6: 9, 5: 7, 4: 6, 3: 4, 2: 3}
# The body's fill and the header's band in the fixture's "GUI" picture.
BODY = (90, 160, 210, 235)
BAND = (44, 110, 168, 255)
ROWS = {tid: rows for tid, _, _, _, rows in check_hints.SHOP_HINTS}
TIP_ROWS = {tid: rows for tid, _, rows in check_hints.TIP_PANELS}


def hint(lines, price):
    return "\n".join(["some words"] * (lines - 2) + ["", "Price: $%d" % price])


def filling(tid, price):
    return hint(FILLING[ROWS[tid]], price)


def write_gui(path, gap=12, header_last=395, corner_gap=None):
    """The hint pictures of "GUI": the body (0-82 x 325-433) with its frame
    `gap` rows above its foot, its lower left corner `corner_gap` rows (the
    same by default); the header (84-164 x 325-404) banded down to
    `header_last`, the body's fill under the band."""
    from PIL import Image, ImageDraw
    img = Image.new("RGBA", (200, 440))
    d = ImageDraw.Draw(img)
    d.rectangle([28, 325, 81, 432 - gap], fill=BODY)
    d.rectangle([0, 325, 27, 432 - (gap if corner_gap is None else corner_gap)], fill=BODY)
    d.rectangle([84, 325, 163, 403], fill=BODY)
    d.rectangle([84, 325, 163, header_last], fill=BAND)
    img.save(path)


def sound_texts():
    texts = {tid: "\n".join(["some words"] * min(FILLING[rows], check_hints.TIP_LINES))
             for tid, rows in TIP_ROWS.items()}
    texts.update({tid: filling(tid, PRICES[tid]) for tid in ROWS})
    return texts


class ShopHints(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name
        for name, text in (("resources.xml", RESOURCES), ("f.txt", FONT),
                           ("upgrades.xml", UPGRADES)):
            self.write(name, text)
        write_gui(os.path.join(self.data, "gui.png"))
        self.texts = sound_texts()

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.data, name), "w") as f:
            f.write(text)

    def faults(self):
        found = []
        check_hints.check(self.data, self.texts, found.append)
        return found

    def test_priced_hints_and_tips_that_fill_their_panels_give_no_fault(self):
        self.assertEqual(self.faults(), [])

    def test_a_hint_without_its_price(self):
        for text in ("some words\nsome words", "Price: $100\nsome words", "", "Price: 100"):
            with self.subTest(text=text):
                self.texts = sound_texts()
                self.texts["BUY_AQUARIUM_TEXT_1"] = text
                found = [f for f in self.faults() if "price" in f]
                self.assertEqual(found, ["BUY_AQUARIUM_TEXT_1: the shop hint does not end with its price"])

    def test_a_hint_with_the_price_of_another_level(self):
        # The level owned, the level after next, a neighbour's price.
        cases = [("UPGRADE_AQUARIUM_TEXT_1", 100, "says $100, the aquarium slot bought from level 1 costs $200"),
                 ("UPGRADE_PET_TEXT_5", 50, "says $50, the pet bought from level 5 costs $60"),
                 ("UPGRADE_MACHINE_TEXT_1", 3000, "says $3000, the machine bought from level 1 costs $2000"),
                 ("BUY_AUDIO_SYSTEM_TEXT_1", 6, "says $6, the audio system bought from level 0 costs $5"),
                 ("UPGRADE_FOOTWEAR_TEXT_2", 2, "says $2, the footwear bought from level 2 costs $3"),
                 ("BUY_COMPUTER_TEXT_1", 801, "says $801, the computer bought from level 0 costs $800")]
        for tid, said, fault in cases:
            with self.subTest(tid=tid):
                self.texts = sound_texts()
                self.texts[tid] = filling(tid, said)
                self.assertEqual(self.faults(), ["%s: the hint %s" % (tid, fault)])

    def test_prices_follow_upgrades_xml_as_the_game_reads_it(self):
        cases = [
            # A new price: every hint still saying the old one is wrong.
            (UPGRADES.replace('cost_2="200"', 'cost_2="250"'), ["UPGRADE_AQUARIUM_TEXT_1"]),
            # An element given twice: the later values count.
            (UPGRADES.replace("</Upgrades>", '<Machine cost_3="3500"/></Upgrades>'),
             ["UPGRADE_MACHINE_TEXT_2"]),
            # A value the game cannot read costs 0.
            (UPGRADES.replace('cost="800"', 'cost="8OO"'), ["BUY_COMPUTER_TEXT_1"]),
            # Other elements and their costs play no part.
            (UPGRADES.replace("</Upgrades>", '<VitaminCost cost="1"/><Shop cost_1="7"/></Upgrades>'),
             []),
        ]
        for upgrades, wrong in cases:
            with self.subTest(wrong=wrong):
                self.write("upgrades.xml", upgrades)
                self.assertEqual([f.split(":")[0] for f in self.faults()], wrong)

    def test_a_text_that_leaves_or_half_fills_its_panel(self):
        # 14 columns hold 26 letters beside the centre's shift (349 wide).
        cases = [("BUY_COMPUTER_TEXT_1", hint(9, 800).replace("some words", "x" * 27, 1),
                  "BUY_COMPUTER_TEXT_1: the line \"%s\" is 351 wide, the panel of 14 tiles holds 349" % ("x" * 27)),
                 ("UPGRADE_FOOTWEAR_TEXT_1", hint(9, 2),
                  "UPGRADE_FOOTWEAR_TEXT_1: 9 lines end 222 below the top of a panel of 5 rows, past its rim at 198"),
                 ("BUY_AQUARIUM_TEXT_1", hint(7, 100),
                  "BUY_AQUARIUM_TEXT_1: 7 lines leave 40 of a panel of 6 rows empty under them"),
                 ("UPGRADE_PET_TEXT_3", hint(2, 40),
                  "UPGRADE_PET_TEXT_3: 2 lines leave 102 of a panel of 5 rows empty under them")]
        for tid, text, fault in cases:
            with self.subTest(tid=tid):
                self.texts = sound_texts()
                self.texts[tid] = text
                self.assertEqual(self.faults(), [fault])
        self.texts = sound_texts()
        self.texts["BUY_AQUARIUM_TEXT_1"] = hint(8, 100)  # room for one more line is no fault
        self.assertEqual(self.faults(), [])

    def test_a_tip_that_leaves_most_of_its_panel_empty(self):
        # One line in the four body rows the machine's tip opens, two in three.
        cases = [("TIP_14", "Start the machine.", "TIP_14: 1 lines leave 92 of a panel of 4 rows empty under them"),
                 ("TIP_30", "Take the interior\nto the aquarium.",
                  "TIP_30: 2 lines leave 46 of a panel of 3 rows empty under them"),
                 ("TIP_28", "\n".join(["some words"] * 7),
                  "TIP_28: 7 lines end 186 below the top of a panel of 4 rows, past its rim at 170")]
        for tid, text, fault in cases:
            with self.subTest(tid=tid):
                self.texts = sound_texts()
                self.texts[tid] = text
                self.assertEqual(self.faults(), [fault])

    def test_a_tip_runs_to_six_lines_at_most(self):
        # Six rows would hold nine lines: a tip stops at six, and the room
        # under six or five lines is no fault; four leave two lines' room.
        cases = [("TIP_11", 6, []), ("TIP_33", 5, []),
                 ("TIP_17", 7, ["TIP_17: 7 lines; a tip takes at most 6"]),
                 ("TIP_19", 9, ["TIP_19: 9 lines; a tip takes at most 6"]),
                 ("TIP_15", 4, ["TIP_15: 4 lines leave 94 of a panel of 6 rows empty under them"]),
                 # seven lines fit five rows, not the rule; past the rim
                 # that fault alone tells what is wrong
                 ("TIP_34", 7, ["TIP_34: 7 lines; a tip takes at most 6"])]
        for tid, count, faults in cases:
            with self.subTest(tid=tid, lines=count):
                self.texts = sound_texts()
                self.texts[tid] = "\n".join(["some words"] * count)
                self.assertEqual(self.faults(), faults)

    def test_a_header_that_runs_down_onto_the_first_line(self):
        # the header picture painted down to its last row ends 56 below the
        # panel's top, under the line at 55; ending 8 rows higher, the body's
        # fill under it, leaves the line its room
        for last_row, fault in ((403, ["GUI: the hint header shows down to 56 below the panel's top, "
                                       "the text's first line starts at 55"]), (395, [])):
            with self.subTest(last_row=last_row):
                write_gui(os.path.join(self.data, "gui.png"), header_last=last_row)
                self.assertEqual(self.faults(), fault)

    def test_a_frame_that_runs_down_to_the_screens_foot(self):
        # The machine's window (5 rows from y 540) reaches 764 down to its
        # tiles' foot, the aquarium's (6 rows from 510) 762; each frame keeps
        # 10 off 768. The lowest corner or edge of the bottom row counts.
        machine = "GUI: the frame of the machine's hint (5 body rows from y 540) ends at %d, %d above the " \
                  "screen's foot; it keeps 10 off it"
        aquarium = "GUI: the frame of the aquarium's hint (6 body rows from y 510) ends at %d, %d above the " \
                   "screen's foot; it keeps 10 off it"
        cases = [(12, None, []), (6, None, []), (5, None, [machine % (759, 9)]),
                 (0, None, [machine % (764, 4), aquarium % (762, 6)]),
                 (12, 3, [machine % (761, 7), aquarium % (759, 9)])]
        for gap, corner_gap, faults in cases:
            with self.subTest(gap=gap, corner_gap=corner_gap):
                write_gui(os.path.join(self.data, "gui.png"), gap=gap, corner_gap=corner_gap)
                self.assertEqual(self.faults(), faults)

    def test_the_texts_room_ends_at_the_frame(self):
        # Eight lines in five rows end 204 down: they fit a frame raised 6
        # rows above its tiles' foot (rim at 204), not one raised 12.
        self.texts["UPGRADE_MACHINE_TEXT_1"] = hint(8, 2000)
        self.assertEqual(self.faults(), ["UPGRADE_MACHINE_TEXT_1: 8 lines end 204 below the top of a panel "
                                         "of 5 rows, past its rim at 198"])
        write_gui(os.path.join(self.data, "gui.png"), gap=6)
        self.assertEqual(self.faults(), [])

if __name__ == "__main__":
    unittest.main()
