"""The data check's rules for words and arrows the player reads: the
statistics labels fit their lines beside their values, the hint arrow's
picture points where the hint window puts its point, the tips, briefings,
hints and comics give each thing one name, the briefing's black goal takes
one line, the high-score ranks stand apart from the names, cash is written
"$90", and the menu's version line keeps off the screen's edge.

Called from check_data.py; check_words_test.py shows each rule failing on a
small broken fixture."""

import os
import re

from PIL import Image

# Statistics lines: labels start at x 350 and values end at x 658, both at
# 0.7 of font 0. The word that marks the expert goal sits on the cash line
# from x 514 on.
STAT_SIZE = 0.7
STAT_LEFT = 350
STAT_RIGHT = 658
STAT_EXPERT_X = 514
STAT_GAP = 8  # the least room between a label and its value
# The expert word keeps further from the cash label: closer, the two read as
# one phrase ("Cash earned Top!").
STAT_EXPERT_GAP = 40
# The widest value each line shows: the cash, a play time, then counters.
STORY_LINES = [("STATISTICS_1", None), ("STATISTICS_2", "59:59")] + \
    [("STATISTICS_%d" % n, "999") for n in range(3, 8)]
BONUS_LINES = [("BONUS_STATISTICS_1", "99"), ("BONUS_STATISTICS_2", "99"),
               ("BONUS_STATISTICS_3", "$9999")]

# The hint arrow's cell in "UPGRADES" (left, top, right, bottom). The hint
# window turns and moves the picture so that the middle of its left edge is
# the point that touches the target: the picture must point left.
ARROW_CELL = (390, 433, 467, 490)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class FontWidths:
    """Advances of font 0's glyphs, from its "Define" text file."""

    def __init__(self, path, interval):
        text = read(path)
        chars = re.findall(r"^'(.)',?$", text.split("Define WidthList")[0], re.M)
        widths = re.findall(r"\d+", text.split("Define WidthList")[1].split("Define RectList")[0])
        self.advance = {c: int(w) + interval for c, w in zip(chars, widths)}

    def width(self, text, size=STAT_SIZE):
        lines = text.split("\n")
        return max(sum(self.advance.get(c, 0) for c in line) for line in lines) * size


def font_text(data):
    """The path and letter interval of font 0 (the first Font of resources.xml)."""
    text = read(os.path.join(data, "resources.xml"))
    m = re.search(r"<Font [^>]*>", text)
    path = m and re.search(r'data_path="([^"]+)"', m.group(0))
    if not path:
        return None
    interval = re.search(r'interval="(-?\d+)"', m.group(0))
    return os.path.join(data, path.group(1)), int(interval.group(1)) if interval else 0


def check_statistics(data, texts, fault):
    """Every statistics label fits between x 350 and its value; the cash
    label ends well clear of the expert word, and the word ends before the
    largest expert cash."""
    found = font_text(data)
    if not found or not os.path.isfile(found[0]):
        fault("resources.xml: no font 0 to measure the statistics labels")
        return
    font = FontWidths(*found)
    experts = [int(v) for v in re.findall(r'expert="(\d+)"', read(os.path.join(data, "levels.xml")))]
    top_cash = "$%d" % max(experts + [0])
    for tid, value in STORY_LINES + BONUS_LINES:
        label = font.width(texts.get(tid, ""))
        if value is None:
            if STAT_LEFT + label + STAT_EXPERT_GAP > STAT_EXPERT_X:
                fault("%s: the label is %.0f wide and runs into the expert word at x %d"
                      % (tid, label, STAT_EXPERT_X))
            continue
        room = STAT_RIGHT - STAT_LEFT - font.width(value) - STAT_GAP
        if label > room:
            fault("%s: the label is %.0f wide, %.0f fit beside the value %s" % (tid, label, room, value))
    expert_end = STAT_EXPERT_X + font.width(texts.get("EXPERT_MODE", ""))
    cash_start = STAT_RIGHT - font.width(top_cash)
    if expert_end + STAT_GAP / 2 > cash_start:
        fault("EXPERT_MODE: the word ends at x %.0f, over the cash %s from x %.0f"
              % (expert_end, top_cash, cash_start))


