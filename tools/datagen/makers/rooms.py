"""The shop's rooms: walls, windows, light, features and standing furniture,
the whole room picture and its renovated updates."""

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import painters as P
import instrument_props as IP
import room_props as RP
import shelf as S
import upgrade_props as UP
from common import PAL, font, rgba, mix, shade, new, vgradient, rng, text_center
import lighting as L
import atlas_layout
from atlas_layout import INK, atlas, atlas_onto, note_cells
from room_floor import (FLOOR_TOP, ROOM_FLOORS, ROOM_WALLS, SKIRTING, floor_inlay, floor_scale, floor_texture, floor_top,
                        lay_rug, lay_rugs, stand_shadow, wall_foot, wall_texture)


# Sea windows of the rooms: (left, top, right, bottom, horizon y), right and
# bottom exclusive. The waves are drawn over them and the window masks over
# the waves, so each keeps inside every mask laid over it: the low window of
# location 1 inside its narrower, flower-box frame (12-100). The other waves,
# high on the harbour's right wall and on the beach's, run where the pet's
# wish card opens above its bowl: their masks are bare wall (see
# sea_wave_mask), so that the card hangs on the plain wall, not over a window.
SEA_WINDOWS = {1: [(12, 178, 100, 234, 193)]}


def discard_spot(img, loc):
    """The waste bin where the heroine empties her hands: the same bin in
    every room, however tall the spot it stands on, lit and grounded like
    the room's standing furniture."""
    l, t, r, b = S.discard_bin(loc)
    img.alpha_composite(L.grounded(L.modelled(IP.inset(RP.waste_bin)))(r - l, b - t), (l, t))


# Windows, wall paintings (a painting names the fish it shows) and the
# board with the shop's name painted into each room (left, top, right,
# bottom): on the bare wall between the shelf, the machine, the jars and the
# HUD, which they keep clear of. The name hangs low on the back wall, where
# neither the upgrade shop's buttons along the bottom edge nor its tip
# windows come, and beside the paths of the popups that rise from the tanks
# and the pet: a popup over its letters would read as one word with them.
ROOM_FEATURES = {
    1: [("window", (312, 42, 384, 128)), ("name board", (908, 116, 1012, 170)),
        ("GOLD_FISH_1", (196, 62, 262, 126)), ("crates", (966, 206, 1022, 268))],
    2: [("window", (62, 114, 172, 198)), ("name board", (826, 34, 916, 90)),
        ("SHOAL_FISHES", (186, 108, 246, 176)), ("bush", (6, 198, 54, 264))],
    3: [("JELLY_FISH_1", (760, 136, 850, 208)),
        ("name board", (918, 84, 1012, 142)), ("bush", (296, 200, 344, 266)), ("barrel", (234, 200, 274, 266))],
}
# The shop's name board hangs where the heroine, at the places the game
# starts her and at the machine, stands clear of it; where the wall leaves
# no room for one line it reads in two: in the harbour and in the city on
# the narrow wall right of the medicines, on the beach on the bare wall
# between the tall shelf and the HUD's corner, above the medicines.
# Every board keeps NAME_EDGE columns of wall between it and the screen's
# edge, and its letters NAME_MARGIN pixels of wood round them: letters that
# run to the frame read as a label stuck on, a board at the edge as cut off.
NAME_EDGE, NAME_MARGIN = 12, 10
# The room's standing furniture among the features: each kind's picture,
# drawn with the outline and light of the room's pieces and standing on the
# floor at the wall's foot, above every tank and every place the heroine
# stands, and clear of the pet's aquarium and of the machine's cabinet (in
# the city the bush stands between the barrel and the cabinet, whose left
# side the machine's body keeps at every level).
STANDING = {
    "palm": lambda: RP.potted_plant("palm"),
    "bush": lambda: RP.potted_plant("bush"),
    "crates": lambda: IP.inset(RP.crate),
    "barrel": lambda: IP.inset(RP.barrel_plant),
}


# The comics show a room shrunk into a panel whose caption hides the wall's
# top: their windows and paintings hang on the wall between the caption and
# the floor, wholly inside the panel; the beach shop keeps its picture of a
# shoal and its potted bush, at the wall's far end, where no one stands
# before it.
COMIC_ROOM_FEATURES = {
    1: [("window", (80, 170, 220, 246)), ("window", (280, 170, 400, 246))],
    2: [("window", (100, 170, 240, 246)), ("SHOAL_FISHES", (480, 170, 564, 246)), ("bush", (900, 180, 960, 264))],
    3: [("THORN_FISH", (330, 170, 414, 246)), ("JELLY_FISH_1", (760, 170, 844, 246))],
}


# A jellyfish squeezed into a fish's wide, low box reads as a flat dome:
# the framed painting shows a tall jelly in front, its tentacles trailing
# down to the sand, and a smaller, paler one further off (fractions of the
# painting's face: left, top, width, height; the front one last).
FRAMED_JELLIES = [(0.6, 0.06, 0.36, 0.56), (0.06, 0.02, 0.54, 0.98)]


