"""The GUI, icons and items atlases, with the hint windows, stickers and
buttons drawn into them."""

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import painters as P
import instrument_props as IP
import upgrade_props as UP
import shelf as S
import shop_tags as T
from common import PAL, rgba, new, text_center, mix
import lighting as L
from atlas_layout import atlas
from map_screen import map_mark, map_mark_large
from hud import (ORDER_CARD_CELLS, ORDER_CARD_FISH_AT, ORDER_CARD_ICON_SCALE, ORDER_CARD_INTERIOR_AT, ability, clock,
                 growth_meter, hud_corner, hud_corner_frame, hud_left, on_card_face, order_card, pause_icon,
                 tank_level_mark, time_frame)


# --- atlases ---------------------------------------------------------------

def fish_icon(kind):
    return lambda w, h: P.fit(P.fish(kind, 120, 84, -1, 0.2), w, h) if hasattr(P, "fit") else __import__("common").fit(P.fish(kind, 120, 84, -1, 0.2), w, h)


def gui_atlas():
    from common import fit
    R = [
        (0, 235, 86, 151, lambda w, h: P.button(w, h)),
        (0, 235, 226, 294, lambda w, h: P.button(w, h, True)),
        (301, 408, 0, 74, lambda w, h: hud_corner(w, h)),
        (356, 445, 364, 434, lambda w, h: pause_icon(w, h, True)),
        (92, 439, 475, 513, lambda w, h: time_frame(w, h)),
        (92, 374, 459, 474, lambda w, h: P.bar(w, h, PAL["green"])),
        (238, 332, 169, 238, lambda w, h: P.arrow_button(w, h, 1)),
        (418, 513, 285, 360, lambda w, h: P.arrow_button(w, h, 1, True)),
        (0, 92, 439, 508, lambda w, h: P.arrow_button(w, h, -1)),
        (323, 418, 285, 360, lambda w, h: P.arrow_button(w, h, -1, True)),
        (252, 360, 446, 457, growth_meter),
        (351, 496, 71, 142, lambda w, h: tank_level_mark(2, w, h)),
        (348, 494, 140, 211, lambda w, h: tank_level_mark(3, w, h)),
        (330, 494, 213, 275, lambda w, h: tank_level_mark(4, w, h)),
        (39, 78, 300, 323, lambda w, h: P.label(w, h, "@", fg=PAL["sun"])),
        (75, 149, 0, 78, lambda w, h: ability(w, h, "fish", False)),
        (0, 74, 0, 78, lambda w, h: ability(w, h, "fish", True)),
        (225, 299, 0, 78, lambda w, h: ability(w, h, "turtle", False)),
        (150, 224, 0, 78, lambda w, h: ability(w, h, "turtle", True)),
        (236, 260, 87, 124, lambda w, h: P.note_icon(w, h)),
        (261, 299, 86, 128, lambda w, h: P.note_icon(w, h)),
        (300, 326, 75, 109, lambda w, h: P.note_icon(w, h)),
        (235, 256, 125, 162, lambda w, h: P.note_icon(w, h)),
        (256, 276, 128, 163, lambda w, h: P.note_icon(w, h)),
        # hint windows: the header's and the body's nine-slice pictures; the
        # game cuts 28-pixel corners, edges and middles out of them, and the
        # body's first text line starts at its open top, under the header;
        # the header's blue is dark enough for its white title (contrast 5);
        # both are opaque inside their rims, so that nothing of the shop
        # behind a window shows through its text
        (84, 164, 325, 404, hint_header),
        (0, 82, 325, 433, hint_body),
    ]
    for k in range(12):   # charge clocks: 12 rows of 20 px, small enough to stay on their ingredient
        R.append((493, 512, k * 20, k * 20 + 20, S.filled(lambda w, h, k=k: clock(w, h, k / 11.0), S.CLOCK_CELL_BOX)))
    return atlas(513, 513, R)


def hint_header(w, h):
    """The hint's header: its band ends HEADER_ROOM above the body's first
    text line, the body running on under it."""
    img = P.panel(w, h + 40, radius=12, alpha=255, gloss=False, open_top=True).crop((0, 0, w, h))
    # the band casts a soft shadow down onto the body under it
    # (on the body's colour only, not on its border at the sides), gone
    # HEADER_SHADOW rows under the band, well above the body's first text line
    shadow = np.ones((h, w))
    top = h - HEADER_ROOM
    shadow[top:top + HEADER_SHADOW, 5:w - 5] = (1 - 0.25 * np.linspace(1, 0, HEADER_SHADOW + 1)[:-1] ** 1.5)[:, None]
    img = L.relit_by(img, shadow)
    img.alpha_composite(P.panel(w, h - HEADER_ROOM, (40, 102, 160), radius=12, alpha=255, gloss=False))
    return img


