"""The data check's rules for the pages laid over the game and the shop's
hint windows. A page's buttons stand whole on one flat part of its pictures:
inside a panel's body or its inner page, or clear of the panel, never across
the edge of either. A hint window is opaque under its texts, so nothing of
the shop behind it shows through them. check_data.py runs them;
check_overlays_test.py tries each on a broken fixture."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import check_hints as H
import scene_text

SCREEN = scene_text.SCREEN

# A captioned button: the larger of its normal and hover pictures, and the
# room it keeps from any edge of the pictures under it.
BUTTON_SIZE = (235, 68)
BUTTON_ROOM = 4

# The overlay pictures: (Image id, cell (left, right, top, bottom), where the
# game draws it).
PANEL = ("MESSAGE", (0, 662, 0, 756), (182, 7))
COMPLETE_TITLE = ("MESSAGE", (0, 267, 757, 1023), (356, 19))
FAILED_TITLE = ("MESSAGE", (270, 538, 757, 1022), (356, 18))
BONUS_TITLE = ("MESSAGE", (662, 1162, 0, 571), (262, 19))
LINE_CELL = (166, 474, 543, 566)
PAUSE_LINES = [("MESSAGE", LINE_CELL, (346, 540)), ("MESSAGE", LINE_CELL, (346, 560))]

# Each page: the pictures drawn in order, then its buttons (caption, where).
# The level-failed page is also the last one a player sees when a retry
# without tries left ends the game.
PAGES = [
    ("pause", [PANEL] + PAUSE_LINES, [("RESUME", (382, 524)), ("SAVE_AND_EXIT", (382, 598))]),
    ("briefing", [PANEL], [("OK", (382, 594))]),
    ("level complete", [PANEL, COMPLETE_TITLE], [("OK", (382, 594))]),
    ("level failed", [PANEL, FAILED_TITLE], [("TRY_AGAIN", (382, 594))]),
    ("bonus level's end", [PANEL, BONUS_TITLE], [("OK", (382, 594))]),
]
SHOP_BUTTONS = [("BUY", (535, 690)), ("FINISH", (780, 690))]

# The hint window's tiles in "GUI" (left, right, top, bottom), for the header
# grid and for the body grid; keys are (row kind, column kind).
HEADER_TILES = {
    ("top", "left"): (84, 112, 325, 353), ("top", "mid"): (110, 138, 325, 353),
    ("top", "right"): (136, 164, 325, 353),
    ("bottom", "left"): (84, 112, 376, 404), ("bottom", "mid"): (110, 138, 376, 404),
    ("bottom", "right"): (136, 164, 376, 404),
}
BODY_TILES = {
    ("top", "left"): (0, 28, 325, 367), ("top", "mid"): (28, 56, 325, 367), ("top", "right"): (54, 82, 325, 367),
    ("mid", "left"): (0, 28, 365, 393), ("mid", "mid"): (28, 56, 365, 393), ("mid", "right"): (54, 82, 365, 393),
    ("bottom", "left"): (0, 28, 391, 433), ("bottom", "mid"): (28, 56, 391, 433),
    ("bottom", "right"): (54, 82, 391, 433),
}

# The training's tip windows: (text id, where, (columns, body rows)); SKIP
# shows over the floor while they are up. The second training's first tip
# and its tip on the growth vitamin are placed under SKIP's left end by the
# game itself; they are left out (SKIP_UNDER).
TRAINING_TIPS = [
    ("TIP_1", (335, 560), (11, 3)), ("TIP_2", (205, 500), (15, 5)), ("TIP_3", (205, 530), (15, 3)),
    ("TIP_4", (175, 500), (17, 5)), ("TIP_5", (205, 560), (15, 3)), ("TIP_6", (205, 530), (15, 3)),
    ("TIP_7", (205, 560), (15, 3)), ("TIP_8", (195, 515), (16, 4)), ("TIP_9", (205, 560), (15, 4)),
    ("TIP_10", (195, 515), (16, 4)), ("TIP_11", (195, 500), (16, 6)), ("TIP_12", (195, 530), (16, 3)),
    ("TIP_13", (205, 530), (15, 3)), ("TIP_14", (195, 515), (16, 4)), ("TIP_15", (195, 485), (16, 6)),
    ("TIP_16", (205, 530), (15, 2)), ("TIP_17", (195, 485), (16, 6)), ("TIP_18", (215, 560), (14, 3)),
    ("TIP_19", (195, 485), (16, 6)), ("TIP_20", (195, 530), (16, 3)), ("TIP_21", (175, 530), (17, 2)),
    ("TIP_22", (195, 560), (16, 2)), ("TIP_23", (175, 530), (17, 4)), ("TIP_24", (205, 530), (15, 2)),
    ("TIP_25", (175, 560), (17, 2)), ("TIP_26", (205, 515), (15, 3)), ("TIP_1", (500, 588), (11, 3)),
    ("TIP_27", (335, 507), (14, 3)), ("TIP_28", (350, 507), (13, 4)), ("TIP_29", (310, 507), (16, 3)),
    ("TIP_30", (325, 580), (15, 3)), ("TIP_31", (350, 507), (13, 3)), ("TIP_32", (297, 507), (17, 4)),
    ("TIP_33", (323, 507), (15, 6)), ("TIP_34", (323, 507), (15, 5)),
]
SKIP_UNDER = {("TIP_1", (500, 588)), ("TIP_32", (297, 507))}
SKIP_BUTTON = ("SKIP", (765, 690))

# Where the shop opens a window of each height (body rows).
HINT_TOP = {6: 510, 5: 540}
HINT_LEFT = 10
# The least alpha of a hint window under its texts.
HINT_MIN_ALPHA = 250


def kinds(n):
    """The kinds of the cells of a row of n tiles; a row of one draws both
    end tiles."""
    if n == 1:
        return [("left", "right")]
    return [("left",)] + [("mid",)] * (n - 2) + [("right",)]


def hint_panel(gui, columns, rows):
    """A hint window of `columns` tiles and `rows` body rows, tiled from the
    "GUI" picture as the game draws it (header grid of two rows, then the
    body grid, its rows after the first 14 lower)."""
    img = Image.new("RGBA", (28 * columns, 56 + 28 * (rows + 1)), (0, 0, 0, 0))

    def grid(tiles, nrows, top, step, extra):
        row_kinds = [("top", "bottom")] if nrows == 1 else \
            [("top",)] + [("mid",)] * (nrows - 2) + [("bottom",)]
        for i, rk in enumerate(row_kinds):
            y = top + step * i + (extra if i else 0)
            for j, ck in enumerate(kinds(columns)):
                for r in rk:
                    for c in ck:
                        l, rr, t, b = tiles[(r, c)]
                        img.alpha_composite(gui.crop((l, t, rr, b)), (28 * j, y))
    grid(HEADER_TILES, 2, 0, 28, 0)
    grid(BODY_TILES, rows, 56, 28, 14)
    return img


def screen_of(pictures, layers):
    """The screen, transparent but for the layers ((Image id, cell, at))
    drawn in order; `pictures` maps an Image id to its picture."""
    screen = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    for rid, (l, r, t, b), at in layers:
        screen.alpha_composite(pictures[rid].crop((l, t, r, b)), at)
    return np.asarray(screen)


def crossed_edge(screen, at):
    """Where the pictures under a button at `at` (its room around it
    included) are not all one colour, or None."""
    x, y = at
    w, h = BUTTON_SIZE
    l, t = max(0, x - BUTTON_ROOM), max(0, y - BUTTON_ROOM)
    r, b = min(SCREEN[0], x + w + BUTTON_ROOM), min(SCREEN[1], y + h + BUTTON_ROOM)
    under = screen[t:b, l:r].reshape(b - t, r - l, -1)
    differs = (under != under[0, 0]).any(axis=2)
    if not differs.any():
        return None
    ys, xs = np.nonzero(differs)
    return int(xs[0]) + l, int(ys[0]) + t


def window_screen(gui, columns, rows, at):
    """The screen with one hint window drawn at `at`."""
    screen = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    screen.alpha_composite(hint_panel(gui, columns, rows), at)
    return np.asarray(screen)


def check_buttons(pictures, fault):
    """The buttons of every overlay page, the shop's buttons under every
    hint window and SKIP under every training tip keep off the edges of the
    pictures under them."""
    for page, layers, buttons in PAGES:
        screen = screen_of(pictures, layers)
        for caption, at in buttons:
            where = crossed_edge(screen, at)
            if where:
                fault("%s page: the %s button at (%d, %d) crosses an edge of the panel, first at (%d, %d)"
                      % ((page, caption) + at + where))
    for columns, rows in sorted({(c, r) for _, _, _, c, r in H.SHOP_HINTS}):
        screen = window_screen(pictures["GUI"], columns, rows, (HINT_LEFT, HINT_TOP[rows]))
        for caption, at in SHOP_BUTTONS:
            where = crossed_edge(screen, at)
            if where:
                fault("shop hint window of %d x %d tiles: the %s button at (%d, %d) crosses its edge, first at (%d, %d)"
                      % ((columns, rows, caption) + at + where))
    caption, at = SKIP_BUTTON
    for tid, place, (columns, rows) in TRAINING_TIPS:
        if (tid, place) in SKIP_UNDER:
            continue
        where = crossed_edge(window_screen(pictures["GUI"], columns, rows, place), at)
        if where:
            fault("training tip %s at (%d, %d): the %s button at (%d, %d) crosses its edge, first at (%d, %d)"
                  % ((tid,) + place + (caption,) + at + where))


def header_of(tid):
    """The header a shop hint's text is shown under."""
    if tid.startswith("UPGRADE_PET_"):
        return "UPGRADE_AQUARIUM_HEADER"
    return tid.rsplit("_TEXT", 1)[0] + "_HEADER"


