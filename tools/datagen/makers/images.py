"""Pictures: screens, backdrops and the atlases whose cells the game cuts out.
Each atlas is a list of (left, right, top, bottom, painter) regions."""

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import painters as P
import props as PR
import shelf as S
import shop_tags as T
from common import PAL, rgba, mix, shade, new, vgradient, font, rng, save_png, text_center, additive
from gamedata import KINDS
import anims as A
import wish_water as WW
import lighting as L
import bonus_sprites as B
import comic_art as CA
import map_art as MA

INK = rgba(PAL["ink"])
MAP_POINTS = [(398, 697), (418, 731), (473, 727), (526, 709), (579, 693), (637, 683), (694, 682),
              (752, 677), (796, 651), (864, 623), (850, 586), (817, 559), (788, 529), (800, 483),
              (800, 447), (813, 413), (872, 378), (902, 328), (898, 278), (849, 231), (806, 190),
              (699, 202), (641, 192), (587, 208), (549, 244), (480, 279), (268, 279), (344, 274),
              (308, 299), (266, 304), (242, 276), (279, 272), (312, 256), (345, 240), (373, 221),
              (404, 202), (439, 189), (476, 178), (512, 170), (550, 166), (556, 130), (524, 106),
              (483, 76), (426, 77), (442, 52)]


def atlas(w, h, regions):
    return atlas_onto(new(w, h), regions)


# While True, the atlas builders only note their cells and paint none: the
# data check reads the cells this way without drawing the whole data set.
CELLS_ONLY = False


def note_cells(img, rects):
    """Keeps the cells (left, right, top, bottom) painted into an atlas with
    it, for `clear_rings` and the data check."""
    if not hasattr(img, "cells"):
        img.cells = []
    img.cells.extend(tuple(rc) for rc in rects)
    return img


def atlas_onto(img, regions):
    cells = getattr(img, "cells", []) + [tuple(rc[:4]) for rc in regions]
    for l, r, t, b, paint in regions:
        if not CELLS_ONLY:
            cell = paint(r - l, b - t).crop((0, 0, r - l, b - t))
            # a picture that reaches into a cell beside it is painted again,
            # smaller, into the part of its cell no other cell draws
            reach = [c for c in cells if reaches(cell, (l, r, t, b), c, cells)]
            if reach and not getattr(paint, "whole", False):  # `whole`: must fill its cell exactly
                l, r, t, b = own_place((l, r, t, b), reach, cells)
                cell = paint(r - l, b - t).crop((0, 0, r - l, b - t))
            img.alpha_composite(cell, (l, t))
    return note_cells(img, [rc[:4] for rc in regions])


def reaches(cell, rect, other, cells):
    """Whether a cell's painted picture shows where `other` overlaps it."""
    box = shared(rect, other, cells) if other != rect else None
    if box is None:
        return False
    alpha = np.asarray(cell.getchannel("A"))
    return bool(alpha[box[2] - rect[2]:box[3] - rect[2], box[0] - rect[0]:box[1] - rect[0]].any())


def own_place(rect, others, cells):
    """The part of a cell its picture is painted into: the cell less the
    bands along its sides that the `others` overlap (the game draws those
    cells whole, so a picture there would show in them). Each band is cut
    off the side that loses least; an overlap that leaves no side whole is
    left to `clear_overlaps`."""
    place = list(rect)
    for other in others:
        box = overlap(place, other)
        if box[0] >= box[1] or box[2] >= box[3]:
            continue
        w, h = place[1] - place[0], place[3] - place[2]
        cuts = [(h * (box[1] - place[0]), 0, box[1]) if box[0] == place[0] and box[1] < place[1] else None,
                (h * (place[1] - box[0]), 1, box[0]) if box[1] == place[1] and box[0] > place[0] else None,
                (w * (box[3] - place[2]), 2, box[3]) if box[2] == place[2] and box[3] < place[3] else None,
                (w * (place[3] - box[2]), 3, box[2]) if box[3] == place[3] and box[2] > place[2] else None]
        cuts = [c for c in cuts if c]
        if cuts:
            _, side, to = min(cuts)
            place[side] = to
    return tuple(place)


def inside(inner, outer):
    return outer[0] <= inner[0] and inner[1] <= outer[1] and outer[2] <= inner[2] and inner[3] <= outer[3]


def ring(rect, size):
    """The pixels (x, y) just outside a cell that lie on the picture: scaled
    drawing samples them along with the cell's own edge."""
    l, r, t, b = rect
    w, h = size
    out = [(x, y) for y in (t - 1, b) if 0 <= y < h for x in range(max(0, l - 1), min(w, r + 1))]
    out += [(x, y) for x in (l - 1, r) if 0 <= x < w for y in range(max(0, t), min(h, b))]
    return out


def continues(x, y, rect, cells):
    """A pixel next to a cell carries on its picture when one painted cell
    holds both: a piece cut out of a bigger picture, such as a nine-slice
    tile or the strip the HUD's left panel lays over its own edge."""
    return any(inside(rect, c) and c[0] <= x < c[1] and c[2] <= y < c[3] for c in cells)


def overlap(a, b):
    """The rectangle two cells share (empty when left >= right or top >= bottom)."""
    return (max(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), min(a[3], b[3]))


def shared(a, b, cells):
    """Where two cells overlap as two pictures: (left, right, top, bottom),
    or None when they do not overlap, one holds the other (a piece of its
    picture) or one painted cell holds both (two pieces of one picture)."""
    box = overlap(a, b)
    if box[0] >= box[1] or box[2] >= box[3] or inside(a, b) or inside(b, a):
        return None
    if any(inside(a, c) and inside(b, c) for c in cells):
        return None
    return box


def clear_overlaps(img):
    """Makes the pixels two cells of an atlas share transparent: the game
    draws each cell whole, so anything there shows in both pictures."""
    cells = sorted(set(getattr(img, "cells", [])))
    px = img.load()
    for i, a in enumerate(cells):
        for b in cells[i + 1:]:
            box = shared(a, b, cells)
            if box:
                for y in range(box[2], box[3]):
                    for x in range(box[0], box[1]):
                        px[x, y] = (0, 0, 0, 0)
    return img


def clear_rings(img):
    """Makes the one-pixel ring round every cell of an atlas transparent, so
    that a scaled cell never shows a line of its neighbour's picture."""
    cells = getattr(img, "cells", [])
    if not cells:
        return img
    px = img.load()
    for rect in cells:
        for x, y in ring(rect, img.size):
            if not continues(x, y, rect, cells):
                px[x, y] = (0, 0, 0, 0)
    return img


# --- screens ---------------------------------------------------------------

# Where a scene's title and the subtitle under it stand, as fractions of the
# picture: x from, x to; y from, y to. No bubble is drawn there.
TITLE_SPAN = (0.15, 0.85)
TITLE_BAND = (0.15, 0.47)


def in_title_box(x, y, rr, w, h):
    """Whether a bubble of radius rr at (x, y) touches the title's box."""
    return (TITLE_SPAN[0] * w - rr < x < TITLE_SPAN[1] * w + rr
            and TITLE_BAND[0] * h - rr < y < TITLE_BAND[1] * h + rr)


def water_scene(w, h, seed, fish_count=8, title=None):
    img = vgradient(w, h, PAL["water"] + (255,), PAL["deep"] + (255,))
    d = ImageDraw.Draw(img)
    r = rng("scene", seed)
    for k in range(7):   # light rays
        x = r.uniform(0, w)
        ray = new(w, h)
        ImageDraw.Draw(ray).polygon([(x, 0), (x + 60, 0), (x + 200, h), (x + 80, h)], fill=(255, 255, 255, 22))
        img.alpha_composite(ray)
    d.chord([-200, h * 0.82, w + 200, h * 1.4], 180, 360, fill=rgba(PAL["sand"]))
    for k in range(10):
        kind = r.choice(["GREEN_GRASS", "BLUE_GRASS", "RED_GRASS"])
        gx = int(r.uniform(0, w - 60))
        img.alpha_composite(P.grass(kind, 60, 110, k), (gx, int(h * 0.84) - 100))
    for k in range(5):
        kind = r.choice(["RED_CORAL", "BLUE_CORAL", "YELLOW_CORAL"])
        img.alpha_composite(P.coral(kind, 90, 90, k), (int(r.uniform(0, w - 90)), int(h * 0.86) - 80))
    for k in range(fish_count):
        kind = r.choice(KINDS[:13])
        s = r.uniform(0.8, 1.6)
        f = P.fish(kind, int(90 * s), int(60 * s), r.choice([-1, 1]), r.random())
        x, y = r.uniform(0, w - 150), r.uniform(h * 0.1, h * 0.7)
        if title and y < TITLE_BAND[1] * h and y + 60 * s > TITLE_BAND[0] * h:
            y = TITLE_BAND[1] * h + (y - h * 0.1) * 0.3   # keep the title and subtitle readable
        img.alpha_composite(f, (int(x), int(y)))
    for k in range(40):
        x, y, rr = r.uniform(0, w), r.uniform(0, h * 0.8), r.uniform(3, 10)
        if title and in_title_box(x, y, rr, w, h):
            y = TITLE_BAND[1] * h + rr + (y - TITLE_BAND[0] * h) * 0.5   # below the subtitle
        d.ellipse([x - rr, y - rr, x + rr, y + rr], outline=(255, 255, 255, 160), width=2)
    if title:
        text_center(d, (w / 2, h * 0.3), title, 110, PAL["sun"], True, PAL["ink"], 6)
    return img


def intro_screen():
    img = water_scene(1024, 768, "intro", 9, "Corvalen")
    d = ImageDraw.Draw(img)
    text_center(d, (512, 330), "An aquarium shop by the sea", 34, PAL["white"], True, PAL["ink"], 3)
    d.rounded_rectangle([258, 682, 786, 762], 20, fill=rgba(PAL["deep"], 210), outline=rgba(PAL["sun"]), width=4)
    text_center(d, (512, 672), "Loading...", 26, PAL["white"], True, PAL["ink"], 2)
    return img


def progress_bar():
    img = new(512, 64)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2, 12, 509, 52], 18, fill=rgba(PAL["green"]), outline=INK, width=2)
    d.rounded_rectangle([10, 16, 501, 30], 8, fill=(255, 255, 255, 90))
    for x in range(30, 500, 44):
        d.ellipse([x - 5, 35, x + 5, 45], fill=(255, 255, 255, 120))
    return img


def splash_team():
    img = vgradient(1024, 768, (250, 246, 230, 255), (240, 226, 190, 255))
    d = ImageDraw.Draw(img)
    img.alpha_composite(P.fish("GOLD_FISH_1", 220, 150, -1, 0.2), (402, 200))
    text_center(d, (512, 430), "The Corvalen team", 56, PAL["deep"], True)
    text_center(d, (512, 500), "presents", 32, PAL["sea"], True)
    return img


def splash_title():
    img = water_scene(1024, 768, "splash", 12, "Corvalen")
    text_center(ImageDraw.Draw(img), (512, 340), "Raise them, care for them, sell them!", 32, PAL["white"], True, PAL["ink"], 3)
    return img


# Sea windows of the rooms: (left, top, right, bottom, horizon y), right and
# bottom exclusive. The waves are drawn over them and the window masks over
# the waves, so each keeps inside every mask laid over it: the low window of
# location 1 inside its narrower, flower-box frame (12-100).
SEA_WINDOWS = {1: [(12, 178, 100, 234, 193), (776, 12, 896, 100, 68)], 2: [(251, 62, 319, 116, 82)]}


def wall_colour(loc, y):
    wall = ROOM_WALLS[loc - 1]
    return mix(shade(wall, 1.15), shade(wall, 0.9), y / 767.0)


# The floor starts above every place where the heroine stands: the computer
# stations (feet at y 300-310) and location 3's start (feet at y 276).
FLOOR_TOP = 262
# The discard spot under the discard glow of each location (left, top, right,
# bottom on the screen).
DISCARD_SPOTS = {1: (15, 670, 115, 770), 2: (0, 673, 100, 768), 3: (2, 581, 122, 771)}


def discard_spot(d, loc):
    """A floor hatch with a grate, where the heroine empties her hands."""
    l, t, r, b = DISCARD_SPOTS[loc]
    l, t, r, b = l + 14, t + 20, r - 14, min(b, 768) - 14
    d.rounded_rectangle([l, t, r, b], 10, fill=rgba(PAL["stone_dark"]), outline=INK, width=3)
    for x in range(l + 10, r - 4, 12):
        d.line([(x, t + 8), (x, b - 8)], fill=rgba(PAL["stone"]), width=4)


# Windows, wall paintings (a painting names the fish it shows) and the
# board with the shop's name painted into each room (left, top, right,
# bottom): on the bare wall between the shelf, the machine, the jars and the
# HUD, which they keep clear of. The name hangs low on the back wall, where
# neither the upgrade shop's buttons along the bottom edge nor its tip
# windows come, and beside the paths of the popups that rise from the tanks
# and the pet: a popup over its letters would read as one word with them.
ROOM_FEATURES = {
    1: [("window", (312, 42, 384, 128)), ("name board", (588, 214, 754, 244)),
        ("GOLD_FISH_1", (196, 62, 262, 126)), ("palm", (888, 112, 964, 272)), ("crates", (966, 206, 1022, 268))],
    2: [("window", (402, 42, 518, 200)), ("name board", (820, 200, 996, 230)),
        ("SHOAL_FISHES", (186, 108, 246, 176)), ("bush", (6, 198, 54, 264))],
    3: [("THORN_FISH", (662, 60, 724, 150)), ("JELLY_FISH_1", (762, 146, 862, 236)),
        ("name board", (420, 212, 596, 242)), ("bush", (338, 200, 386, 266)), ("barrel", (234, 200, 274, 266))],
}
# The room's standing furniture among the features: each kind's picture,
# drawn with the outline and light of the room's pieces and standing on the
# floor at the wall's foot, above every tank and every place the heroine
# stands, and clear of the pet's aquarium.
STANDING = {
    "palm": lambda: PR.potted_plant("palm"),
    "bush": lambda: PR.potted_plant("bush"),
    "crates": lambda: PR.inset(PR.crate),
    "barrel": lambda: PR.inset(PR.barrel_plant),
}


# The comics show a room shrunk into a panel whose caption hides the wall's
# top: their windows and paintings hang on the wall between the caption and
# the floor, wholly inside the panel, and left of the letters held up in
# locations 1 and 2.
COMIC_ROOM_FEATURES = {
    1: [("window", (80, 170, 220, 246)), ("window", (280, 170, 400, 246))],
    2: [("window", (100, 170, 240, 246)), ("window", (290, 170, 410, 246))],
    3: [("THORN_FISH", (330, 170, 414, 246)), ("JELLY_FISH_1", (760, 170, 844, 246))],
}


ROOM_WALLS = [(120, 190, 210), (250, 215, 170), (190, 180, 230)]
ROOM_FLOORS = [(200, 160, 110), (235, 210, 160), (160, 170, 190)]
# The floor's perspective: a row z pixels below the wall's foot shows the
# floor at this scale, and a tile of the grid is this wide and deep.
FLOOR_NEAR = 0.45
TILE_W, TILE_D = 96, 48
SKIRTING = 12   # rows of the skirting board above the wall's foot


def floor_scale(z):
    return FLOOR_NEAR + (1 - FLOOR_NEAR) * z / (768 - FLOOR_TOP)


