"""The aquariums: bodies, water, rails, shadows, switches, lamp light, their
interiors and animation sheet, and the machine's clip window."""

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import painters as P
import instrument_props as IP
import upgrade_props as UP
import shelf as S
from common import rgba, shade, new, rng
import lighting as L
from atlas_layout import INK, atlas, note_cells
from wish_bubble import (WISH_SURFACE, WISH_SURFACE_WIDTH, trim_wish_surface, wish_body, wish_bubble_pieces,
                         wish_icon_regions)


# The switches a tank's body picture carries (left, top, right, bottom), over
# the places where a click works them: the lamp's at the lid's right end on
# every look, the pump's on the tank that has no pump picture of its own.
TANK_LAMP_SWITCH = (190, 9, 219, 29)
# That tank's pump is painted about as large as the other tanks' pump
# pictures, wider than the place a click works it (17..54 x 9..51): the
# lamp's place along the lid begins at column 56, so the pump ends there and
# reaches out over the lid's left end instead.
TANK_PUMP_SWITCH = (3, 7, 56, 51)


# The first row of each look's lamp light in its sheet: the game cuts the body
# from row 0 to 158 (156 for the bought tank's), so the two share rows.
LAMP_LIGHT_TOP = (155, 157, 157, 154)


def aquarium_body(look):
    w = 242 if look < 3 else 240
    frame = [(90, 150, 190), (200, 150, 100), (150, 150, 170), (230, 200, 120)][look]
    img = new(w, 158)
    # The glass's corner posts, lit on the left and in shade on the right.
    posts = new(w, 158)
    ImageDraw.Draw(posts).rounded_rectangle([6, 16, w - 6, 150], 10, fill=rgba(frame))
    img.alpha_composite(L.relit(posts, 1.2, 0.7, 0.15))
    # The water is opaque: the heroine serving the tank stands behind it.
    img.alpha_composite(tank_water(w - 24, 122), (12, 22))
    img.alpha_composite(L.gleam(w, 158, [([(16, 24), (30, 24), (48, 144), (34, 144)], 60),
                                         ([(36, 24), (41, 24), (59, 144), (54, 144)], 45),
                                         ([(7, 26), (10, 26), (10, 140), (7, 140)], 150)]))
    # The lid's light falls off only along it: the switches on it must stand
    # apart from all of it.
    img.alpha_composite(tank_rail(w, 18, frame, (1.14, 0.86, 0.0), 44), (0, 4))
    # the foot ends above the rows its sheet shares with the lamp's light,
    # which the game lays over the lid
    img.alpha_composite(tank_rail(w, LAMP_LIGHT_TOP[look] - 138, shade(frame, 0.85), (1.22, 0.62, 0.7), w * 0.45),
                        (0, 138))
    img = L.quantised(img)
    paste_in(img, IP.lamp_switch, TANK_LAMP_SWITCH)
    if look == 3:
        # this tank has no pump picture of its own: its pump is part of the body
        paste_in(img, IP.compressor_switch(), TANK_PUMP_SWITCH)
    return img


# The water of a tank from its surface down: pale under the lid, deep blue at
# the floor, in shade towards the right-hand glass.
# The water is a deep, saturated blue: while a tank waits for a click the game
# fades its body a little, and the floor showing through must not turn the
# water to grey glass.
TANK_WATER_TOP, TANK_WATER_DEEP, TANK_SURFACE = (112, 196, 246), (40, 118, 204), 8


def tank_water(w, h):
    ys = np.linspace(0.0, 1.0, h)[:, None, None] ** 0.8
    rgb = np.array(TANK_WATER_TOP) * (1 - ys) + np.array(TANK_WATER_DEEP) * ys
    xs = np.arange(w)
    near = np.clip(1 - xs / 24.0, 0, 1)            # light through the near glass
    far = np.clip((xs - (w - 20)) / 20.0, 0, 1)    # the far glass's shade
    rgb = L.lit(np.broadcast_to(rgb, (h, w, 3)), np.broadcast_to(1 + 0.08 * near - 0.18 * far, (h, w)))
    img = L.to_image(rgb)
    d = ImageDraw.Draw(img)
    # the air under the lid, and the surface lit from above
    d.rectangle([0, 0, w, TANK_SURFACE - 1], fill=(200, 236, 250, 255))
    d.line([(0, TANK_SURFACE), (w, TANK_SURFACE)], fill=(240, 252, 255, 255), width=2)
    d.line([(0, TANK_SURFACE + 2), (w, TANK_SURFACE + 2)], fill=(150, 212, 240, 255))
    return img