def jellies_in_frame(img, kind, face):
    """The group of jellies painted on the face (left, top, right, bottom)."""
    l, t, r, b = face
    w, h = r - l, b - t
    for k, (x, y, fw, fh) in enumerate(FRAMED_JELLIES):
        jw, jh = max(8, int(w * fw)), max(10, int(h * fh))
        jelly = P.fish(kind, jw, jh, -1, 0.3 + 0.25 * k)
        if k < len(FRAMED_JELLIES) - 1:
            # further off, paler in the water
            a = np.asarray(jelly.getchannel("A"), dtype=np.float64) * 0.7
            jelly.putalpha(Image.fromarray(a.astype(np.uint8)))
        img.alpha_composite(jelly, (l + int(w * x), t + int(h * y)))


def flat_room(loc, renovated, inlay=True, top=FLOOR_TOP):
    """The room in flat colours: wall, floor, the renovated wainscot or sea
    border and the skirting board, its top SKIRTING rows above the row top,
    and with inlay the floor's laid pattern; light and texture come on top."""
    wall, floor = ROOM_WALLS[loc - 1], ROOM_FLOORS[loc - 1]
    img = vgradient(1024, 768, shade(wall, 1.15) + (255,), shade(wall, 0.9) + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle([0, top, 1024, 768], fill=rgba(floor))
    if renovated and loc != 2:      # location 2 changes only its upper wall
        d.rectangle([0, top - 48, 1024, top - 12], fill=rgba(shade(wall, 0.95)))
        for x in range(0, 1024, 32):
            d.line([(x, top - 48), (x, top - 12)], fill=rgba(shade(wall, 0.85)), width=2)
            d.line([(x + 2, top - 46), (x + 2, top - 13)], fill=rgba(shade(wall, 1.08)), width=1)
        d.rectangle([0, top - 54, 1024, top - 46], fill=rgba(PAL["wood"]))
        d.line([(0, top - 54), (1024, top - 54)], fill=rgba(shade(PAL["wood"], 1.25)), width=2)
    if renovated and loc == 2:
        # a wooden rail along the wall and under it a frieze of whole waves,
        # low on the wall: well below the HUD along the top edge and the
        # place where the pet's wish card opens
        rail = top - 54
        d.rectangle([0, rail, 1024, rail + 6], fill=rgba(PAL["wood"]))
        d.line([(0, rail), (1024, rail)], fill=rgba(shade(PAL["wood"], 1.25)), width=2)
        d.line([(0, rail + 6), (1024, rail + 6)], fill=rgba(shade(PAL["wood"], 0.7)), width=1)
        crest = rail + 10
        for x in range(-8, 1024, 32):
            d.chord([x, crest, x + 32, crest + 20], 180, 360, fill=rgba(PAL["sea"]))
            d.chord([x + 6, crest + 5, x + 26, crest + 20], 180, 360, fill=rgba(shade(wall, 1.02)))
        d.line([(0, crest + 12), (1024, crest + 12)], fill=rgba(PAL["sea"]), width=2)
    d.rectangle([0, top - SKIRTING, 1024, top + 6], fill=rgba(shade(wall, 0.7)))
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64)
    return floor_inlay(loc, renovated, rgb, top) if inlay else rgb


def room_light(loc, ys, xs):
    """The light of the room, from the windows at the upper left: brightest
    there, dimmer to the right, darker into both corners, along the ceiling,
    at the wall's foot and on the floor beside it."""
    top = floor_top(loc)
    z = ys - top
    side = -0.07 * np.exp(-xs / 90.0) - 0.08 * np.exp(-(1023 - xs) / 130.0)
    wall = 1.07 - 0.10 * xs / 1024 - 0.05 * ys / top - 0.07 * np.exp(-ys / 24.0) \
        - 0.16 * np.exp(-np.maximum(top - SKIRTING - ys, 0) / 26.0)
    floor = 1.06 - 0.08 * xs / 1024 - 0.16 * np.exp(-np.maximum(z - 6, 0) / 12.0) \
        - 0.04 * ((xs - 512) / 512.0) ** 2 * z / (768 - top)
    skirting = 1.05 - 0.12 * np.clip((ys - (top - SKIRTING)) / (SKIRTING + 6.0), 0, 1) - 0.08 * xs / 1024
    skirting = np.where(ys == top - SKIRTING, 1.25, skirting)
    return np.where(ys < top - SKIRTING, wall, np.where(ys < top + 7, skirting, floor)) + side


def daylight(loc):
    """Where the windows' daylight falls on the floor, 0..1: a patch per
    pane, cast down and to the right and widening towards the viewer."""
    panes = []
    top = floor_top(loc)
    windows = [box for kind, box in ROOM_FEATURES[loc] if kind == "window"]
    windows += [(l, t, r, b) for l, t, r, b, _ in SEA_WINDOWS.get(loc, [])]
    for l, t, r, b in windows:
        mid = (l + r) / 2
        for pl, pr in ((l + 6, mid - 3), (mid + 3, r - 6)):
            z0 = 10 + (top - b) * 0.35
            z1 = z0 + (b - t) * 1.4
            s0, s1 = 0.55 * z0 + 20, 0.75 * z1 + 30
            panes.append([(pl + s0, top + z0), (pr + s0, top + z0),
                          (pr + s1 + (pr - pl) * 0.5, top + z1), (pl + s1, top + z1)])
    if not windows:
        # the panes of a high window off the picture's left edge, fainter
        for k in range(2):
            panes.append([(0, top + 40 + 70 * k), (40, top + 40 + 70 * k),
                          (150, top + 95 + 70 * k), (0, top + 95 + 70 * k)])
        return 0.7 * L.soft_mask(1024, 768, panes, 9)
    return L.soft_mask(1024, 768, panes, 9)