def check_hint_alpha(gui, texts, text_font, title_font, fault):
    """Under every line of a shop hint's header and text the window's alpha
    is HINT_MIN_ALPHA or more."""
    for tid, _, _, columns, rows in H.SHOP_HINTS:
        alpha = np.asarray(hint_panel(gui, columns, rows))[:, :, 3]
        lines = title_font.boxes(texts.get(header_of(tid), ""), 22 + 14 * (columns - 1.5), 7, 1.0, "centre") + \
            text_font.boxes(texts.get(tid, ""), 30 + 14 * (columns - 1.6), 55, H.TEXT_SIZE, "centre",
                            H.LINE_SPACING)
        for l, t, r, b in lines:
            l, t = max(0, int(l)), max(0, int(t))
            r, b = min(alpha.shape[1], int(np.ceil(r))), min(alpha.shape[0], int(np.ceil(b)))
            under = alpha[t:b, l:r]
            if under.size and under.min() < HINT_MIN_ALPHA:
                ys, xs = np.nonzero(under < HINT_MIN_ALPHA)
                fault("%s: the hint window (%d x %d tiles) has an alpha of %d under its text at (%d, %d) "
                      "of the window, below %d: the shop behind shows through"
                      % (tid, columns, rows, int(under.min()), int(xs[0]) + l, int(ys[0]) + t, HINT_MIN_ALPHA))
                break


def check(data, texts, fault):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        paths = {el.get("id"): el.get("path", "") for el in root.iter("Image")}
        pictures = {rid: Image.open(os.path.join(data, paths[rid])).convert("RGBA") for rid in ("MESSAGE", "GUI")}
        text_font, title_font = scene_text.Font.load(data), scene_text.Font.load_title(data)
    except (KeyError, OSError, ET.ParseError, StopIteration, AttributeError, IndexError, TypeError, ValueError):
        return  # the main check reports missing or unreadable files
    check_buttons(pictures, fault)
    check_hint_alpha(pictures["GUI"], texts, text_font, title_font, fault)
