"""The play HUD: the corner and pause button, the time frame and time bar,
the left panel with its goal bar, the tank marks, clocks and order cards."""

import math

from PIL import Image, ImageDraw

import painters as P
import instrument_props as IP
import shelf as S
from common import PAL, rgba, mix, shade, new
import lighting as L
from atlas_layout import INK, atlas, atlas_onto, grid_anim, note_cells


# The top-right corner of the play HUD is a plate fixed in the screen's
# corner: it runs on past the top and right edges, so only its left and
# bottom sides carry the border and its one rounded corner faces the play
# area. The corner picture is drawn at (917, 0) and the frame at (913, -15)
# over it; the pause button's hover picture (89 x 70) lies at (938, 0). The
# corner picture is the plate with the pause sign on it, the frame the same
# plate with a hole over the sign, so the sign shows at rest and the hover
# picture replaces it in place; neither paints past the screen's right edge
# (x 1024).
HUD_CORNER_AT = (917, 0)
HUD_FRAME_AT = (913, -15)
PAUSE_AT, PAUSE_SIZE = (938, 0), (89, 70)
SCREEN_W = 1024
# The plate's left edge and the row under it, on the screen.
PLATE_LEFT, PLATE_BOTTOM = 932, 72
PLATE_RUN_ON = 30   # how far it runs on past the screen's edges
# The pause sign, in the hover picture: centred in the plate inside its border.
PAUSE_SIGN = (10, 5, 75, 62)


def pause_icon(w, h, hover):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    l, t, r, b = PAUSE_SIGN
    d.ellipse([l, t, r, b], fill=rgba(PAL["sun"] if hover else PAL["orange"]), outline=INK, width=3)
    img = P.ball_light(img)
    d = ImageDraw.Draw(img)
    cx, cy = (l + r) / 2, (t + b) / 2
    d.rectangle([cx - 12, cy - 14, cx - 4, cy + 14], fill=rgba(PAL["white"]))
    d.rectangle([cx + 4, cy - 14, cx + 12, cy + 14], fill=rgba(PAL["white"]))
    return img


def corner_plate(x, y, w, h):
    """The part (w x h) of the corner plate that lands on a picture drawn at
    (x, y) on the screen; nothing past the screen's right edge."""
    run = PLATE_RUN_ON
    plate = P.panel(SCREEN_W + run - PLATE_LEFT, PLATE_BOTTOM + run, radius=20, alpha=255)
    img = new(w, h)
    img.alpha_composite(plate, (PLATE_LEFT - x, -run - y))
    px = img.load()
    for xx in range(max(0, SCREEN_W - x), w):
        for yy in range(h):
            px[xx, yy] = (0, 0, 0, 0)
    return img


# The time frame hangs from the top edge at (394, 0) over the machine: a tab
# that runs on past the edge, its rim and rounded corners only on the sides
# and along the foot. It is kept to the rows the time bar (y 3 to 18) and
# the closed sign need, so the machine below shows: the sign's letters (their
# outline included) reach row 25, so the flat track runs a row further,
# above its lit edge and the three rows of the rim. The closed sign (pale
# yellow) stands on it once the bar has run empty: the frame is opaque, its
# track dark and its rim the left panel's bronze, so the sign reads whatever
# lies behind.
TIME_FRAME_ROWS = 32
TIME_TRACK = PAL["deep"]


def time_frame(w, h):
    run = 20   # the rows of the tab above the screen, cut off below
    tall = new(w, h + run)
    d = ImageDraw.Draw(tall)
    r = TIME_FRAME_ROWS // 2
    foot = TIME_FRAME_ROWS + run
    d.rounded_rectangle([0, 0, w - 1, foot - 1], r, fill=rgba(shade(HUD_LEFT_RIM, 0.7)))
    # the rim only darkens away from the light: the closed sign stands on it
    tall.alpha_composite(L.lit_box((w, h + run), (1, 0, w - 2, foot - 2), r - 1, HUD_LEFT_RIM, top=1.0,
                                   bottom=0.8, light=0, dark=0.3))
    tall.alpha_composite(L.lit_box((w, h + run), (3, 0, w - 4, foot - 4), r - 3, TIME_TRACK, top=0.9,
                                   bottom=1.05, light=-0.35, dark=-0.15))
    img = tall.crop((0, run, w, h + run))
    day_clock(img)
    return img