def room_window(img, box):
    """A window onto the sea: a wooden frame lit from the upper left, a sky
    that pales to the horizon, a sea that darkens with depth and catches the
    light in streaks, and a gleam across the glass."""
    l, t, r, b = box
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([l, t, r - 1, b - 1], 10, fill=rgba(PAL["wood_dark"]))
    il, it, ir, ib = l + 8, t + 8, r - 8, b - 8
    horizon = (it + 2 * ib) // 3
    img.alpha_composite(vgradient(ir - il, horizon - it, rgba(mix(PAL["water"], PAL["sea"], 0.25)),
                                  rgba(mix(PAL["water"], PAL["foam"], 0.55))), (il, it))
    img.alpha_composite(vgradient(ir - il, ib - horizon, rgba(PAL["sea"]), rgba(mix(PAL["sea"], PAL["deep"], 0.6))),
                        (il, horizon))
    r_ = rng("window", l, t)
    for k in range(4):
        y = horizon + 3 + k * (ib - horizon) // 4
        x = il + r_.randrange(0, max(1, (ir - il) // 2))
        d.line([(x, y), (min(ir - 2, x + r_.randrange(6, 16)), y)], fill=rgba(mix(PAL["sea"], PAL["foam"], 0.45)))
    d.line([(il, horizon), (ir - 1, horizon)], fill=rgba(PAL["foam"]))
    glass = new(r - l, b - t)
    gd = ImageDraw.Draw(glass)
    for off, wdt in ((0.15, 6), (0.42, 3)):
        x = (r - l) * off
        gd.line([(x + 14, 8), (x - 6, b - t - 8)], fill=(255, 255, 255, 70), width=wdt)
    mask = Image.new("L", (r - l, b - t), 0)
    ImageDraw.Draw(mask).rectangle([8, 8, r - l - 9, b - t - 9], fill=255)
    glass.putalpha(ImageChops.multiply(glass.getchannel("A"), mask))
    img.alpha_composite(glass, (l, t))
    d.rounded_rectangle([l, t, r - 1, b - 1], 10, outline=rgba(PAL["wood_dark"]), width=8)
    d.rounded_rectangle([l + 1, t + 1, r - 2, b - 2], 9, outline=rgba(shade(PAL["wood_dark"], 1.3)), width=2)
    d.line([(il, ib), (ir - 1, ib)], fill=rgba(shade(PAL["wood_dark"], 0.7)), width=2)
    d.line([(ir, it), (ir, ib)], fill=rgba(shade(PAL["wood_dark"], 0.7)), width=2)
    d.line([(il - 1, it - 1), (ir, it - 1)], fill=rgba(shade(PAL["wood_dark"], 0.6)), width=1)
    cx = (l + r) // 2
    d.line([(cx, t + 4), (cx, b - 5)], fill=rgba(PAL["wood_dark"]), width=5)
    d.line([(cx - 2, t + 6), (cx - 2, b - 7)], fill=rgba(shade(PAL["wood_dark"], 1.3)), width=1)


def location(loc, renovated=False, comic=False):
    """The shop room: back wall, windows (the sea windows of locations 1 and 2
    lie under the wave masks), floor with its waste bin on the discard spot, lit from the
    windows at the upper left. renovated gives the better floor and wall of
    the higher decoration levels. comic gives the room of the comic panels:
    without the waste bin, the sea windows and the name board, which lie
    at the screen's edges or blur at a panel's size, and with windows where
    a panel shows them whole. The comics' rooms keep the harbour's wall
    height, which their panels are laid out for."""
    top = FLOOR_TOP if comic else floor_top(loc)
    ys, xs = np.mgrid[0:768, 0:1024].astype(np.float64)
    floor_rows = ys >= top + 7
    zs = np.maximum(ys - top, 0)
    if comic:
        # a comic panel shows the room small: its light and grain would not
        # read there
        factor = np.where(floor_rows, floor_texture(loc, renovated, zs, xs, plain=True, top=top), 1.0)
    else:
        texture = np.where(ys < top - SKIRTING, wall_texture(loc, ys, xs), 1.0)
        texture = np.where(floor_rows, floor_texture(loc, renovated, zs, xs, top=top), texture)
        light = room_light(loc, ys, xs) + 0.2 * daylight(loc) * floor_rows
        factor = texture * light
    img = L.to_image(L.lit(flat_room(loc, renovated, top=top), factor))
    if not comic:
        lay_rugs(img, loc, light)
        if jar_mat(loc):
            lay_rug(img, loc, light, jar_mat(loc), "straw")
        if loc == 3:
            stand_shadow(img)
    features = (COMIC_ROOM_FEATURES if comic else ROOM_FEATURES)[loc]
    shelves = [] if comic else support_boxes(loc)
    L.drop_shadows(img, [box for kind, box in features if kind not in STANDING] + shelves)
    if not comic:
        UP.machine_stand_onto(img, S.MACHINE_OFFSET[loc])
    if not comic:
        discard_spot(img, loc)
    d = ImageDraw.Draw(img)
    for kind, (l, t, r, b) in features:
        if kind in STANDING:
            img.alpha_composite(L.grounded(L.modelled(STANDING[kind]()))(r - l, b - t), (l, t))
        elif kind == "window":
            room_window(img, (l, t, r, b))
        elif kind == "name board":
            name_board(d, (l, t, r, b), LOCATION_NAMES[loc - 1])
        else:
            # a light sea in a gilt frame: it reads as a picture on the
            # lavender wall, not as a hole in it
            d.rounded_rectangle([l, t, r - 1, b - 1], 8, fill=rgba(PAL["sun"]), outline=INK, width=2)
            d.rounded_rectangle([l + 2, t + 2, r - 3, b - 3], 6, outline=rgba(shade(PAL["sun"], 0.8)), width=2)
            d.line([(l + 4, t + 3), (r - 6, t + 3)], fill=rgba(shade(PAL["sun"], 1.4)), width=1)
            sea = vgradient(r - l - 12, b - t - 12, rgba(PAL["foam"]), rgba(PAL["water"]))
            img.alpha_composite(sea, (l + 6, t + 6))
            d.rectangle([l + 6, b - 6 - (b - t) // 6, r - 7, b - 7], fill=rgba(PAL["sand"]))
            d.rectangle([l + 5, t + 5, r - 6, b - 6], outline=rgba(shade(PAL["sun"], 0.6)), width=1)
            if P.FISH_LOOK[kind][2] == "jelly":
                jellies_in_frame(img, kind, (l + 6, t + 6, r - 6, b - 6))
            else:
                fw, fh = (r - l) * 5 // 7, (b - t) * 3 // 7
                img.alpha_composite(P.fish(kind, fw, fh, -1, 0.3), ((l + r - fw) // 2, (t + b - fh) // 2))
    if not comic:
        paint_supports(img, loc)
    if comic:
        return img
    if loc in SEA_WINDOWS:
        for l, t, r, b, horizon in SEA_WINDOWS[loc]:
            d.rectangle([l - 3, t - 3, r + 3, b + 3], fill=rgba(PAL["wood_dark"]))
            l, t, r, b = inside_frames((l, t, r, b), S.wave_frames(loc))
            # the sky pales towards the horizon along the line of colours
            # from the water's to the foam's, which the data check knows
            for y in range(t, horizon + 1):
                d.line([(l, y), (r - 1, y)], fill=rgba(mix(PAL["water"], PAL["foam"], 0.5 * (y - t) / max(1, horizon - t))))
            d.rectangle([l, horizon, r - 1, b - 1], fill=rgba(PAL["sea"]))
    return img


def name_board(d, box, name):
    """The board with the shop's name: wood in a dark frame, the name in
    white letters with an ink outline, in two lines where the board is tall
    enough, as large as NAME_MARGIN pixels of wood round the letters'
    white allow."""
    l, t, r, b = box
    d.rounded_rectangle([l, t, r - 1, b - 1], 6, fill=rgba(PAL["wood"]), outline=INK, width=2)
    d.line([(l + 4, t + 2), (r - 5, t + 2)], fill=rgba(shade(PAL["wood"], 1.3)))
    d.rounded_rectangle([l + 3, t + 3, r - 4, b - 4], 4, outline=rgba(shade(PAL["wood"], 0.7)), width=1)
    lines = name.split(" ", 1) if b - t >= 44 else [name]

    def ink(size):
        """The letters' white block at `size`: (width, height, top offset
        from the first line's middle)."""
        f = font(size, True)
        boxes = [f.getbbox(line, anchor="mm") for line in lines]
        step = size + 5
        top = min(bb[1] + k * step for k, bb in enumerate(boxes))
        bottom = max(bb[3] + k * step for k, bb in enumerate(boxes))
        return max(bb[2] - bb[0] for bb in boxes), bottom - top, top, step
    size = 14
    while size > 9 and (ink(size)[0] + 2 * NAME_MARGIN > r - l or ink(size)[1] + 2 * NAME_MARGIN > b - t):
        size -= 1
    _, height, top, step = ink(size)
    # the block of letters centred on the board: the first line's middle
    # lies `top` above the block's top
    y0 = (t + b) / 2 - height / 2 - top
    for k, line in enumerate(lines):
        text_center(d, ((l + r) / 2, y0 + k * step), line, size, PAL["white"], True, PAL["ink"], 2)


def board(d, l, t, r, b, brackets=True):
    """A shelf board (left, top, right, bottom) on two brackets."""
    if brackets:
        for x in (l + 6, r - 7):
            d.polygon([(x - 2, b), (x + 2, b), (x + 2, b + 5), (x, b + 7)], fill=rgba(PAL["wood_dark"]), outline=INK)
    d.rectangle([l, t, r - 1, b - 1], fill=S.SHELF_WOOD + (255,), outline=INK)
    d.line([(l + 1, t + 1), (r - 2, t + 1)], fill=rgba(shade(S.SHELF_WOOD, 1.2)))


# A support whose foot lies this low or lower is a low stand on the floor,
# this many rows below the floor's first row at least, not a board.
STAND_DEPTH = 10
# A thing the game stands lower still, out on the floor with bare floor
# between it and the wall, stands on a side table: its top under the thing,
# legs this many rows long down to the floor and a soft shadow at their
# feet. A low box there, with no wall behind it, reads as floating.
TABLE_LEGS = 30
# The pet's glass bowl, full of water, is heavy: where its foot lies within
# this many rows above the floor's first row, it stands on a low cabinet on
# the floor against the wall instead of a board, which so close over the
# floor reads as a thin ledge carrying a load it could not bear.
PET_CABINET_REACH = 40
# A stand this many rows tall or taller is a cabinet: a top board, two
# panelled doors with knobs and a plinth, not a plain box.
CABINET_ROWS = 30


def support_shapes(loc):
    """What paint_supports draws, as (kind, (left, top, right, bottom),
    the columns of its spare goods or None): "board" a shelf board on
    brackets, "stand" a low wooden stand on the floor against the wall,
    "table" a side table out on the floor, "post" a side of the
    ingredients' rack, "crown" its top and "cupboard" its closed foot."""
    foot, floor = wall_foot(loc), floor_top(loc) + 7
    o, th = S.SHELF_OVERHANG, S.SHELF_BOARD
    out, rows = [], []
    for what, (l, r, b), goods in S.supports(loc):
        if what.startswith("INGREDIENTS"):
            rows.append((l, r, b))
            # the items stand into the board, their feet in front of it
            out.append(("board", (l - o, b - 3, r + o, b - 3 + th), goods))
        elif b + th < foot and not (what == "PET" and floor - b <= PET_CABINET_REACH):
            left, right = cleared(loc, what, (l - o, b, r + o, b + th))
            if what in S.JAR_COUNTS:
                goods = goods_behind(jar_masks(loc)[what], b)
            out.append(("board", (left, b, right, b + th), [(max(gl, left + o), min(gr, right - o)) for gl, gr in goods or []] or None))
        elif b < floor:
            if what in S.JAR_COUNTS:
                goods = goods_behind(jar_masks(loc)[what], b)
            out.append(("stand", (l - o, b, r + o, max(b + 16, floor + STAND_DEPTH)), goods))
        else:
            # as wide as the thing: its own width keeps it off the
            # drawing of the tanks beside it
            out.append(("table", (l, b, r, b + TABLE_LEGS), goods))
    if rows:
        top = min(S.SHELF_GRID[n][1] for n in S.INGREDIENT_ROWS[0]) + S.INGREDIENT_OFFSET[loc][1] - 4
        out += rack_frame(rows, top, floor + STAND_DEPTH)
    return out


def rack_frame(rows, top, foot):
    """The frame of the ingredients' rack around its rows of boards (left,
    right and foot row of what stands on each): its sides from row top down
    to row foot on the floor, a crown board over them and under the lowest
    row a cupboard closing it, as support_shapes gives them."""
    o, th = S.SHELF_OVERHANG, S.SHELF_BOARD
    inner = rows[1:] or rows
    l, r = min(x[0] for x in inner) - o - 4, max(x[1] for x in inner) + o + 4
    low = max(b for _, _, b in rows) - 3 + th
    out = [("post", (l, top, l + 5, foot), None), ("post", (r - 5, top, r, foot), None),
           ("crown", (l - 2, top - th, r + 2, top), None)]
    if low < foot - 4:
        out.append(("cupboard", (l + 5, low, r - 5, foot), None))
    return out


def rack(rows, top, foot):
    """The whole ingredients' rack: a board under each row (left, right,
    foot row of what stands on it) and its frame (see rack_frame)."""
    o, th = S.SHELF_OVERHANG, S.SHELF_BOARD
    return [("board", (l - o, b - 3, r + o, b - 3 + th), None) for l, r, b in rows] + rack_frame(rows, top, foot)


def cleared(loc, name, box):
    """The columns (left, right) of the board `box` under `name`: where
    another jar, standing lower, reaches over one end of it, the board stops
    a pixel short of what that jar paints in the board's rows, so that the
    jar does not stand in front of the board's end."""
    l, t, r, b = box
    for other, m in jar_masks(loc).items():
        if other == name:
            continue
        xs = np.nonzero(m[t:b, l:r].any(axis=0))[0] + l
        if not len(xs):
            continue
        if xs.min() > (l + r) // 2:
            r = int(xs.min()) - 1
        else:
            l = int(xs.max()) + 2
    return l, r


# The painters of the jars, by the name the shop gives each.
JAR_PAINTERS = {
    "FOOD_1": lambda w, h: P.food(1, w, h), "FOOD_2": lambda w, h: P.food(2, w, h),
    "FOOD_3": lambda w, h: P.food(3, w, h), "FOOD_4": lambda w, h: P.food(4, w, h),
    "MEDICINE_1": lambda w, h: P.medicine(1, w, h), "MEDICINE_2": lambda w, h: P.medicine(2, w, h),
    "COST_VITAMIN": lambda w, h: P.vitamin("cost", w, h), "GROWTH_VITAMIN": lambda w, h: P.vitamin("growth", w, h),
}
JAR_MASKS = {}


def jar_masks(loc):
    """{name: screen mask} of what every jar of a location that some level
    shows paints there, as its atlas cell holds it."""
    if loc not in JAR_MASKS:
        out = {}
        names = dict(S.jar_boxes(loc))
        for name, (image, src, (x, y), mirrored), _, _ in S.TOOLS[loc]:
            if name not in names:
                continue
            l, r, t, b = src
            (_, _, _, _, paint), = S.confine(image, [(l, r, t, b, JAR_PAINTERS[name])])
            a = np.asarray(paint(r - l, b - t))[..., 3] >= 32
            if mirrored:
                a, x = a[:, ::-1], x - (r - l)
            m = np.zeros((768, 1024), bool)
            m[y:y + a.shape[0], x:x + a.shape[1]] = a[:768 - y, :1024 - x]
            out[name] = m
        JAR_MASKS[loc] = out
    return JAR_MASKS[loc]


# Spare goods stand this many rows high at most (see spare_goods): behind a
# jar they keep to the columns the jar fills in all of its lowest rows.
GOODS_RISE = 13


def goods_behind(mask, foot):
    """The columns (left, right) behind a jar (its screen mask) where spare
    goods standing on row foot hide: the widest run of columns the jar fills
    in every one of the GOODS_RISE rows above the foot (or above its own
    lowest row, where it stands a row or two higher), two pixels in at each
    end; None when that leaves no room for a box."""
    rows = np.nonzero(mask.any(axis=1))[0]
    bottom = min(foot, int(rows[-1]) + 1) if len(rows) else foot
    full = mask[bottom - GOODS_RISE:bottom].all(axis=0)
    best, start = None, None
    for x in range(len(full) + 1):
        if x < len(full) and full[x]:
            start = x if start is None else start
        elif start is not None:
            if best is None or x - start > best[1] - best[0]:
                best = (start, x)
            start = None
    if best is None or best[1] - best[0] - 4 < 8:
        return None
    return [(best[0] + 2, best[1] - 2)]


def support_boxes(loc):
    """The boxes of the supports that cast their shadow on the wall: all
    but the side tables, which cast theirs on the floor."""
    return [box for kind, box, _ in support_shapes(loc) if kind != "table"]


def paint_supports(img, loc):
    """The shelves, stands and the rack under what the game draws on the
    room's wall: nothing of it hangs in the air."""
    paint_shapes(img, support_shapes(loc))


# The jars the game stands out on the floor stand together on one woven
# straw mat lying flat on the floor (see room_floor.straw_mat): it reads as
# a mat of its own in the upgrade shop, which does not show the jars, where
# a small mat under each would read as stray ovals. It runs MAT_SPREAD
# columns past the outermost feet, twice MAT_RISE rows above the highest
# foot and MAT_RISE below the lowest, and starts MAT_OFF_WALL rows below
# the floor's first row at the highest, off the skirting. It is MAT_DEPTH
# rows deep at least: under a single jar by the wall a shallower one
# would show little but its fringes.
MAT_SPREAD, MAT_RISE, MAT_OFF_WALL, MAT_DEPTH = 10, 8, 2, 26


def jar_feet(loc):
    """(name, (left, right, foot row)) of every jar of a location that
    stands out on the floor: the columns of its lowest three rows."""
    floor = floor_top(loc) + 7
    out = []
    for name, (l, t, r, b) in S.jar_boxes(loc):
        if b < floor:
            continue
        m = jar_masks(loc)[name]
        foot = int(np.nonzero(m.any(axis=1))[0][-1])
        xs = np.nonzero(m[foot - 2:foot + 1].any(axis=0))[0]
        out.append((name, (int(xs.min()), int(xs.max()) + 1, foot)))
    return out


def jar_mat(loc):
    """The straw mat under the jars of a location that stand out on the
    floor (left, top, right, bottom on the screen), or None."""
    feet = [box for _, box in jar_feet(loc)]
    if not feet:
        return None
    wall = floor_top(loc)
    top = max(wall + 7 + MAT_OFF_WALL, min(f for _, _, f in feet) - 2 * MAT_RISE)
    bottom = max(top + MAT_DEPTH, max(f for _, _, f in feet) + MAT_RISE)
    # The mat is laid in the floor's perspective, narrower at its far edge:
    # each foot's columns are taken onto the floor at the foot's own row, and
    # the mat's box spans them at its middle row, where lay_rug measures it.
    def on_floor(x, row):
        return 512 + (x - 512) / floor_scale(row - wall, wall)

    mid = floor_scale((top + bottom) / 2 - wall, wall)
    left = min(on_floor(l, f) for l, _, f in feet) - MAT_SPREAD / mid
    right = max(on_floor(r, f) for _, r, f in feet) + MAT_SPREAD / mid
    return (int(np.floor(512 + (left - 512) * mid)), top, int(np.ceil(512 + (right - 512) * mid)), bottom)


def paint_shapes(img, shapes):
    """Paints shapes as support_shapes gives them."""
    d = ImageDraw.Draw(img)
    wood = S.SHELF_WOOD
    for kind, (l, t, r, b), goods in shapes:
        if kind == "post":
            d.rectangle([l, t, r - 1, b - 1], fill=rgba(shade(wood, 0.85)), outline=INK)
            d.line([(l + 1, t + 1), (l + 1, b - 2)], fill=rgba(shade(wood, 1.15)))
        elif kind == "stand" and b - t >= CABINET_ROWS:
            cabinet(d, (l, t, r, b))
        elif kind in ("stand", "cupboard"):
            d.rectangle([l, t, r - 1, b - 1], fill=rgba(shade(wood, 0.9)), outline=INK, width=2)
            d.rectangle([l, t, r - 1, t + 4], fill=wood + (255,), outline=INK)
            d.line([(l + 1, t + 1), (r - 2, t + 1)], fill=rgba(shade(wood, 1.2)))
            d.line([(l + 2, b - 3), (r - 3, b - 3)], fill=rgba(shade(wood, 0.6)), width=2)
            if kind == "cupboard" and b - t > 24:
                mid = (l + r) // 2
                for dl, dr in ((l + 5, mid - 2), (mid + 2, r - 5)):
                    d.rectangle([dl, t + 9, dr, b - 7], outline=rgba(shade(wood, 0.65)), width=2)
                for x in (mid - 6, mid + 5):
                    d.ellipse([x - 2, (t + b) // 2 - 2, x + 2, (t + b) // 2 + 2], fill=rgba(PAL["sun"]), outline=INK)
        elif kind == "table":
            side_table(img, (l, t, r, b))
            d = ImageDraw.Draw(img)
        else:
            board(d, l, t, r, b, brackets=kind == "board")
        for gl, gr in goods or []:
            spare_goods(img, gl, gr, t)


def cabinet(d, box):
    """A low cabinet on the floor against the wall (left, top, right, foot):
    a thick top board overhanging its body, two panelled doors with a knob
    each and a dark plinth at its foot."""
    l, t, r, b = box
    wood = S.SHELF_WOOD
    top, plinth = 7, 5
    d.rectangle([l + 3, t + top - 1, r - 4, b - 1], fill=rgba(shade(wood, 0.9)), outline=INK, width=2)
    d.rectangle([l + 4, b - plinth, r - 5, b - 1], fill=rgba(shade(wood, 0.6)), outline=INK)
    mid = (l + r) // 2
    for dl, dr in ((l + 8, mid - 2), (mid + 2, r - 9)):
        d.rectangle([dl, t + top + 3, dr, b - plinth - 3], outline=rgba(shade(wood, 0.65)), width=2)
        d.line([(dl + 2, t + top + 5), (dr - 2, t + top + 5)], fill=rgba(shade(wood, 1.1)))
    knob = (t + top + b - plinth) // 2
    for x in (mid - 6, mid + 5):
        d.ellipse([x - 2, knob - 2, x + 2, knob + 2], fill=rgba(PAL["sun"]), outline=INK)
    d.rectangle([l, t, r - 1, t + top], fill=wood + (255,), outline=INK, width=2)
    d.line([(l + 2, t + 2), (r - 3, t + 2)], fill=rgba(shade(wood, 1.2)))
    d.line([(l + 2, t + top - 1), (r - 3, t + top - 1)], fill=rgba(shade(wood, 0.7)))


def side_table(img, box):
    """A side table on the floor (left, top, right, foot): a top board, an
    apron under it, two front legs and, in shade behind them, two back legs
    standing a little higher, with a soft shadow on the floor under it,
    spread to the right, away from the light."""
    l, t, r, b = box
    wood = S.SHELF_WOOD
    span = r - l
    m = Image.new("L", img.size, 0)
    ImageDraw.Draw(m).ellipse([l - span * 0.04, b - 8, r + span * 0.25, b + 5], fill=120)
    m = np.asarray(m.filter(ImageFilter.GaussianBlur(4)), dtype=np.float64)[..., None] / 255.0
    a = np.asarray(img.convert("RGB"), dtype=np.float64)
    img.paste(L.to_image(a * (1 - 0.7 * m)), (0, 0))
    d = ImageDraw.Draw(img)
    top, apron, leg = 6, 5, 6
    for x in (l + 10, r - 10 - leg):     # the back legs
        d.rectangle([x, t + top, x + leg - 1, b - 6], fill=rgba(shade(wood, 0.62)), outline=INK)
    for x in (l + 3, r - 3 - leg):       # the front legs
        d.rectangle([x, t + top, x + leg - 1, b - 1], fill=rgba(shade(wood, 0.88)), outline=INK)
        d.line([(x + 1, t + top + 1), (x + 1, b - 3)], fill=rgba(shade(wood, 1.15)))
        d.rectangle([x - 1, b - 3, x + leg, b - 1], fill=rgba(shade(wood, 0.6)), outline=INK)
    d.rectangle([l + 2, t + top - 1, r - 3, t + top + apron], fill=rgba(shade(wood, 0.8)), outline=INK)
    d.rectangle([l, t, r - 1, t + top], fill=wood + (255,), outline=INK)
    d.line([(l + 1, t + 1), (r - 2, t + 1)], fill=rgba(shade(wood, 1.2)))


def spare_goods(img, l, r, foot):
    """Low boxes and tins of spare stock standing on a board between l and
    r with their feet on row foot: low enough that the jar or ingredient
    the game stands there hides them."""
    d = ImageDraw.Draw(img)
    colours = [PAL["coral"], PAL["sea"], PAL["sun"], PAL["leaf"]]
    x, k = l, 0
    while x + 8 <= r:
        w = min(r - x, 10 + 3 * (k % 2))
        h = 8 + 2 * (k % 3)
        col = colours[k % len(colours)]
        if k % 2:
            d.rounded_rectangle([x, foot - h, x + w - 1, foot], 3, fill=rgba(col), outline=INK)
        else:
            d.rectangle([x, foot - h, x + w - 1, foot], fill=rgba(col), outline=INK)
            d.line([(x + 2, foot - h + 3), (x + w - 3, foot - h + 3)], fill=rgba(PAL["white"]))
        x, k = x + w + 2, k + 1


def inside_frames(window, frames):
    """A sea window (left, top, right, bottom) whose sides that end on or just
    inside the edge of a frame laid over it (frames: left, top, right,
    bottom) are moved two pixels inside that edge, under the frame's wood:
    scaled, a sea pixel on the frame's edge spreads past it as a line."""
    l, t, r, b = window
    for fl, ft, fr, fb in frames:
        if not (fl < r and l < fr and ft < b and t < fb):
            continue
        l = fl + 2 if fl <= l < fl + 2 else l
        t = ft + 2 if ft <= t < ft + 2 else t
        r = fr - 2 if fr - 2 < r <= fr else r
        b = fb - 2 if fb - 2 < b <= fb else b
    return l, t, r, b


LOCATION_NAMES = ["Harbour Fish Shop", "Beach Fish Shop", "City Aquarium"]
# The top of the comics' doormat band: a comic panel shows its room down to
# this row and lays the shop's name on a mat of its own below.
NAME_MAT = (500, 734, 716, 768)


def pet_stand(w, h):
    """The wooden stand under the pet's bowl in location 3: a top board, a
    panelled front and a plinth; its contact shadow is painted on the floor
    of the room (see PET_STAND_AT)."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    wood = PAL["wood"]
    d.rounded_rectangle([14, 26, w - 15, 144], 6, fill=rgba(wood), outline=INK, width=3)
    d.rounded_rectangle([28, 42, w - 29, 128], 4, fill=rgba(shade(wood, 0.86)), outline=rgba(shade(wood, 0.6)), width=2)
    d.line([(31, 45), (w - 32, 45)], fill=rgba(shade(wood, 0.7)), width=2)
    d.rounded_rectangle([10, 138, w - 11, 150], 4, fill=rgba(PAL["wood_dark"]), outline=INK, width=2)
    d.rounded_rectangle([8, 18, w - 9, 32], 5, fill=rgba(shade(wood, 1.12)), outline=INK, width=3)
    return img


# A room piece keeps this many pixels of wall between it and each window,
# painting and name board that the room's own picture shows: a lamp over
# the shop's name hides its letters, a plant in front of a window reads as
# growing behind the wall.
FEATURE_GAP = 5


def painted_features():
    """{location: [(left, top, right, bottom)]}: the windows, paintings and
    name board of each room's picture (ROOM_FEATURES without the standing
    furniture) and its sea windows' frames, each grown by FEATURE_GAP, for
    the pieces to keep clear of."""
    g = FEATURE_GAP
    out = {}
    for loc, features in ROOM_FEATURES.items():
        boxes = [box for kind, box in features if kind not in STANDING]
        boxes += [frame for frame in S.wave_frames(loc)
                  if any(S.overlap(frame, w[:4]) for w in SEA_WINDOWS.get(loc, []))]
        out[loc] = [(l - g, t - g, r + g, b + g) for l, t, r, b in boxes]
    return out


def location_updates_1():
    """Renovated lower room of location 1 (400-960), renovated upper wall of
    location 2 (101-358) and the smaller pieces in the top rows."""
    img = new(1024, 960)
    if not atlas_layout.CELLS_ONLY:
        img.alpha_composite(location(1, True).crop((0, 208, 1024, 768)), (0, 400))
        img.alpha_composite(location(2, True).crop((0, 0, 1024, 257)), (0, 101))
    note_cells(img, [(0, 1024, 400, 960), (0, 1024, 101, 358)])
    return atlas_onto(img, S.room_pieces("LOCATION_UPDATES_1", RP.piece_regions(1), painted_features()))


def location_updates_2():
    img = new(512, 955)
    atlas_onto(img, S.room_pieces("LOCATION_UPDATES_2", RP.piece_regions(2), painted_features()))
    # the brushes of each room, where the game draws them: hung bristles
    # down from hooks on the wall of locations 1 and 3, stood head up in
    # pails on the beach's floor
    brushes = [(l, r, t, b, keep(n))
               for (l, r, t, b), n, keep in (((0, 49, 855, 920), 1, RP.hung_brush), ((51, 101, 857, 914), 2, RP.hung_brush),
                                             ((101, 156, 859, 922), 1, RP.bucket_brush),
                                             ((158, 209, 860, 918), 2, RP.bucket_brush),
                                             ((211, 249, 836, 892), 1, RP.hung_brush),
                                             ((249, 302, 836, 891), 2, RP.hung_brush))]
    return atlas_onto(img, S.confine("LOCATION_UPDATES_2", brushes))


def sea_wave_mask():
    """Masks laid over the waves: 31-32 the frame of location 1's low window
    (plain, then with flower box), 33-34 over the harbour's high wave and 35
    over the beach's wave. The pet's wish card opens where those two waves
    run, so their masks cover them with a copy of the wall the room shows
    there (the renovated rooms show the same wall at those places)."""
    frame = L.modelled(RP.window_mask, outline=70)

    def wall(loc, x, y):
        room = location(loc)
        return lambda w, h: room.crop((x, y, x + w, y + h))
    high, beach = wall(1, *S.wave_frames(1)[2][:2]), wall(2, *S.wave_frames(2)[0][:2])
    return atlas(429, 89, [(0, 90, 0, 89, lambda w, h: frame(w, h, False)),
                           (91, 179, 0, 89, lambda w, h: frame(w, h, True)),
                           (181, 269, 0, 89, high), (271, 359, 0, 89, high), (361, 429, 0, 84, beach)])
