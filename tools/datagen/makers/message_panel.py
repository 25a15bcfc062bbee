"""The overlay panel: the page under the pause, briefing and result texts
and its buttons."""

import math

from PIL import Image, ImageDraw

import painters as P
from common import PAL, rgba, shade, new, text_center
import creature_sheets
import lighting as L
from atlas_layout import atlas


# The overlay panel is drawn at (182, 7) of the screen; its texts run from
# y 349 to about 575 in white (titles, statistics) and in black (goals, the
# bonus help), partly on the same rows, so the page behind them has the one
# blue that keeps both readable (a contrast of 4.5:1 and more with each).
# The page also holds the overlays' buttons whole (x 382 to 617; Resume from
# y 524, "Save & exit" down to 666 with its hover picture), with room to
# spare before its border, and the panel's rim runs below the page.
# The page is as wide as the widest text it ever holds (about 470 of the
# screen, centred on x 510: the briefings break their lines to fit) with a
# margin of 20, so that a page is filled by its texts, not half empty.
MESSAGE_AT = (182, 7)
MESSAGE_BODY = (59, 290, 597, 702)     # the visible panel, in the cell
MESSAGE_PAGE = (73, 326, 583, 674)     # the page under the texts and buttons
PAGE_BLUE = (70, 122, 170)
# The rule under the first line of every page (drawn from y 349 or 351 on
# the screen: "Pause", a briefing's day, the cash earned), so that the first
# line reads as the page's heading with nothing painted behind its letters:
# a thin light line with a shadow row over it, as if cut into the page, as
# long as the widest heading and fading out towards its ends. The first line's
# letters ink down to y 374, descenders included, and its line ends at 375;
# the next line starts at y 382 (a briefing's and the pause page's second
# line is empty, the statistics' second line is there): the rule lies on
# y 377 to 379, so that it still shows as a line in the 800 x 600 window.
# Left, top, right, bottom (exclusive) in the cell.
MESSAGE_RULE = (93, 370, 563, 373)
# The rule's rows, as shades of the page's blue, and how far its ends fade
# out.
RULE_SHADES = (0.76, 1.5, 1.3)
RULE_FADE = 90


# Waves cut into the page's lower corners, below the texts' last row and
# beside the buttons (with their room), in the cell.
MESSAGE_WAVES = [(87, 590, 180, 664), (458, 590, 569, 664)]


