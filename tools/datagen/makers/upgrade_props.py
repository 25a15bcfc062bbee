"""Upgrade cells of the shop: the pet tanks, machine and music stands of the
upgrades atlas, the meter case and its lamps, and the hint arrow. Every painter
returns an RGBA picture of the asked size, like the ones in painters.py."""

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import lighting as L
import painters as P
from common import PAL, rgba, shade, new
from instrument_props import INK, inset


# --- upgrades: pet tanks, machine, music stands ----------------------------

PET_TANKS = [  # (shape, frame colour, extra)
    ("bowl", PAL["stone"], None), ("bowl", PAL["sand_dark"], "plant"), ("bowl", PAL["sun"], "castle"),
    ("tank", PAL["wood"], "plant"), ("tank", PAL["wood_dark"], "castle"), ("tank", PAL["sun"], "shell")]
# Where the front overlay of each tank lies inside its level picture.
PET_FRONT = [(24, 12), (24, 12), (24, 12), (23, 14), (23, 13), (25, 13)]


def pet_tank_back(level, w, h):
    shape, frame, extra = PET_TANKS[level - 1]

    def paint(d, W, H, s):
        water = (150, 215, 245, 210)
        if shape == "bowl":
            box = [W * 0.06, H * 0.1, W * 0.94, H * 0.9]
            d.ellipse(box, fill=water, outline=INK, width=3 * s)
            d.chord([W * 0.16, H * 0.62, W * 0.84, H * 0.94], 0, 180, fill=rgba(PAL["sand"]))
            d.rounded_rectangle([W * 0.22, H * 0.86, W * 0.78, H * 0.97], int(H * 0.04), fill=rgba(frame), outline=INK, width=2 * s)
            lit_edge(d, frame, W * 0.26, W * 0.74, H * 0.86 + 3 * s, s)
        else:
            d.rounded_rectangle([W * 0.06, H * 0.12, W * 0.94, H * 0.88], int(W * 0.06), fill=water, outline=INK, width=3 * s)
            d.rectangle([W * 0.09, H * 0.72, W * 0.91, H * 0.85], fill=rgba(PAL["sand"]))
            d.rounded_rectangle([W * 0.03, H * 0.84, W * 0.97, H * 0.97], int(H * 0.03), fill=rgba(frame), outline=INK, width=2 * s)
            d.rounded_rectangle([W * 0.03, H * 0.06, W * 0.97, H * 0.15], int(H * 0.03), fill=rgba(frame), outline=INK, width=2 * s)
            for y in (H * 0.84, H * 0.06):
                lit_edge(d, frame, W * 0.07, W * 0.93, y + 3 * s, s)
        if extra == "plant":
            for k in range(3):
                x = W * (0.22 + 0.06 * k)
                d.line([(x, H * 0.78), (x + W * 0.04 * math.sin(k), H * 0.5), (x - W * 0.02, H * 0.36)], fill=rgba(PAL["leaf_dark"]), width=4 * s)
        elif extra == "castle":
            d.rectangle([W * 0.66, H * 0.58, W * 0.8, H * 0.78], fill=rgba((230, 200, 150)), outline=INK, width=s * 2)
            d.polygon([(W * 0.64, H * 0.58), (W * 0.73, H * 0.46), (W * 0.82, H * 0.58)], fill=rgba(PAL["coral"]), outline=INK, width=s * 2)
        elif extra == "shell":
            d.pieslice([W * 0.62, H * 0.62, W * 0.82, H * 0.86], 180, 360, fill=rgba((250, 200, 180)), outline=INK, width=s * 2)
            d.line([(W * 0.25, H * 0.78), (W * 0.27, H * 0.4)], fill=rgba(PAL["leaf_dark"]), width=4 * s)
    img = L.relit(P._scaled(w, h, paint), 1.1, 0.8, 0.55)
    # the water deepens into shade along the glass on the far side
    if shape == "bowl":
        glass = (w * 0.06, h * 0.1, w * 0.94, h * 0.9)
    else:
        glass = (w * 0.06, h * 0.15, w * 0.94, h * 0.84)
    img.alpha_composite(far_side(w, h, glass, shape == "bowl"))
    return img


def lit_edge(d, colour, x0, x1, y, s):
    """The lit top edge of a rim or stand, drawn into a supersampled picture."""
    d.line([(x0, y), (x1, y)], fill=rgba(shade(colour, 1.4)), width=2 * s)


