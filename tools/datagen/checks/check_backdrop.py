"""The data check's rule for the menu backdrop against the menu pages: the
things of the backdrop that move (drifting fish, swaying plants, frame
animations) keep out of the rows of every text that stands on the backdrop
of a page they show on. The backdrop is drawn first, so such a text is
drawn over them; a fish swimming through it still makes it hard to read.

Texts that stand on an opaque picture of their own (a button's caption, a
banner's, a player's name on its slot) are hidden from the backdrop by that
picture; a picture the backdrop shows through leaves its text on the
backdrop. The texts the game draws on a page of its own (the high-score
table, the credits, the typed name) stand on panels of the backdrop: a
moving thing may cross their rows only behind an opaque panel drawn after
it that covers the text's whole box. The scrolling light rays are a faint wash, not a
thing that moves across a text.

A drifting fish swims clear of the pictures of a page (its buttons, banners,
boards) and of the backdrop's own boards drawn over it, or wholly behind one:
a fish half behind a button shows its fins above and below it.

check_data.py runs it; check_backdrop_test.py tries it on small fixtures."""

import math
import os
import re
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import check_menu
import gamereaders

SCENE = "menu scene.xml"
# The root page's version and notice lines: font 0 at y 735, scale 0.6.
ROOT_LINES = ("the version and notice lines", 0, 735, 0.6)
# Pixels at least this opaque count as the thing.
SOLID = 128
# Captions beside their control rather than on its picture.
BESIDE = ("_SCROLL", "_CHECK", "_COMBO")
# A picture at least this opaque hides the backdrop behind its text.
OPAQUE = 250
# What the game draws on a page besides its items: (what, left, top, right,
# bottom): the high-score table's ranks, names and scores down to a
# sixteenth row, the credits' lines (from a line fading out above y 220 to
# the letters of one fading in above 580; check_credits reads these rows
# from the scroller), the typed name with its caret.
PAGE_TEXTS = {"MAIN_4/": ("the high-score table", 300, 196, 712, 744),
              "MAIN_5/": ("the credits", 132, 188, 892, 618),
              "MAIN_2/PROFILE_1/": ("the typed name", 412, 391, 612, 433)}


def read_fonts(data):
    """{font id: (cell height, first and last row + 1 of the letters in a
    cell)} in the order of resources.xml, so that the position is the font
    index. The letters' rows are read from the font's sheet, whose rows of
    cells are one cell height apart; the whole cell without a sheet."""
    root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    out = {}
    for el in root:
        if el.tag not in ("Font", "FontFi"):
            continue
        height = int(el.get("height", "0"))
        letters = (0, height)
        try:
            with Image.open(os.path.join(data, el.get("path", ""))) as sheet:
                alpha = np.asarray(sheet.convert("RGBA").getchannel("A"))
            rows = np.unique(np.nonzero((alpha >= SOLID).any(axis=1))[0] % max(1, height))
            if len(rows):
                letters = (int(rows[0]), int(rows[-1]) + 1)
        except OSError:
            pass
        out[el.get("id")] = (height, letters)
    return out


def pages(menu):
    """{page path: [item elements of the page]}: the root page "" and the
    page of every item that holds items, its path the ids down to it, each
    followed by "/"."""
    out = {}

    def visit(el, path):
        kids = [k for k in el if k.tag == "item"]
        if kids or path == "":
            out[path] = kids
        for k in kids:
            if any(c.tag == "item" for c in k):
                visit(k, path + k.get("id", "") + "/")

    visit(menu, "")
    return out