def check_hint_arrow(path, fault):
    """The arrow's point is the middle of the cell's left edge: the leftmost
    opaque pixels touch that edge and narrow to a point around the middle."""
    left, top, right, bottom = ARROW_CELL
    cell = Image.open(path).convert("RGBA").crop((left, top, right, bottom))
    w, h = cell.size
    alpha = cell.getchannel("A").load()
    columns = [[y for y in range(h) if alpha[x, y] > 128] for x in range(w)]
    opaque = [x for x in range(w) if columns[x]]
    if not opaque:
        fault("UPGRADES: the hint arrow's cell is empty")
        return
    if opaque[0] > 2:
        fault("UPGRADES: the hint arrow's picture starts %d pixels right of its point" % opaque[0])
        return
    point = [y for x in opaque[:4] for y in columns[x]]
    span = max(point) - min(point) + 1
    middle = (max(point) + min(point)) / 2
    if span > h / 4 or abs(middle - (h - 1) / 2) > 3:
        fault("UPGRADES: the hint arrow does not point left: its left end spans rows %d..%d of %d"
              % (min(point), max(point), h))


# One name for each thing the player meets in the tips, briefings, hints and
# comics: (the name, patterns of the other words that must not stand for it).
# The compressor's output is "air", so "bubble" means the wish bubble alone;
# the machine builds an "interior", which is never a "home" or a "set" (the
# pet's aquarium is an aquarium too); the order card shows the order, the
# wish bubble what a fish wants now.
THING_NAMES = [
    ("order card", [r"wish cards?", r"customer cards?", r"order (?:tickets?|slips?)"]),
    ("wish bubble", [r"(?<!wish )bubbles?", r"(?:order )?cards? shows?"]),
    ("wish", [r"requests?"]),
    ("interior", [r"homes?", r"sets?"]),
    ("aquarium", [r"tanks?", r"fish ?bowls?"]),
    ("compressor", [r"pumps?", r"air ?stones?"]),
    ("customer", [r"buyers?", r"clients?"]),
    ("cash", [r"money", r"coins?"]),
]

# The texts a player reads as the shop's own words: tips, briefings, the
# upgrade shop's hints and headers, and the pet choice.
NAMED_TEXTS = r"(TIP_\d+|TRAINING_\d|BRIEFING_\d+|MINIGAME_\w+|\w+_TEXT_\d+|\w+_HEADER|CHANGE_PET)"


def check_names(texts, captions, fault):
    """texts: text id -> text; captions: (where, text) of the comic panels.
    No text calls a thing of THING_NAMES by another name."""
    said = [(tid, text) for tid, text in sorted(texts.items()) if re.fullmatch(NAMED_TEXTS, tid)]
    for where, text in said + list(captions):
        flat = " ".join(text.split()).lower()
        for name, others in THING_NAMES:
            for other in others:
                m = re.search(r"\b%s\b" % other, flat)
                if m:
                    fault('%s: "%s" names the %s; say "%s"' % (where, m.group(0), name, name))


# The high-score table draws each rank "%i." in font 1 at x 300 and its
# name at x 345 (rows 1 to 12). Between the rank's last ink and the name's
# first there must be room that still shows at 800 x 600 (0.78 of it).
RANK_X, NAME_X = 300, 345
MIN_RANK_GAP = 7


