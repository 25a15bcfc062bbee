"""The animated backdrop of the menus: "menu scene.xml" and its pictures
(menu group, coverage -1).

The scene, back to front: the sea (a still picture behind every page), light
rays that scroll slowly, corals, swaying plants, a clam that opens and
closes with pauses between its runs, fish that drift to the right and wrap
around; a treasure chest shown on the root page only; a dark panel behind the
high-score table and one behind the credits on their pages; the field the
name entry types into.

The corals, plants and clam stand in the two lower corners, clear of every
page's buttons: a thing half behind a button sticks out round it.

The sand runs down to the foot of the screen. On the root page alone a dark
strip lies across the foot, from FOOTER_TOP down: the version and notice
lines are drawn on it in yellow, so nothing else stands there where they run
(the plants and the clam end above it). The other pages keep the sand, so
the boards standing low (the high-score board) stand on it.

The fish swim in the rows that a page leaves free of its buttons, banners
and the texts it draws straight onto the backdrop (the greeting, the option
labels, the refused name), or wholly behind a board: each page has its own
lanes, and a page with little open water fewer fish. A fish half behind a
button shows its fins above and below it. The plants stay below the screen
size row."""


import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import lighting as L
import painters as P
from common import PAL, rgba, new, shade, vgradient, rng, save_png, write_text, xml_attr, fmt_float

# Root items of menu.xml that open a page: Play, Players, Options, High
# scores, Credits. An object hidden under all of them shows on the root page
# only, since a root rule matches anywhere in the page path.
ROOT_PAGES = ["MAIN_1", "MAIN_2", "MAIN_3", "MAIN_4", "MAIN_5", "PROFILE_1"]
HIGH_SCORE_PAGE = "MAIN_4"
CREDITS_PAGE = "MAIN_5"
# The credits scroll up between y 220 and 580, each line centred on x 512,
# and fade out over the 32 rows above the upper line; the white names need a
# dark ground there, not the sea and the sand. The panel starts between the
# page's banner (down to 170) and the fading lines, and ends above its Back
# button (from 640).
CREDITS_PANEL = (102, 178, 820, 452)   # x, y, width, height
NAME_ENTRY_PAGE = "PROFILE_1"
# The typed name stands centred on x 512 from y 391, one title-font line
# (42 high) and at most about 200 wide with its caret.
NAME_FIELD = (312, 376, 400, 72)   # x, y, width, height
FOOTER_TOP = 726
# Swaying plants tip their lower corners down by up to this much.
SWAY_DROP = 6

PLANT_CELL = (90, 190)
FISH_CELL = (160, 100)
CLAM_CELL = (110, 100)
CLAM_GRID = (3, 2)
LIGHT_SIZE = (512, 256)
# Down past the sixteenth high-score row (y 744): the board stands on the
# sand, its lower rim whole, with a strip of sand below it.
PANEL_AT = (282, 180)
PANEL_SIZE = (452, 756 - 180)
# The board's foot, which the page's Back button beside it stands level with.
PANEL_FOOT = PANEL_AT[1] + PANEL_SIZE[1]

FISH = [("GOLD_FISH_1", 0.15), ("FISH_2", 0.55), ("CAT_FISH", 0.8)]
# Each fish's x, speed, and its lane (y) on the pages but the options page:
# below the greeting and clear of the refused name's row; and on the options
# page: above the music label and below the screen size row.
# Each fish's x and speed; the lanes (fish, y) of every page: "" the root
# page, else the item whose page it is. The gold fish is twice as tall as
# the others and swims only where the open water is deep enough.
FISH_SWIM = [(100, 42.0), (620, 28.0), (-120, 55.0)]
FISH_LANES = {"": [(1, 642)],
              "MAIN_1": [(0, 20), (1, 110), (2, 540)],
              "MAIN_2": [(0, 150), (1, 300), (2, 450)],        # behind the players' board
              "MAIN_3": [(1, -10), (2, 510)],
              "MAIN_4": [(1, 20), (0, 260), (2, 420)],         # then behind the board
              "MAIN_5": [(1, 20), (0, 260), (2, 420)],
              "PROFILE_1": [(0, 20), (1, 140), (2, 600)]}
