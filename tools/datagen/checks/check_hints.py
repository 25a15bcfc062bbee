"""The data check's rules for the upgrade shop's hint windows. Each hint
stands for one level of one upgrade, so its last line is the price the shop
charges for it, read from upgrades.xml the way the game reads it; and its
text fills the panel the shop opens for it, without leaving it or leaving
half of it empty. The training's tips fill the panels they open alike,
in six lines at most.

Called from check_data.py; check_hints_test.py shows each rule failing on a
small broken fixture."""

import os
import re

import check_bonus
import gamereaders
from check_words import FontWidths, font_text

# The rows of the game's upgrade table that each element of upgrades.xml
# fills: its first row and the suffixes of its "cost_<i>" attributes (i fills
# the row first + i - 1). The computer has one "cost" for its one row.
COST_ROWS = {"Footwear": (0, 3), "PetAquarium": (3, 6), "Aquarium": (9, 4),
             "Machine": (13, 3), "AudioSystem": (16, 3)}
COMPUTER_ROW = 19
TABLE_ROWS = 22

# The price of the next level: for an owned level from `low` to `high`, the
# cost of the row level + `offset`; any other level is not for sale.
PRICE_RULE = {"footwear": (1, 2, 0), "pet": (1, 5, 3), "aquarium slot": (0, 3, 9),
              "machine": (1, 2, 13), "audio system": (0, 2, 16), "computer": (0, 0, 19)}

# The hint each shop station opens at its owned level, and the size of its
# panel in tiles (columns, body rows).
SHOP_HINTS = [
    ("BUY_AQUARIUM_TEXT_1", "aquarium slot", 0, 14, 6),
    ("UPGRADE_AQUARIUM_TEXT_1", "aquarium slot", 1, 14, 6),
    ("UPGRADE_AQUARIUM_TEXT_2", "aquarium slot", 2, 14, 6),
    ("UPGRADE_AQUARIUM_TEXT_3", "aquarium slot", 3, 14, 6),
    ("UPGRADE_PET_TEXT_1", "pet", 1, 14, 5),
    ("UPGRADE_PET_TEXT_2", "pet", 2, 14, 5),
    ("UPGRADE_PET_TEXT_3", "pet", 3, 14, 5),
    ("UPGRADE_PET_TEXT_4", "pet", 4, 14, 5),
    ("UPGRADE_PET_TEXT_5", "pet", 5, 14, 5),
    ("BUY_COMPUTER_TEXT_1", "computer", 0, 14, 6),
    ("UPGRADE_MACHINE_TEXT_1", "machine", 1, 16, 5),
    ("UPGRADE_MACHINE_TEXT_2", "machine", 2, 16, 5),
    ("BUY_AUDIO_SYSTEM_TEXT_1", "audio system", 0, 16, 6),
    ("UPGRADE_AUDIO_SYSTEM_TEXT_1", "audio system", 1, 16, 6),
    ("UPGRADE_AUDIO_SYSTEM_TEXT_2", "audio system", 2, 16, 6),
    ("UPGRADE_FOOTWEAR_TEXT_1", "footwear", 1, 13, 5),
    ("UPGRADE_FOOTWEAR_TEXT_2", "footwear", 2, 13, 5),
]
# The training's tips and the size of the panel each opens (columns, body
# rows), as the training script places them; TIP_1 opens twice, alike.
TIP_PANELS = [
    ("TIP_1", 11, 3), ("TIP_2", 15, 5), ("TIP_3", 15, 3), ("TIP_4", 17, 5), ("TIP_5", 15, 3),
    ("TIP_6", 15, 3), ("TIP_7", 15, 3), ("TIP_8", 16, 4), ("TIP_9", 15, 4), ("TIP_10", 16, 4),
    ("TIP_11", 16, 6), ("TIP_12", 16, 3), ("TIP_13", 15, 3), ("TIP_14", 16, 4), ("TIP_15", 16, 6),
    ("TIP_16", 15, 2), ("TIP_17", 16, 6), ("TIP_18", 14, 3), ("TIP_19", 16, 6), ("TIP_20", 16, 3),
    ("TIP_21", 17, 2), ("TIP_22", 16, 2), ("TIP_23", 17, 4), ("TIP_24", 15, 2), ("TIP_25", 17, 2),
    ("TIP_26", 15, 3), ("TIP_27", 14, 3), ("TIP_28", 13, 4), ("TIP_29", 16, 3), ("TIP_30", 15, 3),
    ("TIP_31", 13, 3), ("TIP_32", 17, 4), ("TIP_33", 15, 6), ("TIP_34", 15, 5),
]
# A tip is read while the shop runs on: its body takes at most this many
# lines, however many more its panel would hold.
TIP_LINES = 6
PRICE_LINE = re.compile(r"Price: \$(\d+)$")