def far_side(w, h, box, round_):
    """Shade inside a glass body (box), deepest along its right and lower
    side, away from the light."""
    l, t, r, b = box
    dx, dy = (r - l) * 0.14, (b - t) * 0.1
    whole, lit_part = Image.new("L", (w, h), 0), Image.new("L", (w, h), 0)
    shape = "ellipse" if round_ else "rectangle"
    getattr(ImageDraw.Draw(whole), shape)([l + 3, t + 3, r - 3, b - 3], fill=70)
    getattr(ImageDraw.Draw(lit_part), shape)([l - dx, t - dy, r - dx, b - dy], fill=70)
    m = ImageChops.subtract(whole, lit_part).filter(ImageFilter.GaussianBlur(3))
    out = new(w, h, (22, 34, 58, 0))
    out.putalpha(m)
    return out


def pet_tank_front(level, w, h):
    """Glass in front of the pet: the water line and the shine, half see-through."""
    shape = PET_TANKS[level - 1][0]

    def paint(d, W, H, s):
        y = H * (0.3 if shape == "bowl" else 0.28)
        d.arc([W * 0.2, y - H * 0.03, W * 0.8, y + H * 0.05], 0, 180, fill=(255, 255, 255, 150), width=3 * s)
        d.arc([W * 0.14, H * 0.18, W * 0.5, H * 0.7], 190, 250, fill=(255, 255, 255, 170), width=5 * s)
        d.line([(W * 0.72, H * 0.22), (W * 0.76, H * 0.34)], fill=(255, 255, 255, 140), width=4 * s)
        # a soft gleam down the lit side of the glass
        d.polygon([(W * 0.13, H * 0.36), (W * 0.19, H * 0.3), (W * 0.22, H * 0.64), (W * 0.16, H * 0.7)], fill=(255, 255, 255, 60))
    return P._scaled(w, h, paint)


def pet_tank(level):
    def paint(w, h):
        img = pet_tank_back(level, w, h)
        img.alpha_composite(pet_tank_front(level, w, h))
        return img
    return inset(paint)


def pet_front(level):
    def paint(w, h):
        ox, oy = PET_FRONT[level - 1]
        return pet_tank_front(level, 130, 131).crop((ox, oy, ox + w, oy + h))
    return paint


MACHINE = [  # body colour, trim, size, progress-bar slot, shutter x in the body
    (PAL["sea"], PAL["stone"], (41, 63), 29),
    (PAL["violet"], PAL["sun"], (38, 62), 26),
    (PAL["coral"], PAL["sun"], (40, 83), 29)]


# The top rows of each level's body picture left clear: the body is drawn
# from y 12 (levels 1 and 2) or -6 (level 3) at the highest, the time frame
# covers y 0 to 31 and nothing of the room comes within 8 pixels of it.
MACHINE_CLEAR_ROWS = (28, 27, 46)


def machine_body(level):
    """The interior machine: hopper on top, a display for the queue count, the
    progress slot and the opening the shutter comes down from."""
    col, trim, (bx, by), sx = MACHINE[level - 1]

    def paint(w, h):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        # The machine stands at the top of the room, under the HUD's time
        # frame; its hopper starts below the frame at every location.
        hopper = MACHINE_CLEAR_ROWS[level - 1]
        top = hopper + 12
        d.polygon([(w * 0.2, hopper), (w * 0.8, hopper), (w * 0.64, top), (w * 0.36, top)], fill=rgba(trim), outline=INK)
        d.rounded_rectangle([2, top, w - 3, h - 3], 14, fill=rgba(shade(col, 0.7)), outline=INK, width=2)
        d.rounded_rectangle([5, top + 2, w - 6, h - 8], 12, fill=rgba(col))
        d.rounded_rectangle([9, top + 5, w - 10, top + 14], 4, fill=(255, 255, 255, 50))
        # the display ends above the progress slot's frame
        d.rounded_rectangle([44, top + 6, 84, min(top + 24, by - 5)], 5, fill=rgba(PAL["deep"]), outline=INK, width=2)
        d.rounded_rectangle([bx - 3, by - 3, bx + 53, by + 11], 4, fill=rgba(PAL["ink"]), outline=rgba(trim), width=2)
        for k, dx in enumerate((14, w - 18)):
            d.ellipse([dx - 7, by - 30, dx + 7, by - 16], fill=rgba(PAL["white"]), outline=INK, width=2)
            d.line([(dx, by - 23), (dx + 4 - 8 * k, by - 28)], fill=rgba(PAL["red"]), width=2)
        d.rectangle([sx - 2, h - 14, sx + 80, h - 3], fill=rgba(PAL["ink"]))
        for k in range(level):
            d.ellipse([8 + k * 10, h - 26, 15 + k * 10, h - 19], fill=rgba(PAL["sun"]), outline=INK)
        img = L.relit(img, 1.22, 0.68, 0.35)
        img.alpha_composite(L.gleam(w, h, [
            ([(8, top + 18), (14, top + 16), (14, h - 34), (8, h - 30)], 90),
            ([(w * 0.24, hopper + 2), (w * 0.4, hopper + 2), (w * 0.38, hopper + 5), (w * 0.26, hopper + 5)], 120),
            ([(47, top + 9), (60, top + 9), (56, top + 13), (47, top + 13)], 90)], blur=1.5))
        d = ImageDraw.Draw(img)
        for dx in (14, w - 18):
            d.ellipse([dx - 4, by - 28, dx - 1, by - 25], fill=(255, 255, 255, 200))
        return img
    return paint


