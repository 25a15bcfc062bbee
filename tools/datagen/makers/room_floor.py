"""The rooms' floors: colours, perspective and texture, the laid pattern and
the rugs and inlays on them."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import shelf as S
import shop_tags as T
from common import PAL, mix, shade, rng
import lighting as L


# The floor starts above every place where the heroine stands, so that her
# shoes stand on it: at the harbour's computer (her soles at y 260), at the
# beach's and the city's start places close to the back wall (at y 246 and
# 236). FLOOR_TOP is where the floor's perspective starts in the comics'
# rooms, whose panels are laid out for it.
FLOOR_TOP = 262
ROOM_FLOOR_TOPS = {1: 251, 2: 234, 3: 226}


def floor_top(loc):
    return ROOM_FLOOR_TOPS.get(loc, FLOOR_TOP)


def wall_foot(loc):
    """The top row of a room's skirting board: the bare wall ends above it."""
    return floor_top(loc) - SKIRTING


ROOM_WALLS = [(120, 190, 210), (250, 215, 170), (190, 180, 230)]
ROOM_FLOORS = [(200, 160, 110), (235, 210, 160), (160, 170, 190)]
# The floor's perspective: a row z pixels below the wall's foot shows the
# floor at this scale, and a tile of the grid is this wide and deep.
FLOOR_NEAR = 0.45
TILE_W, TILE_D = 96, 48
SKIRTING = 12   # rows of the skirting board above the wall's foot


def floor_scale(z, top=FLOOR_TOP):
    return FLOOR_NEAR + (1 - FLOOR_NEAR) * z / (768 - top)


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


def floor_grid(ys, xs, top=FLOOR_TOP):
    """The floor's own coordinates of screen pixels: grid x (a tile is
    TILE_W wide) and depth z below the wall's foot (at row top), and the
    scale there."""
    zs = np.maximum(ys - top, 0)
    f = floor_scale(zs, top)
    return 512 + (xs - 512) / f + 400, zs, f


def floor_inlay(loc, renovated, rgb, top=FLOOR_TOP):
    """The room's flat colours (rgb, 768 x 1024 x 3) with the frame and the
    corner insets laid into the floor's rows (the wall's foot at row top)."""
    accent, line, inset = FLOOR_ACCENTS[(loc, renovated)]
    ys, xs = np.mgrid[0:768, 0:1024].astype(np.float64)
    gx, zs, f = floor_grid(ys, xs, top)
    floor = ys >= top + 7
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


def floor_texture(loc, renovated, zs, xs, plain=False, top=FLOOR_TOP):
    """Brightness of the floor: boards or tiles in perspective, each with a
    tone of its own, grout or joints, and a lit edge on the side facing the
    light. plain gives the same boards or tiles for the comics' small rooms,
    with wider joints and without the grain, the lit edges and the tiles'
    tones, which would not show there but would swell the page's PNG; the
    boards keep a flat tone each, or they would read as tiles."""
    h, w = zs.shape
    f = floor_scale(zs, top)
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
    if kind == "straw":
        return straw_mat(u * size[0], v * size[1], size)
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


# The straw mat's rush, its edging's share of that colour and its fringe's
# depth in grid pixels.
STRAW = np.array((222, 190, 124.0))
STRAW_EDGE, STRAW_FRINGE = 0.7, 12.0


def straw_mat(x, y, size):
    """A woven straw mat, the kind jars stand on by the wall: rush laid
    across in fine rows, bound by darker warp cords along it, a dark
    binding down each side, two coral stripes woven across near each end
    and a fringe of loose straws at both ends. x, y in grid pixels on the
    floor."""
    w, h = size
    fringe = STRAW_FRINGE
    side = np.minimum(x, w - x)
    end = np.minimum(y, h - y) - fringe
    body = (side >= 0) & (end >= 0)
    straws = (side >= 4) & (end < 0) & (end >= -fringe) & ((x % 6) < 2.6)
    out = np.zeros(x.shape + (3,))
    out[:] = STRAW
    # the rush in rows across, each lit on its top, and the warp cords
    row = (y % 4.0) / 4.0
    out *= (1 + 0.08 * (row < 0.35) - 0.12 * (row > 0.75))[..., None]
    cords = (np.abs(x - w / 2) % 22.0) < 1.6
    out = np.where(cords[..., None], STRAW * 0.8, out)
    out = np.where((side < 3.5)[..., None], STRAW * STRAW_EDGE, out)
    stripe = ((end > 8) & (end < 14)) | ((end > 18) & (end < 22))
    out = np.where((stripe & (side >= 3.5))[..., None], np.array(PAL["coral"], dtype=np.float64) * 0.92, out)
    out = np.where(straws[..., None], STRAW * np.where(end < -fringe / 2, 0.86, 1.0)[..., None], out)
    return out, body | straws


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
    for box, kind in FLOOR_RUGS.get(loc, []):
        assert S.is_clear(loc, box), (loc, kind)
        lay_rug(img, loc, light, box, kind)


def lay_rug(img, loc, light, box, kind):
    """Paints one rug (left, top, right, bottom on the screen) as lay_rugs
    does."""
    ss = 3
    l, t, r, b = box
    top = floor_top(loc)
    zt, zb = t - top, b - top
    mid = floor_scale((zt + zb) / 2, top)
    wx0, wx1 = 512 + (l - 512) / mid, 512 + (r - 512) / mid
    # the rug's box with room for its lip and the perspective's spread
    x0, x1, y1 = max(0, l - 12), min(1024, r + 12), min(768, b + 3)
    ys, xs = np.mgrid[t * ss:y1 * ss, x0 * ss:x1 * ss].astype(np.float64) / ss
    z = ys - top
    wx = 512 + (xs - 512) / floor_scale(z, top)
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


# Where the shop draws the pet's stand in location 3 (from the pet's base
# point) and the part of its cell the stand's foot spans.
PET_STAND_AT = (T.PET_AT[3][0] - 2, T.PET_AT[3][1] + 80)
PET_STAND_FOOT = (10, 127, 150)