# A hint window's text: font 0 at 0.65, line spacing -6, its first line 55
# below the panel's top and centred 14 x (columns - 1.6) right of the panel's
# x + 30. The panel is 28 per column wide and 56 + 28 x (rows + 1) high, down
# to the foot of its bottom tiles; its frame ends where the lowest opaque row
# of those tiles does. The rim takes 5 pixels, and a text keeps 9 more from it.
TEXT_SIZE = 0.65
LINE_SPACING = -6
TEXT_TOP = 55
TEXT_CENTRE = 30 - 14 * 1.6
KEEP_OFF = 5 + 9
# The header grid is two tiles high: its bottom row draws the tile cut from
# "GUI" at HEADER_BOTTOM_TILE (left, top, right, bottom) 28 below the panel's
# top. Its band (what differs from the body's fill, the middle of the body's
# centre tile at BODY_FILL) ends at least HEADER_GAP above the text's first
# line.
HEADER_BOTTOM_TILE = (110, 376, 138, 404)
BODY_FILL = (42, 379)
HEADER_GAP = 5
# The body's bottom tiles (left, top, right, bottom): its lower left corner,
# bottom edge and lower right corner, each 42 high.
BODY_BOTTOM_TILES = [(0, 391, 28, 433), (28, 391, 56, 433), (54, 391, 82, 433)]
# Pixels at least this opaque count as the frame.
SOLID = 128
# The shop's lowest windows, as the shop places them (what opens it, y of the
# panel's top, body rows): their frames keep FOOT_MARGIN above the foot of
# the screen (768), which a screen of another shape scales onto its edge.
LOWEST_PANELS = [("the machine's hint", 540, 5), ("the aquarium's hint", 510, 6)]
SCREEN_FOOT = 768
FOOT_MARGIN = 10


def table_costs(path):
    """The cost of every row of the game's upgrade table, as its reader
    leaves them: every element with one of the names, wherever it stands,
    later ones over earlier ones; a missing or unreadable value stays 0."""
    costs = [0] * TABLE_ROWS
    with open(path, "rb") as f:
        elements, _ = gamereaders.start_elements(f.read())
    for _, tag, attrs in elements:
        if tag in COST_ROWS:
            first, count = COST_ROWS[tag]
            found = [(first + i - 1, attrs.get("cost_%d" % i)) for i in range(1, count + 1)]
        elif tag == "Computer":
            found = [(COMPUTER_ROW, attrs.get("cost"))]
        else:
            continue
        for row, value in found:
            parsed = gamereaders.parse_int(value) if value is not None else None
            if parsed and parsed[0]:
                costs[row] = parsed[1]
    return costs


def price(costs, upgrade, level):
    low, high, offset = PRICE_RULE[upgrade]
    return costs[level + offset] if low <= level <= high else 0


def check_prices(data, texts, fault):
    """Every shop hint ends with "Price: $<n>", n the price of what it offers."""
    costs = table_costs(os.path.join(data, "upgrades.xml"))
    for tid, upgrade, level, _, _ in SHOP_HINTS:
        text = texts.get(tid, "")
        said = PRICE_LINE.match(text.split("\n")[-1])
        if not said:
            fault("%s: the shop hint does not end with its price" % tid)
            continue
        wanted = price(costs, upgrade, level)
        if int(said.group(1)) != wanted:
            fault("%s: the hint says $%s, the %s bought from level %d costs $%d"
                  % (tid, said.group(1), upgrade, level, wanted))


def gui_image(data):
    """The "GUI" picture as RGBA, None when resources.xml names none that
    exists (the main check reports a missing picture)."""
    return check_bonus.picture(data, "GUI")