# A small clock face on the frame's track left of the time bar (which starts
# 43 columns in), so that the bar reads as the day's time before it runs out.
DAY_CLOCK = (13, 2, 35, 24)   # left, top, right, bottom in the frame


def day_clock(img):
    s = 4
    l, t, r, b = DAY_CLOCK
    w, h = (r - l) * s, (b - t) * s
    face = new(w, h)
    d = ImageDraw.Draw(face)
    d.ellipse([s, s, w - 1 - s, h - 1 - s], fill=rgba(HUD_LEFT_RIM), outline=INK, width=s)
    d.ellipse([3 * s, 3 * s, w - 1 - 3 * s, h - 1 - 3 * s], fill=(250, 246, 228, 255), outline=INK, width=s // 2)
    cx, cy = w / 2, h / 2
    rx, ry = w / 2 - 4 * s, h / 2 - 4 * s

    def towards(degrees, reach):
        a = math.radians(degrees)
        return cx + math.sin(a) * rx * reach, cy - math.cos(a) * ry * reach

    # the hours' ticks, longer at the quarters
    for k in range(12):
        d.line([towards(k * 30, 0.62 if k % 3 else 0.5), towards(k * 30, 0.8)], fill=INK,
               width=s // 2 if k % 3 else s)
    # the hands at ten past ten
    for degrees, reach, width in ((300, 0.5, s * 3 // 2), (60, 0.72, s)):
        d.line([(cx, cy), towards(degrees, reach)], fill=INK, width=width)
    d.ellipse([cx - 1.5 * s, cy - 1.5 * s, cx + 1.5 * s, cy + 1.5 * s], fill=rgba(HUD_LEFT_RIM), outline=INK)
    img.alpha_composite(face.resize((r - l, b - t), Image.LANCZOS), (l, t))


def hud_corner(w, h):
    img = corner_plate(HUD_CORNER_AT[0], HUD_CORNER_AT[1], w, h)
    img.alpha_composite(pause_icon(*PAUSE_SIZE, False), (PAUSE_AT[0] - HUD_CORNER_AT[0], PAUSE_AT[1] - HUD_CORNER_AT[1]))
    return img


def hud_corner_frame(w, h):
    img = corner_plate(HUD_FRAME_AT[0], HUD_FRAME_AT[1], w, h)
    # the hole over the pause sign, a little larger than the sign: the
    # corner picture under it shows the same plate there
    x, y = PAUSE_AT[0] - HUD_FRAME_AT[0], PAUSE_AT[1] - HUD_FRAME_AT[1]
    l, t, r, b = PAUSE_SIGN
    hole = Image.new("L", (w, h), 255)
    ImageDraw.Draw(hole).ellipse([x + l - 2, y + t - 2, x + r + 2, y + b + 2], fill=0)
    alpha = img.getchannel("A")
    img.putalpha(Image.composite(alpha, hole, hole))
    return img


# A tank's level mark is a small brass plaque fixed on the lid's front band,
# one star engraved in it per level: part of the tank, not a thing to pick
# up. It keeps to the left of its cell: the game lays the cell over the
# tank's lid from x 64 or 72, and the lamp switch sits at the lid's right
# end (TANK_LAMP_SWITCH). The game lays the cell of level n this many rows
# above the lid (by look, 7 to 10 rows for levels 2 and 3, -1 to 1 for
# level 4), so the plaque's top row in the cell keeps it on the band
# (rows 6 to 20 of every tank body) under every look, below the band's lit
# top row, which reads as part of the lamp switch.
TANK_MARK_WIDTH = 114
PLAQUE_TOP = {2: 17, 3: 17, 4: 8}
# left of the cell's middle, well clear of the lamp switch's hit box
PLAQUE_LEFT_SHIFT = 12
PLAQUE_H, PLAQUE_STAR = 11, 12
BRASS = (214, 168, 72)


def tank_level_mark(n, w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    pw = n * PLAQUE_STAR + 10
    l, t = (TANK_MARK_WIDTH - pw) // 2 - PLAQUE_LEFT_SHIFT, PLAQUE_TOP[n]
    d.rounded_rectangle([l, t, l + pw - 1, t + PLAQUE_H - 1], 3, fill=rgba(BRASS), outline=INK)
    d.line([(l + 3, t + 1), (l + pw - 4, t + 1)], fill=rgba(shade(BRASS, 1.25)))
    for k in range(n):
        cx, cy = l + 5 + PLAQUE_STAR * k + PLAQUE_STAR / 2, t + PLAQUE_H / 2
        points = [(cx + (4.2 if j % 2 == 0 else 1.8) * math.sin(math.pi * j / 5),
                   cy - (4.2 if j % 2 == 0 else 1.8) * math.cos(math.pi * j / 5)) for j in range(10)]
        # engraved: the cut's lit lower edge, then the cut itself
        d.polygon([(x, y + 1) for x, y in points], fill=rgba(shade(BRASS, 1.3)))
        d.polygon(points, fill=rgba(shade(BRASS, 0.55)))
    return img


# A fish's growth meter runs across the middle of its tank; the game shows
# its left part, as wide as the fish has grown. It is a row of pips in a
# dark setting, green turning gold towards the end, so that any part of it
# reads as a meter filling up, never as a loose shape in the water.
GROWTH_PIPS = 6
GROWTH_GAP = 2


def growth_meter(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], h // 2, fill=rgba(PAL["deep"]), outline=INK)
    pip = (w - 4 - GROWTH_GAP * (GROWTH_PIPS - 1)) / GROWTH_PIPS
    for k in range(GROWTH_PIPS):
        l = 2 + round(k * (pip + GROWTH_GAP))
        r = 2 + round(k * (pip + GROWTH_GAP) + pip) - 1
        colour = mix(PAL["green"], PAL["sun"], k / (GROWTH_PIPS - 1))
        img.alpha_composite(L.lit_box((w, h), (l, 2, r, h - 3), 2, colour, 255, 1.1, 0.8, light=0.3, dark=0.2,
                                      edge=1))
        d.line([(l + 2, 3), (r - 2, 3)], fill=rgba(shade(colour, 1.35)))
    return img


def clock(w, h, frac):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([1, 2, w - 2, h - 2], fill=(255, 255, 255, 200), outline=INK)
    d.pieslice([1, 2, w - 2, h - 2], -90, -90 + 360 * frac, fill=rgba(PAL["green"]))
    return img


def ability(w, h, kind, hover):
    img = P.panel(w, h, fill=PAL["panel_light"] if hover else PAL["panel"], radius=16)
    from common import fit
    pic = P.fish("GOLD_FISH_1", 90, 64, -1, 0.2) if kind == "fish" else __import__("anims").pet_turtle_pic(90, 64)
    img.alpha_composite(fit(pic, w - 16, h - 16), (8, 8))
    return img


# The order card: the customer's and the computer's, each plain and
# hovered, cut whole (left, right, top, bottom). The game draws them 1.3
# times as tall as they are and lays the wanted fish, the time bar and the
# interior's icons over them at fixed places (ORDER_CARD_*_AT).
ORDER_CARD_CELLS = {(False, False): (0, 90, 1, 67), (False, True): (0, 90, 68, 133),
                    (True, False): (0, 90, 135, 201), (True, True): (0, 90, 203, 270)}
ORDER_CARD_SCALE_Y = 1.3
# The rim: a dark outline and the card's colour, ORDER_CARD_RIM columns at
# the sides and ORDER_CARD_RIM_ROWS rows at the top and the foot (stretched
# by the card's scale, about as thick on the screen); hovered, it turns
# yellow. Inside it the face is flat, and everything laid on the card keeps
# ORDER_CARD_MARGIN screen pixels off the rim.
ORDER_CARD_RIM = 3
ORDER_CARD_RIM_ROWS = 2
ORDER_CARD_MARGIN = 1
# Where the game lays the interior's icons (ITEMS cell -> place on the card;
# drawn at half size) and the wanted fish (ICONS cell -> place; full size).
ORDER_CARD_ICON_SCALE = 0.5
ORDER_CARD_INTERIOR_AT = {
    (171, 231, 0, 42): (4, 58), (154, 228, 79, 115): (0, 59), (140, 205, 47, 82): (3, 61),
    (70, 108, 11, 41): (27, 63), (99, 139, 60, 97): (25, 59), (157, 196, 129, 164): (27, 60),
    (117, 173, 0, 49): (40, 56), (59, 97, 52, 100): (45, 57), (112, 154, 104, 147): (43, 58),
    (102, 157, 193, 242): (59, 57), (94, 144, 148, 195): (59, 58), (57, 114, 104, 150): (58, 57),
}
ORDER_CARD_FISH_AT = {
    "FISH_1": (10, 14), "FISH_2": (10, 2), "THORN_FISH": (14, 16), "CAT_FISH": (10, 24),
    "JELLY_FISH_1": (0, -4), "JELLY_FISH_2": (4, 6), "CRAMP_FISH": (4, 26), "GOLD_FISH_1": (4, 18),
    "GOLD_FISH_2": (10, 12), "SAW_FISH": (4, 20), "SHARK_1": (10, 22), "SHARK_2": (0, 18),
    "ANGLER_FISH": (8, 16), "SHOAL_FISHES": (16, 16), "OCTOPUS": (10, 12), "CRAB": (14, 22), "SHELL": (16, 26),
}


def order_card_face():
    """The face the card's pictures may cover, in screen pixels from the
    card's corner (left, top, right, bottom), the margin taken off: the same
    in every state of the card, so the shortest cell decides its foot."""
    w = min(r - l for l, r, t, b in ORDER_CARD_CELLS.values())
    rows = min(b - t for l, r, t, b in ORDER_CARD_CELLS.values())
    m = ORDER_CARD_MARGIN
    return (ORDER_CARD_RIM + m, ORDER_CARD_RIM_ROWS * ORDER_CARD_SCALE_Y + m,
            w - ORDER_CARD_RIM - m, (rows - ORDER_CARD_RIM_ROWS) * ORDER_CARD_SCALE_Y - m)


def on_card_face(size, at, scale):
    """The part of a picture's cell of `size` that lands on the card's face
    when the game lays it at `at` scaled by `scale` (left, top, right,
    bottom in the cell, whole pixels)."""
    l, t, r, b = order_card_face()
    return (max(0, math.ceil((l - at[0]) / scale)), max(0, math.ceil((t - at[1]) / scale)),
            min(size[0], math.floor((r - at[0]) / scale)), min(size[1], math.floor((b - at[1]) / scale)))


def order_card(w, h, computer, hover):
    """The card: a rounded rim, outlined, round a flat face."""
    face = (255, 250, 235) if not computer else (225, 240, 255)
    rim = PAL["sun"] if hover else PAL["coral"] if not computer else PAL["blue"]
    k = 4
    img = new(w * k, h * k)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w * k - 1, h * k - 1], 6 * k, fill=rgba(shade(rim, 0.55)))
    d.rounded_rectangle([k, k, (w - 1) * k - 1, (h - 1) * k - 1], 5 * k, fill=rgba(rim))
    # the rim catches the light along its upper edge
    d.line([(4 * k, k + k // 2), ((w - 4) * k, k + k // 2)], fill=rgba(shade(rim, 1.3)), width=k // 2)
    img = img.resize((w, h), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([ORDER_CARD_RIM, ORDER_CARD_RIM_ROWS, w - 1 - ORDER_CARD_RIM, h - 1 - ORDER_CARD_RIM_ROWS],
                        2, fill=rgba(face))
    return img


# The left HUD panel is an L drawn from the top-left corner: full width
# along the goal bar and its labels, narrow below it where the cash and the
# level number sit, so that the room's objects at its right (the porthole
# of location 2, jars) stay in view. Screen rectangles, right and bottom
# excluded.
# The arms reach past the window's top and left edges, and the narrow arm
# past the picture's bottom: the "Cash" label reaches down to the picture's
# last row, so no rim runs under it, and none stands at the window's edges.
# The rim is a dark bronze that white letters read on.
HUD_LEFT_BAR = (-40, -40, 298, 46)
HUD_LEFT_ARM = (-40, -40, 176, 140)
HUD_LEFT_RIM = (130, 95, 20)
# The bar's lower right corner is cut off along x + y = HUD_LEFT_CUT, so that
# the pet's wish bubble in the beach shop, which opens right under it, keeps
# 8 pixels away; the goal bar and the labels stay left of the cut.
HUD_LEFT_CUT = 305
# The goal bar (drawn at (8, 9), its right edge moving with the cash) runs in
# a track of the panel, below the "Goal" and "Expert" labels that stand over
# it. Its first GOAL_NEED columns stand for the need goal: that part is a
# piece of its own with a rounded end, so a bar stopped at the need mark
# ends round, and the expert part follows after a gap.
GOAL_BAR_AT = (8, 9)
GOAL_TRACK = (8, 23, 276, 34)          # screen rectangle, in the panel
GOAL_FILL_ROWS = (16, 24)              # rows of the bar's cell that show
GOAL_NEED = 129


def hud_left(w, h, at, radius=22, track=False):
    """The L of the left HUD panel for a picture drawn at `at`: the panel's
    three layers (rim, border, fill) each laid over both arms, so no border
    runs across the inside; with `track`, the goal bar's empty track."""
    img = new(w, h)
    fill, border = PAL["panel"], HUD_LEFT_RIM
    for inset, colour, r in ((0, rgba(shade(border, 0.7)), radius), (2, rgba(border), radius),
                             (5, rgba(fill), radius - 3)):
        layer = new(w, h)
        d = ImageDraw.Draw(layer)
        for l, t, rr, b in (HUD_LEFT_BAR, HUD_LEFT_ARM):
            d.rounded_rectangle([l - at[0] + inset, t - at[1] + inset, rr - at[0] - 1 - inset, b - at[1] - 1 - inset],
                                r, fill=colour)
        cut = HUD_LEFT_CUT - at[0] - at[1] - int(inset * 1.5)
        d.polygon([(cut, 0), (w, 0), (w, h), (cut - h, h)], fill=(0, 0, 0, 0))
        if inset == 2:     # the border: raised, its upper-left rim catching the light
            layer = L.shaded(layer, 1.1, 0.85, light=0.5, dark=0.3)
        elif inset == 5:   # the body: sunk a little into the border
            layer = L.shaded(layer, 1.0, 1.0, light=-0.25, dark=-0.12)
        img.alpha_composite(layer)
    if track:
        # the narrow arm runs on past the picture: its last rows darken a
        # little, an edge that is no rim
        px = img.load()
        for y, k in ((h - 2, 0.85), (h - 1, 0.7)):
            for x in range(w):
                if px[x, y] == rgba(fill):
                    px[x, y] = rgba(shade(fill, k))
        d = ImageDraw.Draw(img)
        l, t, r, b = GOAL_TRACK
        box = (l - at[0], t - at[1], r - at[0] - 1, b - at[1] - 1)
        img.alpha_composite(L.lit_box((w, h), box, (b - t) // 2, PAL["deep"], top=0.85, bottom=1.1,
                                      light=-0.3, dark=-0.2))
        d.rounded_rectangle(box, (b - t) // 2, outline=rgba(PAL["ink"]), width=1)
        # the need mark: a light tick where the need part of the bar ends
        x = GOAL_BAR_AT[0] + GOAL_NEED - at[0] + 1
        d.line([(x, t - at[1] + 2), (x, b - at[1] - 3)], fill=rgba(PAL["panel_light"]), width=2)
    return img


def goal_bar(w, h):
    """The goal bar's two pieces: the need part, ending round before the need
    mark, and the expert part after it."""
    img = new(w, h)
    t, b = GOAL_FILL_ROWS
    for l, r, colour in ((2, GOAL_NEED - 2, PAL["sun"]), (GOAL_NEED + 3, w - 2, PAL["orange"])):
        piece = P.bar(r - l, b - t, colour)
        img.alpha_composite(piece, (l, t))
    return img


def left_menu():
    R = [(0, 298, 0, 99, lambda w, h: hud_left(w, h, (0, 0), track=True)),
         (8, 276, 109, 133, goal_bar)]
    return atlas(298, 133, R)


def time_bar():
    img = new(187, 240)
    clocks = grid_anim(187, 240, (0, 0), (24, 24), 5, 10,
                       S.filled(lambda w, h, k: clock(w, h, k / 49.0), S.VITAMIN_CLOCK_BOX))
    note_cells(img, clocks.cells).alpha_composite(clocks)
    # carried vitamins, eight directions each: cost 119-153 (its first column
    # is shared with the clock), growth 153-187
    atlas_onto(img, IP.column(120, 153, 0, 224, 8, IP.inset(IP.vitamin_piece("cost"))) +
               IP.column(153, 187, 0, 224, 8, IP.inset(IP.vitamin_piece("growth"))))
    return img
