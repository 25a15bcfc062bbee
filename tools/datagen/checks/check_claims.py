"""The data check's rules for what the briefings, training tips and the
training briefings tell the player, held against the level they are shown
in: the number of customers a briefing announces, the tools it names, and
that nothing is said to be sold that the upgrade shop does not sell; and,
held against the pictures, the colour a text gives a thing.

Called from check_data.py; check_claims_test.py shows each rule failing on a
small broken fixture."""

import colorsys
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image

from scene_text import luminance

SETUP_KEYS = ("location", "location_level", "food_types", "brush_types", "medic_types",
              "machine_ingridients", "base_aquariums")
# The level indexes of the two training levels.
TRAINING_LEVELS = (1, 24)

# Words that name a tool of the shop, and the least count of the level's
# setup that puts it there. Longer phrases come first: "second brush" is
# taken before "brush".
TOOL_WORDS = [
    (r"yellow vitamin", "food_types", 6),
    (r"(green )?vitamins?", "food_types", 5),
    (r"fourth food", "food_types", 4),
    (r"third food", "food_types", 3),
    (r"second brush", "brush_types", 2),
    (r"brush(es)?", "brush_types", 1),
    (r"second medicine", "medic_types", 2),
    (r"medicines?", "medic_types", 1),
    (r"corals?", "machine_ingridients", 4),
    (r"houses for the machine", "machine_ingridients", 3),
]
SELLING = re.compile(r"\b(sold|sells?|buy|bought|price)\b", re.I)
CUSTOMERS = re.compile(r"(\d+) customers?\b")


def read_levels(path):
    """Every level of levels.xml in file order: its setup (carried from the
    Setup before it), whether it is a bonus level, and its counts of Task
    and BonusTask elements."""
    levels, setup = [], {}
    for el in ET.parse(path).getroot().iter():
        if el.tag == "Setup":
            setup.update({k: int(v) for k, v in el.attrib.items() if k in SETUP_KEYS})
        elif el.tag in ("Level", "BonusLevel"):
            before = levels[-1].get("location") if levels else None
            levels.append(dict(setup, bonus=el.tag == "BonusLevel",
                               arrived=setup.get("location") != before,
                               tasks=sum(1 for t in el if t.tag == "Task"),
                               mail=sum(1 for t in el if t.tag == "BonusTask")))
    return levels


def shown_in(levels):
    """(text id, level) for every text bound to one level: the briefing of
    each story level, the tips and briefing of each training level. The
    first tip opens both trainings."""
    out = []
    story = [lv for i, lv in enumerate(levels, 1) if not lv["bonus"] and i not in TRAINING_LEVELS]
    out.extend(("BRIEFING_%d" % n, lv) for n, lv in enumerate(story, 1))
    if len(levels) >= TRAINING_LEVELS[1]:
        first, second = levels[TRAINING_LEVELS[0] - 1], levels[TRAINING_LEVELS[1] - 1]
        out.append(("TRAINING_1", first))
        out.extend(("TIP_%d" % n, first) for n in range(1, 27))
        out.append(("TRAINING_2", second))
        out.extend(("TIP_%d" % n, second) for n in [1] + list(range(27, 35)))
    return out


def named_tools(text):
    """(phrase, setup key, least count) of every tool the text names."""
    found, rest = [], text.replace("\n", " ")
    for pattern, key, least in TOOL_WORDS:
        for m in re.finditer(r"\b%s\b" % pattern, rest, re.I):
            found.append((m.group(0), key, least))
        rest = re.sub(r"\b%s\b" % pattern, " ", rest, flags=re.I)
    return found


def check_level_texts(levels, texts, fault):
    for tid, lv in shown_in(levels):
        text = texts.get(tid)
        if not text:
            continue
        for phrase, key, least in named_tools(text):
            if lv.get(key, 0) < least:
                fault("%s: names \"%s\", but its level has %s %d" % (tid, phrase, key, lv.get(key, 0)))
        if re.search(r"\bnew shop\b", text, re.I) and not lv["arrived"]:
            fault("%s: greets a new shop, but the level before it was played in the same one" % tid)
        if not tid.startswith("BRIEFING_"):
            continue
        said = CUSTOMERS.search(text)
        if said and int(said.group(1)) != lv["tasks"]:
            fault("%s: announces %s customers, the level sends %d (e-mail orders come only with a computer)"
                  % (tid, said.group(1), lv["tasks"]))
        if re.search(r"e-?mail", text, re.I) and not lv["mail"]:
            fault("%s: tells of an e-mail order, the level has none" % tid)


def check_mail(texts, fault):
    """An e-mail order reaches only a shop with a computer: a text that
    promises one names the computer too."""
    for tid, text in sorted(texts.items()):
        if re.search(r"e-?mail order", text, re.I) and "computer" not in text.lower():
            fault("%s: promises an e-mail order without naming the computer it needs" % tid)