def tank_rail(w, h, colour, light, gleam_end):
    """A tank's lid or foot: a rounded bar lit along its top edge, its front
    falling into shade as light (hi, lo, down) says, a gleam on its metal
    from its left end to gleam_end."""
    bar = new(w, h)
    ImageDraw.Draw(bar).rounded_rectangle([0, 0, w, h], 6, fill=rgba(colour))
    bar = L.relit(bar, *light)
    d = ImageDraw.Draw(bar)
    d.line([(6, 2), (w - 8, 2)], fill=rgba(shade(colour, 1.45)))
    bar.alpha_composite(L.gleam(w, h, [([(12, 3), (gleam_end, 3), (gleam_end - 4, 6), (16, 6)], 110)], blur=1))
    d.rounded_rectangle([0, 0, w, h], 6, outline=INK, width=2)
    return bar


def paste_in(img, paint, box):
    l, t, r, b = box
    img.alpha_composite(paint(r - l, b - t), (l, t))


# The game draws a tank's shadow at TANK_SHADOW_AT from the tank, under its
# body, whose last row is TANK_BOTTOM - 1: the shadow starts under the
# bottom rail, so it meets the tank along its whole bottom edge and fades
# out onto the floor below.
TANK_SHADOW_AT, TANK_SHADOW_SIZE, TANK_BOTTOM = (8, 140), (223, 92), 158


def aquarium_shadow():
    w, h = TANK_SHADOW_SIZE
    top = TANK_BOTTOM - TANK_SHADOW_AT[1] - 8   # hidden under the rail
    # a dark contact line under the foot, and a soft shade thrown down and
    # to the right, away from the light
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    d.ellipse([14, top - 40, w - 1 - 6, top + 44], fill=90)
    d.rounded_rectangle([4, top - 4, w - 12, top + 6], 4, fill=150)
    m = m.filter(ImageFilter.GaussianBlur(6))
    alpha = np.asarray(m).astype(float)
    alpha[:top] = 0
    fade = np.clip(1.0 - (np.arange(h) - (top + 4)) / 70.0, 0.2, 1.0)
    img = new(w, h, (22, 24, 40, 0))
    img.putalpha(Image.fromarray((alpha * fade[:, None] + 0.5).astype(np.uint8)))
    return img


def aquarium_sheet(look, h):
    img = new(256 if look < 3 else 240, h)
    w = img.size[0]
    img.alpha_composite(aquarium_body(look), (0, 0))
    d = ImageDraw.Draw(img)
    # lamp light 0-231 x 155-263: it falls from under the lamp's bulb, at
    # the lid's right end, across the water
    light = new(231, 105)
    ImageDraw.Draw(light).polygon([(LAMP_BEAM[0], 0), (LAMP_BEAM[1], 0), (225, 104), (5, 104)], fill=(255, 250, 200, 70))
    img.alpha_composite(light.filter(ImageFilter.GaussianBlur(4)), (0, 155))
    # the rows the light shares with the body stay empty: the body's foot
    # ends above them, and light there would hang under the tank
    img.paste((0, 0, 0, 0), (0, LAMP_LIGHT_TOP[look], w, 158 if look < 3 else 156))
    # dirt 1 (brush 1: green algae film) 0-235 x 260-380, dirt 2 (brown spots) 382-507
    r = rng("dirt", look)
    for y0, y1, col in ((261, 380, (90, 160, 70)), (391, 499, (130, 100, 60))):
        for _ in range(60):
            x, y = r.uniform(8, 215), r.uniform(y0 + 10, y1 - 10)
            rr = r.uniform(4, 12)
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(col, 120))
    return img


# The top of the lamp's beam in its sheet (the game lays it 4 or 5 pixels
# right of the tank's corner): under the bulb of TANK_LAMP_SWITCH.
LAMP_BEAM = (178, 220)


