"""The land of the level map: one island for each location, drawn around
that location's level dots, with the route of the levels running over them
as one trail from the first dot to the last, in one style on every land. A
stretch of route bends around a dot of another location that lies close by,
and where the dots of two locations crowd together it winds through them.

Each pixel belongs to the location of the nearest level dot or filling
point; it is land when it lies near enough to that location's dots, the
route between them or its filling points. Where two locations meet, a
narrow strait keeps them apart; the route crosses it from one location's
last dot to the next one's first."""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from common import PAL, rgba, shade, rng
import lighting as L

# Each location's ground, its coast and the small things drawn on it. Every
# colour stays in its land's band: green meadows for the harbour, yellow sand
# for the beach, grey stone for the city.
LAND = {
    1: dict(ground=(96, 186, 98), coast=(48, 128, 70), dots=(58, 146, 74)),
    2: dict(ground=(238, 214, 148), coast=(200, 168, 104), dots=(214, 186, 118)),
    3: dict(ground=(176, 174, 166), coast=(112, 110, 104), dots=(142, 140, 134)),
}
# One journey over the three islands: the route is the same white trail with
# an ink edge on every land, from each location's last dot on to the next
# location's first, and every dot is white (the first of a location coral)
# with an ink rim.
ROUTE = PAL["white"]
ROUTE_EDGE = PAL["ink"]
DOT_RIM = PAL["ink"]
PATH_WIDTH = 4
# The ink edge on either side of the route.
PATH_EDGE = 1
# The least room between a path and the rim of another location's dot.
PATH_CLEAR = 2
SHALLOW = PAL["water"]
# How far the islands' shadow falls on the sea, away from the light.
SEA_SHADOW = (6, 8)
SEA_STEPS = 32

# How far land reaches around a level dot and around the path between two
# dots of one location.
DOT_REACH = 30
PATH_REACH = 24
# A pixel this much nearer to a location's path than to another location's
# dots is the path's location's.
PATH_OWN = 6
# The half width of the strait between two locations.
STRAIT = 3.0
STRAIT_CLEAR = 22
COAST = 3
# Filling chains of points (x, y, reach) that give each island its body
# between and beside its dots; the reach runs evenly along each link.
FILL = {
    1: [(470, 705, 26), (560, 668, 40), (640, 612, 44), (650, 640, 50), (730, 625, 48),
        (790, 590, 36), (800, 520, 24)],
    2: [(600, 262, 26), (680, 280, 40), (770, 290, 52), (845, 330, 40), (850, 400, 22)],
    3: [(265, 262, 18), (320, 215, 30), (300, 128, 32), (380, 180, 40), (450, 150, 44),
        (510, 140, 30), (500, 110, 26)],
}
# The beach's western arm, under the long stretch of its path, and the
# harbour's cape, a point of its north shore the lighthouse stands on.
FILL_ARMS = {2: [(300, 330, 18), (400, 318, 24), (470, 305, 20)],
             1: [(738, 604, 24), (750, 566, 19)]}
# Land keeps this far from the picture's edge, so no island is cut off and
# its coast shows whole, with its light shallows, even scaled down.
EDGE = 12
EDGE_MIN = 8
# At the screen's foot the land keeps a wide strip of sea below its coast,
# FOOT_SEA px give or take a gentle wobble of FOOT_WOBBLE times the coast's,
# so that the harbour reads as a whole island and not as land cut by the
# edge; only where the route runs low does it come nearer, FOOT_ROUTE px
# from the route's middle line (its dots included), as far as the route
# needs to stay well inland. FOOT_BLEND rounds the corners where the two meet.
FOOT_SEA = 38
FOOT_WOBBLE = 0.5
FOOT_ROUTE = 16
FOOT_BLEND = 12.0


def location_of(k):
    """The location of the level with 0-based number k."""
    return 1 + k // 15