def check_selling(texts, fault):
    """The upgrade shop sells upgrades, never vitamins: no sentence names a
    vitamin together with selling or buying."""
    for tid, text in sorted(texts.items()):
        for sentence in re.split(r"(?<=[.!?])\s+", text.replace("\n", " ")):
            if re.search(r"\bvitamins?\b", sentence, re.I) and SELLING.search(sentence):
                fault("%s: tells of vitamins being sold, but no shop sells them" % tid)
                break


# The things a text may name by their colour, and where the player sees
# each: (its name, Image id, left, top, right, bottom of its picture).
COLOURED_THINGS = {
    "vitamin": [("the growth vitamin", "INSTRUMENTS", 244, 433, 291, 482),
                ("the cost vitamin", "INSTRUMENTS", 292, 432, 332, 487)],
    "grass": [("the green grass", "ITEMS", 70, 11, 108, 41),
              ("the blue grass", "ITEMS", 99, 60, 139, 97),
              ("the red grass", "ITEMS", 157, 129, 196, 164)],
    "coral": [("the red coral", "ITEMS", 102, 193, 157, 242),
              ("the blue coral", "ITEMS", 94, 148, 144, 195),
              ("the yellow coral", "ITEMS", 57, 104, 114, 150)],
}
# Hues (degrees) of the colour words; a light, soft red reads as pink.
HUES = [("red", 0, 15), ("orange", 15, 38), ("yellow", 38, 70), ("green", 70, 170), ("blue", 170, 250),
        ("violet", 250, 290), ("pink", 290, 345), ("red", 345, 360)]
COLOUR_WORD = {"purple": "violet"}
COLOURED_PHRASE = re.compile(r"\b(red|orange|yellow|green|blue|violet|purple|pink)\s+(%s)(e?s)?\b"
                             % "|".join(COLOURED_THINGS), re.I)


# A pixel darker than this (relative luminance; CIELAB lightness 30) is an
# outline or a shadow: the navy ink round a picture is saturated enough to
# have a hue, but a player sees it as black, not as the thing's colour.
DARK_LUMINANCE = ((30 + 16) / 116) ** 3


def colour_name(rgb):
    """The colour word of a pixel, None when it is too pale or dark to have one."""
    h, s, v = colorsys.rgb_to_hsv(*(c / 255.0 for c in rgb[:3]))
    if s < 0.3 or v < 0.25 or luminance(rgb) < DARK_LUMINANCE:
        return None
    deg = h * 360
    name = next(n for n, lo, hi in HUES if lo <= deg < hi)
    if name == "red" and s < 0.55 and v > 0.75:
        return "pink"
    return name


def colour_of(picture):
    """The colour most of a picture's opaque, coloured pixels have."""
    counts = {}
    for r, g, b, a in picture.convert("RGBA").getdata():
        name = colour_name((r, g, b)) if a > 200 else None
        if name:
            counts[name] = counts.get(name, 0) + 1
    return max(counts, key=counts.get) if counts else None


def image_paths(data):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return {}
    return {el.get("id"): os.path.join(data, el.get("path", "")) for el in root.iter("Image")}


# What colour() gives for a picture the data set lacks.
MISSING = object()


def check_colours(data, texts, fault):
    """A thing a text names by a colour ("the yellow vitamin") shows that
    colour in its picture: of the things of that kind, one has it."""
    paths, seen = image_paths(data), {}

    def colour(thing):
        name, img_id, *box = thing
        if name not in seen:
            try:
                with Image.open(paths[img_id]) as img:
                    seen[name] = colour_of(img.crop(box))
            except (KeyError, OSError):
                seen[name] = MISSING
        return seen[name]

    for tid, text in sorted(texts.items()):
        for m in COLOURED_PHRASE.finditer(text.replace("\n", " ")):
            word = COLOUR_WORD.get(m.group(1).lower(), m.group(1).lower())
            things = COLOURED_THINGS[m.group(2).lower()]
            shown = [(thing[0], colour(thing)) for thing in things]
            if any(c is MISSING for _, c in shown):
                continue  # a picture the main check finds missing
            if not any(c == word for _, c in shown):
                fault("%s: names \"%s\", but no %s's picture is %s (%s)"
                      % (tid, m.group(0), m.group(2).lower(), word,
                         ", ".join("%s is %s" % (n, c or "without a colour") for n, c in shown)))


def check(data, texts, fault):
    check_colours(data, texts, fault)
    try:
        levels = read_levels(os.path.join(data, "levels.xml"))
    except (OSError, ET.ParseError):
        return  # the main check reports a missing or broken levels.xml
    check_level_texts(levels, texts, fault)
    check_mail(texts, fault)
    check_selling(texts, fault)