def lamp_glow():
    """The light the game adds over a tank's lid while its lamp is on, laid
    88 to 90 pixels right of the tank and 8 to 12 above it: a soft glow
    along the lid, and a bright halo round the bulb, which lies at 114..117
    x 24..29 of it in every look. Both add little blue, so the lit bulb
    stays yellow and the lid keeps its colour."""
    light = new(128, 64)
    d = ImageDraw.Draw(light)
    d.ellipse([4, 4, 124, 60], fill=(255, 236, 160, 90))
    glow = light.filter(ImageFilter.GaussianBlur(8))
    halo = new(128, 64)
    cx, cy = LAMP_HALO
    ImageDraw.Draw(halo).ellipse([cx - 12, cy - 12, cx + 12, cy + 12], fill=(255, 214, 70, 150))
    glow.alpha_composite(halo.filter(ImageFilter.GaussianBlur(3)))
    return glow


LAMP_HALO = (115, 27)


# The cells of the glow sheets that light a whole tank when the pointer is on
# it, one per look: (left, right, top, bottom).
TANK_GLOW_CELLS = {(5, 247, 12, 173), (1, 255, 1, 167), (1, 255, 1, 172), (1, 255, 1, 166)}
# How far the tank glow's band reaches in from its cell's edges, and the tint
# it lays over the water inside: the game adds the glow to the tank, so the
# fish, the interior and the light in the water stay as they are.
TANK_GLOW_BAND, TANK_GLOW_TINT = 13, 22


