"""The map screen: the level points, the location names, the marks on passed
levels and the heroine's marker."""

import math

from PIL import Image, ImageDraw

import painters as P
from common import PAL, rgba, new, font, text_center
import lighting as L
import map_art as MA
from atlas_layout import grid_anim


MAP_POINTS = [(398, 697), (418, 731), (473, 727), (526, 709), (579, 693), (637, 683), (694, 682),
              (752, 677), (796, 651), (864, 623), (850, 586), (817, 559), (788, 529), (800, 483),
              (800, 447), (813, 413), (872, 378), (902, 328), (898, 278), (849, 231), (806, 190),
              (699, 202), (641, 192), (587, 208), (549, 244), (480, 279), (268, 279), (344, 274),
              (308, 299), (266, 304), (242, 276), (279, 272), (312, 256), (345, 240), (373, 221),
              (404, 202), (439, 189), (476, 178), (512, 170), (550, 166), (556, 130), (524, 106),
              (483, 76), (426, 77), (442, 52)]


# Where each location's name stands (its centre), on its own island, clear of
# the level dots, their marks and the heroine marker standing on the current one.
MAP_LABELS = [("Harbour", (640, 548)), ("Beach", (700, 310)), ("City", (300, 120))]
MAP_LABEL_SIZE = 28
MAP_TITLE, MAP_TITLE_SIZE = ("Map", (100, 40)), 36


# The middle of the map marks in their cells: the game lays a mark's cell with
# its top-left corner on the level's point (the large one 5 px left and 6 px
# higher), so the dot and the mark share this centre.
MAP_MARK_CENTRE = (15, 12)
# Marks stay this small inside their cells, transparent around them, so that
# the two closest points (beach level 27 and city level 32, 13 px apart) give
# two marks apart, and a level's large mark leaves the dot beside it free.
MAP_MARK_SIZE = 10
MAP_DOT_RADIUS = 4
# The dots of the first level of each location: coral, a little larger.
MAP_FIRST_DOT_RADIUS = 5
# The ink rim round every dot, inside its radius: bold enough that a white
# dot stands out from the pale sand and stone as well as the meadow.
MAP_DOT_RIM = 2


def map_dots():
    """The level dots of the map picture as (centre x, centre y, radius): the
    middle of the map mark the game lays on each passed level."""
    cx, cy = MAP_MARK_CENTRE
    return [(x + cx, y + cy, MAP_FIRST_DOT_RADIUS if k in (0, 15, 30) else MAP_DOT_RADIUS)
            for k, (x, y) in enumerate(MAP_POINTS)]


def map_dots_layer(dots, size):
    """The level dots: each a disc of white (a location's first coral)
    inside a bold ink rim, with hard edges, so that no pixel between the
    ink and the white or the ground reads as a speck of sea. A dot is an
    even number of pixels wide, its middle on the corner between four
    pixels, just where the middle of the game's mark falls."""
    layer = new(*size)
    d = ImageDraw.Draw(layer)
    for k, (x, y, r) in enumerate(dots):
        fill = PAL["coral"] if k in (0, 15, 30) else PAL["white"]
        d.ellipse([x - r, y - r, x + r - 1, y + r - 1], fill=rgba(fill), outline=rgba(MA.DOT_RIM), width=MAP_DOT_RIM)
    return layer


def map_label_boxes():
    """(text, left, top, right, bottom) of each name on the map with its
    outline, and of the title's plate."""
    out = []
    for text, (x, y) in MAP_LABELS:
        l, t, r, b = font(MAP_LABEL_SIZE, True).getbbox(text, anchor="mm", stroke_width=3)
        out.append((text, x + l, y + t, x + r, y + b))
    return out + [(MAP_TITLE[0],) + P.title_plate_box(MAP_TITLE[1], MAP_TITLE[0], MAP_TITLE_SIZE)]