def _segment_distance(xs, ys, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = np.clip(((xs - ax) * dx + (ys - ay) * dy) / float(dx * dx + dy * dy), 0.0, 1.0)
    return np.hypot(xs - (ax + t * dx), ys - (ay + t * dy))


def _wobble(xs, ys, seed):
    r = rng("map coast", seed)
    out = np.zeros_like(xs)
    for amp, scale in ((5.0, 37.0), (3.5, 21.0), (2.0, 11.0)):
        a, b, c = (r.uniform(0, 2 * math.pi) for _ in range(3))
        out += amp * np.sin(xs / scale + a) * np.cos(ys / (scale * 1.3) + b + c)
    return out


def land_map(dots, w, h, lines=None):
    """The location (1-3) of every pixel's land, 0 for water: an h x w array.
    dots: the (x, y) of the level dots in level order; lines: the path as
    `path_lines` draws it (default: straight from dot to dot), whose land is
    its location's."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    # which location is nearest: by level dots and filling points
    near = {}
    reach = {}
    for k, (x, y) in enumerate(dots):
        loc = location_of(k)
        d = np.hypot(xs - x, ys - y)
        near[loc] = np.minimum(near[loc], d) if loc in near else d
        reach[loc] = np.minimum(reach[loc], d - DOT_REACH) if loc in reach else d - DOT_REACH
    for chains in (FILL, FILL_ARMS):
        for loc, points in chains.items():
            for (ax, ay, ar), (bx, by, br) in zip(points, points[1:]):
                d = _segment_distance(xs, ys, (ax, ay), (bx, by))
                r = min(ar, br)
                near[loc] = np.minimum(near[loc], d - r * 0.5)
                reach[loc] = np.minimum(reach[loc], d - r)
            for x, y, r in points:
                d = np.hypot(xs - x, ys - y)
                near[loc] = np.minimum(near[loc], d - r * 0.5)
                reach[loc] = np.minimum(reach[loc], d - r)
    if lines is None:
        lines = [(location_of(k), [dots[k], dots[k + 1]]) for k in range(len(dots) - 1)
                 if location_of(k) == location_of(k + 1)]
    for k, (loc, line) in enumerate(lines):
        if not loc and k in WINDING:
            # the winding stretch's last lane, round the hairpin into the
            # city gate, runs on the beach's sand
            loc = location_of(k)
        if not loc:
            continue
        for a, b in zip(line, line[1:]):
            d = _segment_distance(xs, ys, a, b)
            # a path winding among another location's dots keeps its own ground
            near[loc] = np.minimum(near[loc], d + PATH_OWN)
            reach[loc] = np.minimum(reach[loc], d - PATH_REACH)
    locs = sorted(near)
    stack = np.stack([near[loc] for loc in locs])
    order = np.argsort(stack, axis=0)
    best = np.take_along_axis(stack, order[:1], axis=0)[0]
    second = np.take_along_axis(stack, order[1:2], axis=0)[0]
    owner = np.array(locs)[order[0]]
    field = np.choose(order[0], [reach[loc] for loc in locs])
    edge = np.minimum(np.minimum(xs, w - 1 - xs), np.minimum(ys, h - 1 - ys))
    # Next to the dots the lands meet coast to coast: a strait there would
    # run under the dots and leave them on water.
    strait = (second - best < STRAIT) & (best > STRAIT_CLEAR)
    wobble = _wobble(xs, ys, 1)
    land = ((field < np.minimum(wobble, edge - EDGE - COAST)) & ~strait & (edge >= EDGE_MIN)
            & _foot_room(xs, ys, h, lines, wobble))
    return _fill_specks(np.where(land, owner, 0).astype(np.uint8))


def _foot_room(xs, ys, h, lines, wobble):
    """Where land may lie near the picture's foot (see FOOT_SEA): above the
    strip of sea along it, or near the route; the two joined in a smooth
    bend rather than a corner."""
    out = np.ones(xs.shape, bool)
    top = max(0, h - int(FOOT_SEA + 2 * FOOT_BLEND + 12))
    bx, by = xs[top:], ys[top:]
    route = np.full(bx.shape, np.inf, np.float32)
    for _, line in lines:
        for a, b in zip(line, line[1:]):
            if max(a[1], b[1]) >= top - FOOT_ROUTE - FOOT_BLEND:
                route = np.minimum(route, _segment_distance(bx, by, a, b))
    # below zero: room for land; a smooth minimum of the two, which only
    # ever adds land in the bend between them
    off_route = route - FOOT_ROUTE
    off_foot = FOOT_SEA + FOOT_WOBBLE * wobble[top:] - (h - 1 - by)
    k = FOOT_BLEND
    blend = np.clip(k - np.abs(off_route - off_foot), 0, None) / k
    out[top:] = np.minimum(off_route, off_foot) - blend * blend * k / 4.0 < 0
    return out


# Water enclosed in a land smaller than this (pixels) is a speck the fields
# left, not a lake: painted, its coast makes a stray brown square.
SPECK = 40


def _fill_specks(owner):
    """owner with every speck of water inside a land given that land."""
    water = Image.fromarray(((owner == 0) * 255).astype(np.uint8)).copy()
    label = 0
    while True:
        ys, xs = np.nonzero(np.asarray(water) == 255)
        if not len(xs):
            return owner
        label += 1
        ImageDraw.floodfill(water, (int(xs[0]), int(ys[0])), label % 250 + 1)
        speck = np.asarray(water) == label % 250 + 1
        around = owner[_grow(speck, 1) & ~speck]
        # a lake in the city's stone reads as a hole in the picture: paved over
        if speck.sum() < SPECK or (len(around) and (around == 3).all()):
            owner = owner.copy()
            owner[speck] = np.bincount(around[around > 0]).argmax()
        water.paste(0, mask=Image.fromarray((speck * 255).astype(np.uint8)))


def _bezier(a, c, b, n=32):
    return [((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * c[0] + t * t * b[0],
             (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * c[1] + t * t * b[1]) for t in (k / n for k in range(n + 1))]


def _point_distance(p, line):
    return min(math.hypot(p[0] - ax - t * (bx - ax), p[1] - ay - t * (by - ay))
               for (ax, ay), (bx, by) in zip(line, line[1:])
               for t in [max(0.0, min(1.0, ((p[0] - ax) * (bx - ax) + (p[1] - ay) * (by - ay))
                                      / float((bx - ax) ** 2 + (by - ay) ** 2 or 1)))])


# Near the city gate the beach's last days (26-30) zig-zag among the city's
# first (31-33), 13 px apart at the closest. The route winds through them as
# one trail of even, parallel lanes with round hairpin ends: from 26 west
# along the beach's north shore, over 28 and under 32 into 27; round a
# hairpin back east below that to 28, round a hairpin about the east of 28
# and west again through 29 to 30; then in one wide bend round the west of
# the first hairpin, through the city's 31, over 27 to 32. Each lane keeps
# a lane's width of sand from the next and from the city's route, no
# stretch crosses another, and the route runs on from 30 to 31 unbroken.
# Points the winding route passes through after each dot, by the 0-based
# number of the stretch's first level; the route is one smooth curve through
# these and the dots from WINDING_FIRST to the last dot after them. The
# hairpins are half circles of about 7 px; the bend from 30 to 32 follows
# the circle through those three dots, round the first hairpin's middle.
WINDING_FIRST = 25
WINDING = {25: [(440, 283), (398, 274), (362, 271), (330, 283), (313, 291), (302, 295), (293, 295.5)],
           26: [(275, 288.5), (268.8, 295.5), (275, 303), (287, 306), (300, 308), (320, 301.5), (340, 293.5)],
           27: [(366.5, 288.5), (369, 295), (364.5, 301.5), (356, 304.5), (340, 309)],
           28: [(313, 318.5), (297, 322)],
           29: [(265, 315), (256, 303)],
           30: [(266, 277.3), (278.3, 274.6), (289, 278.5)]}


def smooth(points, n=8):
    """A Catmull-Rom curve through the points, n samples per span."""
    ext = [points[0]] + list(points) + [points[-1]]
    out = [points[0]]
    for p0, p1, p2, p3 in zip(ext, ext[1:], ext[2:], ext[3:]):
        for k in range(1, n + 1):
            t = k / float(n)
            out.append(tuple(0.5 * (2 * p1[i] + (p2[i] - p0[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * t * t
                                    + (3 * p1[i] - p0[i] - 3 * p2[i] + p3[i]) * t ** 3) for i in (0, 1)))
    return out


def path_clearance(dot):
    """How far the middle of another location's path keeps from a dot
    (x, y, radius)."""
    return dot[2] + PATH_WIDTH / 2.0 + PATH_CLEAR


def winding_lines(dots):
    """{stretch: points} of the winding route's stretches (`WINDING`), cut
    from one smooth curve through the dots and the points between them."""
    n = 8
    chain, ends = [], []
    for k in range(WINDING_FIRST, max(WINDING) + 2):
        ends.append(len(chain))
        chain.append(dots[k][:2])
        chain.extend(WINDING.get(k, []) if k <= max(WINDING) else [])
    curve = smooth(chain, n)
    return {WINDING_FIRST + i: curve[a * n:b * n + 1] for i, (a, b) in enumerate(zip(ends, ends[1:]))}


def path_lines(dots):
    """The route between the level dots (x, y, radius) as (location, points)
    polylines, one per stretch between two dots; a stretch from one
    location's island to the next (a join) has location 0. The stretches of
    `WINDING` follow their curve; any other that would pass by a dot of
    another location bows away from it."""
    out = []
    winding = winding_lines(dots)
    for k in range(len(dots) - 1):
        a, b = dots[k][:2], dots[k + 1][:2]
        loc = location_of(k) if location_of(k) == location_of(k + 1) else 0
        others = [d for j, d in enumerate(dots) if loc and location_of(j) != loc]
        if k in winding:
            out.append((loc, winding[k]))
            continue
        line = [a, b]
        near = [d for d in others if _point_distance(d, line) < path_clearance(d)]
        if near:
            dx, dy = b[0] - a[0], b[1] - a[1]
            n = (-dy / math.hypot(dx, dy), dx / math.hypot(dx, dy))
            d = min(near, key=lambda d: _point_distance(d, line))
            side = -1 if (d[0] - a[0]) * n[0] + (d[1] - a[1]) * n[1] > 0 else 1
            mid = ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0)
            for bulge in range(2, 80):
                c = (mid[0] + side * n[0] * bulge, mid[1] + side * n[1] * bulge)
                line = _bezier(a, c, b)
                if all(_point_distance(d, line) >= path_clearance(d) for d in others):
                    break
        out.append((loc, line))
    return out


def _ring(mask, width):
    """The pixels of `mask` within `width` of its edge."""
    img = Image.fromarray((mask * 255).astype(np.uint8))
    inner = np.array(img.filter(ImageFilter.MinFilter(2 * width + 1))) > 0
    return mask & ~inner


def _grow(mask, width):
    img = Image.fromarray((mask * 255).astype(np.uint8))
    return np.array(img.filter(ImageFilter.MaxFilter(2 * width + 1))) > 0


def paint_lands(w, h, dots, keep_clear, lines=None):
    """The sea and its islands, w x h (RGBA). keep_clear: boxes (l, t, r,
    b) where no decoration goes (dots, path, names); lines: the path (see
    `land_map`). The light falls from
    the upper left: the islands rise from their coasts in soft relief and
    cast a shadow on the water, which deepens downwards and away from them."""
    owner = land_map(dots, w, h, lines)
    any_land = owner > 0
    near = np.clip(np.maximum(L.blurred(any_land, 36) * 1.6, L.blurred(any_land, 12)), 0, 1)
    shadow = L.blurred(np.pad(any_land, ((SEA_SHADOW[1], 0), (SEA_SHADOW[0], 0)))[:h, :w], 6)
    ys = np.mgrid[0:h, 0:w][0] / (h - 1.0)
    # the sea's depth in a few dozen even steps, too fine to see as bands
    depth = np.round(np.clip(0.25 + 0.45 * ys - 0.45 * near + 0.15 * shadow, 0, 1) * SEA_STEPS) / SEA_STEPS
    top, bottom = np.array(PAL["water"], dtype=np.float64), np.array(PAL["deep"], dtype=np.float64)
    sea = top + (bottom - top) * depth[..., None]
    shallow = L.blurred(_grow(any_land, 7), 2.5)
    sea = sea * (1 - shallow[..., None]) + np.array(SHALLOW, dtype=np.float64) * shallow[..., None]
    ground = np.zeros_like(sea)
    for loc, colours in LAND.items():
        mask = owner == loc
        ground[mask] = colours["ground"]
        ground[_ring(mask, COAST)] = colours["coast"]
    # the ground rises from the coast towards the island's middle
    height = 10 * L.blurred(any_land, 4) + 10 * L.blurred(any_land, 14)
    ground = L.lit(ground, L.steps(np.clip(L.relief(height, 0.15), 0.84, 1.16), 0.04))
    px = np.where(any_land[..., None], ground, sea)
    out = L.to_image(px)
    _decorate(out, owner, keep_clear)
    return out


def _clear(x, y, size, boxes):
    return all(x + size < l or x - size > r or y + size < t or y - size > b for l, t, r, b in boxes)


# The harbour's waterfront, on the north shore of its island facing the
# beach: long wooden piers reaching out over the open sea from the stretch of
# coast between HARBOUR_SHORE's ends (x), a small boat afloat beside each of
# the first ones, a warehouse on the meadow at each pier's root and a
# lighthouse on the coast at LIGHTHOUSE_SHORE (x).
HARBOUR_SHORE = (456, 600)
HARBOUR_PIERS = 3
HARBOUR_BOATS = 2
PIER_APART = 40
PIER_LENGTH = 54     # from the coast out into the sea
PIER_HALF = 4        # half the deck's width; its head is twice as wide
PIER_HEAD = 10       # the length of the wide head at the pier's end
PIER_POST_STEP = 7
# The piers run side by side out to sea, this way (a unit vector), across
# the run of that coast.
PIER_OUT = (-0.53, -0.85)
# A boat lies this far out along its pier and this far beside it, bow out to
# sea, on the west of the first pier and the east of the second, so that the
# open sea lies about both; its hull runs BOAT_HULL (astern, ahead) along it,
# BOAT_BEAM across.
BOAT_AT = (30, 16)
BOAT_SIDES = (-1, 1)
BOAT_HULL = (-12, 13)
BOAT_BEAM = 5.5
# How far out from the coast the sea must be open beside a pier (its boat's
# side included) for the pier to stand there.
PIER_SEA_FROM = 6
LIGHTHOUSE_SHORE = 744
# The dark rocks at the foot of the lighthouse's point.
LIGHTHOUSE_ROCK = (118, 104, 92)
# The harbour's meadows keep only this many trees, inland.
HARBOUR_TREES = 7
# The boats' hulls: a crimson and an orange apart from the lighthouse's red,
# the coral of the first days' dots and the white of the route.
HULLS = ((196, 44, 86), (238, 150, 40))
# The piers' planks and their posts, a weathered brown apart from the
# beach's sand; the shadow they and the boats cast on the water, and the
# pale rings of ripples round their posts and hulls.
PIER_WOOD = (156, 112, 88)
PIER_POSTS = (108, 76, 62)
WATER_SHADOW = (12, 34, 66, 150)
RIPPLE = (196, 236, 250)
SHADOW_OFFSET = (4, 5)


def _coast(owner, loc, x, top):
    """The first pixel (x, y) of land `loc` in column x from `top` down."""
    col = np.nonzero(owner[top:, x] == loc)[0]
    return (x, top + int(col[0])) if len(col) else None


def _box(points, pad=0):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def _free(box, keep_clear):
    l, t, r, b = box
    return all(r < l2 or l > r2 or b < t2 or t > b2 for l2, t2, r2, b2 in keep_clear)


def _harbour(layer, owner, keep_clear):
    """The waterfront (see HARBOUR_SHORE), drawn four times over and laid on
    `layer`; what it covers joins keep_clear."""
    s = 4
    big = Image.new("RGBA", (layer.size[0] * s, layer.size[1] * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    ink = rgba(PAL["ink"])
    plank, plank_dark = PIER_WOOD, PIER_POSTS

    def poly(points, fill, outline=None, width=1):
        d.polygon([(x * s, y * s) for x, y in points], fill=rgba(fill) if len(fill) == 3 else fill)
        if outline is not None:
            d.line([(x * s, y * s) for x, y in points + points[:1]], fill=outline, width=width * s // 2 + 1,
                   joint="curve")

    def line(points, fill, width):
        d.line([(x * s, y * s) for x, y in points], fill=fill, width=int(width * s), joint="curve")

    def disc(p, r, fill, outline=None):
        d.ellipse([(p[0] - r) * s, (p[1] - r) * s, (p[0] + r) * s, (p[1] + r) * s], fill=fill, outline=outline,
                  width=s // 2 if outline else 0)

    def along(o, u, v, a, b):
        return (o[0] + u[0] * a + v[0] * b, o[1] + u[1] * a + v[1] * b)

    def shadow(points):
        """points moved down and right, away from the light, onto the water."""
        return [(x + SHADOW_OFFSET[0], y + SHADOW_OFFSET[1]) for x, y in points]

    taken = []
    piers = []
    x = HARBOUR_SHORE[0]
    u = PIER_OUT
    v = (-u[1], u[0])
    while x <= HARBOUR_SHORE[1] and len(piers) < HARBOUR_PIERS:
        found = _coast(owner, 1, x, 500)
        if found:
            cx, cy = found
            boat = BOAT_SIDES[len(piers)] if len(piers) < HARBOUR_BOATS else 0
            o = (cx, cy)
            pier = [-2 * PIER_HALF - 2, 0, 2 * PIER_HALF + 2]
            boxes = [_box([along(o, u, v, a, b) for a in (-22, PIER_LENGTH + 3) for b in pier], 2)]
            sea = [along(o, u, v, a, b) for a in range(PIER_SEA_FROM, PIER_LENGTH + 8, 3) for b in pier]
            if boat:
                # the boat, its ripples and its wake
                reach = (BOAT_AT[0] + BOAT_HULL[0] - 9, BOAT_AT[0] + BOAT_HULL[1] + 4)
                across = [boat * (BOAT_AT[1] + b) for b in (-BOAT_BEAM - 5, 0, BOAT_BEAM + 5)]
                boxes.append(_box([along(o, u, v, a, b) for a in reach for b in across], 2))
                sea += [along(o, u, v, a, b) for a in range(reach[0], reach[1] + 1, 3) for b in across]
            if all(_free(box, keep_clear) for box in boxes) and all(owner[int(py), int(px)] == 0 for px, py in sea):
                piers.append((o, u, v, boat))
                taken.extend(boxes)
                x += PIER_APART
                continue
        x += 2
    for k, (o, u, v, boat) in enumerate(piers):
        # a warehouse at the pier's root, its long side along the coast, as
        # far inland as it takes to stand whole on the meadow
        inset = next((i for i in range(0, 13, 3)
                      if all(owner[int(py), int(px)] == 1 for a, b in ((-6, -11), (-6, 11), (-20, 11), (-20, -11))
                             for px, py in [along(o, u, v, a - i, b)])), None)
        if inset is not None:
            w = along(o, u, v, -inset, 0)
            poly([along(w, u, v, a, b) for a, b in ((-6, -11), (-6, 11), (-20, 11), (-20, -11))], (214, 196, 170), ink, 2)
            poly([along(w, u, v, a, b) for a, b in ((-5, -12), (-5, 12), (-13, 12), (-13, -12))], (168, 84, 66), ink, 2)
            line([along(w, u, v, -12.5, b) for b in (-11, 11)], rgba((120, 56, 46)), 1)
            poly([along(w, u, v, a, b) for a, b in ((-14, -3), (-14, 3), (-19.5, 3), (-19.5, -3))], (130, 92, 74))
        # the pier: planks on posts standing in the water, with a wider head,
        # from the warehouse out over the sea
        root = -5 - (inset or 0)
        end = PIER_LENGTH
        half, head = PIER_HALF, 2 * PIER_HALF
        shape = ((root, -half), (end - PIER_HEAD, -half), (end - PIER_HEAD, -head), (end, -head), (end, head),
                 (end - PIER_HEAD, head), (end - PIER_HEAD, half), (root, half))
        deck = [along(o, u, v, a, b) for a, b in shape]
        poly(shadow([along(o, u, v, max(a, 2), b) for a, b in shape]), WATER_SHADOW)
        posts = [(a, b) for a in range(4, end - PIER_HEAD, PIER_POST_STEP) for b in (-half - 0.6, half + 0.6)]
        posts += [(a, b) for a in (end - PIER_HEAD + 2, end - 2) for b in (-head - 0.6, head + 0.6)]
        for a, b in posts:
            p = along(o, u, v, a, b)
            d.ellipse([(p[0] - 3.2) * s, (p[1] - 2.2) * s, (p[0] + 3.6) * s, (p[1] + 3.4) * s],
                      outline=rgba(RIPPLE), width=s)
        for a, b in posts:
            disc(along(o, u, v, a, b), 1.9, rgba(plank_dark), ink)
        poly(deck, plank, ink, 2)
        for a in range(root + 3, end - 1, 3):
            w0 = head - 0.6 if a >= end - PIER_HEAD else half - 0.6
            line([along(o, u, v, a + 1, b) for b in (-w0, w0)], rgba(plank_dark), 0.75)
        if not boat:
            continue
        # a boat afloat alongside, bow out to sea: its shadow on the water,
        # ripples round its hull and a short wake astern
        m = along(o, u, v, BOAT_AT[0], boat * BOAT_AT[1])
        aft, fore = BOAT_HULL
        beam = BOAT_BEAM
        outline = [(fore, 0), (fore - 6, beam), (aft + 2, beam), (aft, beam * 0.6), (aft, -beam * 0.6),
                   (aft + 2, -beam), (fore - 6, -beam)]
        hull = [along(m, u, v, a, b) for a, b in outline]
        poly(shadow(hull), WATER_SHADOW)
        line([along(m, u, v, a * 1.2 + 1, b * 1.45) for a, b in outline + outline[:1]], rgba(RIPPLE), 1.2)
        for sign in (-1, 1):
            line([along(m, u, v, aft - 1, sign * beam * 0.7), along(m, u, v, aft - 7, sign * (beam + 2.5))],
                 rgba(RIPPLE), 1.2)
        colour = HULLS[k % len(HULLS)]
        poly(hull, colour, ink, 2)
        line([along(m, u, v, a, 0) for a in (fore - 2, aft + 1)], rgba(shade(colour, 0.8)), 1)
        cabin = [along(m, u, v, a, b) for a, b in ((3, -2.6), (3, 2.6), (-5, 2.6), (-5, -2.6))]
        poly(cabin, PAL["white"] if k == 0 else PAL["sun"], ink, 1)
    keep_clear.extend(taken)
    # the tip of the cape: the highest point of the coast about it
    tips = [_coast(owner, 1, x, 500) for x in range(LIGHTHOUSE_SHORE - 8, LIGHTHOUSE_SHORE + 9)]
    found = min((t for t in tips if t), key=lambda t: t[1], default=None)
    if found:
        cx, cy = found
        bx, by = cx, cy + 7   # its foot on the cape's point, the sea about it
        box = (bx - 9, by - 24, bx + 9, by + 4)
        if _free(box, keep_clear):
            # surf breaking on the rocks round the point
            for r0 in (9, 12):
                d.arc([(cx - r0) * s, (cy + 4 - r0) * s, (cx + r0) * s, (cy + 4 + r0) * s], 190, 350,
                      fill=rgba(RIPPLE), width=s)
            for rx, ry, rr in ((-6, 1, 2.6), (5, 0, 2.2), (-2, -2, 2.0), (8, 3, 1.8)):
                disc((cx + rx, cy + ry + 2), rr, rgba(LIGHTHOUSE_ROCK), ink)
            d.ellipse([(bx - 6) * s, (by - 2.5) * s, (bx + 6) * s, (by + 2.5) * s], fill=rgba((150, 146, 140)), outline=ink, width=s)
            tower = [(bx - 4, by), (bx - 2.6, by - 17), (bx + 2.6, by - 17), (bx + 4, by)]
            poly(tower, PAL["white"], ink, 2)
            for y0 in (by - 5, by - 12):
                w0, w1 = 4 - (by - y0) * 1.4 / 17, 4 - (by - y0 + 3.5) * 1.4 / 17
                d.polygon([((bx - w0) * s, y0 * s), ((bx + w0) * s, y0 * s), ((bx + w1) * s, (y0 - 3.5) * s),
                           ((bx - w1) * s, (y0 - 3.5) * s)], fill=rgba(PAL["red"]))
            d.rectangle([(bx - 2.2) * s, (by - 21) * s, (bx + 2.2) * s, (by - 17) * s], fill=rgba(PAL["sun"]), outline=ink, width=s)
            d.polygon([((bx - 3.4) * s, (by - 21) * s), (bx * s, (by - 24.5) * s), ((bx + 3.4) * s, (by - 21) * s)],
                      fill=rgba(PAL["red"]), outline=ink)
            keep_clear.append(box)
    layer.alpha_composite(big.resize(layer.size, Image.LANCZOS))


# The city's town: paved streets in a grid of blocks, a few squares where
# they cross, and small houses in the blocks, seen from above with hipped
# roofs, lit on the faces towards the light (upper left). The roofs' red,
# terracotta and blue-green keep apart from the sea's blue (a roof's green
# above its blue) and from the beach's sand, and each roof is edged in a
# dark shade of its own colour, never in ink, which would blend with it
# into a blue the map reads as water.
TOWN_STREETS = (36, 32)     # the streets' spacing, across and down
TOWN_ORIGIN = (262, 58)     # where a street of each runs
TOWN_STREET = 2             # a street's half width
TOWN_SQUARE = 7             # a square's half size
TOWN_INSET = 8              # how far streets and houses keep inside the coast
ROAD = (206, 202, 192)
ROAD_EDGE = (150, 148, 140)
WALL = (236, 226, 206)
ROOFS = ((198, 66, 54), (212, 100, 80), (64, 150, 146))
# A house's half width and its roof's half depth.
HOUSE = (4, 3)


def _town(img, layer, owner, keep_clear):
    h, w = owner.shape
    inside = ~_grow(owner != 3, TOWN_INSET)
    ys, xs = np.mgrid[0:h, 0:w]
    sx, sy = TOWN_STREETS
    ox, oy = TOWN_ORIGIN
    across = np.abs((xs - ox + sx // 2) % sx - sx // 2) <= TOWN_STREET - 1
    down = np.abs((ys - oy + sy // 2) % sy - sy // 2) <= TOWN_STREET - 1
    streets = (across | down) & inside
    # squares where two streets cross, every other crossing of every other row
    squares = np.zeros_like(streets)
    for cy in range(oy, h, sy * 2):
        for cx in range(ox + (sx if (cy - oy) // (sy * 2) % 2 else 0), w, sx * 2):
            k = TOWN_SQUARE
            if 0 <= cy < h and 0 <= cx < w and inside[max(0, cy - k):cy + k + 1, max(0, cx - k):cx + k + 1].all():
                squares[cy - k:cy + k + 1, cx - k:cx + k + 1] = True
    paved = streets | squares
    if not paved.any():
        return
    edge = _grow(paved, 1) & ~paved & inside
    px = np.array(img.convert("RGB"), dtype=np.float64)
    px[edge] = px[edge] * 0.5 + np.array(ROAD_EDGE) * 0.5
    px[paved] = ROAD
    img.paste(L.to_image(px), (0, 0))
    # the houses, in the blocks between the streets, clear of the route,
    # its dots and the names
    s = 4
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    r = rng("map town")
    hw, hd = HOUSE
    blocked = _grow(paved, 2) | ~inside
    for by in range(oy, h, sy):
        for bx in range(ox, w, sx):
            for x, y in ((bx + 11, by + 9), (bx + 25, by + 9), (bx + 11, by + 22), (bx + 25, by + 22)):
                wide = hw + (1 if r.random() < 0.3 else 0)
                l, t, rr, b = x - wide - 1, y - hd - 1, x + wide + 1, y + hd + 3
                if l < 0 or t < 0 or rr >= w or b >= h or blocked[t:b + 1, l:rr + 1].any():
                    continue
                if not _free((l - 1, t - 1, rr + 1, b + 1), keep_clear):
                    continue
                roof = ROOFS[r.randrange(len(ROOFS))]
                _house(d, s, x, y, wide, hd, roof)
                keep_clear.append((l - 1, t - 1, rr + 1, b + 1))
    layer.alpha_composite(big.resize(layer.size, Image.LANCZOS))


def _house(d, s, x, y, hw, hd, roof):
    """One house seen from above, its middle (x, y): a hipped roof over its
    front wall, which shows below the roof's eaves with a door."""
    def poly(points, fill):
        d.polygon([(px * s, py * s) for px, py in points], fill=rgba(fill))

    l, r, t, b = x - hw, x + hw + 1, y - hd, y + hd
    rim = shade(roof, 0.55)
    # the front wall below the eaves, lit, with its door
    poly([(l + 1, b), (r - 1, b), (r - 1, b + 3), (l + 1, b + 3)], rim)
    poly([(l + 1.5, b), (r - 1.5, b), (r - 1.5, b + 2.5), (l + 1.5, b + 2.5)], WALL)
    poly([(x - 0.5, b + 0.5), (x + 1.5, b + 0.5), (x + 1.5, b + 2.5), (x - 0.5, b + 2.5)], shade(roof, 0.6))
    # the roof: its rim, then its four faces about the ridge
    poly([(l - 0.5, t - 0.5), (r + 0.5, t - 0.5), (r + 0.5, b + 0.5), (l - 0.5, b + 0.5)], rim)
    ridge = ((l + hd, (t + b) / 2.0), (r - hd, (t + b) / 2.0))
    poly([(l, t), (r, t), ridge[1], ridge[0]], shade(roof, 1.18))
    poly([(l, t), ridge[0], (l, b)], shade(roof, 1.08))
    poly([(l, b), ridge[0], ridge[1], (r, b)], roof)
    poly([(r, t), (r, b), ridge[1]], shade(roof, 0.8))


def _decorate(img, owner, keep_clear):
    """Small things in each land's own colours: the harbour's waterfront and
    a few trees in its meadows, dunes on the beach, houses in the city."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    _harbour(layer, owner, keep_clear)
    _town(img, layer, owner, keep_clear)
    d = ImageDraw.Draw(layer)
    h, w = owner.shape
    r = rng("map decoration")
    trees = 0
    for _ in range(900):
        x, y = r.randrange(12, w - 12), r.randrange(12, h - 12)
        loc = int(owner[y, x])
        size = 7
        if not loc or not _clear(x, y, size + 4, keep_clear):
            continue
        # only well inside the island
        if (owner[y - size - 4:y + size + 5, x - size - 4:x + size + 5] != loc).any():
            continue
        colours = LAND[loc]
        if loc == 1:
            if trees >= HARBOUR_TREES:
                continue
            trees += 1
            d.ellipse([x - 6, y - 6, x + 6, y + 6], fill=rgba(colours["dots"]), outline=rgba(colours["coast"]))
            d.chord([x - 5, y - 5, x + 5, y + 5], 20, 160, fill=rgba(shade(colours["dots"], 0.85)))
            d.ellipse([x - 3, y - 4, x + 1, y], fill=rgba(shade(colours["ground"], 1.12)))
        elif loc == 2:
            d.chord([x - 8, y - 4, x + 8, y + 8], 180, 360, fill=rgba(shade(colours["ground"], 1.06)))
            d.chord([x, y - 3, x + 8, y + 8], 270, 360, fill=rgba(shade(colours["ground"], 0.92)))
            d.arc([x - 8, y - 4, x + 8, y + 6], 200, 340, fill=rgba(colours["coast"]), width=2)
        else:
            continue
        keep_clear.append((x - size, y - size, x + size, y + size))
    img.paste(L.layer_shadow(img, layer, (2, 3), 1.2, 0.35), (0, 0))
