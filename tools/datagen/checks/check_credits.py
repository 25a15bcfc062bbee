"""The data check's rules for the credits: the scroller draws its lines in a
fixed order, some in the heading style, and every heading needs a line of
its own under it, never another heading right away. A heading-style line
without letters is an ornament, not a heading; the first line is the title
and may stand alone.

The lines rise over the backdrop's credits panel: wherever a line shows,
from where it starts to fade in above the lower line to where it has faded
out above the upper one (the scroller's lines, pace and fade read from the
game's source), its letters stand on the panel's opaque body, inside its
rim; and the panel keeps clear of the pictures of the page over it (its
banner, its Back button).

Called from check_data.py; check_credits_test.py shows the rules failing on
small broken fixtures."""


import numpy as np

import check_backdrop
import check_menu
import gamereaders

# The scroller's lines in order: text id and whether it is drawn in the
# heading style (font 1, light yellow) rather than as a plain line.
LINES = [("CREDITS_%d" % n, n in (1, 3, 4, 6, 8, 10, 12)) for n in range(1, 14)] + \
    [("COPYRIGHT", False)]


def is_words(text):
    return any(c.isalpha() for c in text)


# The first line is the title of the whole credits, not a heading over a
# name: it may stand alone.
TITLE = "CREDITS_1"


def check(texts, fault):
    for (tid, heading), (next_tid, next_heading) in zip(LINES, LINES[1:] + [(None, False)]):
        text = texts.get(tid, "")
        if not heading or not is_words(text):
            continue
        following = texts.get(next_tid, "") if next_tid else ""
        if next_heading and is_words(following):
            fault("%s: the heading \"%s\" is followed at once by the heading %s \"%s\""
                  % (tid, text, next_tid, following))
        elif not is_words(following) and tid != TITLE:
            fault("%s: the heading \"%s\" has no line under it" % (tid, text))


SCROLLER_SOURCE = "game/credits_scroller.h"
PANEL_IMAGE = "BACKDROP_CREDITS_PANEL"
PAGE = "MAIN_5"
# The scroller's two styles: (font index, scale) of the headings and of the
# names.
LINE_FONTS = [(1, 1.0), (0, 0.85)]
# The fully opaque alpha the fades run from and to.
FULL_ALPHA = 255.0
# Letters keep this far inside the panel's opaque picture, off its rim.
RIM = 6
# The panel keeps this far from the solid rows of the page's pictures.
ITEM_GAP = 4


def lettered_rows(text):
    """The first and last row of a text that hold letters (0 for a text
    with none): a line may open with an empty row."""
    rows = [k for k, row in enumerate(text.split("\n")) if row.strip()]
    return (rows[0], rows[-1]) if rows else (0, 0)


def shown_rows(source, font_cells, texts=None):
    """(top, bottom) of every letter of a credits line while it shows: a
    line's top from FADE_OUT_LINE less the rise during a whole fade down to
    FADE_IN_LINE, its letters as far below as the lower-reaching style
    draws them. font_cells: [(cell height, (first, last + 1 letter row))]
    by font index. texts: text id -> text; a line of several rows reaches
    one cell height further down for each row below its first, and its top
    is the first row with letters. Without texts every line is one row."""
    value = {n: gamereaders.read_constant(source, n)
             for n in ("FADE_OUT_LINE", "FADE_IN_LINE", "SCROLL_SPEED", "FADE_SPEED")}
    missing = [n for n, v in value.items() if v is None]
    if missing:
        raise ValueError("no %s" % ", ".join(missing))
    rise = FULL_ALPHA / value["FADE_SPEED"] * value["SCROLL_SPEED"]
    tops, bottoms = [], []
    for tid, heading in LINES:
        height, (first, last) = font_cells[LINE_FONTS[0 if heading else 1][0]]
        scale = LINE_FONTS[0 if heading else 1][1]
        upper, lower = lettered_rows(texts.get(tid, "")) if texts else (0, 0)
        tops.append((upper * height + first) * scale)
        bottoms.append((lower * height + last) * scale)
    return value["FADE_OUT_LINE"] - rise + min(tops), value["FADE_IN_LINE"] + max(bottoms)