# The rows of the hint body's last tiles (the game draws them once, at the
# window's foot), where the body darkens towards its bottom rim. The rim
# stands HINT_FOOT_GAP rows above the foot of those tiles, clear below it:
# the shop's lowest windows reach down to a few pixels above the screen's
# foot, and their frame keeps off it.
HINT_FOOT = 42
HINT_FOOT_GAP = 12


def hint_body(w, h):
    """The hint's body: flat where its middle tiles repeat, darker towards
    its foot, away from the light; nothing under its bottom rim."""
    frame = h - HINT_FOOT_GAP
    img = P.panel(w, frame, radius=12, alpha=255, gloss=False, open_top=True)
    ramp = np.ones(frame)
    ramp[h - HINT_FOOT:] = np.linspace(1, 0.84, HINT_FOOT - HINT_FOOT_GAP)
    out = new(w, h)
    out.alpha_composite(L.relit_by(img, np.repeat(ramp[:, None], w, axis=1)))
    return out


HEADER_ROOM = 10
HEADER_SHADOW = 4


def icons_atlas():
    from common import fit
    icon_rects = {"FISH_1": (226, 302, 103, 160), "FISH_2": (411, 478, 13, 78), "THORN_FISH": (162, 226, 108, 167),
                  "CAT_FISH": (90, 160, 157, 205), "JELLY_FISH_1": (168, 252, 205, 285), "JELLY_FISH_2": (432, 512, 154, 227),
                  "CRAMP_FISH": (178, 265, 57, 103), "GOLD_FISH_1": (253, 339, 0, 52), "GOLD_FISH_2": (90, 154, 263, 321),
                  "SAW_FISH": (90, 177, 54, 108), "SHARK_1": (90, 162, 108, 157), "SHARK_2": (5, 123, 439, 494),
                  "ANGLER_FISH": (90, 168, 205, 263), "SHOAL_FISHES": (130, 186, 0, 53), "OCTOPUS": (186, 253, 0, 56),
                  "CRAB": (226, 292, 160, 205), "SHELL": (265, 326, 53, 100)}
    R = [(l, r, t, b, lambda w, h, c=computer, v=hover: order_card(w, h, c, v))
         for (computer, hover), (l, r, t, b) in ORDER_CARD_CELLS.items()]
    R += [
        (0, 89, 272, 339, lambda w, h: sell_button(w, h, True)),
        (0, 89, 339, 406, lambda w, h: sell_button(w, h, False)),
        (142, 459, 325, 423, lambda w, h: hud_left(w, h, (-19, -13), radius=24)),
        (142, 162, 345, 423, lambda w, h: P.panel(w, h, radius=6)),
        (345, 475, 423, 511, lambda w, h: hud_corner_frame(w, h)),
        (1, 345, 423, 439, lambda w, h: P.bar(w, h, PAL["panel_light"])),
        (340, 410, 0, 77, lambda w, h: P.computer(w, h)),
        (319, 420, 145, 204, S.filled(lambda w, h: sticker(w, h, "buy"), T.tag_box(T.BUY_TAG))),
        (383, 491, 262, 323, S.filled(lambda w, h: sticker(w, h, "up"), T.tag_box(T.UP_TAG))),
        (253, 298, 205, 323, UP.meter_lamps),
        (298, 343, 204, 322, UP.meter_case),
    ]
    for kind, (l, r, t, b) in icon_rects.items():
        R.append((l, r, t, b, lambda w, h, kind=kind: card_fish(kind, w, h)))
    return atlas(512, 512, S.confine("ICONS", R))


def card_fish(kind, w, h):
    """A fish's icon, centred in its cell; one that would reach the order
    card's rim where the card shows it is fitted into the card's face."""
    from common import fit
    img = fit(P.fish(kind, 120, 84, -1, 0.2), w, h)
    l, t, r, b = on_card_face((w, h), ORDER_CARD_FISH_AT[kind], 1.0)
    shape = img.getbbox()
    if shape is None or (shape[0] >= l and shape[1] >= t and shape[2] <= r and shape[3] <= b):
        return img
    out = new(w, h)
    out.alpha_composite(fit(P.fish(kind, 120, 84, -1, 0.2), r - l, b - t), (l, t))
    return out


def sell_button(w, h, hover):
    img = P.panel(w, h, fill=PAL["green"] if not hover else (120, 230, 120), border=PAL["sun"], radius=16, alpha=255)
    d = ImageDraw.Draw(img)
    text_center(d, (w / 2, h / 2), "$", int(h * 0.6), PAL["white"], True, PAL["ink"], 2)
    return img


# The UP! arrow's gold: brighter and deeper than the shelf's sun yellow.
UP_GOLD = (255, 196, 24)