# The stand the machine sits on, painted into each room under it: two posts
# from under the body (the body's visible columns 520-638 at every level,
# its lowest row 136-138, both moved by the location's offset) down to the
# floor, between them the machine's working chamber behind the shutter, and
# a ledge under the finished set's tray (its visible rows end at 199) with a
# cupboard below it.
STAND_COLUMNS, STAND_TOP, STAND_LEDGE = (516, 643), 132, 197
STAND_FOOT = 266
STAND_POST, STAND_BOARD = 11, 9
# The chamber's window in the stand (left, top, right; it ends on the
# ledge): round the shutter (columns 547-625, the stand's 31-109) and the
# finished set on its tray (the stand's 33-112), a control strip left of it.
# Its frame is CHAMBER_FRAME wide; inside, the finished set stands in the
# middle, clear of anything drawn there: the lamp's light, the turntable
# under the tray and the glass's gleam keep to the glass's sides, the top
# (under the shutter's lip, down to row 17) and the floor.
CHAMBER = (25, 1, 116)
CHAMBER_FRAME = 4
CHAMBER_SET = (34, 102)            # the columns the finished set's pieces take
CHAMBER_LIGHT, CHAMBER_BACK = (255, 247, 218), (176, 198, 212)
CHAMBER_FLOOR = (138, 158, 176)
TURNTABLE = (72, 6, 40)            # centre column, rows above the ledge, half width