def flat_room(loc, renovated, inlay=True):
    """The room in flat colours: wall, floor, the renovated wainscot or sea
    border and the skirting board, and with inlay the floor's laid pattern;
    light and texture come on top."""
    wall, floor = ROOM_WALLS[loc - 1], ROOM_FLOORS[loc - 1]
    img = vgradient(1024, 768, shade(wall, 1.15) + (255,), shade(wall, 0.9) + (255,))
    d = ImageDraw.Draw(img)
    top = FLOOR_TOP
    d.rectangle([0, top, 1024, 768], fill=rgba(floor))
    if renovated and loc != 2:      # location 2 changes only its upper wall
        d.rectangle([0, top - 48, 1024, top - 12], fill=rgba(shade(wall, 0.95)))
        for x in range(0, 1024, 32):
            d.line([(x, top - 48), (x, top - 12)], fill=rgba(shade(wall, 0.85)), width=2)
            d.line([(x + 2, top - 46), (x + 2, top - 13)], fill=rgba(shade(wall, 1.08)), width=1)
        d.rectangle([0, top - 54, 1024, top - 46], fill=rgba(PAL["wood"]))
        d.line([(0, top - 54), (1024, top - 54)], fill=rgba(shade(PAL["wood"], 1.25)), width=2)
    if renovated and loc == 2:
        d.rectangle([0, 20, 1024, 30], fill=rgba(PAL["sea"]))
        for x in range(0, 1024, 40):
            d.polygon([(x, 30), (x + 20, 30), (x + 10, 42)], fill=rgba(PAL["sea"]))
    d.rectangle([0, top - SKIRTING, 1024, top + 6], fill=rgba(shade(wall, 0.7)))
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64)
    return floor_inlay(loc, renovated, rgb) if inlay else rgb


# The floor's laid pattern, in the floor's own grid (tiles TILE_W x TILE_D,
# planks a third of a tile wide): a frame of accent tiles or dark boards one
# row in front of the wall and down both sides of the room, and inside it,
# on tiled floors, a small inset square at every corner where four tiles
# meet. Each room takes its accent: the harbour's dark stained boards or,
# renovated, terracotta; the beach's sea-glass and white; the city's slate
# with a brass line. All are mid tones, so a tank's shadow shows on them.
FRAME_COLUMNS = (5, 14)         # the tile columns of the frame's sides
FRAME_ROW = 1                   # the tile row of its back
FLOOR_ACCENTS = {
    (1, False): ((150, 100, 64), (226, 190, 138), None),
    (1, True): ((214, 158, 124), (242, 222, 184), (156, 100, 76)),
    (2, False): ((132, 196, 212), (246, 240, 226), (92, 160, 188)),
    (2, True): ((132, 196, 212), (246, 240, 226), (92, 160, 188)),
    (3, False): ((140, 148, 168), (214, 186, 110), (100, 108, 128)),
    (3, True): ((140, 148, 168), (214, 186, 110), (100, 108, 128)),
}


def floor_grid(ys, xs):
    """The floor's own coordinates of screen pixels: grid x (a tile is
    TILE_W wide) and depth z below the wall's foot, and the scale there."""
    zs = np.maximum(ys - FLOOR_TOP, 0)
    f = floor_scale(zs)
    return 512 + (xs - 512) / f + 400, zs, f


def floor_inlay(loc, renovated, rgb):
    """The room's flat colours (rgb, 768 x 1024 x 3) with the frame and the
    corner insets laid into the floor's rows."""
    accent, line, inset = FLOOR_ACCENTS[(loc, renovated)]
    ys, xs = np.mgrid[0:768, 0:1024].astype(np.float64)
    gx, zs, f = floor_grid(ys, xs)
    floor = ys >= FLOOR_TOP + 7
    c0, c1 = FRAME_COLUMNS
    left, right, back = c0 * TILE_W, (c1 + 1) * TILE_W, FRAME_ROW * TILE_D
    out = rgb.copy()

    def lay(cover, colour):
        a = (np.clip(cover, 0, 1) * floor)[..., None]
        out[:] = out * (1 - a) + np.asarray(colour, dtype=np.float64) * a

    def band(d, width):
        """Coverage of a band `width` grid pixels wide from distance d = 0
        on, softened to a pixel on the screen."""
        return np.clip(np.minimum(d, width - d) * f + 0.5, 0, 1)
    if loc == 1 and not renovated:
        # boards: a dark board across the room and one down each side, a
        # pale fillet along the inside of each
        board = TILE_W / 3
        sides = np.maximum(band(gx - left, board), band(gx - (right - board), board)) * (zs >= back)
        across = np.clip(np.minimum(zs - back, back + board / 2 - zs) + 0.5, 0, 1) * (gx > left) * (gx < right)
        lay(np.maximum(sides, across), accent)
        fillet = np.maximum(band(gx - (left + board), 4), band(gx - (right - board - 4), 4)) * (zs >= back + board / 2)
        fillet = np.maximum(fillet, np.clip(np.minimum(zs - back - board / 2, back + board / 2 + 2 - zs) + 0.5, 0, 1)
                            * (gx > left + board) * (gx < right - board))
        lay(fillet, line)
        return out
    col, row = np.floor(gx / TILE_W), np.floor(zs / TILE_D)
    inside_cols = (col >= c0) & (col <= c1)
    frame = ((col == c0) | (col == c1)) & (row >= FRAME_ROW) | (row == FRAME_ROW) & inside_cols
    # the frame's tiles alternate accent and pale along the frame on the beach
    alternate = loc == 2
    pale = frame & ((col + row) % 2 == 1) if alternate else np.zeros_like(frame)
    lay(frame & ~pale, accent)
    lay(pale, line)
    if not alternate:
        # a line of brass or pale stone along the frame's inner edge
        u, v = gx % TILE_W, zs % TILE_D
        inner = (((col == c0) & (u > TILE_W - 6)) | ((col == c1) & (u < 6))) & (row > FRAME_ROW) \
            | (row == FRAME_ROW) & (v > TILE_D - 4) & (col > c0) & (col < c1)
        lay(inner, line)
    # the small squares where four tiles of the field meet, drawn as
    # diamonds in the floor's perspective
    field = (gx > left + TILE_W) & (gx < right - TILE_W) & (zs > back + TILE_D)
    du = np.abs((gx + TILE_W / 2) % TILE_W - TILE_W / 2)
    dv = np.abs((zs + TILE_D / 2) % TILE_D - TILE_D / 2)
    d = du / 10.0 + dv / 5.0
    lay(np.clip((1 - d) * 6 * f, 0, 1) * field, inset)
    return out