def foot_gap(img):
    """The rows of the body's bottom tiles under the frame's lowest opaque
    row; None without a picture."""
    if img is None:
        return None
    gap = None
    for box in BODY_BOTTOM_TILES:
        alpha = img.crop(box).getchannel("A")
        height = box[3] - box[1]
        rows = [y for y in range(height) if any(alpha.getpixel((x, y)) >= SOLID for x in range(alpha.width))]
        below = height - (rows[-1] + 1) if rows else height
        gap = below if gap is None else min(gap, below)
    return gap


def panel_foot(rows, gap):
    """The frame's foot below the panel's top, for a panel of `rows` body
    rows whose bottom tiles leave `gap` rows clear under it."""
    return 56 + 28 * (rows + 1) - gap


def check_foot(gap, fault):
    """The shop's lowest windows end FOOT_MARGIN above the screen's foot."""
    if gap is None:
        return  # no picture: reported as missing by the main check
    for what, top, rows in LOWEST_PANELS:
        foot = top + panel_foot(rows, gap)
        if foot > SCREEN_FOOT - FOOT_MARGIN:
            fault("GUI: the frame of %s (%d body rows from y %d) ends at %d, %d above the screen's foot; "
                  "it keeps %d off it" % (what, rows, top, foot, SCREEN_FOOT - foot, FOOT_MARGIN))


def check_panels(data, texts, fault, gap=0):
    """Every line of a shop hint or a training tip fits between the panel's
    rims, its last line ends above the frame's bottom rim, and less than two
    lines' room is left under it. A tip takes at most TIP_LINES lines, and
    the room a tip may not fill is no empty room."""
    found = font_text(data)
    if not found or not os.path.isfile(found[0]):
        fault("resources.xml: no font 0 to measure the shop hints")
        return
    font = FontWidths(*found)
    with open(os.path.join(data, "resources.xml"), encoding="utf-8") as f:
        height = re.search(r'<Font [^>]*height="(\d+)"', f.read())
    cell = int(height.group(1)) if height else 0
    step = int((cell + LINE_SPACING) * TEXT_SIZE)
    panels = [(tid, columns, rows) for tid, _, _, columns, rows in SHOP_HINTS] + TIP_PANELS
    tips = {tid for tid, _, _ in TIP_PANELS}
    for tid, columns, rows in panels:
        lines = texts.get(tid, "").split("\n")
        half = 14 * columns - TEXT_CENTRE - KEEP_OFF  # the centre lies right of the middle
        widest = max(lines, key=lambda line: font.width(line, TEXT_SIZE))
        if font.width(widest, TEXT_SIZE) / 2 > half:
            fault("%s: the line \"%s\" is %.0f wide, the panel of %d tiles holds %.0f"
                  % (tid, widest, font.width(widest, TEXT_SIZE), columns, 2 * half))
        bottom = TEXT_TOP + step * (len(lines) - 1) + cell * TEXT_SIZE
        floor = panel_foot(rows, gap) - KEEP_OFF
        if bottom > floor:
            fault("%s: %d lines end %.0f below the top of a panel of %d rows, past its rim at %d"
                  % (tid, len(lines), bottom, rows, floor))
        elif tid in tips and len(lines) > TIP_LINES:
            fault("%s: %d lines; a tip takes at most %d" % (tid, len(lines), TIP_LINES))
        elif floor - bottom >= 2 * step and not (tid in tips and len(lines) + 2 > TIP_LINES):
            fault("%s: %d lines leave %.0f of a panel of %d rows empty under them"
                  % (tid, len(lines), floor - bottom, rows))


def check_header(img, fault):
    """The header's band ends HEADER_GAP above the text's first line, so
    that the line does not touch it."""
    if img is None:
        return  # reported as missing by the main check
    body = img.getpixel(BODY_FILL)
    tile = img.crop(HEADER_BOTTOM_TILE)
    middle = tile.width // 2
    rows = [y for y in range(tile.height)
            if tile.getpixel((middle, y))[3] >= 32 and tile.getpixel((middle, y)) != body]
    bottom = 28 + rows[-1] + 1 if rows else 28
    if bottom > TEXT_TOP - HEADER_GAP:
        fault("GUI: the hint header shows down to %d below the panel's top, the text's first line starts at %d"
              % (bottom, TEXT_TOP))


def check(data, texts, fault):
    img = gui_image(data)
    gap = foot_gap(img)
    check_prices(data, texts, fault)
    check_panels(data, texts, fault, gap or 0)
    check_header(img, fault)
    check_foot(gap, fault)