def title_glyphs(data):
    """Font 1 (the first FontFi of resources.xml): its interval and, per
    character, (advance, first and last column holding ink, or None)."""
    import struct
    import xml.etree.ElementTree as ET
    import numpy as np
    el = next(ET.parse(os.path.join(data, "resources.xml")).getroot().iter("FontFi"))
    height, width = int(el.get("height", "0")), int(el.get("max_length", "0"))
    with open(os.path.join(data, el.get("symbols_path", "")), "rb") as f:
        chars = f.read()[3:].decode("utf-8")
    with open(os.path.join(data, el.get("data_path", "")), "rb") as f:
        raw = f.read()
    alpha = np.asarray(Image.open(os.path.join(data, el.get("path", ""))).convert("RGBA"))[:, :, 3]
    glyphs, skip = {}, 0
    for ch, word in zip(chars, struct.unpack("<%dI" % (len(raw) // 4), raw)):
        w, strip_x = word >> 16, word & 0xFFFF
        # a glyph that would reach a row's end starts the next row
        if (strip_x + skip + w) // width > (strip_x + skip) // width:
            skip += width - ((strip_x + skip) % width)
        left, top = (strip_x + skip) % width, height * ((strip_x + skip) // width)
        xs = np.nonzero(alpha[top:top + height, left:left + w].max(axis=0, initial=0) > 0)[0]
        glyphs[ch] = (w, (int(xs.min()), int(xs.max())) if len(xs) else None)
    return int(el.get("interval", "0")), glyphs


def check_rank_gap(data, fault):
    """Every rank of the high-score table ends MIN_RANK_GAP pixels or more
    before the ink of any capital a name may start with."""
    try:
        interval, glyphs = title_glyphs(data)
    except (OSError, StopIteration, ValueError):
        return  # the main check reports missing fonts
    starts = [NAME_X + ink[0] for ch, (_, ink) in glyphs.items() if ch.isupper() and ink]
    if not starts:
        return
    for rank in range(1, 13):
        x, right = RANK_X, RANK_X
        for ch in "%d." % rank:
            advance, ink = glyphs.get(ch, (0, None))
            if ink:
                right = max(right, x + ink[1] + 1)
            x += advance + interval
        if min(starts) - right < MIN_RANK_GAP:
            fault('font 1: the high-score rank "%d." ends at x %d, %d pixels before a name at x %d'
                  % (rank, right, min(starts) - right, min(starts)))
            return


# The briefing page draws its texts white, and below them in black only the
# goal: one line each on a story level ("GOAL", "EXPERT" with the amount), and
# on a bonus level the text MINIGAME_TUTORIAL. A black paragraph there reads
# as a second briefing in another colour.
BLACK_GOAL_TEXTS = ("GOAL", "EXPERT", "MINIGAME_TUTORIAL")
BRIEFING_LINES = 6


def check_briefing_goal(texts, fault):
    for tid in BLACK_GOAL_TEXTS:
        lines = texts.get(tid, "").split("\n")
        if len(lines) > 1:
            fault("%s: %d lines in black under the white briefing; the goal takes one" % (tid, len(lines)))
    # The story briefing's white lines start at y 351 and the goal at 516, 23
    # rows a line: a seventh line would stand right on top of the goal.
    for tid, text in sorted(texts.items()):
        lines = text.split("\n")
        if re.fullmatch(r"BRIEFING_\d+", tid) and len(lines) > BRIEFING_LINES:
            fault("%s: %d lines; the goal under it needs an empty line above it, so at most %d"
                  % (tid, len(lines), BRIEFING_LINES))


# Amounts of cash are written "$90": the sign right at the digits. The game
# writes the goal lines as the text, a space, the number, so a text it
# finishes that way must not end in the sign.
SPACED_SIGN = re.compile(r"\$\s+(\d+)")
NUMBER_AFTER_SPACE = ("GOAL", "EXPERT")


def check_money(texts, fault):
    for tid, text in sorted(texts.items()):
        m = SPACED_SIGN.search(text)
        if m:
            fault('%s: "$ %s" parts the "$" from its amount; write "$%s"'
                  % (tid, m.group(1), m.group(1)))
    for tid in NUMBER_AFTER_SPACE:
        if texts.get(tid, "").rstrip().endswith("$"):
            fault('%s: "%s" ends in "$" and the game writes " %%i" after it: "$ 90"'
                  % (tid, texts[tid]))


# The menu's root page writes VERSION, then " 1.04", from x 895 at 0.6 of
# font 0, and COPYRIGHT from x 300 on the same row. The version keeps clear
# of the screen's right edge, and the copyright ends before the version
# starts.
VERSION_AT, COPYRIGHT_AT, MENU_LINE_SIZE = 895, 300, 0.6
VERSION_NUMBER = " 1.04"
SCREEN_WIDTH = 1024
EDGE_ROOM = 24
LINE_GAP = 16


def check_menu_lines(data, texts, fault):
    found = font_text(data)
    if not found or not os.path.isfile(found[0]):
        return  # check_statistics reports the missing font
    font = FontWidths(*found)
    end = VERSION_AT + font.width(texts.get("VERSION", "") + VERSION_NUMBER, MENU_LINE_SIZE)
    if end > SCREEN_WIDTH - EDGE_ROOM:
        fault('VERSION: "%s%s" ends at x %.0f, %.0f from the screen\'s edge; keep %d'
              % (texts.get("VERSION", ""), VERSION_NUMBER, end, SCREEN_WIDTH - end, EDGE_ROOM))
    end = COPYRIGHT_AT + font.width(texts.get("COPYRIGHT", ""), MENU_LINE_SIZE)
    if end > VERSION_AT - LINE_GAP:
        fault("COPYRIGHT: the line ends at x %.0f, within %d of the version line at x %d"
              % (end, LINE_GAP, VERSION_AT))
