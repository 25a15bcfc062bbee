#!/usr/bin/python3
"""The data check's rules for what briefings and training tips claim,
against a small levels.xml: true texts give no fault, each false claim its
own.

    /usr/bin/python3 tools/datagen/checks/check_claims_test.py"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(HERE))
import folders  # noqa: E402,F401

import check_claims  # noqa: E402

HARBOUR = dict(location=1, food_types=2, brush_types=0, medic_types=0, machine_ingridients=2)
BEACH = dict(location=2, food_types=4, brush_types=2, medic_types=1, machine_ingridients=4)


def setup(values):
    return "<Setup %s/>" % " ".join('%s="%d"' % kv for kv in values.items())


def levels_xml():
    """Level 1 the first training; story levels 1-3 in the harbour with a
    bonus level after story level 1; story level 4 opens the beach, the
    second training is level 24, and story level 22 after it has an e-mail
    order besides its two customers."""
    task = '<Task fish_type="FISH_1" amount="1" creation_time="2"/>'
    out = ["<Levels>", setup(HARBOUR), "<Level>%s</Level>" % task]
    for n in range(1, 22):
        if n == 4:
            out.append(setup(BEACH))
        out.append("<Level>%s</Level>" % (task * (n + 1)))
        if n == 1:
            out.append('<BonusLevel><Turtle type="0"/></BonusLevel>')
    out.append(setup(dict(food_types=5)))
    out.append("<Level>%s</Level>" % task)
    out.append('<Level>%s%s<BonusTask fish_type="FISH_1" amount="1" creation_time="9"/></Level>'
               % (task, task))
    out.append("</Levels>")
    return "\n".join(out)


SOUND = {
    "BRIEFING_1": "Day 1.\n2 customers are expected today.",
    "BRIEFING_4": "Day 1 in the beach shop.\nA new shop!\nNew on your floor: a second brush.\n5 customers are expected today.",
    "BRIEFING_22": "2 customers are expected today.\nWith a computer, an e-mail order comes too.",
    "TRAINING_1": "Welcome! Customers order fish.",
    "TIP_2": "Click the rock and the green grass.",
    "TRAINING_2": "Four days by the sea: now the vitamins!",
    "TIP_32": "Take the food and the green vitamin together.",
    "TIP_34": "The vitamin stays by the foods from now on.",
    "BUY_COMPUTER_TEXT_1": "With a computer you take orders by e-mail as well.",
}


class Claims(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        with open(os.path.join(self.tmp.name, "levels.xml"), "w") as f:
            f.write(levels_xml())

    def tearDown(self):
        self.tmp.cleanup()

    def faults(self, **changed):
        found = []
        check_claims.check(self.tmp.name, dict(SOUND, **changed), found.append)
        return found

    def test_true_texts_pass(self):
        self.assertEqual(self.faults(), [])

    def test_each_false_claim_is_named(self):
        cases = [
            # the e-mail order counted among the customers
            (dict(BRIEFING_22="3 customers are expected today."), "BRIEFING_22: announces 3 customers, the level sends 2"),
            (dict(BRIEFING_2="2 customers are expected today."), "BRIEFING_2: announces 2 customers, the level sends 3"),
            (dict(BRIEFING_3="4 customers. An e-mail order from the computer."), "BRIEFING_3: tells of an e-mail order"),
            (dict(BRIEFING_22="2 customers and an e-mail order."), "without naming the computer"),
            (dict(TIP_34="Vitamins are sold in the\nshop between levels."), "TIP_34: tells of vitamins being sold"),
            (dict(TIP_2="Buy the vitamins you need."), "TIP_2: tells of vitamins being sold"),
            # tools the level does not have yet
            (dict(TIP_2="Take the brush."), "TIP_2: names \"brush\", but its level has brush_types 0"),
            (dict(TIP_32="Take the yellow vitamin."), "TIP_32: names \"yellow vitamin\", but its level has food_types 5"),
            (dict(BRIEFING_3="New: corals for the machine."), "BRIEFING_3: names \"corals\""),
            (dict(TRAINING_1="Give the fish a vitamin."), "TRAINING_1: names \"vitamin\""),
            # the last tip of the second training against that level, not the first's
            (dict(TIP_34="Sell it, then take the yellow vitamin."), "TIP_34: names \"yellow vitamin\", but its level has food_types 5"),
            (dict(TIP_34="The second brush and the medicine stay by the foods."), []),
            # the first tip opens the second training as well
            (dict(TIP_1="Take the medicine."), None),
            # a shop is new only on its first day
            (dict(TRAINING_2="A new shop by the sea!"), "TRAINING_2: greets a new shop"),
            (dict(BRIEFING_5="A new shop!"), "BRIEFING_5: greets a new shop"),
        ]
        for changed, want in cases:
            with self.subTest(changed=changed):
                found = self.faults(**changed)
                if want is None:
                    self.assertTrue(any(f.startswith("TIP_1: names \"medicine\"") for f in found), found)
                    self.assertEqual(len(found), 1, found)  # the second training has one
                elif want == []:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(want in f for f in found), found)

    def test_second_brush_is_read_before_brush(self):
        self.assertEqual([(p, k, n) for p, k, n in check_claims.named_tools("a second brush and a brush")],
                         [("second brush", "brush_types", 2), ("brush", "brush_types", 1)])


class Colours(unittest.TestCase):
    """The pictures of the coloured things, each painted in one colour with
    a white label, and texts that name them by colour."""
    PAINT = {"the growth vitamin": (80, 210, 90), "the cost vitamin": (250, 200, 50),
             "the green grass": (60, 170, 70), "the blue grass": (60, 120, 220), "the red grass": (210, 50, 50),
             "the red coral": (230, 70, 60), "the blue coral": (70, 110, 230), "the yellow coral": (240, 210, 60)}
    TEXTS = {"BRIEFING_31": "New to use today: the yellow vitamin.",
             "TIP_32": "Take the food and the green vitamin together.",
             "TIP_2": "Click the rock and the green grass.", "BRIEFING_20": "Blue corals for the machine."}

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.paint()

    def tearDown(self):
        self.tmp.cleanup()

    def paint(self, outline=None, **changed):
        """`outline`: (colour, width) of a border round every picture."""
        from PIL import Image, ImageDraw
        pictures = {"INSTRUMENTS": Image.new("RGBA", (481, 500)), "ITEMS": Image.new("RGBA", (256, 256))}
        for things in check_claims.COLOURED_THINGS.values():
            for name, img_id, l, t, r, b in things:
                d = ImageDraw.Draw(pictures[img_id])
                d.rectangle([l, t, r - 1, b - 1], fill=changed.get(name, self.PAINT[name]) + (255,))
                if outline:
                    d.rectangle([l, t, r - 1, b - 1], outline=outline[0] + (255,), width=outline[1])
                d.rectangle([l + 2, t + 2, r - 3, t + 6], fill=(250, 250, 255, 255))  # a pale label
        with open(os.path.join(self.tmp.name, "resources.xml"), "w") as f:
            f.write("<Resources>")
            for img_id, img in pictures.items():
                img.save(os.path.join(self.tmp.name, img_id.lower() + ".png"))
                f.write('<Image id="%s" path="%s.png"/>' % (img_id, img_id.lower()))
            f.write("</Resources>")

    def faults(self, texts):
        found = []
        check_claims.check_colours(self.tmp.name, texts, found.append)
        return found

    def test_colours_the_pictures_show_pass(self):
        self.assertEqual(self.faults(self.TEXTS), [])

    def test_each_wrong_colour_is_named(self):
        cases = [
            # the cost vitamin's bottle painted pink under a text calling it yellow
            (dict(cost=(240, 150, 200)), {}, "BRIEFING_31: names \"yellow vitamin\", but no vitamin's picture is yellow"),
            ({}, dict(TIP_32="Take the red vitamin."), "TIP_32: names \"red vitamin\""),
            ({}, dict(TIP_2="Click the purple grass."), "no grass's picture is violet"),
            ({}, dict(TIP_2="Two\nyellow\ngrasses."), "TIP_2: names \"yellow grasses\""),
        ]
        for paint, texts, want in cases:
            with self.subTest(want=want):
                self.paint(**{"the %s vitamin" % k: v for k, v in paint.items()})
                found = self.faults(dict(self.TEXTS, **texts))
                self.assertTrue(any(want in f for f in found), found)

    def test_a_dark_outline_gives_no_colour(self):
        # a navy ink outline that outnumbers the vitamins' own pixels: near
        # black to a player, it must not make them read as blue
        self.paint(outline=((34, 44, 80), 12))
        found = self.faults(dict(self.TEXTS, TIP_32="Take the blue vitamin."))
        self.assertEqual([f.split(" (")[0] for f in found],
                         ["TIP_32: names \"blue vitamin\", but no vitamin's picture is blue"])

    def test_a_thing_drawn_dark_all_over_has_no_colour(self):
        # both vitamins in the navy ink, outline and body: a text that calls
        # one blue is wrong, not left unread
        self.paint(**{"the growth vitamin": (34, 44, 80), "the cost vitamin": (34, 44, 80)})
        found = self.faults(dict(self.TEXTS, TIP_32="Take the blue vitamin."))
        self.assertIn("TIP_32: names \"blue vitamin\", but no vitamin's picture is blue (the growth vitamin is "
                      "without a colour, the cost vitamin is without a colour)", found)

    def test_a_missing_picture_is_left_to_the_main_check(self):
        os.remove(os.path.join(self.tmp.name, "items.png"))
        self.assertEqual(self.faults(dict(self.TEXTS, TIP_2="The purple grass.")), [])


if __name__ == "__main__":
    unittest.main()