PLANTS = ["GREEN_GRASS", "BLUE_GRASS", "RED_GRASS"]
# The plants' x, their angle at the start and their speed of sway.
PLANT_SWAY = [(0, 4.0, 0.12), (934, -3.0, 0.1), (846, 2.0, 0.14)]
# The corals and their x; they stand on the sand from CORAL_TOP down.
CORAL_CELL = (124, 118)
CORALS = [("RED_CORAL", 72), ("YELLOW_CORAL", 142), ("BLUE_CORAL", 770)]
CORAL_TOP = 519
# The corals half behind the credits panel, hidden on its page; the others
# stand wholly behind it there.
CREDITS_HIDDEN_CORALS = ("RED_CORAL",)
CLAM_AT = (790, FOOTER_TOP - CLAM_CELL[1] + 4)
# The decoration stands in the corners, beside the buttons of every page.
# The players' page has a row of buttons across its foot: the plants and the
# clam, which reach down to the ledge, are hidden there. The high-score page
# has its Back button in the right corner only: the left plant stays, the
# right ones and the clam make way, and one right plant stands higher up the
# sand, its foot clear of the button's top (the button is 61 high and level
# with the board's foot).
PLAYERS_PAGE = "MAIN_2"
LEFT_PLANTS = 1
HIGH_SCORE_BACK_TOP = PANEL_FOOT - 61
# (plant, x) of the raised right plant on the high-score page.
HIGH_SCORE_RIGHT_PLANT = (1, 934)
LEDGE = (44, 50, 64)


# --- pictures ----------------------------------------------------------------

def sea():
    """The still sea floor behind every page: water lit from above on the
    left, rocks and distant coral, sand rippled and shaded."""
    w, h = 1024, 768
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    # the water: brightest under the surface up on the left, deeper below and right
    t = np.clip(ys / h * 0.9 + 0.25 * (xs / w - 0.3) ** 2 + 0.1 * np.hypot(xs / w - 0.25, ys / h) - 0.05, 0, 1)
    t = np.round(t * 44) / 44
    top, bottom = np.array(PAL["water"], dtype=np.float64), np.array(PAL["deep"], dtype=np.float64)
    img = L.to_image(top + (bottom - top) * t[..., None])
    r = rng("backdrop", "sea")
    # rocks far off: a lit top on the left, shaded below and right
    rocks = new(w, h)
    d = ImageDraw.Draw(rocks)
    for k in range(6):
        x, y, rr = r.uniform(60, w - 60), r.uniform(h * 0.72, h * 0.8), r.uniform(40, 90)
        d.ellipse([x - rr * 1.6, y - rr * 0.7, x + rr * 1.6, y + rr], fill=rgba((52, 86, 120)))
        d.ellipse([x - rr * 1.5, y - rr * 0.65, x + rr * 1.1, y + rr * 0.45], fill=rgba((66, 104, 138)))
        d.ellipse([x - rr * 1.2, y - rr * 0.6, x + rr * 0.3, y - rr * 0.05], fill=rgba((80, 120, 152)))
    img.alpha_composite(rocks.filter(ImageFilter.GaussianBlur(1)))
    # the sand: rippled, lit on the left, sinking into shade towards the right
    sand = new(w, h)
    ImageDraw.Draw(sand).chord([-240, h * 0.8, w + 240, h * 1.45], 180, 360, fill=rgba(PAL["sand"]))
    mask = np.asarray(sand.getchannel("A"), dtype=np.float64) / 255.0
    ripples = L.noise(w, h, 90, 14, "backdrop sand")
    light = L.steps(1.1 - 0.2 * xs / w + L.relief(ripples * 10, 0.04) - 1 - 0.1 * np.clip((ys - h * 0.8) / (h * 0.2), 0, 1), 0.02)
    sand_rgb = L.lit(np.broadcast_to(np.array(PAL["sand"], dtype=np.float64), (h, w, 3)), light)
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64)
    img = L.to_image(rgb * (1 - mask[..., None]) + sand_rgb * mask[..., None])
    d = ImageDraw.Draw(img)
    for _ in range(60):   # pebbles, each with its shadow
        x, y = r.uniform(0, w), r.uniform(h * 0.84, h - 6)
        pr = r.uniform(2, 4)
        if mask[int(y) - 4, int(x) % w] < 1:
            continue
        d.ellipse([x - pr + 1, y - pr * 0.6 + 2, x + pr + 2, y + pr * 0.6 + 2], fill=rgba(shade(PAL["sand"], 0.78)))
        d.ellipse([x - pr, y - pr * 0.6, x + pr, y + pr * 0.6], fill=rgba(PAL["sand_dark"]))
    return img