def machine_stand(ledge, w, h, shadow_room):
    """The stand as a picture of w x h: ledge is the row of the ledge's top
    board; shadow_room columns at the right and rows at the bottom stay
    clear for the stand's shadow on the floor. The chamber's window is left
    flat: machine_chamber paints into it."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r, b = w - shadow_room - 1, h - shadow_room // 4 - 1
    metal, dark = PAL["stone"], PAL["stone_dark"]
    # the machine's front between the posts, in the body's shade
    d.rectangle([STAND_POST - 2, 0, r - STAND_POST + 2, ledge], fill=rgba(shade(metal, 1.05)), outline=INK, width=2)
    for x0, x1 in ((0, STAND_POST), (r - STAND_POST, r)):
        d.rectangle([x0, 0, x1, b], fill=rgba(shade(metal, 0.92)), outline=INK, width=2)
    # the control strip left of the window: a green ready lamp, and vents
    cx = (STAND_POST + CHAMBER[0]) // 2 + 1
    d.ellipse([cx - 4, 20, cx + 4, 28], fill=rgba(PAL["leaf"]), outline=INK, width=2)
    for k in range(3):
        y = 38 + 6 * k
        d.rounded_rectangle([cx - 5, y, cx + 5, y + 2], 1, fill=rgba(shade(dark, 0.6)))
    # the window's frame, dark round the lit glass
    l, t, fr = CHAMBER
    d.rounded_rectangle([l, t, fr, ledge + 2], 4, fill=rgba(dark), outline=INK, width=2)
    f = CHAMBER_FRAME
    d.rectangle([l + f, t + f, fr - f, ledge - 1], fill=rgba(CHAMBER_BACK))
    for x in (l + 3, fr - 3):
        d.ellipse([x - 1, ledge - 4, x + 1, ledge - 2], fill=rgba(shade(metal, 1.3)))
    # the cupboard under the ledge, a panelled door and a plinth
    d.rectangle([STAND_POST - 2, ledge, r - STAND_POST + 2, b - 8], fill=rgba(metal), outline=INK, width=2)
    d.rounded_rectangle([STAND_POST + 8, ledge + STAND_BOARD + 6, r - STAND_POST - 8, b - 16], 4,
                        fill=rgba(shade(metal, 0.86)), outline=rgba(shade(metal, 0.6)), width=2)
    d.ellipse([r // 2 - 4, (ledge + b) // 2 - 4, r // 2 + 4, (ledge + b) // 2 + 4], fill=rgba(PAL["sun"]), outline=INK)
    d.rounded_rectangle([0, b - 10, r, b], 3, fill=rgba(dark), outline=INK, width=2)
    d.rounded_rectangle([0, ledge, r, ledge + STAND_BOARD], 3, fill=rgba(PAL["white"]), outline=INK, width=2)
    return img


def machine_chamber(ledge, w, h):
    """The inside of the chamber's window, lit from its top: the back wall
    bright under the lamp and paler down to the floor, the side walls in
    shade, the turntable the finished set's tray stands on, and the gleam
    of the glass at its sides."""
    l, t, fr = CHAMBER
    f = CHAMBER_FRAME
    x0, y0, x1, y1 = l + f, t + f, fr - f + 1, ledge     # the glass, right and bottom open
    gw, gh = x1 - x0, y1 - y0
    ys = np.linspace(0.0, 1.0, gh)[:, None, None]
    rgb = np.array(CHAMBER_LIGHT) * (1 - ys) + np.array(CHAMBER_BACK) * ys
    rgb = np.broadcast_to(rgb, (gh, gw, 3)).copy()
    # the floor: the lower rows, a shade darker, its far edge lit
    floor = gh - 14
    rgb[floor:] = np.array(CHAMBER_FLOOR)
    rgb[floor] = np.array(CHAMBER_BACK) * 1.08
    # side walls falling into shade towards the glass's edges
    xs = np.arange(gw)
    edge = np.clip(1 - np.minimum(xs, gw - 1 - xs) / 9.0, 0, 1)
    rgb = rgb * (1 - 0.28 * edge)[None, :, None]
    chamber = np.zeros((h, w, 4))
    chamber[y0:y1, x0:x1, :3] = rgb
    chamber[y0:y1, x0:x1, 3] = 255
    img = Image.fromarray(np.clip(chamber + 0.5, 0, 255).astype(np.uint8), "RGBA")
    d = ImageDraw.Draw(img)
    # the turntable: a low round plate on the floor under the tray
    cx, up, hw = TURNTABLE
    cy = ledge - up
    d.ellipse([cx - hw, cy - 3, cx + hw, cy + 7], fill=rgba(PAL["stone_dark"]), outline=INK, width=2)
    d.ellipse([cx - hw, cy - 6, cx + hw, cy + 4], fill=rgba(shade(PAL["stone"], 1.2)), outline=INK, width=2)
    d.ellipse([cx - hw + 8, cy - 4, cx + hw - 8, cy + 2], outline=rgba(shade(PAL["stone"], 0.9)), width=1)
    # the glass: a sheen down its left edge and two streaks across its
    # upper right corner, right of where the finished set stands
    sx = CHAMBER_SET[1] + 2
    img.alpha_composite(L.gleam(w, h, [
        ([(x0, y0), (x0 + 3, y0), (x0 + 3, y1 - 16), (x0, y1 - 16)], 110),
        ([(sx + 4, y0 + 14), (sx + 7, y0 + 14), (sx + 1, y0 + 34), (sx - 2, y0 + 34)], 150),
        ([(sx + 8, y0 + 18), (sx + 10, y0 + 18), (sx + 5, y0 + 34), (sx + 3, y0 + 34)], 110)], blur=0.8))
    return img


def machine_stand_onto(img, offset):
    """Paints the machine's stand into a room picture, for the machine
    moved by `offset`."""
    ox, oy = offset
    left, top = STAND_COLUMNS[0] + ox, STAND_TOP + oy
    room = 30
    w, h = STAND_COLUMNS[1] - STAND_COLUMNS[0] + 1 + room, STAND_FOOT - top + 1 + room // 4
    ledge = STAND_LEDGE + oy - top
    stand = L.grounded(L.modelled(lambda w, h: machine_stand(ledge, w, h, room)))(w, h)
    stand.alpha_composite(machine_chamber(ledge, w, h))
    img.alpha_composite(stand, (left, top))


def machine_door(level):
    """Roller shutter that closes the output while the machine works."""
    col = [PAL["stone"], (190, 175, 220), (240, 190, 150)][level - 1]

    def paint(w, h):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        d.rectangle([1, 0, w - 2, h - 2], fill=rgba(col), outline=INK, width=2)
        for y in range(8, h - 8, 8):
            # each slat lit along its top, in shade under the one above
            d.line([(3, y), (w - 4, y)], fill=rgba(shade(col, 0.7)), width=2)
            d.line([(3, y + 2), (w - 4, y + 2)], fill=rgba(shade(col, 1.3)))
        d.rounded_rectangle([w / 2 - 12, h - 12, w / 2 + 12, h - 6], 3, fill=rgba(PAL["stone_dark"]), outline=INK)
        return L.relit(img, 1.12, 0.78, 0.4)
    return paint


def progress_fill(level):
    return lambda w, h: P.bar(w, h, [PAL["green"], PAL["yellow"], PAL["orange"]][level - 1])


# The level meter stands at these columns of each level's stand cell (the
# game places it from the stand's corner): the stand is drawn left of it,
# METER_GAP columns clear, so the meter never hides a dial or knob.
METER_LEFT = [80, 82, 94]
METER_GAP = 3


def music_stand(level):
    """Level 1 a radio on a stool, level 2 a record player, level 3 a jukebox,
    each in the part of its cell left of the level meter."""
    def paint(cell_w, h):
        # inset() hands the cell one column short on the left
        w = min(cell_w, METER_LEFT[level - 1] - METER_GAP - 1)
        def draw(d, W, H, s):
            if level == 1:
                d.rectangle([W * 0.2, H * 0.55, W * 0.26, H * 0.98], fill=rgba(PAL["wood_dark"]), outline=INK, width=s)
                d.rectangle([W * 0.74, H * 0.55, W * 0.8, H * 0.98], fill=rgba(PAL["wood_dark"]), outline=INK, width=s)
                d.rounded_rectangle([W * 0.1, H * 0.5, W * 0.9, H * 0.6], int(W * 0.03), fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
                lit_edge(d, PAL["wood"], W * 0.13, W * 0.87, H * 0.5 + 3 * s, s)
                d.rounded_rectangle([W * 0.14, H * 0.18, W * 0.86, H * 0.5], int(W * 0.08), fill=rgba(PAL["coral"]), outline=INK, width=2 * s)
                d.ellipse([W * 0.2, H * 0.23, W * 0.46, H * 0.46], fill=rgba(PAL["sand"]), outline=INK, width=2 * s)
                for k in range(3):
                    d.line([(W * 0.23, H * (0.28 + 0.06 * k)), (W * 0.43, H * (0.28 + 0.06 * k))], fill=INK, width=s)
                d.rounded_rectangle([W * 0.54, H * 0.26, W * 0.8, H * 0.34], int(W * 0.02), fill=rgba(PAL["sun"]), outline=INK, width=s)
                d.ellipse([W * 0.58, H * 0.37, W * 0.66, H * 0.45], fill=rgba(PAL["white"]), outline=INK, width=s)
                d.ellipse([W * 0.7, H * 0.37, W * 0.78, H * 0.45], fill=rgba(PAL["white"]), outline=INK, width=s)
                d.line([(W * 0.72, H * 0.18), (W * 0.86, H * 0.02)], fill=INK, width=2 * s)
            elif level == 2:
                d.rounded_rectangle([W * 0.06, H * 0.45, W * 0.94, H * 0.97], int(W * 0.06), fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
                lit_edge(d, PAL["wood"], W * 0.12, W * 0.88, H * 0.45 + 3 * s, s)
                d.rectangle([W * 0.14, H * 0.58, W * 0.86, H * 0.9], fill=rgba(PAL["wood_dark"]), outline=INK, width=s)
                for k in range(5):
                    x = W * (0.2 + 0.15 * k)
                    d.line([(x, H * 0.62), (x, H * 0.86)], fill=rgba(PAL["wood"]), width=2 * s)
                d.ellipse([W * 0.12, H * 0.3, W * 0.72, H * 0.52], fill=rgba(PAL["ink"]), outline=INK, width=s)
                d.ellipse([W * 0.36, H * 0.37, W * 0.48, H * 0.45], fill=rgba(PAL["red"]))
                d.line([(W * 0.84, H * 0.36), (W * 0.6, H * 0.43)], fill=rgba(PAL["stone"]), width=3 * s)
                d.polygon([(W * 0.7, H * 0.32), (W * 0.97, H * 0.02), (W * 0.99, H * 0.3)], fill=rgba(PAL["sun"]), outline=INK, width=2 * s)
            else:
                d.rounded_rectangle([W * 0.08, H * 0.02, W * 0.92, H * 0.98], int(W * 0.36), fill=rgba(PAL["coral"]), outline=INK, width=2 * s)
                d.rounded_rectangle([W * 0.16, H * 0.08, W * 0.84, H * 0.6], int(W * 0.3), fill=rgba(PAL["sun"]), outline=INK, width=2 * s)
                d.rounded_rectangle([W * 0.24, H * 0.16, W * 0.76, H * 0.4], int(W * 0.2), fill=rgba(PAL["deep"]), outline=INK, width=s)
                for k in range(4):
                    x = W * (0.32 + 0.12 * k)
                    d.ellipse([x - W * 0.05, H * 0.22, x + W * 0.05, H * 0.36], fill=rgba([PAL["pink"], PAL["green"], PAL["blue"], PAL["white"]][k]))
                d.rectangle([W * 0.2, H * 0.64, W * 0.8, H * 0.9], fill=rgba(PAL["wood_dark"]), outline=INK, width=s)
                for k in range(6):
                    y = H * (0.67 + 0.04 * k)
                    d.line([(W * 0.24, y), (W * 0.76, y)], fill=rgba(PAL["wood"]), width=2 * s)
                # the glass dome's gleam
                d.arc([W * 0.2, H * 0.11, W * 0.8, H * 0.56], 200, 250, fill=(255, 255, 255, 190), width=4 * s)
        img = L.relit(P._scaled(w, h, draw), 1.14, 0.74, 0.45)
        pts, alpha = GLEAMS[level - 1]
        img.alpha_composite(L.gleam(w, h, [([(x * w / cell_w, y) for x, y in pts], alpha)], blur=1.5))
        out = new(cell_w, h)
        out.alpha_composite(img)
        return out
    return inset(L.grounded(paint, 90))


# The music stand's level meter: a column the stand carries at its right side
# while it plays, cased like the radio (coral, with a wooden cap and foot and
# the same outline and light), its lamps lit in a dark window. The lamps'
# picture lies over the case at the same place; the game shows it from its
# top down, so only the lamps are painted there.
METER_WINDOW = (11, 14, 34, 100)     # left, top, right, bottom in the 45 x 118 cell
METER_LAMPS = 8


def meter_case(w, h):
    def draw(d, W, H, s):
        k = W / 45.0
        d.rounded_rectangle([W * 0.06, H * 0.02, W * 0.94, H * 0.97], int(W * 0.2), fill=rgba(PAL["coral"]),
                            outline=INK, width=2 * s)
        d.rounded_rectangle([W * 0.02, H * 0.0, W * 0.98, H * 0.07], int(W * 0.06), fill=rgba(PAL["wood"]),
                            outline=INK, width=2 * s)
        lit_edge(d, PAL["wood"], W * 0.1, W * 0.9, 3 * s, s)
        l, t, r, b = (v * k for v in METER_WINDOW)
        d.rounded_rectangle([l - 2 * s, t - 2 * s, r + 2 * s, b + 2 * s], int(W * 0.08), fill=rgba(PAL["ink"]))
        d.rounded_rectangle([l, t, r, b], int(W * 0.06), fill=rgba(PAL["deep"]))
        for n in range(METER_LAMPS):
            _, lt, _, lb = lamp_row(n, t, b)
            d.rounded_rectangle([l + 3 * s, lt, r - 3 * s, lb], int(W * 0.03), fill=rgba(shade(PAL["deep"], 1.3)))
        # two knobs under the window, as on the radio
        for cx in (0.34, 0.66):
            d.ellipse([W * (cx - 0.1), H * 0.87, W * (cx + 0.1), H * 0.94], fill=rgba(PAL["white"]), outline=INK, width=s)
    return inset(lambda ww, hh: L.relit(P._scaled(ww, hh, draw), 1.14, 0.74, 0.45))(w, h)


def lamp_row(n, t, b):
    """The box (left, top, right, bottom; only top and bottom set) of lamp
    n, counted from the top, in a window from t to b."""
    step = (b - t) / METER_LAMPS
    return None, t + step * n + step * 0.18, None, t + step * (n + 1) - step * 0.18


def meter_lamps(w, h):
    """The meter's lamps, lit: red at the top, then the sun's yellow, green
    at the foot."""
    def draw(d, W, H, s):
        k = W / 45.0
        l, t, r, b = (v * k for v in METER_WINDOW)
        for n in range(METER_LAMPS):
            _, lt, _, lb = lamp_row(n, t, b)
            colour = PAL["red"] if n < 2 else PAL["sun"] if n < 5 else PAL["green"]
            d.rounded_rectangle([l + 3 * s, lt, r - 3 * s, lb], int(W * 0.03), fill=rgba(colour))
            d.line([(l + 5 * s, lt + 2 * s), (r - 8 * s, lt + 2 * s)], fill=rgba(shade(colour, 1.35)), width=2 * s)
    return inset(lambda ww, hh: P._scaled(ww, hh, draw))(w, h)


# A gleam on each music stand's lit upper left: the radio's case, the record
# player's lid, the jukebox's arch.
GLEAMS = [([(17, 23), (30, 21), (30, 24), (17, 26)], 120), ([(10, 48), (24, 47), (24, 50), (10, 51)], 100),
          ([(14, 40), (18, 30), (21, 31), (17, 42)], 130)]


# The hint arrow is slim: a short head and a thin shaft, so that whatever it
# passes over on its way to what it names (the rock beside the stone on the
# ingredient shelf, the machine's top under its hint) still shows above and
# below it. Shares of the cell's length and height.
HINT_ARROW_HEAD = (0.34, 0.44)         # length, height
HINT_ARROW_SHAFT = 0.16                # height


def hint_arrow(w, h):
    """Points left: the hint window turns the picture about the middle of its
    left edge, the point that touches what the tip names."""
    (head, tall), shaft = HINT_ARROW_HEAD, HINT_ARROW_SHAFT
    return P._scaled(w, h, lambda dd, W, H, s: dd.polygon(
        [(s, H * 0.5), (W * head, H * (0.5 - tall / 2)), (W * head, H * (0.5 - shaft / 2)),
         (W - s, H * (0.5 - shaft / 2)), (W - s, H * (0.5 + shaft / 2)), (W * head, H * (0.5 + shaft / 2)),
         (W * head, H * (0.5 + tall / 2))],
        fill=rgba(PAL["sun"]), outline=INK, width=2 * s))


def upgrades_regions():
    R = []
    pics = [(0, 130, 0, 131), (131, 261, 0, 131), (262, 392, 0, 131), (0, 131, 130, 262), (131, 261, 131, 262), (261, 391, 131, 262)]
    for lvl, rc in enumerate(pics, 1):
        R.append(rc + (pet_tank(lvl),))
    R.append((341, 426, 394, 434, pet_front(1)))
    R.append((426, 511, 386, 426, pet_front(5)))
    R.append((112, 197, 418, 458, pet_front(6)))
    R.append((392, 511, 141, 263, machine_body(1)))
    R.append((385, 513, 263, 384, machine_body(2)))
    R.append((393, 513, 0, 142, machine_body(3)))
    R.append((112, 190, 261, 339, machine_door(1)))
    R.append((190, 268, 261, 338, machine_door(2)))
    R.append((112, 190, 338, 416, machine_door(3)))
    R.append((190, 240, 338, 346, progress_fill(1)))
    R.append((190, 240, 346, 354, progress_fill(2)))
    R.append((190, 240, 355, 363, progress_fill(3)))
    R.append((0, 112, 263, 377, music_stand(1)))
    R.append((0, 112, 375, 478, music_stand(2)))
    R.append((268, 386, 262, 391, music_stand(3)))
    R.append((390, 467, 433, 490, hint_arrow))
    return R