def check_panel(data, fault, repository=None, texts=None):
    try:
        source = gamereaders.game_source(SCROLLER_SOURCE, repository)
        centre = gamereaders.read_constant(source, "START_X")
        fonts = check_backdrop.read_fonts(data)
        top, bottom = shown_rows(source, list(fonts.values()), texts)
    except (OSError, ValueError, IndexError) as e:
        fault("%s: cannot read where the credits show (%s)" % (SCROLLER_SOURCE, e))
        return
    sources = check_backdrop.menu_sources(data)
    if sources is None:
        return  # the main check reports missing or broken files
    menu, objects, alpha_of = sources
    path = PAGE + "/"
    panels = [attrs for attrs, _, rules, shown in objects
              if attrs.get("image") == PANEL_IMAGE and check_backdrop.visible(rules, shown, path)]
    alpha = alpha_of(PANEL_IMAGE)
    if not panels or alpha is None:
        fault("%s: no %s shows on the credits page" % (check_backdrop.SCENE, PANEL_IMAGE))
        return
    x = int(check_backdrop._number(panels[0], "x"))
    y = int(check_backdrop._number(panels[0], "y"))
    column = int(centre) - x
    rows = np.nonzero(alpha[:, column] >= check_backdrop.OPAQUE)[0] if 0 <= column < alpha.shape[1] else []
    if not len(rows):
        fault("%s: %s at (%d, %d) is not opaque under the credits' centre x %d"
              % (check_backdrop.SCENE, PANEL_IMAGE, x, y, centre))
        return
    body = (y + int(rows[0]) + RIM, y + int(rows[-1]) + 1 - RIM)
    if top < body[0] or bottom > body[1]:
        fault("%s: %s holds letters in rows %d-%d inside its rim; the credits show in rows %.0f-%.0f, "
              "fading in above y %g and out above y %g"
              % (check_backdrop.SCENE, PANEL_IMAGE, body[0], body[1], top, bottom,
                 gamereaders.read_constant(source, "FADE_IN_LINE"),
                 gamereaders.read_constant(source, "FADE_OUT_LINE")))
    solid = np.nonzero((alpha >= check_backdrop.SOLID).any(axis=1))[0]
    panel_rows = (y + int(solid[0]), y + int(solid[-1]) + 1)
    cols = np.nonzero((alpha >= check_backdrop.SOLID).any(axis=0))[0]
    panel_cols = (x + int(cols[0]), x + int(cols[-1]) + 1)
    for item in check_backdrop.pages(menu).get(path, []):
        picture = alpha_of(item.get("image_id", "")) if item.get("image_id") else None
        if picture is None:
            continue
        l, t, r, b = check_menu.item_rects(item)[0]
        cut = picture[t:b, l:r] >= check_backdrop.SOLID
        item_rows = np.nonzero(cut.any(axis=1))[0]
        if not len(item_rows):
            continue
        ix = check_menu.number(item.get("x"), 0) - (r - l) / 2
        iy = check_menu.number(item.get("y"), 0)
        solid_rows = (iy + int(item_rows[0]), iy + int(item_rows[-1]) + 1)
        if ix + (r - l) <= panel_cols[0] or panel_cols[1] <= ix:
            continue
        if panel_rows[0] < solid_rows[1] + ITEM_GAP and solid_rows[0] < panel_rows[1] + ITEM_GAP:
            fault("%s: %s in rows %d-%d comes within %d of %s in rows %d-%d"
                  % (check_backdrop.SCENE, PANEL_IMAGE, panel_rows[0], panel_rows[1], ITEM_GAP,
                     item.get("id", "?"), solid_rows[0], solid_rows[1]))