def sticker(w, h, kind):
    """The shop's tag as a sticker on the thing it marks: a green price tag
    with a dollar for what can be bought, a gold arrow for what can be
    upgraded. Drawn large and scaled down, so the
    small sticker keeps smooth edges."""
    k = 4
    W, H = w * k, h * k
    img = new(W, H)
    d = ImageDraw.Draw(img)
    if kind == "buy":
        notch = min(W, H) // 3
        d.polygon([(0, notch), (notch, 0), (W - 1, 0), (W - 1, H - 1), (notch, H - 1), (0, H - 1 - notch)],
                  fill=rgba(PAL["leaf_dark"]), outline=rgba(PAL["ink"]), width=k)
        hole = notch // 2 + k
        d.ellipse([hole - k, H // 2 - k, hole + k, H // 2 + k], fill=rgba(PAL["white"]))
        text_center(d, ((W + hole + 2 * k) / 2, H / 2), "$", int(H * 0.75), PAL["white"], True)
    else:
        # a bold gold arrow filling the whole box: a dark outline that holds
        # on any floor or wall, a bright gold face, and a gleam down its lit
        # side. Nothing finer than the arrow itself: at this size rings and
        # inner marks run together.
        cx, head, stem = W / 2, H * 0.56, W * 0.25
        shape = Image.new("L", (W, H), 0)
        ImageDraw.Draw(shape).polygon([(cx, 0), (W - 1, head), (cx + stem, head), (cx + stem, H - 1),
                                       (cx - stem, H - 1), (cx - stem, head), (0, head)], fill=255)
        # the face is the shape worn away evenly all round, inside its outline
        face = shape.filter(ImageFilter.MinFilter(2 * k + 3))
        img.paste(Image.new("RGBA", (W, H), rgba(PAL["ink"])), (0, 0), shape)
        img.paste(Image.new("RGBA", (W, H), rgba(UP_GOLD)), (0, 0), face)
        # the head lit from above, a gleam down the shaft's lit side
        upper = Image.new("L", (W, H), 0)
        ImageDraw.Draw(upper).rectangle([0, 0, W, head * 0.8], fill=255)
        img.paste(Image.new("RGBA", (W, H), rgba(mix(UP_GOLD, PAL["white"], 0.15))), (0, 0),
                  ImageChops.multiply(face, upper))
        d.line([(cx - stem * 0.45, head + 2 * k), (cx - stem * 0.45, H - 1 - 4 * k)], fill=(255, 240, 170, 255), width=k)
    return img.resize((w, h), Image.LANCZOS)


def items_atlas():
    from common import fit
    R = [
        (225, 256, 178, 201, map_mark),
        (182, 222, 178, 213, map_mark_large),
        (171, 231, 0, 42, IP.stone_heap),
        (154, 228, 79, 115, lambda w, h: P.ground("ROCK", w, h, 1)),
        (140, 205, 47, 82, lambda w, h: P.ground("SAND", w, h, 1)),
        (70, 108, 11, 41, lambda w, h: P.grass("GREEN_GRASS", w, h, 1)),
        (99, 139, 60, 97, lambda w, h: P.grass("BLUE_GRASS", w, h, 1)),
        (157, 196, 129, 164, lambda w, h: P.grass("RED_GRASS", w, h, 1)),
        (117, 173, 0, 49, lambda w, h: P.house("CASTLE", w, h)),
        (59, 97, 52, 100, lambda w, h: P.house("CHEST", w, h)),
        (112, 154, 104, 147, lambda w, h: P.house("SEA_SHELL", w, h)),
        (102, 157, 193, 242, lambda w, h: P.coral("RED_CORAL", w, h, 1)),
        (94, 144, 148, 195, lambda w, h: P.coral("BLUE_CORAL", w, h, 2)),
        (57, 114, 104, 150, lambda w, h: P.coral("YELLOW_CORAL", w, h, 3)),
        (0, 59, 0, 62, lambda w, h: P.food(3, w, h)),
        (56, 104, 204, 256, lambda w, h: P.food(2, w, h)),
        (0, 50, 117, 175, lambda w, h: P.food(1, w, h)),
        (203, 254, 42, 80, lambda w, h: P.food(4, w, h)),
        (155, 183, 179, 228, lambda w, h: P.medicine(2, w, h)),
        (57, 96, 148, 206, lambda w, h: P.medicine(1, w, h)),
        (200, 253, 118, 178, lambda w, h: P.bubble_icon(w, h)),
    ]
    # the interior's pictures also stand on the order card, at half size
    on_card = {src: on_card_face((src[1] - src[0], src[3] - src[2]), at, ORDER_CARD_ICON_SCALE)
               for src, at in ORDER_CARD_INTERIOR_AT.items()}
    return atlas(256, 256, S.confine("ITEMS", R, on_card))