def map_screen():
    dots = map_dots()
    centres = [(x, y) for x, y, _ in dots]
    lines = MA.path_lines(dots)
    clear = [(x - r - 10, y - r - 10, x + r + 10, y + r + 10) for x, y, r in dots]
    # the heroine's marker, standing on a dot, reaches up and left of it
    clear += [(x - MARKER_DOT[0] - 2, y - MARKER_DOT[1] + MARKER_HEAD[1] - MARKER_HEAD[2] - 4, x + 6, y + 8)
              for x, y, _ in dots]
    clear += [(min(p[0] for p in line) - 8, min(p[1] for p in line) - 8,
               max(p[0] for p in line) + 8, max(p[1] for p in line) + 8) for _, line in lines]
    clear += [box for _, *box in map_label_boxes()]
    img = MA.paint_lands(1024, 768, centres, clear, lines)
    # the route and its dots lie a little above the ground: they cast a soft
    # shadow down and right, away from the light
    layer = new(1024, 768)
    d = ImageDraw.Draw(layer)
    for _, line in lines:
        d.line(line, fill=rgba(MA.ROUTE_EDGE), width=MA.PATH_WIDTH + 2 * MA.PATH_EDGE, joint="curve")
    for _, line in lines:
        d.line(line, fill=rgba(MA.ROUTE), width=MA.PATH_WIDTH, joint="curve")
    layer.alpha_composite(map_dots_layer(dots, layer.size))
    img = L.layer_shadow(img, layer, (2, 3), 1.5, 0.3)
    d = ImageDraw.Draw(img)
    for text, (x, y) in MAP_LABELS:
        text_center(d, (x, y), text, MAP_LABEL_SIZE, PAL["white"], True, PAL["ink"], 3)
    P.title_plate(img, MAP_TITLE[1], MAP_TITLE[0], MAP_TITLE_SIZE)
    return img


# A played level's mark is gold, a deep one, well apart from the white of
# the dots ahead in hue and in brightness; the small one is a coin that
# covers the whole dot with its ink rim round it, so that the route reads as
# gold behind the heroine and white before her.
MAP_PLAYED = (246, 182, 30)
# The coin's ink rim, in pixels of its cell.
MAP_MARK_RIM = 1.34