def page_waves(d, box, phase):
    """Three waves cut into the page, each a dark line with a light one under
    it, fading towards their ends and upwards."""
    l, t, r, b = box
    for k, y in enumerate(range(b - 8, t + 4, -22)):
        pts = [(x, y + 4 * math.sin((x - l) / 11.0 + phase + k)) for x in range(l, r + 1, 3)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            strength = (1 - 0.3 * k) * math.sin(math.pi * ((x0 + x1) / 2 - l) / (r - l)) ** 0.5
            d.line([(x0 + 1, y0 + 1), (x1 + 1, y1 + 1)], fill=rgba(shade(PAGE_BLUE, 1 + 0.12 * strength)), width=2)
            d.line([(x0, y0), (x1, y1)], fill=rgba(shade(PAGE_BLUE, 1 - 0.14 * strength)), width=2)


def heading_rule(d):
    """The rule under the page's first line (MESSAGE_RULE)."""
    l, t, r, b = MESSAGE_RULE
    for x in range(l, r):
        strength = min(1.0, (min(x - l, r - 1 - x) + 1) / RULE_FADE)
        for y, tone in zip(range(t, b), RULE_SHADES):
            d.point((x, y), fill=rgba(shade(PAGE_BLUE, 1 + (tone - 1) * strength)))


def message():
    def title(text, color):
        """A ribbon with the word; color: the star of the badge above it,
        None for none (a failed level earns no star)."""
        def paint(w, h):
            # the badge sits right above the panel's top edge
            img = new(w, h)
            d = ImageDraw.Draw(img)
            if color is not None:
                img.alpha_composite(P.star(120, 120, color), ((w - 120) // 2, 80))
            # a ribbon under the word: it stands over the shop, not over the panel
            d.rounded_rectangle([14, 214, w - 15, 264], 16, fill=rgba(PAL["ink"]))
            img.alpha_composite(L.lit_box((w, h), (18, 218, w - 19, 260), 13, PAL["deep"], top=1.2, bottom=0.9,
                                          light=0.45, dark=0.3, edge=3))
            text_center(d, (w / 2, 239), text, 34, PAL["white"], True, PAL["ink"], 3)
            return img
        return paint

    def body(w, h):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        l, t, r, b = MESSAGE_BODY
        d.rounded_rectangle([l, t, r - 1, b - 1], 36, fill=rgba(PAL["ink"]))
        # the frame: a raised rim, then a band that pales towards the top,
        # held by a rivet in each upper corner
        img.alpha_composite(L.lit_box((w, h), (l + 3, t + 3, r - 4, b - 4), 33, PAL["deep"], top=1.15,
                                      bottom=0.85, light=0.6, dark=0.35))
        img.alpha_composite(L.lit_box((w, h), (l + 8, t + 8, r - 9, b - 9), 28, PAL["panel"], top=1.25,
                                      bottom=0.8, light=0.35, dark=0.3))
        for x in (l + 34, r - 35):
            P.rivet(img, x, t + 21)
        # the page, sunk into the frame: flat where the texts and buttons stand
        l, t, r, b = MESSAGE_PAGE
        d.rounded_rectangle([l - 3, t - 3, r + 2, b + 2], 20, fill=rgba(PAL["ink"]))
        img.alpha_composite(L.lit_box((w, h), (l, t, r - 1, b - 1), 18, PAGE_BLUE, top=1, bottom=1,
                                      light=-0.3, dark=-0.2, edge=3))
        for box, phase in zip(MESSAGE_WAVES, (0.0, 1.7)):
            page_waves(d, box, phase)
        heading_rule(d)
        return img

    # The line lies inside the panel's cell, on the page: it has the page's
    # colour, so that the texts over it stay readable.
    R = [(0, 662, 0, 756, body),
         (0, 267, 757, 1023, title("Complete!", PAL["sun"])),
         (270, 538, 757, 1022, title("Failed", None)),
         (166, 474, 543, 566, lambda w, h: new(w, h, rgba(PAGE_BLUE))),
         (662, 1162, 0, 571, bonus_title)]
    return atlas(1162, 1023, R)


# The end of a bonus level, won or lost, drawn at (262, 19): a heading true
# for either end over a turtle badge, and a strip of beach by the sea
# filling the page below its lines (the thanks of a won round end at
# y 496) and above the OK button (y 594), in the cell.
BONUS_BEACH = (14, 484, 486, 568)


def scallop(size):
    """A fan-shaped sea shell lying on the sand, its hinge down."""
    def paint(d, W, H, s):
        cx, base = W / 2, H * 0.86
        fan = [cx - W * 0.46, base - H * 0.78, cx + W * 0.46, base + H * 0.14]
        d.pieslice(fan, 200, 340, fill=rgba((250, 214, 196)), outline=P.INK, width=2 * s)
        rx, ry, my = (fan[2] - fan[0]) / 2, (fan[3] - fan[1]) / 2, (fan[1] + fan[3]) / 2
        for k in range(1, 6):
            a = math.radians(200 + k * 140 / 6)
            d.line([(cx, my), (cx + math.cos(a) * rx * 0.92, my + math.sin(a) * ry * 0.92)],
                   fill=rgba((214, 150, 140)), width=s)
        d.rectangle([cx - W * 0.08, my - s, cx + W * 0.08, my + H * 0.08], fill=rgba((230, 180, 160)),
                    outline=P.INK, width=s)
    return P._figure(size, size, paint)


def bonus_title(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    cx = w // 2
    # the badge: a turtle on a round of sea, where the others have a star
    d.ellipse([cx - 66, 74, cx + 66, 206], fill=rgba(PAL["ink"]))
    img.alpha_composite(L.lit_box((w, h), (cx - 62, 78, cx + 62, 202), 62, PAL["sea"], top=1.25, bottom=0.85,
                                  light=0.4, dark=0.3, edge=3))
    img.alpha_composite(creature_sheets.turtle_pic(112, 96, happy=True), (cx - 56, 92))
    d.rounded_rectangle([cx - 150, 214, cx + 150, 264], 16, fill=rgba(PAL["ink"]))
    img.alpha_composite(L.lit_box((w, h), (cx - 146, 218, cx + 146, 260), 13, PAL["deep"], top=1.2, bottom=0.9,
                                  light=0.45, dark=0.3, edge=3))
    text_center(d, (cx, 239), "Bonus round", 34, PAL["white"], True, PAL["ink"], 3)
    # the beach: the sea along the top, wet sand, then dry sand with shells
    # and a starfish. No turtles on it: the lines above count them, and a
    # picture of some number of them would contradict any count but one;
    # their trails in the sand say where they went.
    l, t, r, b = BONUS_BEACH
    beach = new(w, h)
    bd = ImageDraw.Draw(beach)
    bd.rounded_rectangle([l, t, r, b], 14, fill=rgba(PAL["sand"]))
    sea = new(w, h)
    sd = ImageDraw.Draw(sea)
    sd.rectangle([l, t, r, t + 30], fill=rgba(PAL["sea"]))
    for x in range(l, r, 40):
        sd.arc([x, t + 22, x + 40, t + 40], 200, 340, fill=rgba(PAL["foam"]), width=3)
    mask = new(w, h)
    ImageDraw.Draw(mask).rounded_rectangle([l, t, r, b], 14, fill=(255, 255, 255, 255))
    beach.alpha_composite(Image.composite(sea, new(w, h), mask.getchannel("A")))
    for x, y, size, turn in ((52, 542, 26, -15), (300, 548, 22, 20), (446, 538, 24, 5)):
        shell = scallop(size)
        beach.alpha_composite(shell.rotate(turn, resample=Image.BICUBIC),
                              (x - shell.size[0] // 2, y - shell.size[1] // 2))
    beach.alpha_composite(P.star(34, 34, PAL["coral"], inner=0.5).rotate(12, resample=Image.BICUBIC),
                          (170, 526))
    # two trails of flipper prints run up the sand into the sea: turtles
    # went this way, without a count of them
    for x0, x1 in ((88, 120), (350, 374)):
        for k in range(7):
            f = k / 6
            x, y = x0 + (x1 - x0) * f + 4 * math.sin(f * 3), b - 8 - f * (b - t - 44)
            for side in (-1, 1):
                bd.ellipse([x + side * 7 - 3, y - 2, x + side * 7 + 3, y + 2], fill=rgba(shade(PAL["sand"], 0.8)))
    for x, y, rw in ((110, 552, 6), (236, 540, 4), (380, 554, 5), (402, 530, 3)):
        bd.ellipse([x - rw, y - rw * 0.7, x + rw, y + rw * 0.7], fill=rgba(shade(PAL["sand"], 0.75)))
    bd.rounded_rectangle([l, t, r, b], 14, outline=rgba(PAL["ink"]), width=3)
    img.alpha_composite(beach)
    return img