def footer():
    """The root page's dark strip across the foot of the screen, under its
    version and notice lines: a rock edge inked along its top."""
    w, h = 1024, 768 - FOOTER_TOP
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], fill=rgba(LEDGE))
    d.line([(0, 1), (w, 1)], fill=rgba(PAL["ink"]), width=3)
    return img


def corals():
    """The corals, one to a cell, each with its soft shadow cast down and to
    the right onto the sand behind it."""
    w, h = CORAL_CELL
    img = new(w * len(CORALS), h)
    for k, (kind, _) in enumerate(CORALS):
        cell = new(w, h)
        cell.alpha_composite(P.coral(kind, 110, 110, k), (0, 0))
        shadow = new(w, h)
        shadow.putalpha(cell.getchannel("A").point(lambda a: a // 4))
        shadow = ImageChops.offset(shadow, 6, 4).filter(ImageFilter.GaussianBlur(3))
        shadow.alpha_composite(cell)
        img.alpha_composite(shadow, (k * w, 0))
    return img


def light():
    """Soft rays; the scroll shows the strip it uncovers mirrored, so the
    rays need no seam."""
    w, h = LIGHT_SIZE
    img = new(w, h)
    d = ImageDraw.Draw(img)
    for k in range(6):
        x = 20 + k * 84
        d.polygon([(x, 0), (x + 30, 0), (x + 70, h), (x + 20, h)], fill=(255, 255, 240, 46))
    img = img.filter(ImageFilter.GaussianBlur(6))
    # The rays fade out downwards, so the texture has no lower edge to see.
    fade = vgradient(w, h, (255, 255, 255, 255), (255, 255, 255, 0)).getchannel("A")
    img.putalpha(ImageChops.multiply(img.getchannel("A"), fade))
    return img


def plants():
    w, h = PLANT_CELL
    img = new(w * len(PLANTS), h)
    for k, kind in enumerate(PLANTS):
        img.alpha_composite(P.grass(kind, w, h, k + 3), (k * w, 0))
    return img


def fishes():
    w, h = FISH_CELL
    img = new(w * len(FISH), h)
    for k, (kind, phase) in enumerate(FISH):
        img.alpha_composite(P.fish(kind, w, h, 1, phase), (k * w, 0))
    return img


def clam():
    """Six frames, row by row, from closed to open (the lid stays inside its
    cell up to an opening of 0.6)."""
    w, h = CLAM_CELL
    cols, rows = CLAM_GRID
    img = new(w * cols, h * rows)
    for k in range(cols * rows):
        img.alpha_composite(P.shell(w, h, 0.6 * k / float(cols * rows - 1)), ((k % cols) * w, (k // cols) * h))
    return img


CHEST_SIZE = (200, 164)
# Coins of the chest: (x, y) centres on the canvas, drawn in this order; the
# heap inside, those spilling over the front rim, those on the sand.
HEAP_COINS = [(52, 80), (72, 72), (94, 67), (118, 68), (138, 73), (152, 81), (62, 88), (84, 80),
              (106, 77), (128, 81), (146, 89), (96, 88)]
RIM_COINS = [(66, 98), (134, 99), (150, 96)]
SAND_COINS = [(14, 153), (14, 148), (15, 143), (32, 157), (182, 155), (168, 158), (190, 149)]


def chest():
    """The root page's treasure chest, open: the lid leans back showing its
    dark underside, a heap of gold coins and a red gem fill it to above its
    rim, a string of pearls and some coins hang over the front, and more lie
    on the sand beside it, a stack on the left; lit from the upper left like
    the corals, with a soft shadow on the sand."""
    w, h = CHEST_SIZE
    wood = P.CHEST_WOOD
    gold = PAL["sun"]

    def paint(d, W, H, s):
        def pts(*xy):
            return [(x * s, y * s) for x, y in xy]

        def box(l, t, r, b):
            return [l * s, t * s, r * s, b * s]

        ink = P.INK
        line = 2 * s

        def coin(x, y, rx=8, ry=5):
            d.ellipse(box(x - rx, y - ry, x + rx, y + ry), fill=rgba(gold), outline=ink, width=s)
            d.ellipse(box(x - rx + 3, y - ry + 2, x + rx - 3, y + ry - 2), outline=rgba(shade(gold, 0.72)), width=s)

        # the lid, open and leaning back: its rounded top, then its dark underside
        d.chord(box(30, 8, 170, 52), 180, 360, fill=rgba(shade(wood, 1.1)), outline=ink, width=line)
        d.polygon(pts((38, 90), (162, 90), (170, 30), (30, 30)), fill=rgba(shade(wood, 1.1)), outline=ink)
        d.line(pts((30, 30), (38, 90)), fill=ink, width=line)
        d.line(pts((170, 30), (162, 90)), fill=ink, width=line)
        d.polygon(pts((48, 90), (152, 90), (158, 40), (42, 40)), fill=rgba(shade(wood, 0.5)), outline=ink)
        for y in (56, 72):
            d.line(pts((44 + (y - 40) * 0.12, y), (156 - (y - 40) * 0.12, y)), fill=rgba(shade(wood, 0.38)), width=s)
        d.polygon(pts((30, 30), (170, 30), (169, 38), (31, 38)), fill=rgba(gold), outline=ink)
        # the dark inside above the heap
        d.rectangle(box(30, 86, 170, 100), fill=rgba(shade(wood, 0.32)))
        # the heap of coins, rising above the rim, and the gem on it
        d.chord(box(34, 60, 166, 118), 180, 360, fill=rgba(shade(gold, 0.9)), outline=ink, width=line)
        for x, y in HEAP_COINS:
            coin(x, y)
        d.ellipse(box(108, 58, 122, 70), fill=rgba((220, 40, 70)), outline=ink, width=s)
        d.polygon(pts((111, 62), (115, 59), (118, 63)), fill=rgba((255, 150, 170)))
        # the box: planks, a gold band along its rim, straps at the corners, the lock
        d.rectangle(box(26, 96, 174, 154), fill=rgba(wood), outline=ink, width=line)
        for y in (118, 136):
            d.line(pts((28, y), (172, y)), fill=rgba(shade(wood, 0.68)), width=s)
        d.rectangle(box(24, 94, 176, 104), fill=rgba(gold), outline=ink, width=s)
        for l in (26, 160):
            d.rectangle(box(l, 104, l + 14, 154), fill=rgba(gold), outline=ink, width=s)
        d.rectangle(box(90, 102, 110, 126), fill=rgba(gold), outline=ink, width=s)
        d.ellipse(box(97, 108, 103, 114), fill=ink)
        d.polygon(pts((98.5, 112), (101.5, 112), (102, 120), (98, 120)), fill=ink)
        # a string of pearls over the front, coins on the rim and the sand
        for k in range(7):
            x, y = 50 + k * 5, 98 + 14 * math.sin(k / 6.0 * math.pi) ** 1.2
            d.ellipse(box(x - 3, y - 3, x + 3, y + 3), fill=rgba((246, 240, 228)), outline=ink, width=s)
        for x, y in RIM_COINS + SAND_COINS:
            coin(x, y)

    # the heap's gleam, where the light from the upper left strikes it
    img = P.highlight(P._figure(w, h, paint), (62, 62, 96, 76))
    shadow = new(w, h)
    ImageDraw.Draw(shadow).ellipse([16, 146, 196, 162], fill=(20, 30, 40, 90))
    shadow = shadow.filter(ImageFilter.GaussianBlur(2))
    shadow.alpha_composite(img)
    return shadow


def chest_y():
    """The chest stands on the ledge: its last visible row just above
    FOOTER_TOP, where the root page's footer lines run."""
    alpha = np.asarray(chest())[:, :, 3]
    bottom = int(np.nonzero(alpha.max(axis=1) > 0)[0].max())
    return FOOTER_TOP - 1 - bottom


def name_field():
    """A dark, framed field for the typed name."""
    _, _, w, h = NAME_FIELD
    img = new(w, h)
    ImageDraw.Draw(img).rounded_rectangle([1, 1, w - 2, h - 2], 16, fill=(10, 26, 52, 255),
                                          outline=rgba(PAL["panel_light"]), width=3)
    return img


# The trophy engraved into the high-score panel under its twelfth row (the
# table's rows end at y 600 unless a long file was read), in the panel. Its
# gold is warm and saturated, a light on the bowl's left and a deeper shade
# on its right, so that it reads as gold, yet darker than the white rows
# that a long file runs over it, and quiet beside them.
TROPHY = (156, 432, 296, 552)
TROPHY_GOLD, TROPHY_LIGHT, TROPHY_SHADE, TROPHY_INK = (160, 118, 34), (214, 172, 74), (116, 80, 22), (30, 24, 14)


def trophy(img, box=TROPHY):
    """A cup on its foot between two stars, drawn into img within box."""
    l, t, r, b = box
    s = 2
    w, h = (r - l) * s, (b - t) * s
    cup = new(w, h)
    d = ImageDraw.Draw(cup)
    gold, light, shade, ink = rgba(TROPHY_GOLD), rgba(TROPHY_LIGHT), rgba(TROPHY_SHADE), rgba(TROPHY_INK)
    cx = w / 2
    # the handles, then the bowl over them, the stem and the foot
    for side in (-1, 1):
        for colour, width in ((ink, 8), (gold, 4)):
            d.arc([cx + side * 40 * s - 20 * s, 12 * s, cx + side * 40 * s + 20 * s, 52 * s],
                  270 if side > 0 else 90, 90 if side > 0 else 270, fill=colour, width=width * s)
    d.chord([cx - 44 * s, -40 * s, cx + 44 * s, 76 * s], 0, 180, fill=gold, outline=ink, width=2 * s)
    # the bowl's far side in shade, inside its ink rim
    d.chord([cx - 44 * s + 2 * s, -40 * s, cx + 44 * s - 2 * s, 76 * s - 2 * s], 0, 60, fill=shade)
    d.polygon([(cx + 20 * s, 16 * s), (cx + 42 * s, 16 * s), (cx + 40 * s, 30 * s), (cx + 26 * s, 56 * s)], fill=shade)
    # the lip, a little wider than the bowl and cast in one piece with it:
    # no ink between them, only the lip's shadow on the bowl's gold
    d.rectangle([cx - 46 * s, 2 * s, cx + 46 * s, 18 * s], fill=gold, outline=ink, width=2 * s)
    d.rectangle([cx - 42 * s, 16 * s, cx + 42 * s, 21 * s], fill=gold)
    d.rectangle([cx - 42 * s, 17 * s, cx + 42 * s, 18 * s], fill=shade)
    d.rectangle([cx - 42 * s, 5 * s, cx + 42 * s, 7 * s], fill=light)
    d.polygon([(cx - 22 * s, 19 * s), (cx - 12 * s, 19 * s), (cx - 20 * s, 58 * s), (cx - 28 * s, 50 * s)], fill=light)
    d.rectangle([cx - 8 * s, 74 * s, cx + 8 * s, 94 * s], fill=gold, outline=ink, width=2 * s)
    d.rectangle([cx + 2 * s, 76 * s, cx + 6 * s, 92 * s], fill=shade)
    d.rounded_rectangle([cx - 36 * s, 92 * s, cx + 36 * s, 112 * s], 4 * s, fill=gold, outline=ink, width=2 * s)
    d.rectangle([cx - 32 * s, 95 * s, cx + 20 * s, 97 * s], fill=light)
    for x in (cx - 62 * s, cx + 62 * s):
        star = P.star(24 * s, 24 * s, TROPHY_LIGHT)
        cup.alpha_composite(star, (int(x - 12 * s), 84 * s))
    img.alpha_composite(cup.resize((r - l, b - t)), (l, t))


def panel(size, engraved=False):
    """Opaque: the fish pass behind it, not through the texts on it."""
    w, h = size
    return framed(lambda k: _rounded((w, h), (k, k, w - 1 - k, h - 1 - k), 23 - k), (w, h), engraved)


def _rounded(size, box, radius):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle(list(box), max(0, radius), fill=255)
    return np.asarray(m, dtype=np.float64) / 255.0


def framed(shape, size, engraved):
    """A dark board in a light frame: shape(k) is its mask shrunk by k. The
    body sunk into the rim and paler at the top, a fine line round it;
    engraved: the trophy under the table."""
    w, h = size
    img = lit_mask(shape(1), PAL["panel_light"], top=1.2, bottom=0.75, light=0.6, dark=0.3)
    img.alpha_composite(lit_mask(shape(4), (10, 26, 52), top=1.14, bottom=0.96, light=-0.5, dark=-0.2, edge=3))
    ring = np.clip(shape(9) - shape(10), 0, 1)
    line = np.zeros((h, w, 4))
    line[..., :3] = PAL["panel_light"]
    line[..., 3] = ring * 70
    img.alpha_composite(Image.fromarray(np.clip(line + 0.5, 0, 255).astype(np.uint8), "RGBA"))
    if engraved:
        trophy(img)
    return img


def lit_mask(mask, colour, **light):
    """A shape (mask 0..1) of one colour, lit from its first row to its last."""
    rows = np.nonzero(mask.max(axis=1) > 0.5)[0]
    factor = L.light_factor(mask, int(rows[0]), int(rows[-1]), **light)
    rgb = L.lit(np.broadcast_to(np.asarray(colour[:3], dtype=np.float64), mask.shape + (3,)), factor) * mask[..., None]
    return Image.fromarray(np.clip(np.dstack([rgb, mask * 255]) + 0.5, 0, 255).astype(np.uint8), "RGBA")


# --- the scene file --------------------------------------------------------

def element(name, attrs):
    if not attrs:
        return "  <%s/>" % name
    text = " ".join('%s="%s"' % (k, xml_attr(fmt_float(v) if isinstance(v, float) else v)) for k, v in attrs)
    return "  <%s %s/>" % (name, text)


def scene_xml():
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- The menu backdrop. type: 0 still, 1 drifting, 2 swaying, 3 scrolling",
           "     texture, 4 frame animation. show and hide set the rules of the objects",
           "     that follow them: menu_root names match anywhere in the page path,",
           "     menu_item names only at its end. -->",
           "<Base>",
           "  <!-- behind every page -->",
           element("show", [])]
    out.append(element("object", [("type", 0), ("image", "BACKDROP_SEA"), ("x", 0), ("y", 0)]))
    out += ["  <!-- the root page: the dark strip under its footer lines -->",
            element("hide", [("menu_root", ", ".join(ROOT_PAGES))]),
            element("object", [("type", 0), ("image", "BACKDROP_FOOTER"), ("x", 0), ("y", FOOTER_TOP)]),
            "  <!-- behind every page -->",
            element("show", [])]
    lw, lh = LIGHT_SIZE
    out.append(element("object", [("type", 3), ("image", "BACKDROP_LIGHT"), ("x", 0), ("y", 0),
                                  ("s_x", 2.0), ("s_y", 1.5),
                                  ("r_left", 0), ("r_right", lw), ("r_top", 0), ("r_bottom", lh),
                                  ("dr_left", 0), ("dr_right", lw), ("dr_top", 0), ("dr_bottom", lh),
                                  ("speed_x", 14.0)]))
    pw, ph = PLANT_CELL
    out.append("  <!-- the corals, still, beside the buttons -->")
    cw, ch = CORAL_CELL
    for k, (kind, x) in enumerate(CORALS):
        if kind in CREDITS_HIDDEN_CORALS:
            out.append(element("hide", [("menu_item", CREDITS_PAGE)]))
        elif k and CORALS[k - 1][0] in CREDITS_HIDDEN_CORALS:
            out.append(element("show", []))
        out.append(element("object", [("type", 0), ("image", "BACKDROP_CORALS"), ("x", x), ("y", CORAL_TOP),
                                      ("r_left", k * cw), ("r_right", (k + 1) * cw), ("r_top", 0), ("r_bottom", ch)]))
    def plant(k, x, y, angle, speed):
        return element("object", [("type", 2), ("image", "BACKDROP_PLANTS"), ("x", x), ("y", y),
                                  ("r_left", k * pw), ("r_right", (k + 1) * pw), ("r_top", 0), ("r_bottom", ph),
                                  ("r_c_x", pw // 2), ("r_c_y", ph), ("r", angle),
                                  ("min_angle", -6.0), ("max_angle", 6.0), ("speed_r", speed)])
    out += ["  <!-- the plants and the clam: not under the buttons at the foot of a page -->",
            element("hide", [("menu_item", PLAYERS_PAGE)])]
    for k, (x, angle, speed) in enumerate(PLANT_SWAY):
        if k == LEFT_PLANTS:
            out.append(element("hide", [("menu_item", ", ".join((PLAYERS_PAGE, HIGH_SCORE_PAGE)))]))
        out.append(plant(k, x, FOOTER_TOP - ph - SWAY_DROP, angle, speed))
    out += ["  <!-- a right plant of the high-score page, above its Back button -->",
            element("show", [("menu_item", HIGH_SCORE_PAGE)])]
    k, x = HIGH_SCORE_RIGHT_PLANT
    _, angle, speed = PLANT_SWAY[k]
    out.append(plant(k, x, HIGH_SCORE_BACK_TOP - 4 - ph - SWAY_DROP, angle, speed))
    out.append(element("hide", [("menu_item", ", ".join((PLAYERS_PAGE, HIGH_SCORE_PAGE)))]))
    cw, ch = CLAM_CELL
    cols, rows = CLAM_GRID
    out.append("  <object %s>" % " ".join('%s="%s"' % kv for kv in [
        ("type", 4), ("image", "BACKDROP_CLAM"), ("x", CLAM_AT[0]), ("y", CLAM_AT[1]),
        ("r_left", 0), ("r_right", cw), ("r_top", 0), ("r_bottom", ch)]))
    out.append("  " + element("animation", [
        ("first_frame_x", 0), ("first_frame_y", 0), ("last_frame_x", cols - 1), ("last_frame_y", rows - 1),
        ("cur_frame_x", 0), ("cur_frame_y", 0), ("max_frame_x", cols), ("max_frame_y", rows),
        ("anim_dir_x", 1), ("anim_dir_y", 0), ("back_anim", 1), ("loop", 1),
        ("double_action_every_iteration", 3), ("anim_delay", 0.12), ("iteration_delay", 2.5),
        ("add_random_iteration_delay", 2.0)]))
    out.append("  </object>")
    fw, fh = FISH_CELL
    for page, lanes in FISH_LANES.items():
        if page:
            out += ["  <!-- the fish on the page of %s -->" % page, element("show", [("menu_item", page)])]
        else:
            out += ["  <!-- the fish on the root page -->", element("hide", [("menu_root", ", ".join(ROOT_PAGES))])]
        for k, y in lanes:
            x, speed = FISH_SWIM[k]
            out.append(element("object", [("type", 1), ("image", "BACKDROP_FISH"), ("x", x), ("y", y),
                                          ("r_left", k * fw), ("r_right", (k + 1) * fw), ("r_top", 0),
                                          ("r_bottom", fh), ("min_x", -fw - 20), ("max_x", 1044),
                                          ("speed_x", speed)]))
    out.append("  <!-- the root page only -->")
    out.append(element("hide", [("menu_root", ", ".join(ROOT_PAGES))]))
    out.append(element("object", [("type", 0), ("image", "BACKDROP_CHEST"), ("x", 40), ("y", chest_y())]))
    out.append("  <!-- behind the high-score table -->")
    out.append(element("show", [("menu_item", HIGH_SCORE_PAGE)]))
    out.append(element("object", [("type", 0), ("image", "BACKDROP_PANEL"), ("x", PANEL_AT[0]), ("y", PANEL_AT[1])]))
    out.append("  <!-- behind the credits -->")
    out.append(element("show", [("menu_item", CREDITS_PAGE)]))
    x, y, _, _ = CREDITS_PANEL
    out.append(element("object", [("type", 0), ("image", "BACKDROP_CREDITS_PANEL"), ("x", x), ("y", y)]))
    out.append("  <!-- the field of the name entry -->")
    out.append(element("show", [("menu_item", NAME_ENTRY_PAGE)]))
    x, y, _, _ = NAME_FIELD
    out.append(element("object", [("type", 0), ("image", "BACKDROP_NAME_FIELD"), ("x", x), ("y", y)]))
    out.append("</Base>")
    return "\n".join(out) + "\n"


def build(out_dir):
    """Writes the scene and its pictures; returns their image declarations."""
    decl = []
    for img_id, img, opaque in [("BACKDROP_SEA", sea(), True), ("BACKDROP_FOOTER", footer(), True), ("BACKDROP_LIGHT", light(), False),
                                ("BACKDROP_PLANTS", plants(), False), ("BACKDROP_FISH", fishes(), False),
                                ("BACKDROP_CLAM", clam(), False), ("BACKDROP_CHEST", chest(), False),
                                ("BACKDROP_CORALS", corals(), False),
                                ("BACKDROP_PANEL", panel(PANEL_SIZE, engraved=True), False),
                                ("BACKDROP_CREDITS_PANEL", panel(CREDITS_PANEL[2:]), False),
                                ("BACKDROP_NAME_FIELD", name_field(), False)]:
        rel = "Images/%s.png" % img_id.lower()
        save_png(img, "%s/%s" % (out_dir, rel), opaque=opaque)
        decl.append((img_id, rel, "-1", {}))
    write_text("%s/menu scene.xml" % out_dir, scene_xml())
    return decl