def map_mark(w, h):
    """The gold coin the map lays on a passed level, centred on its dot."""
    img = new(w, h)
    size = MAP_MARK_SIZE

    def paint(d, W, H, s):
        d.ellipse([0, 0, W - 1, H - 1], fill=rgba(MAP_PLAYED), outline=rgba(PAL["ink"]),
                  width=round(MAP_MARK_RIM * s))
    img.alpha_composite(P._figure(size, size, paint),
                        (MAP_MARK_CENTRE[0] - size // 2, MAP_MARK_CENTRE[1] - size // 2))
    return img


# The large mark's star (centre x, centre y and size in its 40 x 35 cell),
# on the first level of each location and the current one, centred on the
# dot. Its points stand up, so a notch faces the mark of beach level 27 seen
# from city level 32 and the dot of 32 seen from 27, 13 px away. On the
# current level the marker's foot (MARKER_FOOT) covers it whole; on a passed
# first level it stands gold over the coral dot, a plump star that covers
# most of the dot, so that the location's start reads as played too.
MAP_MARK_LARGE_STAR = (20, 18, 12)
MAP_MARK_LARGE_INNER = 0.7


def map_mark_large(w, h):
    img = new(w, h)
    x, y, size = MAP_MARK_LARGE_STAR
    img.alpha_composite(P.star(size, size, MAP_PLAYED, inner=MAP_MARK_LARGE_INNER, outline=1), (x - size // 2, y - size // 2))
    return img


# The heroine's marker on the map: a pin with her face on its round badge,
# its point on the current level's dot. The game lays the marker's cell with
# its top-left corner 2 px left of and 103 px above the level's point, so the
# dot's middle lies at MARKER_DOT in the cell. Other levels' dots and marks
# fall inside the cell at some level, near the city gate and along the
# routes; the badge stands as large as the dots ahead leave room for, just
# up and left of the dot, and bounces. Its foot, a disc on the dot, covers
# the current level's large mark; its middle is ink, not the badge's pink,
# so that it never reads as one more of the route's dots (white and coral).
# A hot pink fill, a white rim and a thick ink edge stand out from every
# land, the sea and the marks (white dots, coral and gold stars). The badge
# bounces up from the dot and back MARKER_HOPS times a loop, squashed as it
# lands, its fill flashing a little brighter at the top of each bounce.
MARKER_DOT = (17, 115)
MARKER_HEAD = (11.0, 102.0, 11.0)   # centre x, centre y and radius of the badge at rest
MARKER_HOP = (0.0, -3.0)            # how far the badge's centre rises at the top of a bounce
MARKER_FOOT = 6.2                   # the radius of the foot on the dot
MARKER_SQUASH = 0.03                # how much wider and lower the badge lands: more, and
                                    # at beach level 27 it touches the city's dot of 32
MARKER_RIM = (1.8, 3.3)             # where the white rim and the fill start inside the edge
MARKER_FILL = (222, 30, 138)
MARKER_GLOW = (255, 64, 168)
MARKER_FRAMES = 30                  # the frames of one loop of the game's clip
MARKER_HOPS = 3


def marker_pin(w, h, k):
    """Frame k of the marker."""
    s = 4
    img = new(w * s, h * s)
    d = ImageDraw.Draw(img)
    beat = MARKER_FRAMES / MARKER_HOPS
    t = (k % MARKER_FRAMES) % beat / beat
    lift = math.sin(math.pi * t)
    squash = 1 - lift if t < 0.5 / beat or t > 1 - 0.5 / beat else 0.0
    px, py = MARKER_DOT
    hx, hy, hr = MARKER_HEAD
    hx, hy = hx + MARKER_HOP[0] * lift, hy + MARKER_HOP[1] * lift
    rx, ry = hr * (1 + MARKER_SQUASH * squash), hr * (1 - MARKER_SQUASH * squash)
    hy += hr - ry
    ink, white = rgba(PAL["ink"]), rgba(PAL["white"])
    fill = rgba(tuple(round(a + (b - a) * lift) for a, b in zip(MARKER_FILL, MARKER_GLOW)))

    def disc(x, y, ex, ey, colour):
        d.ellipse([(x - ex) * s, (y - ey) * s, (x + ex) * s, (y + ey) * s], fill=colour)

    # the point: from the foot on the dot up to the head, edged in ink
    dx, dy = hx - px, hy - py
    n = math.hypot(dx, dy)
    ux, uy = -dy / n, dx / n
    for width, colour in ((hr * 0.62, ink), (hr * 0.62 - 1.2, white), (hr * 0.62 - 2.4, fill)):
        d.polygon([((px + ux * 1.0) * s, (py + uy * 1.0) * s), ((hx + ux * width) * s, (hy + uy * width) * s),
                   ((hx - ux * width) * s, (hy - uy * width) * s), ((px - ux * 1.0) * s, (py - uy * 1.0) * s)],
                  fill=colour)
    f = MARKER_FOOT
    for r, colour in ((f, ink), (f - MARKER_RIM[0], white), (f - MARKER_RIM[1], ink)):
        disc(px, py, r, r, colour)
    for r, colour in ((0, ink), (MARKER_RIM[0], white), (MARKER_RIM[1], fill)):
        disc(hx, hy, rx - r, ry - r, colour)
    fr = hr * 0.45
    disc(hx, hy, fr, fr, rgba(PAL["hair"]))
    d.ellipse([(hx - fr * 0.74) * s, (hy - fr * 0.42) * s, (hx + fr * 0.74) * s, (hy + fr * 0.96) * s], fill=rgba(PAL["skin"]))
    d.chord([(hx - fr) * s, (hy - fr) * s, (hx + fr) * s, (hy + fr * 0.4) * s], 190, 350, fill=rgba(PAL["hair"]))
    for side in (-1, 1):
        ex = hx + side * fr * 0.34
        d.ellipse([(ex - 0.6) * s, (hy + fr * 0.12) * s, (ex + 0.6) * s, (hy + fr * 0.12 + 1.4) * s], fill=ink)
    # a glint on the rim, where the light strikes it
    d.ellipse([(hx - hr * 0.7) * s, (hy - hr * 0.7) * s, (hx - hr * 0.42) * s, (hy - hr * 0.42) * s], fill=white)
    return img.resize((w, h), Image.LANCZOS)


# The ring that pulses round the current level's dot: the last cell of the
# marker's sheet, which the marker's clip does not play. The game draws it
# round the cell's middle, scaled from a ring just wider than the badge to a
# wide one, under every mark. Its stroke, at RING_RADIUS from the middle, is
# the marker's hot pink with a white core between two ink edges, so that it
# stands out from the pale sand and stone as well as the grass and the sea.
RING_CELL = 31
RING_MIDDLE = (19.5, 60.5)
RING_RADIUS = 15.0
# half widths of the ink edge, the pink band and the white core
RING_BANDS = ((3.0, "ink"), (2.0, "glow"), (0.8, "white"))


def marker_ring(w, h):
    s = 4
    img = new(w * s, h * s)
    cx, cy = RING_MIDDLE
    colours = {"ink": PAL["ink"], "glow": MARKER_GLOW, "white": PAL["white"]}
    for half, name in RING_BANDS:
        band = new(w * s, h * s)
        d = ImageDraw.Draw(band)
        outer, inner = RING_RADIUS + half, RING_RADIUS - half
        d.ellipse([(cx - outer) * s, (cy - outer) * s, (cx + outer) * s, (cy + outer) * s],
                  fill=rgba(colours[name]))
        d.ellipse([(cx - inner) * s, (cy - inner) * s, (cx + inner) * s, (cy + inner) * s], fill=(0, 0, 0, 0))
        img.alpha_composite(band)
    return img.resize((w, h), Image.LANCZOS)


def marker_cell(w, h, k):
    return marker_ring(w, h) if k == RING_CELL else marker_pin(w, h, k)


def pelka_map():
    return grid_anim(312, 484, (0, 0), (39, 121), 8, 4, marker_cell)