def wall_texture(loc, ys, xs):
    """Brightness of the bare wall's surface: painted boards in the harbour,
    plaster on the beach, striped paper in the city."""
    h, w = ys.shape
    if loc == 1:
        board = (xs // 44).astype(int)
        tone = np.array([rng("board", loc, k).uniform(-0.03, 0.03) for k in range(w // 44 + 1)])
        u = xs % 44
        f = 1 + tone[board] + 0.02 * L.noise(w, h, 40, 120, "boards")
        f = np.where(u < 2, 0.8, np.where(u < 4, 1.06, f))
        return f
    if loc == 2:
        return 1 + 0.04 * L.noise(w, h, 70, 50, "plaster")
    u, v = xs % 64, ys % 64
    f = np.where(u < 26, 0.955, 1.0)
    f = np.where((u == 26) | (u == 0), 0.9, f)
    motif = np.abs(u - 45) + np.abs(v - 32) < 7
    f = np.where(motif & (np.abs(u - 45) + np.abs(v - 32) >= 5), 1.06, f)
    return f + 0.02 * L.noise(w, h, 90, 90, "paper")


def floor_texture(loc, renovated, zs, xs, plain=False):
    """Brightness of the floor: boards or tiles in perspective, each with a
    tone of its own, grout or joints, and a lit edge on the side facing the
    light. plain gives the same boards or tiles for the comics' small rooms,
    with wider joints and without the grain, the lit edges and the tiles'
    tones, which would not show there but would swell the page's PNG; the
    boards keep a flat tone each, or they would read as tiles."""
    h, w = zs.shape
    f = floor_scale(zs)
    wx = 512 + (xs - 512) / f           # the floor's own x, in grid pixels
    gx = wx + 400
    tiles_wide = int(1824 / TILE_W) + 4
    # a comic panel shrinks the room to less than half: its joints are drawn
    # wide enough to stay a line there
    joint_w = 2.6 if plain else 1.0
    if loc == 1 and not renovated:
        plank = np.floor(gx / 32).astype(int) + 40
        shift = np.array([rng("plank shift", k).randrange(0, 160) for k in range(200)])
        run = np.floor((zs + shift[plank]) / 160).astype(int)
        tone = np.array([[rng("plank", k, j).uniform(-0.05, 0.05) for j in range(6)] for k in range(200)])
        if plain:
            u = (gx % 32) * f
            joint = (u < joint_w) | ((zs + shift[plank]) % 160 < joint_w)
            return np.where(joint, 0.84, 1 + 0.6 * tone[plank, run])
        # grain: stripes along each board, bent by a slow noise; finer noise
        # would cost more in the PNG than it shows
        phase = np.array([rng("plank grain", k).uniform(0, 6.3) for k in range(200)])
        bend = 2.2 * L.noise(w, h, 60, 40, "grain bend")
        streak = np.abs((gx % 32 + phase[plank] + bend) % 10.5 - 5) < 0.45
        out = 1 + tone[plank, run] - 0.045 * streak
        u = (gx % 32) * f
        joint = (u < 1.1) | ((zs + shift[plank]) % 160 < 1.5)
        out = np.where(joint, 0.84, np.where(u < 2.3, out + 0.05, out))
        return out
    col = np.floor(gx / TILE_W).astype(int) + 20
    row = np.floor(zs / TILE_D).astype(int)
    tone = np.array([[rng("tile", loc, c, r).uniform(-0.045, 0.045) for r in range(12)] for c in range(tiles_wide + 40)])
    if plain:
        u, v = (gx % TILE_W) * f, zs % TILE_D
        return np.where((u < joint_w) | (v < joint_w), 0.84, 1.0)
    out = 1 + tone[col, row] + 0.018 * L.noise(w, h, 40, 24, "tiles", loc)
    if renovated and loc != 2:      # location 2 changes only its upper wall
        out = np.where((col + row) % 2, out * 0.9, out)
    u, v = (gx % TILE_W) * f, zs % TILE_D
    grout = (u < 1.6) | (v < 1.6)
    edge = (u < 3.2) | (v < 3.4)
    return np.where(grout, 0.82, np.where(edge, out + 0.05, out))


def room_light(loc, ys, xs):
    """The light of the room, from the windows at the upper left: brightest
    there, dimmer to the right, darker into both corners, along the ceiling,
    at the wall's foot and on the floor beside it."""
    top = FLOOR_TOP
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
    windows = [box for kind, box in ROOM_FEATURES[loc] if kind == "window"]
    windows += [(l, t, r, b) for l, t, r, b, _ in SEA_WINDOWS.get(loc, [])]
    for l, t, r, b in windows:
        mid = (l + r) / 2
        for pl, pr in ((l + 6, mid - 3), (mid + 3, r - 6)):
            z0 = 10 + (FLOOR_TOP - b) * 0.35
            z1 = z0 + (b - t) * 1.4
            s0, s1 = 0.55 * z0 + 20, 0.75 * z1 + 30
            panes.append([(pl + s0, FLOOR_TOP + z0), (pr + s0, FLOOR_TOP + z0),
                          (pr + s1 + (pr - pl) * 0.5, FLOOR_TOP + z1), (pl + s1, FLOOR_TOP + z1)])
    if not windows:
        # the panes of a high window off the picture's left edge, fainter
        for k in range(2):
            panes.append([(0, FLOOR_TOP + 40 + 70 * k), (40, FLOOR_TOP + 40 + 70 * k),
                          (150, FLOOR_TOP + 95 + 70 * k), (0, FLOOR_TOP + 95 + 70 * k)])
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


# Rugs and inlays on the floor of each location (left, top, right, bottom on
# the screen, and the pattern), clear of the panel and the discard spot.
# The small ones lie between the places of the tanks, their shadows, the
# pet's stand and the music stand; the centre pieces (the harbour's compass,
# the beach's mat, the city's inlay round the pet's stand) reach under the
# tanks about the floor's middle, which the bought tanks cover in part, in
# mid and pale tones that the tanks' shadows darken. They lie flat, so the
# heroine may walk over them.
FLOOR_RUGS = {
    1: [((500, 652, 684, 744), "compass"), ((22, 286, 172, 362), "braid")],
    2: [((420, 440, 690, 606), "shells"), ((498, 648, 644, 728), "round"), ((850, 414, 1010, 496), "stripes")],
    3: [((392, 318, 700, 612), "harlequin"), ((470, 600, 584, 768), "runner"), ((12, 446, 138, 510), "medallion")],
}


# Rugs set into the floor rather than lying on it: they cast no lip.
INLAID = {"compass", "harlequin"}


def rug_pattern(kind, u, v, size=(1.0, 1.0)):
    """Colour (h, w, 3) and coverage (h, w) of a rug at rug coordinates u, v
    in 0..1 across and along it; size: the rug's width and depth on the
    floor in grid pixels, for the patterns that keep their shapes round."""
    sand, coral, sea, foam = (np.array(PAL[k], dtype=np.float64) for k in ("sand", "coral", "sea", "foam"))
    out = np.zeros(u.shape + (3,))
    if kind == "shells":
        return shell_mat(u * size[0], v * size[1], size)
    if kind == "harlequin":
        return harlequin_inlay(u * size[0], v * size[1], size)
    if kind == "round":
        r = np.hypot(u - 0.5, v - 0.5) * 2
        cover = r <= 1
        ring = np.floor(r * 9).astype(int)
        out[:] = np.where((ring % 3 == 1)[..., None], shade(PAL["sand"], 0.9), sand)
        out = np.where((ring == 5)[..., None], coral, out)
        out = np.where((ring == 7)[..., None], sea, out)
        # the coil of the woven cord
        out *= (1 - 0.05 * ((r * 54) % 1 < 0.35))[..., None]
        return out, cover & (r > -1)
    if kind == "stripes":
        cover = (u >= 0) & (u <= 1) & (v >= 0) & (v <= 1)
        band = np.floor(u * 9).astype(int)
        cols = [foam, sea, foam, coral, foam, coral, foam, sea, foam]
        for k, c in enumerate(cols):
            out = np.where((band == k)[..., None], c, out)
        fringe = (v < 0.06) | (v > 0.94)
        out = np.where(fringe[..., None], np.array(shade(PAL["sand"], 1.05)), out)
        out *= (1 - 0.04 * ((v * 60) % 1 < 0.5))[..., None]
        return out, cover
    if kind == "braid":
        # an oval rag rug braided from strips of the harbour's colours
        r = np.hypot((u - 0.5) * 2, (v - 0.5) * 2)
        cover = r <= 1
        ring = np.floor(r * 11).astype(int)
        cols = [np.array(c, dtype=np.float64) for c in ((222, 204, 166), (126, 154, 178), (190, 126, 104),
                                                         (222, 204, 166), (152, 168, 146), (126, 154, 178))]
        for k in range(11):
            out = np.where((ring == k)[..., None], cols[k % len(cols)], out)
        out = np.where((ring == 10)[..., None], np.array((88, 112, 140), dtype=np.float64), out)
        # the plaits of each strip
        a = np.arctan2(v - 0.5, u - 0.5)
        out *= (1 - 0.09 * (((a * 6 + r * 40) % 1) < 0.4))[..., None]
        return out, cover
    if kind == "compass":
        return compass_rose(u, v)
    cover = (u >= 0) & (u <= 1) & (v >= 0) & (v <= 1)
    wine, gold = np.array((168, 72, 86), dtype=np.float64), np.array(PAL["sun"], dtype=np.float64)
    if kind == "runner":
        edge = np.minimum(np.minimum(u, 1 - u) * 4, np.minimum(v, 1 - v) * 12)
        out[:] = np.array((196, 96, 104), dtype=np.float64)
        out = np.where((edge < 0.5)[..., None], wine, out)
        out = np.where(((edge > 0.28) & (edge < 0.38))[..., None], gold, out)
        diamond = (np.abs(u - 0.5) * 3 + np.abs((v * 5) % 1 - 0.5) * 2) < 0.55
        out = np.where((diamond & (edge > 0.5))[..., None], mix(PAL["sun"], (196, 96, 104), 0.35), out)
        return out, cover
    # medallion: a round tile of pale marble set in the stone floor
    r = np.hypot(u - 0.5, v - 0.5) * 2
    cover = r <= 1
    out[:] = np.array((226, 224, 232), dtype=np.float64)
    a = np.arctan2(v - 0.5, u - 0.5)
    star = r < 0.75 * (0.55 + 0.45 * np.abs(np.cos(a * 4)))
    out = np.where(star[..., None], np.array(PAL["sea"], dtype=np.float64) * 0.6 + 255 * 0.4, out)
    out = np.where(((r > 0.82) & (r < 0.9))[..., None], np.array(PAL["stone"], dtype=np.float64), out)
    out = np.where((r < 0.14)[..., None], gold, out)
    return out, cover


def compass_rose(u, v):
    """A compass rose of dark and pale wood set into the harbour's boards:
    a ringed disc, four long points and four short ones, each point's
    halves in the two woods, and a brass stud at the middle."""
    dark, pale = np.array(PAL["wood_dark"], dtype=np.float64), np.array((236, 206, 156), dtype=np.float64)
    sea, brass = np.array((64, 110, 146), dtype=np.float64), np.array(PAL["sun"], dtype=np.float64)
    x, y = (u - 0.5) * 2, (v - 0.5) * 2
    r = np.hypot(x, y)
    a = np.arctan2(y, x)
    out = np.zeros(u.shape + (3,))
    out[:] = mix(PAL["sand_dark"], (236, 206, 156), 0.5)
    out = np.where(((r > 0.86) & (r <= 1))[..., None], dark, out)
    out = np.where(((r > 0.78) & (r <= 0.83))[..., None], sea, out)
    # a point: reach falls from its tip to the waist between points
    def points(n, turn, tip, waist):
        k = (a - turn) * n / (2 * np.pi)
        off = np.abs(k - np.round(k)) * 2        # 0 at a tip, 1 between two
        reach = tip - (tip - waist) * off
        side = (k - np.round(k)) > 0
        return r < reach * (1 - off) + waist * off, side
    for n, turn, tip, waist in ((4, np.pi / 4, 0.58, 0.2), (4, 0.0, 0.8, 0.24)):
        inside, side = points(n, turn, tip, waist)
        out = np.where((inside & side)[..., None], dark, out)
        out = np.where((inside & ~side)[..., None], pale, out)
    out = np.where((r < 0.09)[..., None], brass, out)
    return out, r <= 1


def scallop(x, y, r):
    """A scallop shell of radius r with its hinge at the origin, opening
    away from the viewer (y grows towards the viewer): its cover, the
    shade of its ribs (0 or 1) and its rim."""
    dy = -y + 0.3 * r
    a = np.arctan2(x, dy)
    d = np.hypot(x, dy)
    edge = r * (1 - 0.05 * np.abs(np.sin(a * 11 * np.pi / 2.5)))
    fan = (d < edge) & (np.abs(a) < 1.25) & (dy > 0)
    ears = (np.abs(x) < 0.3 * r) & (dy > 0) & (dy < 0.3 * r - 0.5 * np.abs(x))
    rib = (np.floor((a + 1.25) * 11 / 2.5) % 2 == 1) & (d > 0.2 * r)
    rim = fan & (d > edge - 0.09 * r)
    return fan | ears, rib & fan, rim


def shell_mat(x, y, size):
    """The beach's big sea-grass mat: a basket weave of pale rush inside a
    border of sea glass and white with a dotted line of foam, a coral
    scallop in the middle and a small sea-blue one in each corner of the
    field. x, y in grid pixels on the floor."""
    w, h = size
    dist = np.minimum(np.minimum(x, w - x), np.minimum(y, h - y))
    corner = np.hypot(np.maximum(18 - np.minimum(x, w - x), 0), np.maximum(18 - np.minimum(y, h - y), 0))
    cover = (dist >= 0) & (corner <= 18)
    rush, glass, white = np.array((226, 204, 150.0)), np.array((132, 196, 212.0)), np.array((246, 240, 226.0))
    out = np.zeros(x.shape + (3,))
    out[:] = rush
    # the weave: squares of three strands, each square across its neighbours
    cell = 16.0
    across = (np.floor(x / cell) + np.floor(y / cell)) % 2 == 0
    strand = np.where(across, y % (cell / 3), x % (cell / 3)) / (cell / 3)
    out *= (1 - 0.07 * (strand < 0.25) + 0.03 * (strand > 0.6))[..., None]
    out = np.where((dist < 26)[..., None], glass, out)
    out = np.where(((dist > 7) & (dist < 11))[..., None], white, out)
    # foam dots along the border's middle
    along = np.where(np.minimum(x, w - x) < np.minimum(y, h - y), y, x)
    dots = (np.abs(dist - 18) < 3) & (np.abs(along % 22 - 11) < 3.5)
    out = np.where(dots[..., None], white, out)
    out = np.where(((dist >= 26) & (dist < 29))[..., None], np.array((92, 160, 188.0)), out)
    r = min(w, h) * 0.2
    shells = [((w / 2, h / 2 + r * 0.25), r, np.array(PAL["coral"], dtype=np.float64), np.array((252, 176, 150.0)))]
    for cx, cy in ((62, 62), (w - 62, 62), (62, h - 62), (w - 62, h - 62)):
        shells.append(((cx, cy + 7), 22, np.array(PAL["sea"], dtype=np.float64), np.array((150, 206, 226.0))))
    for (cx, cy), rr, dark, light in shells:
        inside, rib, rim = scallop(x - cx, y - cy, rr)
        out = np.where(inside[..., None], light, out)
        out = np.where((rib | rim)[..., None], mix(light, dark, 0.7), out)
    return out, cover


def harlequin_inlay(x, y, size):
    """The city's stone inlay round the pet's stand: a field of pale marble
    and dove-grey lozenges with a brass stud where four meet, framed by a
    band of slate with a brass line, like the floor's own frame. x, y in
    grid pixels on the floor."""
    w, h = size
    dist = np.minimum(np.minimum(x, w - x), np.minimum(y, h - y))
    cover = dist >= 0
    marble, dove = np.array((230, 228, 236.0)), np.array((190, 196, 212.0))
    slate, brass = np.array((128, 136, 158.0)), np.array((214, 186, 110.0))
    s = 64.0
    cx, cy = x - w / 2, y - h / 2
    i, j = np.floor((cx + cy) / s + 0.5), np.floor((cx - cy) / s + 0.5)
    out = np.where(((i + j) % 2 == 0)[..., None], marble, dove)
    # the studs where four lozenges meet, and a fine joint round each
    pu, pv = (cx + cy) / s + 0.5 - i, (cx - cy) / s + 0.5 - j
    stud = np.hypot(np.minimum(pu, 1 - pu), np.minimum(pv, 1 - pv)) < 0.09
    joint = np.minimum(np.minimum(pu, 1 - pu), np.minimum(pv, 1 - pv)) * s < 1.2
    out = np.where(joint[..., None], mix(dove, slate, 0.5), out)
    out = np.where(stud[..., None], brass, out)
    out = np.where((dist < 30)[..., None], slate, out)
    out = np.where(((dist > 12) & (dist < 17))[..., None], mix(slate, marble, 0.45), out)
    out = np.where(((dist >= 30) & (dist < 35))[..., None], brass, out)
    return out, cover


def stand_shadow(img):
    """The soft shadow of the pet's stand on the floor of location 3, spread
    to the right, away from the light."""
    l, r, foot = PET_STAND_FOOT
    x, y = PET_STAND_AT
    span = r - l
    m = Image.new("L", img.size, 0)
    ImageDraw.Draw(m).ellipse([x + l - span * 0.06, y + foot - 9, x + r + span * 0.35, y + foot + 7], fill=120)
    m = np.asarray(m.filter(ImageFilter.GaussianBlur(6)), dtype=np.float64)[..., None] / 255.0
    a = np.asarray(img.convert("RGB"), dtype=np.float64)
    img.paste(L.to_image(a * (1 - 0.75 * m)), (0, 0))


def lay_rugs(img, loc, light):
    """Paints the rugs of a location onto its floor in the floor's
    perspective, under the room's light (light: the brightness factor of
    every pixel), each with a thin shaded lip towards the viewer and the
    right, where it lies on the floor."""
    ss = 3
    for (l, t, r, b), kind in FLOOR_RUGS.get(loc, []):
        assert S.is_clear(loc, (l, t, r, b)), (loc, kind)
        zt, zb = t - FLOOR_TOP, b - FLOOR_TOP
        mid = floor_scale((zt + zb) / 2)
        wx0, wx1 = 512 + (l - 512) / mid, 512 + (r - 512) / mid
        # the rug's box with room for its lip and the perspective's spread
        x0, x1, y1 = max(0, l - 12), min(1024, r + 12), min(768, b + 3)
        ys, xs = np.mgrid[t * ss:y1 * ss, x0 * ss:x1 * ss].astype(np.float64) / ss
        z = ys - FLOOR_TOP
        wx = 512 + (xs - 512) / floor_scale(z)
        colour, cover = rug_pattern(kind, (wx - wx0) / (wx1 - wx0), (z - zt) / (zb - zt), (wx1 - wx0, 2 * (zb - zt)))
        h, w = y1 - t, x1 - x0
        cover = cover.astype(np.float64)
        alpha = cover.reshape(h, ss, w, ss).mean(axis=(1, 3))
        rgb = (colour * cover[..., None]).reshape(h, ss, w, ss, 3).sum(axis=(1, 3))
        rgb = rgb / np.maximum(alpha * ss * ss, 1e-6)[..., None]
        below = np.asarray(img.convert("RGB"), dtype=np.float64)[t:y1, x0:x1]
        # the lip: floor just below and right of the rug's edge
        lip = np.clip(np.pad(alpha, ((2, 0), (2, 0)))[:h, :w] - alpha, 0, 1) * (kind not in INLAID)
        out = below * (1 - alpha[..., None]) + L.lit(rgb, light[t:y1, x0:x1]) * alpha[..., None]
        img.paste(L.to_image(out * (1 - 0.25 * lip[..., None])), (x0, t))


def location(loc, renovated=False, comic=False):
    """The shop room: back wall, windows (the sea windows of locations 1 and 2
    lie under the wave masks), floor with its discard spot, lit from the
    windows at the upper left. renovated gives the better floor and wall of
    the higher decoration levels. comic gives the room of the comic panels:
    without the discard spot, the sea windows and the name board, which lie
    at the screen's edges or blur at a panel's size, and with windows where
    a panel shows them whole."""
    top = FLOOR_TOP
    ys, xs = np.mgrid[0:768, 0:1024].astype(np.float64)
    floor_rows = ys >= top + 7
    zs = np.maximum(ys - top, 0)
    if comic:
        # a comic panel shows the room small: its light and grain would not
        # read there
        factor = np.where(floor_rows, floor_texture(loc, renovated, zs, xs, plain=True), 1.0)
    else:
        texture = np.where(ys < top - SKIRTING, wall_texture(loc, ys, xs), 1.0)
        texture = np.where(floor_rows, floor_texture(loc, renovated, zs, xs), texture)
        light = room_light(loc, ys, xs) + 0.2 * daylight(loc) * floor_rows
        factor = texture * light
    if loc == 2 and not comic:
        # the porthole's mask paints the plain wall round its ring: the wall
        # under it stays plain too, and the light fades in around it
        boxes = [[(l, t), (r, t), (r, b), (l, b)] for l, t, r, b in S.wave_frames(loc)]
        wider = [[(l - 10, t - 10), (r + 10, t - 10), (r + 10, b + 10), (l - 10, b + 10)] for l, t, r, b in S.wave_frames(loc)]
        plain = np.maximum(L.soft_mask(1024, 768, boxes, 0), L.soft_mask(1024, 768, wider, 8))
        factor = 1 + (factor - 1) * (1 - plain)
    img = L.to_image(L.lit(flat_room(loc, renovated), factor))
    if not comic:
        lay_rugs(img, loc, light)
        if loc == 3:
            stand_shadow(img)
    features = (COMIC_ROOM_FEATURES if comic else ROOM_FEATURES)[loc]
    shelves = [] if comic else [box for _, box in S.jar_shelves(loc)]
    L.drop_shadows(img, [box for kind, box in features if kind not in STANDING] + shelves)
    d = ImageDraw.Draw(img)
    if not comic:
        discard_spot(d, loc)
    for kind, (l, t, r, b) in features:
        if kind in STANDING:
            img.alpha_composite(L.grounded(L.modelled(STANDING[kind]()))(r - l, b - t), (l, t))
        elif kind == "window":
            room_window(img, (l, t, r, b))
        elif kind == "name board":
            d.rounded_rectangle([l, t, r - 1, b - 1], 6, fill=rgba(PAL["wood"]), outline=INK, width=2)
            d.line([(l + 4, t + 2), (r - 5, t + 2)], fill=rgba(shade(PAL["wood"], 1.3)))
            d.rounded_rectangle([l + 3, t + 3, r - 4, b - 4], 4, outline=rgba(shade(PAL["wood"], 0.7)), width=1)
            text_center(d, ((l + r) / 2, (t + b) / 2 + 1), LOCATION_NAMES[loc - 1], 14, PAL["white"], True, PAL["ink"], 2)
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
            fw, fh = (r - l) * 5 // 7, (b - t) * 3 // 7
            img.alpha_composite(P.fish(kind, fw, fh, -1, 0.3), ((l + r - fw) // 2, (t + b - fh) // 2))
    for l, t, r, b in shelves:
        # a board on two brackets under each jar on the wall
        for x in (l + 6, r - 7):
            d.polygon([(x - 2, b), (x + 2, b), (x + 2, b + 5), (x, b + 7)], fill=rgba(PAL["wood_dark"]), outline=INK)
        d.rectangle([l, t, r - 1, b - 1], fill=S.SHELF_WOOD + (255,), outline=INK)
        d.line([(l + 1, t + 1), (r - 2, t + 1)], fill=rgba(shade(S.SHELF_WOOD, 1.2)))
    if comic:
        return img
    if loc in (1, 2):
        for l, t, r, b, horizon in SEA_WINDOWS[loc]:
            if loc == 1:    # the porthole of location 2 has its ring in the mask
                d.rectangle([l - 3, t - 3, r + 3, b + 3], fill=rgba(PAL["wood_dark"]))
            l, t, r, b = inside_frames((l, t, r, b), S.wave_frames(loc))
            # the sky pales towards the horizon along the line of colours
            # from the water's to the foam's, which the data check knows
            for y in range(t, horizon + 1):
                d.line([(l, y), (r - 1, y)], fill=rgba(mix(PAL["water"], PAL["foam"], 0.5 * (y - t) / max(1, horizon - t))))
            d.rectangle([l, horizon, r - 1, b - 1], fill=rgba(PAL["sea"]))
    return img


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


# Where the shop draws the pet's stand in location 3 (from the pet's base
# point) and the part of its cell the stand's foot spans.
PET_STAND_AT = (T.PET_AT[3][0] - 2, T.PET_AT[3][1] + 80)
PET_STAND_FOOT = (10, 127, 150)


def location_updates_1():
    """Renovated lower room of location 1 (400-960), renovated upper wall of
    location 2 (101-358) and the smaller pieces in the top rows."""
    img = new(1024, 960)
    if not CELLS_ONLY:
        img.alpha_composite(location(1, True).crop((0, 208, 1024, 768)), (0, 400))
        img.alpha_composite(location(2, True).crop((0, 0, 1024, 257)), (0, 101))
    note_cells(img, [(0, 1024, 400, 960), (0, 1024, 101, 358)])
    return atlas_onto(img, S.room_pieces("LOCATION_UPDATES_1", PR.piece_regions(1)))


def location_updates_2():
    img = new(512, 955)
    atlas_onto(img, S.room_pieces("LOCATION_UPDATES_2", PR.piece_regions(2)))
    # brushes standing in each room: location 1, 2 and 3
    brushes = [(l, r, t, b, lambda w, h, n=n: P.brush(n, w, h))
               for (l, r, t, b), n in (((0, 49, 855, 920), 1), ((51, 101, 857, 914), 2), ((101, 156, 859, 922), 1),
                                       ((158, 209, 860, 918), 2), ((211, 249, 836, 892), 1), ((249, 302, 836, 891), 2))]
    return atlas_onto(img, S.confine("LOCATION_UPDATES_2", brushes))


def sea_wave_mask():
    """Window frames laid over the waves: 31-34 location 1 (plain, then with
    flower box or curtain), 35 the porthole of location 2."""
    frame = L.modelled(PR.window_mask, outline=70)
    return atlas(429, 89, [(0, 90, 0, 89, lambda w, h: frame(w, h, "left", False)),
                           (91, 179, 0, 89, lambda w, h: frame(w, h, "left", True)),
                           (181, 269, 0, 89, lambda w, h: frame(w, h, "right", False)),
                           (271, 359, 0, 89, lambda w, h: frame(w, h, "right", True)),
                           (361, 429, 0, 84, lambda w, h: PR.porthole_mask(w, h, lambda y: wall_colour(2, 62 + y)))])


# The rows the turtles swim along (their y; a turtle's picture hangs below
# it, so its track runs through the picture's middle) and where the beach
# meets the sea on those rows; below them the shore bends away, so that the
# count of saved turtles (centred at x 900 from y 725) stands on deep water.
BONUS_ROWS = (615, 640, 665)
BONUS_SHORE_X = 800


def bonus_location():
    """Sky, the sea behind the beach, the beach with the turtles' three tracks
    from their nest on the left to the water on the right. The sun stands
    high on the left: the sand is brightest there, clouds and dunes are
    shaded on their lower right, the sea deepens away from the shore."""
    w, h = 1024, 768
    horizon = 420
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    # the sky pales to the horizon and glows around the sun
    sun = (140, 100)
    glow = np.exp(-np.hypot(xs - sun[0], ys - sun[1]) / 110.0)
    t = np.clip(ys / horizon, 0, 1)
    sky = np.array((104, 176, 240), dtype=np.float64) * (1 - t[..., None]) + np.array((214, 236, 250)) * t[..., None]
    sky = sky + (np.array((255, 246, 214)) - sky) * L.steps(0.6 * glow, 0.02)[..., None]
    # the sea: light at the horizon, deeper towards the viewer, lighter again over the shallows
    sea_t = np.clip((ys - horizon) / (h - horizon), 0, 1)
    shore = [(0, 500), (300, 494), (600, 502), (760, 520), (BONUS_SHORE_X + 30, 560),
             (BONUS_SHORE_X + 50, 620), (BONUS_SHORE_X + 20, 680), (BONUS_SHORE_X - 70, 768)]
    beach = L.soft_mask(w, h, [shore + [(0, 768)]], 0) > 0.5
    shallows = L.blurred(beach, 26)
    depth = L.steps(np.clip(0.15 + 0.85 * sea_t - 0.9 * shallows, 0, 1), 1 / 40.0)
    sea = np.array(PAL["sea"], dtype=np.float64) + (np.array(PAL["deep"]) - np.array(PAL["sea"])) * depth[..., None]
    sea = sea + (np.array((70, 190, 200)) - sea) * L.steps(np.clip(shallows * 1.3, 0, 0.7), 0.05)[..., None]
    px = np.where((ys < horizon)[..., None], sky, sea)
    img = L.to_image(px)
    d = ImageDraw.Draw(img)
    # the sun, lit on its upper left
    d.ellipse([sun[0] - 60, sun[1] - 60, sun[0] + 60, sun[1] + 60], fill=rgba(PAL["sun"]))
    d.ellipse([sun[0] - 48, sun[1] - 52, sun[0] + 30, sun[1] + 26], fill=rgba(shade(PAL["sun"], 1.25)))
    # clouds: puffs lit from above on the left, grey-blue underneath; their
    # light parts stay a blue-grey darker than the gulls' white, which would
    # vanish against white clouds
    clouds = new(w, h)
    cd = ImageDraw.Draw(clouds)
    for k in range(4):
        x, y = 260 + k * 170, 80 + (k % 2) * 40
        for dx, dy, r in ((0, 18, 26), (34, 6, 34), (74, 12, 30), (104, 22, 22), (52, 26, 30)):
            cd.ellipse([x + dx - r + 20, y + dy - r + 12, x + dx + r + 20, y + dy + r + 12], fill=(168, 186, 216, 255))
        for dx, dy, r in ((0, 14, 24), (34, 2, 31), (74, 8, 27), (104, 18, 19), (52, 20, 26)):
            cd.ellipse([x + dx - r + 18, y + dy - r + 10, x + dx + r + 18, y + dy + r + 10], fill=(208, 220, 238, 255))
    img.alpha_composite(clouds.filter(ImageFilter.GaussianBlur(0.8)))
    d = ImageDraw.Draw(img)
    # waves on the open sea: a lit crest above a darker trough
    for k, y in enumerate(range(horizon + 10, 490, 22)):
        x0 = (k * 137) % 300
        for x in range(x0, 1024, 300):
            d.arc([x, y + 2, x + 60, y + 16], 200, 340, fill=rgba(shade(PAL["sea"], 0.8)), width=3)
            d.arc([x, y, x + 60, y + 14], 200, 340, fill=rgba(PAL["foam"]), width=3)
    for k, y in enumerate(range(560, 700, 40)):
        x = BONUS_SHORE_X + 90 + (k % 2) * 50
        d.arc([x, y + 2, x + 60, y + 16], 200, 340, fill=rgba(shade(PAL["deep"], 0.8)), width=3)
        d.arc([x, y, x + 60, y + 14], 200, 340, fill=rgba(PAL["foam"]), width=3)
    # the beach: wet sand along the water, dry sand brightest towards the sun
    d.polygon(shore + [(0, 768)], fill=rgba(shade(PAL["sand"], 0.84)))
    d.line(shore, fill=rgba(PAL["foam"]), width=8)
    dry = [(x - (14 if x > 700 else 0), y + 14) for x, y in shore] + [(0, 768)]
    sand = L.soft_mask(w, h, [dry], 0)
    dunes = 1.4 * L.noise(w, h, 150, 44, "bonus dunes")
    light = 1.08 - 0.16 * np.clip(np.hypot(xs / w, (ys - 500) / 400.0), 0, 1.2) + L.relief(dunes * 8, 0.05) - 1
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64)
    dry_sand = L.lit(np.broadcast_to(np.array(PAL["sand"], dtype=np.float64), rgb.shape), L.steps(light, 0.02))
    img = L.to_image(np.where((sand > 0.5)[..., None], dry_sand, rgb))
    d = ImageDraw.Draw(img)
    # the nest: a hollow, shaded under its upper-left rim
    d.ellipse([-60, 580, 70, 700], fill=rgba(shade(PAL["sand_dark"], 0.86)), outline=rgba(shade(PAL["sand_dark"], 0.8)), width=3)
    d.ellipse([-52, 592, 67, 698], fill=rgba(shade(PAL["sand_dark"], 1.14)))
    # the tracks: a furrow, its upper wall in shade and its lower lit, with flipper prints
    track = rgba(shade(PAL["sand"], 0.88))
    prints = rgba(shade(PAL["sand_dark"], 0.85))
    for row in BONUS_ROWS:
        y = row + B.TURTLE_SIZE[1] // 2
        d.line([(60, y), (BONUS_SHORE_X, y)], fill=track, width=8)
        d.line([(60, y - 3), (BONUS_SHORE_X, y - 3)], fill=rgba(shade(PAL["sand"], 0.8)), width=2)
        d.line([(60, y + 4), (BONUS_SHORE_X, y + 4)], fill=rgba(shade(PAL["sand"], 1.12)), width=1)
        for k, x in enumerate(range(70, BONUS_SHORE_X - 10, 22)):
            side = 1 if k % 2 else -1
            d.ellipse([x, y + side * 7 - 2, x + 9, y + side * 7 + 2], fill=prints)
    return img


# Where each location's name stands (its centre), on its own island, clear of
# the level dots, their marks and the heroine marker standing on the current one.
MAP_LABELS = [("Harbour", (640, 548)), ("Beach", (700, 310)), ("City", (300, 120))]
MAP_LABEL_SIZE = 28
MAP_TITLE = ("Map", (110, 36))


# The middle of the map marks in their cells: the game lays a mark's cell with
# its top-left corner on the level's point (the large one 5 px left and 6 px
# higher), so the dot and the mark share this centre.
MAP_MARK_CENTRE = (15, 12)
# Marks stay this small inside their cells, transparent around them, so that
# the two closest points (beach level 27 and city level 32, 13 px apart) give
# two marks apart, and a level's large mark leaves the dot beside it free.
MAP_MARK_SIZE = 10
MAP_DOT_RADIUS = 3
# The dots of the first level of each location: coral, a little larger.
MAP_FIRST_DOT_RADIUS = 4


def map_dots():
    """The level dots of the map picture as (centre x, centre y, radius): the
    middle of the map mark the game lays on each passed level."""
    cx, cy = MAP_MARK_CENTRE
    return [(x + cx, y + cy, MAP_FIRST_DOT_RADIUS if k in (0, 15, 30) else MAP_DOT_RADIUS)
            for k, (x, y) in enumerate(MAP_POINTS)]


def map_label_boxes():
    """(text, left, top, right, bottom) of each name on the map, the title
    included, with its outline."""
    out = []
    for text, (x, y), size in [(t, xy, MAP_LABEL_SIZE) for t, xy in MAP_LABELS] + [MAP_TITLE + (40,)]:
        l, t, r, b = font(size, True).getbbox(text, anchor="mm", stroke_width=3)
        out.append((text, x + l, y + t, x + r, y + b))
    return out


def map_screen():
    dots = map_dots()
    centres = [(x, y) for x, y, _ in dots]
    lines = MA.path_lines(dots)
    clear = [(x - r - 10, y - r - 10, x + r + 10, y + r + 10) for x, y, r in dots]
    clear += [(min(p[0] for p in line) - 8, min(p[1] for p in line) - 8,
               max(p[0] for p in line) + 8, max(p[1] for p in line) + 8) for _, line in lines]
    clear += [box for _, *box in map_label_boxes()]
    img = MA.paint_lands(1024, 768, centres, clear)
    # the path, its bridges and dots lie a little above the ground: they
    # cast a soft shadow down and right, away from the light
    layer = new(1024, 768)
    d = ImageDraw.Draw(layer)
    # a plank bridge where the path leaves one location's island for the next
    for loc, line in lines:
        if not loc:
            d.line(line, fill=rgba(PAL["wood_dark"]), width=9)
    for loc, line in lines:
        d.line(line, fill=rgba(MA.LAND[loc]["path"] if loc else PAL["white"]), width=MA.PATH_WIDTH, joint="curve")
    for k, (x, y, r) in enumerate(dots):
        rim = MA.LAND[MA.location_of(k)]["rim"]
        first = k in (0, 15, 30)
        d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(PAL["coral"] if first else PAL["white"]), outline=rgba(rim))
    img = L.layer_shadow(img, layer, (2, 3), 1.5, 0.3)
    d = ImageDraw.Draw(img)
    for text, (x, y) in MAP_LABELS:
        text_center(d, (x, y), text, MAP_LABEL_SIZE, PAL["white"], True, PAL["ink"], 3)
    text_center(d, MAP_TITLE[1], MAP_TITLE[0], 40, PAL["sun"], True, PAL["ink"], 3)
    return img


# Each comic panel: its caption, what the picture shows, the heroine's pose
# and where she stands (the share of the panel's width at her middle).
# Scenes: "shop1" to "shop3" the shop of that location (its mat names it),
# "grandpa" Grandpa in his dusty old shop, "dusty" its tanks under dust and
# cobwebs, "cleaning" the tanks half cleaned, "door" the first customer at the
# door, "open" the door with its OPEN sign, "machine" the interior machine,
# "sea" a big tank of fish ("care" with their homes, food and medicine), "success" the harbour shop
# full of customers, "letter" the letter about the beach shop ("letter_city"
# the call to the city), "packing" aquariums going into boxes, "customers"
# customers at the tanks, "hall" the city's hall of great tanks, "talk"
# visitors marvelling at the city aquarium, "party" Mira's friends at a party.
COMIC_PANELS = {
    1: [("Grandpa leaves his old fish shop to Mira.", "grandpa", "stand", 0.16),
        ("It is dusty... but full of empty aquariums!", "dusty", "glance", 0.84),
        ("Mira: I will make it the best shop in town!", "shop1", "cheer", 0.16),
        ("The first customer is already at the door.", "door", "glance", 0.16)],
    2: [("Mira cleans the aquariums one by one.", "cleaning", "work", 0.84),
        ("She tries out the interior machine.", "machine", "work", 0.16),
        ("Fish need interiors, food and care.", "care", "hold", 0.84),
        ("Time to open the shop!", "open", "cheer", 0.16)],
    3: [("The harbour shop is a big success!", "success", "cheer", 0.16),
        ("A letter: a shop on the beach is for sale.", "letter", "hold", 0.16),
        ("Mira packs the aquariums.", "packing", "hold", 0.84),
        ("Welcome to the beach shop!", "shop2", "cheer", 0.16)],
    4: [("The beach customers love Mira's fish.", "customers", "stand", 0.84),
        ("The city aquarium calls!", "letter_city", "glance", 0.16),
        ("A big hall for rare fish.", "hall", "stand", 0.84),
        ("Welcome to the city aquarium!", "shop3", "cheer", 0.16)],
    5: [("The city aquarium is the talk of the town.", "talk", "stand", 0.16),
        ("Mira's friends throw a party.", "party", "cheer", 0.84),
        ("Thank you for playing!", "sea", "cheer", 0.16),
        ("The end... for now.", "shop3", "stand", 0.84)],
}
COMIC_FRAMES = [(30, 30, 500, 370), (524, 30, 994, 370), (30, 394, 500, 680), (524, 394, 994, 680)]
CAPTION_SIZE, CAPTION_MIN_SIZE, CAPTION_PAD = 19, 15, 14
HERO_SCALE = 0.85


def caption_layout(x0, y0, x1, text):
    """Font size and lines of a caption, and its box: the largest size up to
    CAPTION_SIZE at which the text fits the panel on one line, else two
    lines."""
    room = (x1 - x0) - 24 - 2 * CAPTION_PAD
    lines = [text]
    size = CAPTION_SIZE
    while size > CAPTION_MIN_SIZE and font(size, True).getlength(text) > room:
        size -= 1
    if font(size, True).getlength(text) > room:
        size = CAPTION_SIZE
        words = text.split()
        cut = min(range(1, len(words)), key=lambda k: abs(len(" ".join(words[:k])) - len(" ".join(words[k:]))))
        lines = [" ".join(words[:cut]), " ".join(words[cut:])]
    line_h = size + 7
    box = (x0 + 12, y0 + 12, x1 - 12, y0 + 12 + 2 * 12 + line_h * len(lines))
    return size, lines, box


def comic_layout(page):
    """Per panel: the frame, the caption box, the caption's text boxes and the
    heroine's face box, all in screen pixels."""
    out = []
    for (x0, y0, x1, y1), (text, scene, pose, at) in zip(COMIC_FRAMES, COMIC_PANELS[page]):
        size, lines, box = caption_layout(x0, y0, x1, text)
        f = font(size, True)
        line_h = size + 7
        texts = []
        for k, line in enumerate(lines):
            w = f.getlength(line)
            cy = box[1] + 12 + line_h * k + line_h / 2
            texts.append(((x0 + x1) / 2 - w / 2, cy - size * 0.7, (x0 + x1) / 2 + w / 2, cy + size * 0.7))
        # she stands on the panel's floor, her head (cheering hands included)
        # clear of the caption
        scale = min(HERO_SCALE, (y1 - 6 - (box[3] + 8)) / A.HERO_H)
        hw, hh = int(A.HERO_W * scale), int(A.HERO_H * scale)
        hx = int(x0 + (x1 - x0) * at - hw / 2)
        hy = y1 - hh - 6
        face = (hx + hw * 0.22, hy, hx + hw * 0.82, hy + hh * 0.3)
        pieces = [(name, (x0 + l, y0 + t, x0 + r, y0 + b))
                  for name, (l, t, r, b) in comic_pieces(scene, x1 - x0, y1 - y0, at)]
        out.append(dict(frame=(x0, y0, x1, y1), text=text, scene=scene, pose=pose, at=at, size=size, lines=lines,
                        caption=box, texts=texts, hero=(hx, hy, hw, hh), face=face, pieces=pieces))
    return out


# The location whose room each comic scene shows.
COMIC_ROOMS = {"shop1": 1, "grandpa": 1, "dusty": 1, "cleaning": 1, "door": 1, "open": 1,
               "machine": 1, "success": 1, "packing": 1, "letter": 1, "care": 1,
               "shop2": 2, "customers": 2, "letter_city": 2, "hall": 3, "party": 3, "shop3": 3, "talk": 3, "sea": 3}


# The share of a panel's width the big tank of the panels about the fish
# fills: the rest, on her side, is the floor she stands on beside it. Its
# cabinet reaches down to her knees, so in front of it she would seem to
# stand in its water.
COMIC_TANK_SHARE = 0.66


def comic_tank_box(w, h, at):
    """The water of the big tank in the panels about the fish (left, top,
    right, bottom in the panel), on the side away from her: `at` is the
    share of the panel's width at her middle."""
    l = int(w * 0.04) if at >= 0.5 else int(w * (0.96 - COMIC_TANK_SHARE))
    return l, int(h * 0.25), l + int(w * COMIC_TANK_SHARE), int(h * FLOOR_TOP / NAME_MAT[1]) + 90


def comic_pieces(scene, w, h, at):
    """What a panel of w x h hangs on its wall or stands against it, as
    (name, (left, top, right, bottom)) in the panel: the room's windows and
    paintings and the big tanks with their rims; `at` is where she stands
    (see COMIC_PANELS)."""
    sx, sy = w / 1024, h / NAME_MAT[1]
    out = [(kind, (l * sx, t * sy, r * sx, b * sy)) for kind, (l, t, r, b) in COMIC_ROOM_FEATURES[COMIC_ROOMS[scene]]]
    if scene in ("sea", "care"):
        l, t, r, b = comic_tank_box(w, h, at)
        out.append(("tank", (l - 6, t - 6, r + 6, b + 30)))
    if scene == "hall":
        l, t, r, b = CA.hall_tank_box(w, h, int(h * FLOOR_TOP / NAME_MAT[1]))
        out.append(("hall tank", (l - 6, t - 6, r + 6, b + 6)))
    return out


# The tanks along the back wall of the shop in each scene that shows them:
# their places from the left (0 to 2) that the scene's door, letter or
# machine leave free. The shop keeps its tanks from panel to panel; packing
# puts them into boxes.
COMIC_TANKS = {"grandpa": (0, 1, 2), "dusty": (0, 1, 2), "shop1": (0, 1, 2), "door": (0, 1), "cleaning": (0, 1, 2),
               "machine": (0,), "open": (0, 1), "success": (0, 1, 2), "letter": (0,), "customers": (0, 1, 2),
               "shop3": (0, 1, 2), "talk": (0, 1, 2)}
# Until Mira cleans them the tanks stand under dust; once the shop is open
# they hold fish.
DUSTY_SCENES = ("grandpa", "dusty", "shop1", "door")
STOCKED_SCENES = ("open", "success", "letter", "customers", "shop3", "talk")


def comic_scene(scene, w, h, seed, at):
    """The picture of one comic panel, w x h, showing `scene` (see
    COMIC_PANELS), she standing at `at`."""
    loc = COMIC_ROOMS[scene]
    room = location(loc, comic=True)
    floor_colour = room.getpixel((560, FLOOR_TOP + 24))[:3]
    img = CA.room(room, NAME_MAT[1], w, h)
    d = ImageDraw.Draw(img)
    floor = int(h * FLOOR_TOP / NAME_MAT[1])
    front = h - CA.MAT_BAND     # where people and things stand, clear of the mat
    stocked = scene in STOCKED_SCENES
    dusty = scene in DUSTY_SCENES
    if scene in ("grandpa", "dusty"):
        img.alpha_composite(new(w, h, (120, 110, 90, 90)))
    bare = img.copy()
    if scene in COMIC_TANKS or scene == "packing":
        tank = aquarium_body({"shop3": 3, "talk": 3, "customers": 2}.get(scene, 1))
        tank = tank.resize((int(tank.size[0] * 0.55), int(tank.size[1] * 0.55)))
        for k in COMIC_TANKS.get(scene, ()):
            x, y = int(w * (0.08 + 0.3 * k)), floor + 20 + 40 * (k % 2)
            if dusty or (scene == "cleaning" and k == 2):
                CA.dust_tank(img, tank, x, y, k)
                continue
            img.alpha_composite(tank, (x, y))
            if stocked:
                img.alpha_composite(P.fish(KINDS[6 + 2 * k], 70, 46, -1, 0.3), (x + 30, y + 30))
            if scene == "cleaning":
                for sx, sy, sr in ((0.2, 0.3, 9), (0.75, 0.55, 7), (0.5, 0.2, 5)):
                    CA.sparkle(d, x + tank.size[0] * sx, y + tank.size[1] * sy, sr)
    if scene == "cleaning":
        CA.bucket(d, int(w * 0.62), front)
    if scene in ("customers", "success"):
        # customers in front of the tanks, looking in
        spots = (0.2, 0.5) if scene == "customers" else (0.42, 0.68)
        for k, x in enumerate(spots):
            person = CA.customer(CA.CUSTOMERS[k], CA.PERSON_H, 2, shod)   # seen from behind
            gx = int(w * x)
            img.alpha_composite(person, (gx - person.width // 2, front - CA.PERSON_H))
            if scene == "customers":
                CA.heart(d, gx + 8, front - CA.PERSON_H - 16, 9)
        if scene == "success":
            CA.speech(d, int(w * 0.68), front - 134, "I'll take two!")
    if scene in ("sea", "care"):
        # the fish behind the glass of a big tank, she in front of it
        l, t, r, b = comic_tank_box(w, h, at)
        water = water_scene(r - l, b - t, seed, 4)
        if scene == "care":
            CA.care(water)
        CA.display_tank(img, water, (l, t, r, b))
    if scene == "grandpa":
        CA.stand(img, CA.cast("grandpa", CA.PERSON_H, shod)[0], w * 0.56, front)
    if scene == "talk":
        for who, x in zip(CA.cast("talk", CA.PERSON_H, shod), (0.52, 0.8)):
            CA.stand(img, who, w * x, front)
            CA.speech(d, int(w * x), front - round(who[1][1]) - 4, "Wow!" if x < 0.6 else "So many fish!")
    if scene in ("door", "open"):
        dx, top, bottom = int(w * 0.7), 96, floor + 130
        d.rectangle([dx, top, dx + 110, bottom], fill=rgba(PAL["wood"]), outline=INK, width=3)
        d.rectangle([dx + 14, top + 14, dx + 96, top + 84], fill=rgba(PAL["water"]), outline=INK, width=2)
        d.ellipse([dx + 84, top + 110, dx + 96, top + 122], fill=rgba(PAL["sun"]), outline=INK)
        if scene == "door":
            # the customer at the glass: head and shoulders
            person = CA.customer(CA.CUSTOMERS[2], 190, 0, shod)
            bust = new(82, 70)
            bust.alpha_composite(person.crop(((person.width - 82) // 2, -8, (person.width + 82) // 2, 62)))
            img.alpha_composite(bust, (dx + 14, top + 14))
        else:
            CA.open_sign(d, dx + 55, top + 50)
        d.rectangle([dx + 14, top + 84, dx + 96, top + 96], fill=rgba(PAL["wood"]))
    if scene == "machine":
        body = new(228, 200)
        body.alpha_composite(PR.machine_body(1)(228, 200))
        img.alpha_composite(body, (int(w * 0.5), front - 200))
    if scene in ("letter", "letter_city"):
        lx, ly = int(w * 0.42), front - 214
        d.polygon([(lx, ly + 10), (lx + 230, ly), (lx + 245, ly + 190), (lx + 12, ly + 200)],
                  fill=rgba(PAL["white"]), outline=INK, width=3)
        for k in range(5):
            d.line([(lx + 26, ly + 30 + 16 * k), (lx + 200, ly + 26 + 16 * k)], fill=rgba(PAL["stone_dark"]), width=3)
        # a sketch of the place the letter is about
        sx, sy = lx + 40, ly + 118
        if scene == "letter":
            d.rectangle([sx, sy + 40, sx + 160, sy + 62], fill=rgba(PAL["sand"]))
            d.rectangle([sx, sy, sx + 160, sy + 40], fill=rgba(PAL["water"]))
            d.rectangle([sx + 50, sy + 8, sx + 110, sy + 48], fill=rgba((250, 215, 170)), outline=INK, width=2)
            d.polygon([(sx + 44, sy + 10), (sx + 80, sy - 10), (sx + 116, sy + 10)], fill=rgba(PAL["coral"]), outline=INK)
        else:
            for k, (bw, bh) in enumerate(((30, 50), (40, 62), (34, 44), (44, 56))):
                bx = sx + 10 + 38 * k
                d.rectangle([bx, sy + 62 - bh, bx + bw, sy + 62], fill=rgba((190, 180, 230)), outline=INK, width=2)
    if scene == "packing":
        CA.packing(img, tank, front)
    if scene == "hall":
        CA.big_hall(img, floor, front)
    if scene == "party":
        CA.party(img, front, shod)
    img = CA.shadows_under(bare, img)
    CA.name_plate(img, LOCATION_NAMES[loc - 1], floor_colour, w * (NAME_MAT[0] + NAME_MAT[2]) / 2048)
    return img


def comic(page):
    img = vgradient(1024, 768, (250, 246, 236, 255), (240, 232, 214, 255))
    d = ImageDraw.Draw(img)
    for i, p in enumerate(comic_layout(page)):
        x0, y0, x1, y1 = p["frame"]
        img.alpha_composite(comic_scene(p["scene"], x1 - x0, y1 - y0, "comic%d_%d" % (page, i), p["at"]), (x0, y0))
        hx, hy, hw, hh = p["hero"]
        hero = shod(A.heroine(p["pose"], 0.2, 1 if p["pose"] in ("work", "hold") else 0),
                    1 if p["pose"] in ("work", "hold") else 0)
        if p["pose"] in ("work", "hold") and (hx - x0) > (x1 - x0) / 2:
            hero = hero.transpose(Image.FLIP_LEFT_RIGHT)
        # her soft shadow on the panel's floor, falling right, away from the light
        hero = hero.resize((hw, hh))
        solid = np.nonzero((np.asarray(hero.getchannel("A")) >= 128).any(axis=1))[0]
        foot = new(x1 - x0, y1 - y0)
        fx, fy = hx - x0, hy + (int(solid[-1]) if len(solid) else hh) - y0
        ImageDraw.Draw(foot).ellipse([fx + hw * 0.3, fy - 10, fx + hw * 1.25, fy + 2], fill=(22, 20, 30, 90))
        foot = foot.filter(ImageFilter.GaussianBlur(4))
        foot.putalpha(foot.getchannel("A").point(lambda a: a // 18 * 18))
        img.alpha_composite(foot, (x0, y0))
        img.alpha_composite(hero, (hx, hy))
        # the panel's light and shadows in steps too fine to see: a page of
        # smooth shading otherwise loads a tenth slower than a flat one
        img.paste(L.quantised(img.crop((x0, y0, x1, y1))), (x0, y0))
        d.rectangle([x0, y0, x1, y1], outline=INK, width=5)
        d.rounded_rectangle(p["caption"], 12, fill=(255, 255, 240, 255), outline=INK, width=2)
        f = font(p["size"], True)
        for (l, t, r, b), line in zip(p["texts"], p["lines"]):
            d.text(((l + r) / 2, (t + b) / 2), line, font=f, fill=rgba(PAL["ink"]), anchor="mm")
    return img


# The pet-choice explanation (white, centred on x 530 from y 640) stands on
# this dark box.
PETS_NOTE_BOX = (230, 626, 830, 724)


def pets_screen():
    img = water_scene(1024, 768, "pets", 2)
    d = ImageDraw.Draw(img)
    for cx, pic in ((210, P.fish("GOLD_FISH_1", 240, 170, 1, 0.2)), (820, A.turtle_pic(240, 170))):
        d.ellipse([cx - 160, 140, cx + 160, 400], fill=(230, 248, 255, 150), outline=rgba(PAL["white"]), width=6)
        img.alpha_composite(pic, (cx - 120, 180))
    text_center(d, (512, 80), "Choose your pet", 54, PAL["sun"], True, PAL["ink"], 4)
    l, t, r, b = PETS_NOTE_BOX
    d.rounded_rectangle([l, t, r, b], 18, fill=rgba(PAL["ink"]), outline=rgba(PAL["white"]), width=3)
    return img


def cursor():
    img = new(55, 118)
    for top, press in ((0, True), (59, False)):
        def paint(d, W, H, s):
            tip = (11 * s, 11 * s)
            pts = [tip, (tip[0], tip[1] + 36 * s), (tip[0] + 10 * s, tip[1] + 27 * s), (tip[0] + 18 * s, tip[1] + 42 * s),
                   (tip[0] + 25 * s, tip[1] + 38 * s), (tip[0] + 17 * s, tip[1] + 24 * s), (tip[0] + 29 * s, tip[1] + 23 * s)]
            d.polygon(pts, fill=rgba(PAL["sun"] if press else PAL["white"]), outline=INK, width=3 * s)
        img.alpha_composite(P._scaled(55, 59, paint), (0, top))
    return img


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
        (252, 360, 446, 457, lambda w, h: P.bar(w, h, PAL["sun"])),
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


def pause_icon(w, h, hover):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([8, 4, w - 8, h - 4], fill=rgba(PAL["sun"] if hover else PAL["orange"]), outline=INK, width=3)
    img = P.ball_light(img)
    d = ImageDraw.Draw(img)
    cx, cy = w / 2, h / 2
    d.rectangle([cx - 12, cy - 14, cx - 4, cy + 14], fill=rgba(PAL["white"]))
    d.rectangle([cx + 4, cy - 14, cx + 12, cy + 14], fill=rgba(PAL["white"]))
    return img


# The top-right corner of the play HUD. The corner picture is drawn at
# (917, 0), its frame at (913, -15) over it and the pause button's hover
# picture (89 x 70) at (938, 0), so the pause sign is painted on the corner
# where the hover picture lies, and the frame leaves a hole over it; neither
# paints past the screen's right edge (x 1024).
HUD_CORNER_AT = (917, 0)
HUD_FRAME_AT = (913, -15)
PAUSE_AT, PAUSE_SIZE = (938, 0), (89, 70)


# The time frame hangs from the top edge at (394, 0) over the machine; it is
# kept to the rows the time bar (y 3 to 18) and the closed sign need, so the
# machine below shows. The closed sign (pale yellow) stands on it once the
# bar has run empty: the frame is opaque, its track dark and its rim the
# left panel's bronze, so the sign reads whatever lies behind.
TIME_FRAME_ROWS = 26
TIME_TRACK = PAL["deep"]


def time_frame(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = TIME_FRAME_ROWS // 2
    d.rounded_rectangle([0, 0, w - 1, TIME_FRAME_ROWS - 1], r, fill=rgba(shade(HUD_LEFT_RIM, 0.7)))
    # the rim only darkens away from the light: the closed sign stands on it
    img.alpha_composite(L.lit_box((w, h), (1, 1, w - 2, TIME_FRAME_ROWS - 2), r - 1, HUD_LEFT_RIM, top=1.0,
                                  bottom=0.8, light=0, dark=0.3))
    img.alpha_composite(L.lit_box((w, h), (3, 3, w - 4, TIME_FRAME_ROWS - 4), r - 3, TIME_TRACK, top=0.9,
                                  bottom=1.05, light=-0.35, dark=-0.15))
    return img


def hud_corner(w, h):
    img = new(w, h)
    img.alpha_composite(pause_icon(*PAUSE_SIZE, False), (PAUSE_AT[0] - HUD_CORNER_AT[0], PAUSE_AT[1] - HUD_CORNER_AT[1]))
    return img


def hud_corner_frame(w, h):
    img = new(w, h)
    visible = P.panel(1024 - HUD_FRAME_AT[0], h, radius=24)
    img.alpha_composite(visible, (0, 0))
    # the hole over the pause sign, a little larger than the sign
    x, y = PAUSE_AT[0] - HUD_FRAME_AT[0], PAUSE_AT[1] - HUD_FRAME_AT[1]
    hole = Image.new("L", (w, h), 255)
    ImageDraw.Draw(hole).ellipse([x + 5, y + 1, x + PAUSE_SIZE[0] - 5, y + PAUSE_SIZE[1] - 1], fill=0)
    alpha = img.getchannel("A")
    img.putalpha(Image.composite(alpha, hole, hole))
    return img


def stars(n):
    img = new(60 * n, 60)
    for k in range(n):
        img.alpha_composite(P.star(56, 56), (k * 60 + 2, 2))
    return img


# A tank's level stars keep to the left of their cell: the game lays the cell
# over the tank's lid from x 64 or 72, and the lamp switch sits at the lid's
# right end (TANK_LAMP_SWITCH).
TANK_MARK_WIDTH = 114


def tank_level_mark(n, w, h):
    from common import fit
    img = new(w, h)
    img.alpha_composite(fit(stars(n), TANK_MARK_WIDTH, h))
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
    pic = P.fish("GOLD_FISH_1", 90, 64, -1, 0.2) if kind == "fish" else __import__("anims").turtle_pic(90, 64)
    img.alpha_composite(fit(pic, w - 16, h - 16), (8, 8))
    return img


def order_card(w, h, computer, hover):
    img = P.panel(w, h, fill=(255, 250, 235) if not computer else (225, 240, 255),
                  border=PAL["coral"] if not computer else PAL["blue"], radius=10, alpha=255)
    if hover:
        ImageDraw.Draw(img).rounded_rectangle([2, 2, w - 3, h - 3], 10, outline=rgba(PAL["sun"]), width=4)
    return img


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
# window's foot), where the body darkens towards its bottom rim.
HINT_FOOT = 42


def hint_body(w, h):
    """The hint's body: flat where its middle tiles repeat, darker towards
    its foot, away from the light."""
    img = P.panel(w, h, radius=12, alpha=255, gloss=False, open_top=True)
    ramp = np.ones(h)
    ramp[h - HINT_FOOT:] = np.linspace(1, 0.84, HINT_FOOT)
    return L.relit_by(img, np.repeat(ramp[:, None], w, axis=1))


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
    R = [
        (0, 90, 1, 67, lambda w, h: order_card(w, h, False, False)),
        (0, 90, 68, 133, lambda w, h: order_card(w, h, False, True)),
        (0, 90, 135, 201, lambda w, h: order_card(w, h, True, False)),
        (0, 90, 203, 270, lambda w, h: order_card(w, h, True, True)),
        (0, 89, 272, 339, lambda w, h: sell_button(w, h, True)),
        (0, 89, 339, 406, lambda w, h: sell_button(w, h, False)),
        (142, 459, 325, 423, lambda w, h: hud_left(w, h, (-19, -13), radius=24)),
        (142, 162, 345, 423, lambda w, h: P.panel(w, h, radius=6)),
        (345, 475, 423, 511, lambda w, h: hud_corner_frame(w, h)),
        (1, 345, 423, 439, lambda w, h: P.bar(w, h, PAL["panel_light"])),
        (340, 410, 0, 77, lambda w, h: P.computer(w, h)),
        (319, 420, 145, 204, S.filled(lambda w, h: sticker(w, h, "buy"), T.tag_box(T.BUY_TAG))),
        (383, 491, 262, 323, S.filled(lambda w, h: sticker(w, h, "up"), T.tag_box(T.UP_TAG))),
        (253, 298, 205, 323, PR.meter_lamps),
        (298, 343, 204, 322, PR.meter_case),
    ]
    for kind, (l, r, t, b) in icon_rects.items():
        R.append((l, r, t, b, lambda w, h, kind=kind: fit(P.fish(kind, 120, 84, -1, 0.2), w, h)))
    return atlas(512, 512, S.confine("ICONS", R))


def sell_button(w, h, hover):
    img = P.panel(w, h, fill=PAL["green"] if not hover else (120, 230, 120), border=PAL["sun"], radius=16, alpha=255)
    d = ImageDraw.Draw(img)
    text_center(d, (w / 2, h / 2), "$", int(h * 0.6), PAL["white"], True, PAL["ink"], 2)
    return img


def sticker(w, h, kind):
    """The shop's tag as a sticker on the thing it marks: a green price tag
    with a dollar for what can be bought, an orange round badge with an
    arrow for what can be upgraded. Drawn large and scaled down, so the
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
        d.ellipse([0, 0, W - 1, H - 1], fill=rgba(PAL["orange"]), outline=rgba(PAL["ink"]), width=k)
        cx, top, bottom = W / 2, H * 0.18, H * 0.82
        head = H * 0.42
        d.polygon([(cx, top), (cx + W * 0.32, top + head), (cx - W * 0.32, top + head)], fill=rgba(PAL["white"]))
        d.rectangle([cx - W * 0.11, top + head - k, cx + W * 0.11, bottom], fill=rgba(PAL["white"]))
    return img.resize((w, h), Image.LANCZOS)


def map_mark(w, h):
    """The small star the map lays on a passed level, centred on its dot."""
    img = new(w, h)
    size = MAP_MARK_SIZE
    img.alpha_composite(P.star(size, size, inner=0.5, outline=1),
                        (MAP_MARK_CENTRE[0] - size // 2, MAP_MARK_CENTRE[1] - size // 2))
    return img


# The large mark's star (centre x, centre y and size in its 40 x 35 cell),
# on the first level of each location and the current one, centred on the
# dot. Its points stand up, so a notch faces the mark of beach level 27 seen
# from city level 32 and the dot of 32 seen from 27, 13 px away.
MAP_MARK_LARGE_STAR = (20, 18, 15)


def map_mark_large(w, h):
    img = new(w, h)
    x, y, size = MAP_MARK_LARGE_STAR
    img.alpha_composite(P.star(size, size, PAL["coral"], inner=0.5, outline=1), (x - size // 2, y - size // 2))
    return img


def items_atlas():
    from common import fit
    R = [
        (225, 256, 178, 201, map_mark),
        (182, 222, 178, 213, map_mark_large),
        (171, 231, 0, 42, PR.stone_heap),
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
    return atlas(256, 256, S.confine("ITEMS", R))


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
# The heading band across the page's top, behind the first line of every
# page (drawn from y 349 or 351 on the screen: "Pause", a briefing's day, the
# cash earned), so that the first line reads as the page's heading. Its
# letters ink y 352 to 374, descenders included: the band ends at 378, and
# the next line stands clear below it (a briefing's and the pause page's
# second line is empty, the statistics' second line starts at y 383).
MESSAGE_HEADING = (83, 336, 573, 372)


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
        l, t, r, b = MESSAGE_HEADING
        img.alpha_composite(L.lit_box((w, h), (l, t, r - 1, b - 1), 12, PAL["deep"], top=1.15, bottom=0.9,
                                      light=0.45, dark=0.35))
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
# for either end over a turtle badge, and the beach the turtles run down to
# the sea filling the page below its lines (the thanks of a won round end at
# y 496) and above the OK button (y 594), in the cell.
BONUS_BEACH = (14, 484, 486, 568)


def bonus_title(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    cx = w // 2
    # the badge: a turtle on a round of sea, where the others have a star
    d.ellipse([cx - 66, 74, cx + 66, 206], fill=rgba(PAL["ink"]))
    img.alpha_composite(L.lit_box((w, h), (cx - 62, 78, cx + 62, 202), 62, PAL["sea"], top=1.25, bottom=0.85,
                                  light=0.4, dark=0.3, edge=3))
    img.alpha_composite(A.turtle_pic(112, 96, happy=True), (cx - 56, 92))
    d.rounded_rectangle([cx - 150, 214, cx + 150, 264], 16, fill=rgba(PAL["ink"]))
    img.alpha_composite(L.lit_box((w, h), (cx - 146, 218, cx + 146, 260), 13, PAL["deep"], top=1.2, bottom=0.9,
                                  light=0.45, dark=0.3, edge=3))
    text_center(d, (cx, 239), "Bonus round", 34, PAL["white"], True, PAL["ink"], 3)
    # the beach: the sea along the top, wet sand, then dry sand with the
    # turtles' tracks; turtles on their way down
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
    for k, (x, y) in enumerate(((80, 528), (200, 520), (330, 532), (420, 522))):
        for step in range(3):
            ty = y + 26 + step * 9
            if ty < b - 6:
                bd.line([(x + 8, ty), (x + 12, ty)], fill=rgba(shade(PAL["sand"], 0.8)), width=2)
                bd.line([(x + 24, ty), (x + 28, ty)], fill=rgba(shade(PAL["sand"], 0.8)), width=2)
        turtle = A.turtle_pic(44, 38, phase=0.25 * k, swim=True).rotate(-90, expand=True)
        beach.alpha_composite(turtle, (x, y - 8))
    bd.rounded_rectangle([l, t, r, b], 14, outline=rgba(PAL["ink"]), width=3)
    img.alpha_composite(beach)
    return img


# The switches a tank's body picture carries (left, top, right, bottom), inside
# the places where a click works them: the lamp's at the lid's right end on
# every look, the pump's on the tank that has no pump picture of its own.
TANK_LAMP_SWITCH = (190, 9, 219, 29)
TANK_PUMP_SWITCH = (19, 11, 52, 49)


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
    paste_in(img, PR.lamp_switch, TANK_LAMP_SWITCH)
    if look == 3:
        # this tank has no pump picture of its own: its pump is part of the body
        paste_in(img, PR.compressor_switch(), TANK_PUMP_SWITCH)
    return img


# The water of a tank from its surface down: pale under the lid, deep blue at
# the floor, in shade towards the right-hand glass.
TANK_WATER_TOP, TANK_WATER_DEEP, TANK_SURFACE = (172, 228, 248), (82, 152, 204), 8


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
    # lamp light 0-231 x 155-263
    light = new(231, 105)
    ImageDraw.Draw(light).polygon([(80, 0), (150, 0), (225, 104), (5, 104)], fill=(255, 250, 200, 70))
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


def glow_sheet(w, h, rects, image_id=None):
    """image_id: a sheet whose glows light the panel's items, each kept to its
    item's share of the shelf."""
    regions = [(l, r, t, b, lambda ww, hh: P.glow(ww, hh)) for l, r, t, b in rects]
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


# What a fish asks for in its wish bubble: (left, right, top, bottom, paint).
WISH_SINGLE_ICONS = [
    (213, 287, 349, 412, lambda w, h: P.food(1, w, h)),
    (45, 119, 234, 298, lambda w, h: P.food(2, w, h)),
    (118, 193, 223, 289, lambda w, h: P.food(3, w, h)),
    (211, 286, 291, 349, lambda w, h: P.food(4, w, h)),
    (217, 287, 410, 473, lambda w, h: P.vitamin("growth", w, h)),
    (77, 133, 303, 363, lambda w, h: P.vitamin("cost", w, h)),
    (160, 216, 363, 426, lambda w, h: P.medicine(2, w, h)),
    (227, 286, 189, 252, lambda w, h: P.medicine(1, w, h)),
    (87, 162, 363, 425, lambda w, h: P.brush(1, w, h)),
    (131, 213, 303, 365, lambda w, h: P.brush(2, w, h)),
]
WISH_INTERIOR_ICONS = [
    (423, 465, 473, 511, lambda w, h: P.ground("STONE", w, h, 7)),
    (425, 465, 433, 473, lambda w, h: P.ground("ROCK", w, h, 7)),
    (465, 511, 468, 511, lambda w, h: P.ground("SAND", w, h, 7)),
    (124, 174, 425, 464, lambda w, h: P.grass("GREEN_GRASS", w, h, 7)),
    (299, 342, 467, 508, lambda w, h: P.grass("BLUE_GRASS", w, h, 7)),
    (341, 401, 466, 512, lambda w, h: P.grass("RED_GRASS", w, h, 7)),
    (122, 174, 462, 511, lambda w, h: P.house("CASTLE", w, h)),
    (173, 216, 425, 473, lambda w, h: P.house("CHEST", w, h)),
    (211, 255, 472, 512, lambda w, h: P.house("SEA_SHELL", w, h)),
    (171, 213, 471, 512, lambda w, h: P.coral("RED_CORAL", w, h, 7)),
    (253, 301, 472, 512, lambda w, h: P.coral("BLUE_CORAL", w, h, 7)),
    (234, 282, 253, 290, lambda w, h: P.coral("YELLOW_CORAL", w, h, 7)),
]
# Several icon places overlap their neighbours by up to this much.
WISH_ICON_MARGIN = 3


def wish_icon_regions():
    """The wish icons, each painted inside its place so that no icon reaches
    into a neighbour's."""
    return [(l, r, t, b, PR.inset(P.unlit(paint), WISH_ICON_MARGIN))
            for l, r, t, b, paint in WISH_SINGLE_ICONS + WISH_INTERIOR_ICONS]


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
        d.line(pts, fill=(120, 200, 250, 220), width=3)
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
    bodies = {(l, r, t, b): paint for l, r, t, b, paint in S.confine("UPGRADES", PR.upgrades_regions())}
    for body, at, *_ in S.MACHINE_LEVELS.values():
        l, r, t, b = body
        solid = bodies[body](r - l, b - t).getchannel("A").point(lambda v: 255 if v >= 32 else 0)
        solid = solid.filter(ImageFilter.MinFilter(2 * MACHINE_RIM + 1))
        window = ImageChops.darker(window, solid.crop((ax - at[0], ay - at[1], ax - at[0] + 36, ay - at[1] + 77)))
    return window


# How far inside the machine body's edge the working clip stays: its outline
# and a pixel of the body's colour.
MACHINE_RIM = 3


# The water picture and the surface strip of the wish bubble: columns (the
# single-icon size shows the left 79 and 80 of them), rows; and where the
# water stands right of the body's left edge in both sizes.
WISH_FILL = (116, 62)
WISH_STRIP = (WW.SURFACE_W, WW.SURFACE_H)
WISH_FILL_DX = 3


def wish_body(w, h):
    """The body of the size `w` wide: its walls (2 pixels) close round the
    water picture, so the water reaches from wall to wall."""
    shown = next(size["fill"][0][1] for _, size in WW.SIZES if size["body"][0][1] == w)
    return P.wish_body(w, h, WISH_FILL_DX + shown + 1)


wish_body.whole = True  # fits its cell exactly: the wish icons beside it leave the shared column empty


def wish_water_keeps():
    """Which pixels of the water picture and of a surface frame may show (a
    boolean plane each, rows by columns): those that land on the body at
    every level of the water, in every size that shows them."""
    keep = {"fill": np.ones(WISH_FILL[::-1], bool), "surface": np.ones(WISH_STRIP[::-1], bool)}
    origin = {"fill": (0, 423), "surface": (0, 0)}
    for _, size in WW.SIZES:
        (l, r, t, b), (bx, by) = size["body"]
        body = np.asarray(wish_body(r - l, b - t).getchannel("A")) > 0
        for f in WW.water_shares():
            for piece, (sl, st, sr, sb), (x, y) in WW.layers(size, f, 0):
                ox, oy = origin[piece]
                for k in range(st, sb):
                    for c in range(sl, sr):
                        bxy = (x + c - sl - bx, y + k - st - by)
                        on = 0 <= bxy[0] < body.shape[1] and 0 <= bxy[1] < body.shape[0] and body[bxy[1], bxy[0]]
                        if not on and k - oy < keep[piece].shape[0]:
                            keep[piece][k - oy, c - ox] = False
    return keep


def trim_wish_surface(img):
    """Clears the pixels of the 32 surface frames that could leave the body."""
    keep = wish_water_keeps()["surface"]
    px = img.load()
    for r, c in zip(*np.nonzero(~keep)):
        for frame in range(WW.SURFACE_FRAMES):
            px[int(c), frame * WW.SURFACE_H + int(r)] = (0, 0, 0, 0)


# The water's colour, and its opacity: a band under the surface shows where
# the water stands; below it the water clears, so that the icons it rises
# over keep their colours.
WISH_WATER = (90, 170, 235)
WISH_WATER_BAND = (150, 6)     # alpha, rows
WISH_WATER_DEEP = (50, 4)      # alpha, rows of the fade from the band


def wish_water_alpha(row):
    """The water's opacity `row` rows under its surface."""
    (band, rows), (deep, fade) = WISH_WATER_BAND, WISH_WATER_DEEP
    if row < rows:
        return band
    return round(deep + (band - deep) * max(0.0, 1 - (row - rows + 1) / (fade + 1)))


def wish_bubble_pieces(img, d):
    """The wish bubble's small rising bubble (123..175 x 436..486) and its
    water (0..116 x 423..485; a single-icon bubble uses the left 79 pixels),
    trimmed to what stays on the body."""
    water = new(*WISH_FILL)
    w = ImageDraw.Draw(water)
    for row in range(WISH_FILL[1]):
        w.line([(0, row), (WISH_FILL[0] - 1, row)], fill=WISH_WATER + (wish_water_alpha(row),))
    w.line([(0, 0), (WISH_FILL[0] - 1, 0)], fill=(170, 220, 255, 200), width=2)
    keep = wish_water_keeps()["fill"]
    water.putalpha(Image.fromarray(np.where(keep, np.asarray(water.getchannel("A")), 0).astype(np.uint8)))
    img.alpha_composite(water, (0, 423))
    d.ellipse([125, 438, 173, 484], fill=(225, 245, 255, 120), outline=(255, 255, 255, 230), width=3)
    d.ellipse([136, 446, 148, 456], fill=(255, 255, 255, 235))


def grid_anim(w, h, origin, cell, cols, rows, paint):
    img = new(w, h)
    rects = []
    for c in range(cols):
        for r in range(rows):
            x0, y0 = origin[0] + c * cell[0], origin[1] + r * cell[1]
            if not CELLS_ONLY:
                img.alpha_composite(paint(cell[0], cell[1], c * rows + r), (x0, y0))
            rects.append((x0, x0 + cell[0], y0, y0 + cell[1]))
    return note_cells(img, rects)


def work_cloud():
    def cloud(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        r = rng("cloud", k)
        for _ in range(6):
            x, y, rr = r.uniform(20, w - 20), r.uniform(20, h - 20), r.uniform(10, 22)
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=(255, 255, 255, 170))
        return img.filter(ImageFilter.GaussianBlur(2))

    def comp(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        d.rounded_rectangle([4, 30, w - 4, h - 4], 6, fill=rgba(PAL["stone"]), outline=INK, width=2)
        for j in range(3):
            y = 28 - ((k * 5 + j * 9) % 28)
            d.ellipse([10 + j * 3, y, 16 + j * 3, y + 6], outline=(255, 255, 255, 220))
        return img
    img = grid_anim(416, 992, (0, 0), (100, 80), 3, 12, cloud)
    for sheet in (grid_anim(416, 992, (304, 0), (28, 62), 2, 16, comp),
                  grid_anim(416, 992, (360, 0), (28, 62), 1, 10, comp),
                  grid_anim(416, 992, (388, 0), (28, 62), 1, 10, comp)):
        img.alpha_composite(sheet)
        note_cells(img, sheet.cells)
    return img


def caustic():
    def paint(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        for j in range(8):
            x = (j * 27 + k * 5) % w
            d.arc([x - 20, 5, x + 20, h - 5], 200, 340, fill=(120, 160, 170, 80), width=3)
        return img
    return grid_anim(380, 972, (0, 0), (190, 54), 2, 18, paint)


def volume_light():
    def paint(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        for j in range(4):
            x = 20 + j * 50 + 10 * math.sin(k / 5.0 + j)
            d.polygon([(x, 0), (x + 14, 0), (x + 30, h), (x + 10, h)], fill=(255, 255, 255, 40))
        return img.filter(ImageFilter.GaussianBlur(3))
    return grid_anim(400, 1024, (0, 0), (200, 64), 2, 16, paint)


# Columns of every wave frame left clear: the porthole's crop runs two columns
# past its frame, and a wave column on the frame's last one would spread past
# it when the room is scaled, so the wave ends a column inside; the harbour's
# windows show the clear columns behind their glazing bars.
SEA_WAVE_CLEAR = (65, 68)


def sea_wave():
    def paint(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        # the surface lies low enough for every window's crop (top 4, 38 and 45) to show it
        pts = [(x, 58 + 6 * math.sin(x / 12.0 + k * 0.63)) for x in range(0, w + 4, 4)]
        body = Image.new("L", (w, h), 0)
        ImageDraw.Draw(body).polygon(pts + [(w, h), (0, h)], fill=255)
        # the sea darkens with depth below its surface, and the light
        # plays on it in streaks that drift with the waves
        deep = vgradient(w, h, rgba(mix(PAL["sea"], PAL["water"], 0.3)), rgba(mix(PAL["sea"], PAL["deep"], 0.55)))
        img.paste(deep, (0, 0), body)
        for row, y in enumerate(range(70, h, 7)):
            x = (17 * row + 9 * k) % 50 - 10
            while x < w:
                d.line([(x, y), (x + 10 + 4 * (row % 2), y)], fill=rgba(mix(PAL["sea"], PAL["foam"], 0.35)))
                x += 50
        d.line(pts, fill=rgba(PAL["foam"]), width=4)
        d.rectangle([SEA_WAVE_CLEAR[0], 0, SEA_WAVE_CLEAR[1] - 1, h], fill=(0, 0, 0, 0))
        return img
    return grid_anim(200, 450, (0, 0), (100, 90), 2, 5, paint)


def shoe(d, x, y, view, level, s=1, colour=None):
    """One shoe (with the foot in it) whose sole's middle stands at (x, y),
    seen in view 0 (from the front), 1 (from the side, toe to the right), 2
    (from behind), 3 (down and to the right) or 4 (up and to the right).
    Level 1 slippers, 2 sandals on the bare foot, 3 ankle boots; colour, if
    given, instead of the level's. The ankle above stays under the end of
    her leg."""
    col = colour or [(236, 120, 160), (170, 110, 60), (70, 90, 150)][level - 1]
    body, dark, light = rgba(col), rgba(shade(col, 0.7)), rgba(shade(col, 1.45))
    skin = rgba(PAL["skin"])
    sole = rgba((70, 50, 45)) if level != 1 else rgba((250, 236, 240))
    top = 16 if level == 3 else 13
    ink = INK
    P_ = lambda pts: [(px * s, py * s) for px, py in pts]
    if view in (1, 3, 4):
        # a profile: heel behind the ankle, the toe forward; turned views
        # shorten it
        toe = {1: 14.0, 3: 10.5, 4: 9.0}[view]
        heel = {1: -6.5, 3: -6.0, 4: -6.5}[view]
        rise = {1: 0.0, 3: 1.0, 4: -1.0}[view]
        outline = [(x + heel, y - 1), (x + heel - 0.5, y - top), (x + 4.0, y - top - 0.5), (x + 6.0, y - 6.5),
                   (x + toe - 3.0, y - 6.5 + rise), (x + toe, y - 3.5 + rise), (x + toe, y - 0.5), (x + heel + 1, y)]
        upper = body if level != 2 else skin
        d.polygon(P_(outline), fill=upper)
        d.line(P_([(x + heel + 1, y - 2.6), (x + toe - 1, y - 2.6)]), fill=sole, width=2 * s)
        if level == 2:
            # the sandal's straps over the bare foot and round the ankle
            d.line(P_([(x + heel, y - top + 1), (x + 2.5, y - top + 1)]), fill=body, width=2 * s)
            d.line(P_([(x + 4.5, y - 5), (x + toe - 3, y - 2)]), fill=body, width=2 * s)
        elif level == 1:
            d.ellipse(P_([(x + toe - 7.5, y - 6.2 + rise), (x + toe - 3.8, y - 3.2 + rise)]), fill=rgba((255, 250, 250)),
                      outline=ink, width=s)
        else:
            d.line(P_([(x + heel + 1, y - top + 2), (x + 3, y - top + 2)]), fill=dark, width=s)
        # the light from the upper left on the instep
        d.line(P_([(x + 0.5, y - top + 2.5), (x + 2.5, y - 8.5), (x + toe - 6, y - 5.2 + rise)]), fill=light, width=s)
        # the ink round it last, so that no strap or sole covers it
        d.line(P_(outline + outline[:1]), fill=ink, width=int(2.5 * s), joint="curve")
        return
    # from the front the toe comes at the viewer: a rounded toe box under
    # the ankle; from behind the heel's round
    half = 6.8 if view == 0 else 6.0
    box = [(x - half, y - top), (x + half, y)]
    d.rounded_rectangle(P_(box), int(3.5 * s), fill=body if level != 2 else skin)
    d.line(P_([(x - half + 2, y - 2.6), (x + half - 2, y - 2.6)]), fill=sole, width=2 * s)
    if level == 2:
        d.line(P_([(x - half + 1, y - 4.5), (x + half - 1, y - 4.5)]), fill=body, width=2 * s)
        d.line(P_([(x - half + 1, y - top + 1.5), (x + half - 1, y - top + 1.5)]), fill=body, width=2 * s)
    elif level == 1 and view == 0:
        d.ellipse(P_([(x - 2.5, y - 6), (x + 2.5, y - 2.2)]), fill=rgba((255, 250, 250)), outline=ink, width=s)
    elif level == 3:
        d.line(P_([(x - half + 1.5, y - top + 2.5), (x + half - 1.5, y - top + 2.5)]), fill=dark, width=s)
    d.line(P_([(x - half + 1.8, y - top + 2.0), (x - half + 1.8, y - 3)]), fill=light, width=s)
    d.rounded_rectangle(P_(box), int(3.5 * s), outline=ink, width=int(2.5 * s))


def shod(figure, view, level=1, colour=None):
    """Her figure standing in her shoes, for pictures that show her without
    the game's footwear layers (the comic panels); the comics' people in
    shoes of their own colour."""
    import footwear as fw
    s = 2
    shoes = new(figure.width * s, figure.height * s)
    d = ImageDraw.Draw(shoes)
    for dx, lift in fw.feet(0, 0):
        shoe(d, figure.width / 2 + dx, fw.FIGURE_SOLE - lift, view, level, s, colour)
    out = shoes.resize(figure.size, Image.LANCZOS)
    out.alpha_composite(figure)
    return out


def footwear(w, h, level, second):
    """A footwear sheet: a pair of shoes in just the cells the figure's clips
    cut, placed so that at each clip's offset they stand under her feet, as
    her legs stride and lift them."""
    import footwear as fw
    s = 2
    img = new(w * s, h * s)
    d = ImageDraw.Draw(img)
    places = fw.sole_places(level)
    done = set()
    for c in fw.clips(level):
        if c["sheet"] != (2 if second else 1):
            continue
        for cell in fw.visited(c):
            left, _, top, _ = rect = fw.cut(c, cell)
            if rect in done:
                continue
            done.add(rect)
            cx, sole, pair, view = places[(c["sheet"],) + rect]
            # the far foot first: from the side the one on the picture's left
            for foot, lift in pair:
                # the shoe keeps off the ring round its cell
                x = left + max(14, min(c["cell"][0] - 15, cx + foot))
                y = top + sole - max(0.0, min(lift, sole - (16 if level == 3 else 13) - 5))
                shoe(d, x, y, view, level, s)
    # The stills (left, right, top, bottom in fw.STILL) are drawn from just
    # below her soles down: they stay transparent, or a slab shows under her.
    return img.resize((w, h), Image.LANCZOS)


def shadow_part():
    img = new(864, 732)
    d = ImageDraw.Draw(img)
    for l, r, t, b in ((759, 864, 251, 335), (759, 864, 335, 419), (427, 534, 650, 732)):
        d.ellipse([l + 4, t + (b - t) // 2 - 14, r - 4, t + (b - t) // 2 + 14], fill=(20, 40, 70, 110))
    return img


# The heroine's marker on the map: a round badge with her face, laid on the
# current level's large mark. The game lays the marker's cell with its
# top-left corner 2 px left of and 103 px above the level's point, so the
# dot's middle lies at MARKER_DOT in the cell. Other levels' dots and marks
# fall inside the cell at some level, near the city gate and along the
# routes; of the room they leave, the widest lies just up and left of the
# dot, where the badge stands as large as it fits, over the level's own land
# (on the beach's last days the city's grey starts a few pixels beyond it).
# A hot pink fill, a white rim and an ink edge stand out from every land, the
# sea and the marks (white dots, coral and gold stars). Twice a loop it dips
# towards the dot and springs back, its fill flashing brighter: shrinking
# towards the dot keeps every frame inside the largest one.
MARKER_DOT = (17, 115)
MARKER_HEAD = (13, 107.5, 9.75)    # centre x, centre y and radius of the badge
MARKER_RIM = (1.1, 2.9)             # where the white rim and the fill start inside the edge
MARKER_FILL = (222, 30, 138)
MARKER_GLOW = (255, 96, 190)
MARKER_DIP = 0.14                   # how much smaller the badge is at the bottom of a dip
MARKER_BEAT = 15                    # frames from one dip to the next
MARKER_DIP_FRAMES = 4.5             # frames a dip lasts


def marker_pin(w, h, k):
    """Frame k of the marker."""
    s = 4
    img = new(w * s, h * s)
    d = ImageDraw.Draw(img)
    t = k % MARKER_BEAT
    dip = math.sin(math.pi * t / MARKER_DIP_FRAMES) ** 2 if t < MARKER_DIP_FRAMES else 0.0
    scale = 1 - MARKER_DIP * dip
    px, py = MARKER_DOT
    hx, hy, hr = MARKER_HEAD
    hx, hy, hr = px + (hx - px) * scale, py + (hy - py) * scale, hr * scale
    ink, white = rgba(PAL["ink"]), rgba(PAL["white"])
    fill = tuple(round(a + (b - a) * dip) for a, b in zip(MARKER_FILL, MARKER_GLOW))
    # the badge: an ink edge, a white rim and a pink ring round her face
    for r, colour in ((hr, ink), (hr - MARKER_RIM[0], white), (hr - MARKER_RIM[1] * scale, rgba(fill))):
        d.ellipse([(hx - r) * s, (hy - r) * s, (hx + r) * s, (hy + r) * s], fill=colour)
    fr = hr * 0.4
    d.ellipse([(hx - fr) * s, (hy - fr) * s, (hx + fr) * s, (hy + fr) * s], fill=rgba(PAL["hair"]))
    d.ellipse([(hx - fr * 0.74) * s, (hy - fr * 0.42) * s, (hx + fr * 0.74) * s, (hy + fr * 0.96) * s], fill=rgba(PAL["skin"]))
    d.chord([(hx - fr) * s, (hy - fr) * s, (hx + fr) * s, (hy + fr * 0.4) * s], 190, 350, fill=rgba(PAL["hair"]))
    for side in (-1, 1):
        ex = hx + side * fr * 0.34
        d.ellipse([(ex - 0.6) * s, (hy + fr * 0.12) * s, (ex + 0.6) * s, (hy + fr * 0.12 + 1.4) * s], fill=ink)
    # a glint on the rim, where the light strikes it
    d.ellipse([(hx - hr * 0.7) * s, (hy - hr * 0.7) * s, (hx - hr * 0.42) * s, (hy - hr * 0.42) * s], fill=white)
    return img.resize((w, h), Image.LANCZOS)


def pelka_map():
    return grid_anim(312, 484, (0, 0), (39, 121), 8, 4, marker_pin)


def time_bar():
    img = new(187, 240)
    clocks = grid_anim(187, 240, (0, 0), (24, 24), 5, 10,
                       S.filled(lambda w, h, k: clock(w, h, k / 49.0), S.VITAMIN_CLOCK_BOX))
    note_cells(img, clocks.cells).alpha_composite(clocks)
    # carried vitamins, eight directions each: cost 119-153 (its first column
    # is shared with the clock), growth 153-187
    atlas_onto(img, PR.column(120, 153, 0, 224, 8, PR.inset(PR.vitamin_piece("cost"))) +
               PR.column(153, 187, 0, 224, 8, PR.inset(PR.vitamin_piece("growth"))))
    return img


# Each view turns the brush by 45 degrees more; the first brush walking
# up-right is carried head first, its handle low where her hand is; the
# second brush walking down-right lies flatter, so that its handle passes
# below the other hand when both hands are full.
BRUSH_TURNS = {(1, 3): 135, (2, 1): -70}


def brush_sheet():
    """Eight views of each brush, one atlas column each, cut by the carried
    picture rule like every other carried item."""
    img = new(99, 462)
    views = lambda n: PR.inset(PR.held_view(lambda w, h, k: P.brush(n, w, h, BRUSH_TURNS.get((n, k), k * 45 - 90)),
                                            "brush %d" % n))
    return atlas_onto(img, PR.column(0, 46, 0, 462, 8, views(1)) + PR.column(47, 99, 0, 414, 8, views(2)))


# Hover glows of the shop devices on GLOW besides the tools' in `build`: the
# twelve ingredients, the brushes of locations 2 and 3 and two music stands.
DEVICE_GLOWS = [
    (369, 421, 239, 275), (367, 420, 283, 323), (421, 463, 298, 338), (378, 422, 342, 377),
    (463, 505, 298, 339), (140, 187, 298, 340), (265, 308, 296, 343), (459, 508, 0, 52),
    (261, 299, 148, 190), (455, 508, 62, 112), (188, 243, 318, 363), (308, 359, 242, 289),
    (183, 245, 167, 240), (67, 134, 267, 341), (313, 363, 314, 392), (106, 175, 196, 267),
    (124, 234, 355, 471), (0, 126, 337, 471)]


# The hover glow sheets: size and the glows each holds.
GLOW_SHEETS = {
    "LOCATION_1_GLOW": (247, 314, [(5, 247, 12, 173), (0, 160, 292, 314), (180, 240, 183, 231), (117, 165, 183, 233),
                                   (178, 233, 252, 301), (5, 105, 179, 279)]),
    "LOCATION_2_GLOW": (255, 311, [(1, 255, 1, 167), (0, 170, 272, 311), (105, 177, 168, 221), (177, 252, 167, 219),
                                   (177, 248, 229, 285), (2, 102, 168, 263)]),
    "LOCATION_3_GLOW": (255, 399, [(1, 255, 1, 172), (0, 172, 362, 399), (128, 200, 300, 351), (128, 197, 245, 301),
                                   (128, 201, 171, 225), (9, 129, 172, 362)]),
    "GLOW": (510, 473, [(1, 255, 1, 166), (0, 180, 166, 194), (401, 451, 0, 50), (255, 400, 0, 145),
                        (310, 387, 150, 233), (57, 102, 198, 260), (265, 296, 198, 250), (245, 300, 349, 393),
                        (238, 302, 400, 468), (421, 479, 237, 298), (197, 252, 245, 304), (447, 500, 405, 473),
                        (448, 507, 340, 403), (401, 510, 133, 236), (183, 243, 169, 240), (4, 64, 267, 333)]
             + DEVICE_GLOWS),
}


def machine_glow():
    """The machine's body glows of levels 1 to 3 and its door glow."""
    return glow_sheet(258, 255, [(135, 258, 0, 128), (121, 255, 128, 255), (0, 128, 0, 148), (34, 120, 150, 235)], "MACHINE_GLOW")


def instruments():
    """Compressor switches, switch-wish icons, order time bar, markers, the
    vitamins on the shelf and the carried pictures (see props.py)."""
    img = atlas(481, 500, S.confine("INSTRUMENTS", PR.instruments_regions()))
    return note_cells(additive(img, PR.TRAY_HIGHLIGHT_BOX), img.cells)  # drawn additively over the tray


def upgrades():
    """Pet tanks and their front glass, machine bodies, shutters and progress
    bars, music stands and the hint arrow (see props.py)."""
    return atlas(513, 490, S.confine("UPGRADES", PR.upgrades_regions()))


def build(out_dir):
    """Writes every picture; returns (id, rel path, coverage, extra attrs) in declaration order."""
    from common import fit
    decl = []

    def put(img_id, img, coverage, rel=None, opaque=False, light=False, **attrs):
        rel = rel or "Images/%s.png" % img_id.lower().lstrip("_")
        clear_rings(clear_overlaps(img))
        save_png(img, "%s/%s" % (out_dir, rel), opaque=opaque, light=light)
        decl.append((img_id, rel, coverage, attrs))

    put("SPLASH_1", splash_team(), "-2", opaque=True, only_intro=1)
    put("SPLASH_2", splash_title(), "-2", opaque=True, only_intro=1)
    put("INTRO_SCREEN", intro_screen(), "-2,0", opaque=True)
    put("INTRO_PROGRESS", progress_bar(), "-2,0", x=266, y=690)
    put("CURSOR", cursor(), "0")
    put("GUI", gui_atlas(), "0")
    put("COMICS_1", comic(1), "0", opaque=True)
    put("COMICS_2", comic(2), "0", opaque=True)
    put("MENU_PETS", pets_screen(), "0", opaque=True)
    put("COMICS_3", comic(3), "5", opaque=True)
    put("COMICS_4", comic(4), "5", opaque=True)
    put("COMICS_5", comic(5), "5", opaque=True)
    put("LEFT_MENU", left_menu(), "1,2,3")
    put("ICONS", icons_atlas(), "1,2,3,4")
    put("MESSAGE", message(), "1,2,3,4")
    put("MAP", map_screen(), "1,2,3", opaque=True)
    put("PELKA_MAP", pelka_map(), "1,2,3")
    put("ITEMS", items_atlas(), "1,2,3")
    put("UPGRADES", upgrades(), "1,2,3")
    put("AQUARIUM_INTERIORS", interiors(), "1,2,3")
    put("AQUARIUM_ANIMATION", aquarium_animation(), "1,2,3")
    put("AQUARIUM_SHADOW", aquarium_shadow(), "1,2,3")
    put("AQUARIUM_1", aquarium_sheet(0, 507), "1")
    put("AQUARIUM_2", aquarium_sheet(1, 499), "2")
    put("AQUARIUM_3", aquarium_sheet(2, 505), "3")
    put("AQUARIUM_ADD", aquarium_sheet(3, 505), "1,2,3")
    for gid, (w, h, rects) in GLOW_SHEETS.items():
        put(gid, glow_sheet(w, h, rects, "GLOW" if gid == "GLOW" else None), "1,2,3" if gid == "GLOW" else gid[9],
            light=True)
    light = new(128, 64)
    ImageDraw.Draw(light).ellipse([4, 4, 124, 60], fill=(255, 240, 170, 200))
    put("LIGHT_ADD", light.filter(ImageFilter.GaussianBlur(8)), "1,2,3", light=True)
    put("INSTRUMENTS", instruments(), "1,2,3")
    put("WORK_CLOUD", work_cloud(), "1,2,3")
    put("CAUSTIC", caustic(), "1,2,3", light=True)
    put("VOLUME_LIGHT", volume_light(), "1,2,3")
    put("LOCATION_1", location(1), "1", opaque=True)
    put("LOCATION_2", location(2), "2", opaque=True)
    put("LOCATION_3", location(3), "3", opaque=True)
    put("LOCATION_UPDATES_1", location_updates_1(), "1,2,3")
    put("LOCATION_UPDATES_2", location_updates_2(), "1,2,3")
    put("LOCATION_UPDATES_3", L.modelled(pet_stand)(137, 157), "3")
    put("BONUS_GAME_LOCATION", bonus_location(), "4", opaque=True)
    put("SEA_WAVE", sea_wave(), "1,2")
    put("SEA_WAVE_MASK", sea_wave_mask(), "1,2")
    for lvl, name in ((1, "SLIPPERS"), (2, "SANDALS"), (3, "BOOTS")):
        put("%s_1" % name, footwear(364, 504, lvl, False), "1,2,3")
        put("%s_2" % name, footwear(848 if lvl == 3 else 844, 1023 if lvl == 3 else 1021, lvl, True), "1,2,3")
    put("_SHADOW_PART_2", shadow_part(), "1,2,3", rel="Images/shadow_stills.png")
    put("TIME_BAR", time_bar(), "1,2,3")
    put("BRUSH", brush_sheet(), "1,2,3")
    put("MACHINE_GLOW", machine_glow(), "1,2,3", light=True)
    mbar = new(109, 446)
    md = ImageDraw.Draw(mbar)
    # opaque: the gulls fly behind the bar and must not show through it
    md.rounded_rectangle([3, B.BAR_FRAME_TOP, 86, 445], 30, fill=rgba(PAL["deep"]), outline=rgba(PAL["sun"]), width=5)
    md.rectangle([89, 88, 108, 364], fill=rgba(PAL["deep"]))
    __import__("bonus_sprites").paint_bar_fill(md)
    B.paint_bar_labels(mbar, A.turtle_pic)
    put("MINIGAME_BAR", mbar, "4")
    put("_TURTLE_BODY", A.turtle_pic(*B.CARRIED_SIZE), "4", rel="Images/turtle_body.png")
    return decl


# The atlases whose cells the game cuts, by Image id, with their builders.
ATLASES = {
    "GUI": lambda: gui_atlas(), "LEFT_MENU": lambda: left_menu(), "ICONS": lambda: icons_atlas(),
    "MESSAGE": lambda: message(), "ITEMS": lambda: items_atlas(), "UPGRADES": lambda: upgrades(),
    "AQUARIUM_INTERIORS": lambda: interiors(), "INSTRUMENTS": lambda: instruments(),
    "WORK_CLOUD": lambda: work_cloud(), "CAUSTIC": lambda: caustic(), "VOLUME_LIGHT": lambda: volume_light(),
    "LOCATION_UPDATES_1": lambda: location_updates_1(), "LOCATION_UPDATES_2": lambda: location_updates_2(),
    "SEA_WAVE": lambda: sea_wave(), "SEA_WAVE_MASK": lambda: sea_wave_mask(), "TIME_BAR": lambda: time_bar(),
    "BRUSH": lambda: brush_sheet(), "AQUARIUM_ANIMATION": lambda: aquarium_animation(), "MACHINE_GLOW": lambda: machine_glow(), "PELKA_MAP": lambda: pelka_map(),
}
ATLASES.update({gid: (lambda w=w, h=h, rects=rects: glow_sheet(w, h, rects)) for gid, (w, h, rects) in GLOW_SHEETS.items()})


def atlas_cells():
    """{Image id: [(left, right, top, bottom)]}: every cell painted into an
    atlas, read without painting it."""
    global CELLS_ONLY
    CELLS_ONLY = True
    try:
        return {rid: list(build().cells) for rid, build in ATLASES.items()}
    finally:
        CELLS_ONLY = False