def text_rows(el, font_cells, alpha_of):
    """(top, bottom) of the letters of the item's text when it stands on the
    backdrop, else None. Laid out as the game lays it: the text's top is the
    item's top plus half of (item height - glyph height - 1). alpha_of(id):
    the alpha channel of an Image, None when there is none."""
    kind = el.get("type", "")
    font = el.get("font_id", "")
    if font not in font_cells:
        return None
    if kind not in ("_DISPLAYMODE", "_GREETING", "_PROFILE") and not el.get("text_id"):
        return None
    height, letters = font_cells[font]
    y = check_menu.number(el.get("y"), 0)
    y_disp = check_menu.number(el.get("y_disp"), 0)
    top = y + (check_menu.item_rects(el)[3] - height - 1) * 0.5
    if kind in BESIDE:
        top += y_disp
    elif kind == "_DISPLAYMODE":
        top = y + y_disp
    rows = (top + letters[0], top + letters[1])
    if kind in ("_SIMPLE", "_HEADER", "_PROFILE") and el.get("image_id"):
        # On its picture: the middle half of the picture, over the text's rows.
        alpha = alpha_of(el.get("image_id"))
        if alpha is None:
            return None  # a missing picture is the main check's fault
        l, t, r, b = check_menu.item_rects(el)[0]
        under = alpha[max(t, t + int(rows[0] - y)):min(b, t + int(math.ceil(rows[1] - y))),
                      l + (r - l) // 4:r - (r - l) // 4]
        if under.size and under.min() >= OPAQUE:
            return None
    return rows


def covered(objects, after, path, box, alpha_of):
    """Whether a still object of the scene drawn after the object at index
    `after` and shown on the page hides the box (left, top, right, bottom)
    behind an opaque picture."""
    l, t, r, b = (int(v) for v in box)
    for attrs, _, rules, shown in objects[after + 1:]:
        if int(_number(attrs, "type", gamereaders.parse_int, -1)) != 0 or not visible(rules, shown, path):
            continue
        alpha = alpha_of(attrs.get("image", ""))
        if alpha is None:
            continue
        x, y = int(_number(attrs, "x")), int(_number(attrs, "y"))
        if x <= l and y <= t and r <= x + alpha.shape[1] and b <= y + alpha.shape[0]:
            if alpha[t - y:b - y, l - x:r - x].min() >= OPAQUE:
                return True
    return False


def page_texts(menu, font_cells, alpha_of):
    """{page path: [(what, top, bottom, box or None)]} of the texts standing
    on the backdrop; box: where a text of the game's own lies, which a panel
    may cover."""
    out = {}
    for path, items in pages(menu).items():
        rows = []
        for el in items:
            r = text_rows(el, font_cells, alpha_of)
            if r:
                rows.append((el.get("id", "?"),) + r + (None,))
        if path in PAGE_TEXTS:
            what, l, t, r, b = PAGE_TEXTS[path]
            rows.append((what, t, b, (l, t, r, b)))
        out[path] = rows
    cells = list(font_cells.values())
    if cells:
        what, index, y, scale = ROOT_LINES
        _, letters = cells[index]
        out.setdefault("", []).append((what, y + letters[0] * scale, y + letters[1] * scale, None))
    return out


def _number(attrs, name, parse=gamereaders.parse_float, default=0.0):
    got = parse(attrs.get(name, ""))
    return default if got is None else got[1]


def scene_objects(data):
    """[(attributes, first animation's attributes or None, rules, shown)]
    of the scene as the game reads it: rules are (name, root rule?, show)."""
    with open(os.path.join(data, SCENE), "rb") as f:
        elements, _ = gamereaders.start_elements(f.read())
    shown, rules, out = False, [], []
    for path, tag, attrs in elements:
        if tag == "animation" and path.startswith("Base/object") and out:
            if out[-1][1] is None:
                out[-1][1] = attrs
        elif not path.startswith("Base"):
            continue
        elif tag in ("show", "hide"):
            shown = tag == "show"
            rules = [(n, True, shown) for n in re.split("[, ]", attrs.get("menu_root", "")) if n]
            rules += [(n + "/", False, shown) for n in re.split("[, ]", attrs.get("menu_item", "")) if n]
        elif tag == "object":
            out.append([attrs, None, list(rules), shown])
    return out


def visible(rules, shown, path):
    """Whether an object shows on the page with the given path."""
    if not rules:
        return shown
    for name, root, show in rules:
        at = path.find(name)
        if at >= 0 and (root or at + len(name) == len(path)):
            return show
    return not shown


def solid_rows(alpha):
    rows = np.nonzero((alpha >= SOLID).any(axis=1))[0]
    return (int(rows[0]), int(rows[-1]) + 1) if len(rows) else None


def solid_box(alpha):
    rows = solid_rows(alpha)
    cols = np.nonzero((alpha >= SOLID).any(axis=0))[0]
    return None if rows is None else (int(cols[0]), rows[0], int(cols[-1]) + 1, rows[1])


def swing_angles(dx, dy, lo, hi):
    """The angles (radians) of a swing from lo to hi degrees at which a
    point (dx, dy) from the centre stands highest or lowest: both ends, and
    every angle between them where the point passes straight above or below
    the centre. A plant swinging through upright reaches its top mid-swing."""
    angles = [math.radians(lo), math.radians(hi)]
    turn = math.degrees(math.atan2(dx, dy))
    for k in range(math.ceil((lo - turn) / 180.0), math.floor((hi - turn) / 180.0) + 1):
        angles.append(math.radians(turn + 180.0 * k))
    return angles


def swept_rows(attrs, animation, alpha):
    """(top, bottom) of the rows a moving thing passes over, or None for a
    thing that stays put. alpha: its whole picture's alpha channel."""
    kind = int(_number(attrs, "type", gamereaders.parse_int, -1))
    rect = [int(_number(attrs, k, gamereaders.parse_int, 0)) for k in ("r_left", "r_top", "r_right", "r_bottom")]
    if rect[2] == 0:
        rect = [0, 0, alpha.shape[1], alpha.shape[0]]
    y = _number(attrs, "y")
    sy = _number(attrs, "s_y", default=1.0)
    if kind == 1:
        rows = solid_rows(alpha[rect[1]:rect[3], rect[0]:rect[2]])
        if rows is None:
            return None
        top, bottom = y * sy + rows[0] * sy, y * sy + rows[1] * sy
        if _number(attrs, "speed_y") > 1e-6:
            top = _number(attrs, "min_y") * sy + rows[0] * sy
            bottom = _number(attrs, "max_y") * sy + rows[1] * sy
        elif _number(attrs, "speed_x") <= 1e-6:
            return None
        return (top, bottom)
    if kind == 2:
        box = solid_box(alpha[rect[1]:rect[3], rect[0]:rect[2]])
        if box is None or _number(attrs, "speed_r") == 0:
            return None
        cx, cy = _number(attrs, "r_c_x"), _number(attrs, "r_c_y")
        lo, hi = sorted((_number(attrs, "min_angle"), _number(attrs, "max_angle")))
        ys = []
        for px, py in ((box[0], box[1]), (box[2], box[1]), (box[0], box[3]), (box[2], box[3])):
            dx, dy = px - cx, py - cy
            for a in swing_angles(dx, dy, lo, hi):
                ys.append(cy + dx * math.sin(a) + dy * math.cos(a))
        return (y * sy + min(ys) * sy, y * sy + max(ys) * sy)
    if kind == 4 and animation is not None:
        a = {k: int(_number(animation, k, gamereaders.parse_int, 0)) for k in (
            "max_frame_x", "max_frame_y", "cut_top", "cut_bottom")}
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        tops, bottoms = [], []
        for row in range(max(1, a["max_frame_y"])):
            for col in range(max(1, a["max_frame_x"])):
                l, t = rect[0] + col * w, rect[1] + row * h
                rows = solid_rows(alpha[t + a["cut_top"]:t + h + a["cut_bottom"], l:l + w])
                if rows:
                    tops.append(rows[0])
                    bottoms.append(rows[1])
        if not tops:
            return None
        return (y + a["cut_top"] + min(tops), y + a["cut_top"] + max(bottoms))
    return None


def pictures(path, items, objects, after, alpha_of):
    """[(what, left, right, (top, bottom), hidden or None)] of the pictures
    drawn over the backdrop's thing at index `after` on the page: the page's
    items with a picture and the still objects of the scene drawn after it
    that have a row solid across their whole width (boards, not the chest).
    rows: those with a solid pixel; hidden: those solid across the width."""
    out = []

    def add(what, left, top, alpha, board):
        solid = alpha >= SOLID
        rows = np.nonzero(solid.any(axis=1))[0]
        full = np.nonzero(solid.all(axis=1))[0]
        if not len(rows) or (board and not len(full)):
            return
        hidden = (top + int(full[0]), top + int(full[-1]) + 1) if len(full) else None
        out.append((what, left, left + alpha.shape[1], (top + int(rows[0]), top + int(rows[-1]) + 1), hidden))

    for el in items:
        alpha = alpha_of(el.get("image_id", "")) if el.get("image_id") else None
        if alpha is None or el.get("type") == "_DISPLAYMODE":
            continue
        l, t, r, b = check_menu.item_rects(el)[0]
        x, y = check_menu.number(el.get("x"), 0), check_menu.number(el.get("y"), 0)
        add(el.get("id", "?"), int(x - (r - l) / 2), int(y), alpha[t:b, l:r], False)
    for attrs, _, rules, shown in objects[after + 1:]:
        if int(_number(attrs, "type", gamereaders.parse_int, -1)) != 0 or not visible(rules, shown, path):
            continue
        alpha = alpha_of(attrs.get("image", ""))
        if alpha is None or (alpha.shape[1] >= 1024 and alpha.shape[0] >= 768):
            continue
        add(attrs.get("image", ""), int(_number(attrs, "x")), int(_number(attrs, "y")), alpha, True)
    return out


def half_hidden(attrs, rows, path, items, objects, index, alpha_of):
    """The pictures of the page a drifting thing passes half behind: it
    crosses their columns and solid rows, not wholly within rows hidden by
    them or by a board wider than them."""
    if int(_number(attrs, "type", gamereaders.parse_int, -1)) != 1 or _number(attrs, "speed_x") <= 1e-6:
        return []
    width = int(_number(attrs, "r_right", gamereaders.parse_int, 0)) - int(_number(attrs, "r_left", gamereaders.parse_int, 0))
    lo, hi = _number(attrs, "min_x"), _number(attrs, "max_x") + width
    found = pictures(path, items, objects, index, alpha_of)

    def within(hidden):
        return hidden is not None and hidden[0] <= rows[0] and rows[1] <= hidden[1]

    out = []
    for what, left, right, solid, hidden in found:
        if right <= lo or hi <= left or solid[1] <= rows[0] or rows[1] <= solid[0] or within(hidden):
            continue
        if any(l <= left and right <= r and within(h) for _, l, r, _, h in found):
            continue
        out.append((what, solid))
    return out


def alpha_reader(images):
    """alpha_of(image id): the alpha channel of the image's picture, read
    once; None when it is not declared or does not open."""
    seen = {}

    def alpha_of(image):
        if image not in seen:
            try:
                with Image.open(images[image]) as img:
                    seen[image] = np.asarray(img.convert("RGBA").getchannel("A"))
            except (KeyError, OSError):
                seen[image] = None
        return seen[image]

    return alpha_of


def menu_sources(data):
    """(menu.xml's root, the scene's objects, alpha_of) of the data set; None
    when a file is missing or broken, which the main check reports."""
    try:
        menu = ET.parse(os.path.join(data, "menu.xml")).getroot()
        objects = scene_objects(data)
        images = {el.get("id"): os.path.join(data, el.get("path", ""))
                  for el in ET.parse(os.path.join(data, "resources.xml")).getroot().iter("Image")}
    except (OSError, ET.ParseError):
        return None
    return menu, objects, alpha_reader(images)


def check(data, fault):
    sources = menu_sources(data)
    if sources is None:
        return
    menu, objects, alpha_of = sources
    try:
        font_cells = read_fonts(data)
    except (OSError, ET.ParseError):
        return
    texts = page_texts(menu, font_cells, alpha_of)
    page_items = pages(menu)
    for index, (attrs, animation, rules, shown) in enumerate(objects):
        image = attrs.get("image", "")
        alpha = alpha_of(image)
        if alpha is None:
            continue
        rows = swept_rows(attrs, animation, alpha)
        if rows is None:
            continue
        for path, page in sorted(texts.items()):
            if not visible(rules, shown, path):
                continue
            for what, top, bottom, box in page:
                if rows[0] < bottom and top < rows[1] and not (box and covered(objects, index, path, box, alpha_of)):
                    fault("%s: %s at (%s, %s) passes over rows %d-%d on %s, where %s stands on the backdrop (rows %d-%d)"
                          % (SCENE, image, attrs.get("x", "0"), attrs.get("y", "0"), rows[0], rows[1],
                             "the page " + path if path else "the root page", what, top, bottom))
        for path, items in sorted(page_items.items()):
            if not visible(rules, shown, path):
                continue
            for what, solid in half_hidden(attrs, rows, path, items, objects, index, alpha_of):
                fault("%s: %s at (%s, %s) swims half behind %s on %s: rows %d-%d against its rows %d-%d"
                      % (SCENE, image, attrs.get("x", "0"), attrs.get("y", "0"), what,
                         "the page " + path if path else "the root page", rows[0], rows[1], solid[0], solid[1]))