def tank_glow(w, h, color=(255, 250, 180)):
    """A glow round the tank's outline: a warm band on its glass and frame,
    and a faint tint over the water it encloses."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([3, 3, w - 4, h - 4], 12, fill=rgba(color, 190))
    b = TANK_GLOW_BAND
    d.rounded_rectangle([b, b + 4, w - 1 - b, h - 1 - b], 6, fill=rgba(color, TANK_GLOW_TINT))
    return img.filter(ImageFilter.GaussianBlur(2.5))


def glow_sheet(w, h, rects, image_id=None, painters=None):
    """image_id: a sheet whose glows light the panel's items, each kept to its
    item's share of the shelf. painters: {cell: paint} for the glows of their
    own shape."""
    painters = painters or {}
    regions = [(l, r, t, b, painters.get((l, r, t, b)) or (tank_glow if (l, r, t, b) in TANK_GLOW_CELLS
                                                          else (lambda ww, hh: P.glow(ww, hh))))
               for l, r, t, b in rects]
    return atlas(w, h, S.confine(image_id, regions) if image_id else regions)


def interiors():
    R = []
    grounds = {"SAND": [(286, 512, 0, 73), (285, 512, 72, 147)], "STONE": [(285, 512, 145, 219), (285, 512, 216, 290)],
               "ROCK": [(285, 512, 287, 360), (285, 512, 359, 432)]}
    for k, rects in grounds.items():
        for i, rc in enumerate(rects):
            R.append(rc + (lambda w, h, k=k, i=i: P.ground(k, w, h, i),))
    houses = {"CASTLE": [(0, 44, 290, 332), (0, 44, 245, 289)], "CHEST": [(0, 36, 334, 374), (37, 75, 333, 374)],
              "SEA_SHELL": [(192, 228, 258, 292), (192, 228, 224, 258)]}
    for k, rects in houses.items():
        for rc in rects:
            R.append(rc + (lambda w, h, k=k: P.house(k, w, h),))
    algae = {"GREEN_GRASS": [(204, 246, 140, 190), (246, 286, 140, 186), (160, 228, 190, 224)],
             "BLUE_GRASS": [(46, 86, 154, 194), (86, 120, 154, 189), (120, 159, 141, 187), (159, 203, 143, 187)],
             "RED_GRASS": [(0, 42, 195, 246), (43, 83, 194, 234), (83, 115, 194, 235), (0, 45, 154, 194)]}
    for k, rects in algae.items():
        for i, rc in enumerate(rects):
            R.append(rc + (lambda w, h, k=k, i=i: P.grass(k, w, h, i),))
    corals = {"RED_CORAL": [(220, 274, 29, 69), (0, 59, 54, 104), (60, 110, 54, 106), (110, 158, 54, 99), (159, 220, 54, 99), (220, 266, 69, 104)],
              "BLUE_CORAL": [(0, 53, 3, 54), (92, 127, 0, 53), (128, 176, 4, 54)],
              "YELLOW_CORAL": [(0, 55, 104, 154), (56, 113, 111, 154), (113, 152, 99, 141), (152, 188, 99, 136), (188, 222, 104, 137), (222, 271, 104, 140)]}
    for k, rects in corals.items():
        for i, rc in enumerate(rects):
            R.append(rc + (lambda w, h, k=k, i=i: P.coral(k, w, h, i),))
    # wish-bubble body and the sale-badge frame
    R.append((0, 88, 384, 448, wish_body))
    R.append((0, 122, 448, 512, wish_body))
    R.extend(wish_icon_regions())
    return atlas(512, 512, R)


def aquarium_animation():
    img = new(379, 512)
    d = ImageDraw.Draw(img)
    for col in range(4):               # rising bubbles, 16 x 64 cells from (244, 0)
        for row in range(8):
            k = col * 8 + row
            x0, y0 = 244 + col * 16, row * 64
            for j in range(3):
                y = y0 + 64 - ((k * 6 + j * 21) % 64)
                d.ellipse([x0 + 4 + j * 2, y - 3, x0 + 10 + j * 2, y + 3], outline=(255, 255, 255, 200), width=1)
    for row in range(32):              # water surface of the wish bubble, 121 x 13
        pts = [(x, row * 13 + 6 + 3 * math.sin(x / 10.0 + row * 0.4)) for x in range(0, 121, 4)]
        d.line(pts, fill=WISH_SURFACE, width=WISH_SURFACE_WIDTH)
    trim_wish_surface(img)
    for row in range(16):              # tiny air bubble, 6 x 6 from (125, 0)
        rr = 1 + row % 3
        d.ellipse([128 - rr, row * 6 + 3 - rr, 128 + rr, row * 6 + 3 + rr], fill=(255, 255, 255, 220))
    wish_bubble_pieces(img, d)
    inside = machine_clip_window()
    for col in range(2):               # machine working, 36 x 77 from (307, 0)
        for row in range(6):
            k = col * 6 + row
            cell = new(36, 77)
            dc = ImageDraw.Draw(cell)
            dc.ellipse([3, 14 + k % 4 * 3, 16, 36 + k % 4 * 3], fill=(255, 255, 255, 150))
            dc.ellipse([6, 6 + (k * 7) % 30, 12, 12 + (k * 7) % 30], fill=(200, 240, 255, 200))
            cell.putalpha(ImageChops.multiply(cell.getchannel("A"), inside))
            img.alpha_composite(cell, (307 + col * 36, row * 77))
    # the last column of rising bubbles ends one pixel into the machine's cells
    return note_cells(img, [(307 + c * 36, 343 + c * 36, r * 77, r * 77 + 77) for c in range(2) for r in range(6)])


def machine_clip_window():
    """The part of the working clip's cell that lies over the machine's body
    at every level, MACHINE_RIM pixels inside its outline: the bubbles of
    the clip show through the body's front there and nowhere else (the cell
    reaches past the body's right side)."""
    ax, ay = S.MACHINE_CLIP_AT
    window = Image.new("L", (36, 77), 255)
    bodies = {(l, r, t, b): paint for l, r, t, b, paint in S.confine("UPGRADES", UP.upgrades_regions())}
    for body, at, *_ in S.MACHINE_LEVELS.values():
        l, r, t, b = body
        solid = bodies[body](r - l, b - t).getchannel("A").point(lambda v: 255 if v >= 32 else 0)
        solid = solid.filter(ImageFilter.MinFilter(2 * MACHINE_RIM + 1))
        window = ImageChops.darker(window, solid.crop((ax - at[0], ay - at[1], ax - at[0] + 36, ay - at[1] + 77)))
    return window


# How far inside the machine body's edge the working clip stays: its outline
# and a pixel of the body's colour.
MACHINE_RIM = 3
