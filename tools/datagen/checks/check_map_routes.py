"""The map's rules on its routes and lands: one strand per stretch, apart from
the others, all the dots joined in level order by one route, and each dot
on its own land."""

import math

import numpy as np
from PIL import Image, ImageFilter

import map_art as MA


# --- the routes as the map picture draws them ---------------------------------

# Two stretches of route keep this many pixels of ground between them, so
# that every strand reads as its own and lanes side by side read as lanes,
# not a tangle; near a dot, where the stretches that end
# at it draw together, within `STRAND_MEET` of its rim, they may come closer.
STRAND_GAP = 7
STRAND_MEET = 8
# The one colour the route is drawn in on every land, and how near a
# pixel's colour must be.
ROUTE_COLOUR = MA.ROUTE
ROUTE_TOLERANCE = 40


def route_pixels(picture):
    px = np.asarray(picture.convert("RGB")).astype(int)
    return np.abs(px - np.array(ROUTE_COLOUR)).max(axis=2) <= ROUTE_TOLERANCE


def spread(mask, todo, take):
    """Walks the 8-connected pixels of `mask` from the (y, x) in `todo`:
    take(y, x) marks a pixel reached and is False for one marked before."""
    h, w = mask.shape
    while todo:
        y, x = todo.pop()
        for ny in (y - 1, y, y + 1):
            for nx in (x - 1, x, x + 1):
                if 0 <= ny < h and 0 <= nx < w and mask[ny, nx] and take(ny, nx):
                    todo.append((ny, nx))


def components(mask):
    """Labels of the 8-connected parts of a mask (0 for none) and their count."""
    labels = np.zeros(mask.shape, np.int32)
    count = 0

    def take(y, x):
        if labels[y, x]:
            return False
        labels[y, x] = count
        return True
    for sy, sx in zip(*np.nonzero(mask)):
        if not labels[sy, sx]:
            count += 1
            labels[sy, sx] = count
            spread(mask, [(sy, sx)], take)
    return labels, count


def reached(mask, start):
    """The pixels of `mask` 8-connected to those of `start` (both masks)."""
    seen = start & mask

    def take(y, x):
        if seen[y, x]:
            return False
        seen[y, x] = True
        return True
    spread(mask, list(zip(*np.nonzero(seen))), take)
    return seen


def grow(mask, by):
    img = Image.fromarray(mask.astype(np.uint8) * 255)
    return np.asarray(img.filter(ImageFilter.MaxFilter(2 * by + 1))) > 0


def dot_stars(route, dots, meet):
    """For each dot (x, y, radius): the dot and the route pixels joined to it
    within `meet` of its rim (a mask), and the disc of that reach."""
    h, w = route.shape
    out = []
    for x, y, r in dots:
        n = int(math.ceil(r + meet)) + 1
        x0, y0 = max(0, int(x) - n), max(0, int(y) - n)
        x1, y1 = min(w, int(x) + n + 1), min(h, int(y) + n + 1)
        ys, xs = np.mgrid[y0:y1, x0:x1]
        d = np.hypot(xs - x, ys - y)
        labels, _ = components((route[y0:y1, x0:x1] | (d <= r + 1)) & (d <= r + meet))
        star, disc = np.zeros((h, w), bool), np.zeros((h, w), bool)
        star[y0:y1, x0:x1] = labels == labels[int(round(y)) - y0, int(round(x)) - x0]
        disc[y0:y1, x0:x1] = d <= r + meet
        out.append((star, disc))
    return out


def check_map_strands(picture, dots, fault, gap=STRAND_GAP, meet=STRAND_MEET):
    """The routes read as one line from dot to dot. The map picture's route
    pixels, cut out `meet` past each dot's rim, make strands; a strand joins
    the dots (x, y, radius) it runs into inside those circles, and joins no
    more than two, one level after the other. Two strands keep `gap` pixels
    of ground apart; two that end at one dot, from twice `meet` past its
    rim on."""
    route = route_pixels(picture)
    stars = dot_stars(route, dots, meet)
    cut = route.copy()
    for _, disc in stars:
        cut &= ~disc
    labels, count = components(cut)
    strands = []
    for c in range(1, count + 1):
        part = labels == c
        near = grow(part, 1)
        ends = [k for k, (star, _) in enumerate(stars, 1) if (near & star).any()]
        if not ends:
            continue   # a name's letters, or a stretch's middle cut by a dot it passes
        if len(ends) > 2 or (len(ends) == 2 and ends[1] != ends[0] + 1):
            fault("MAP: the route runs into the dots of levels %s together" % ", ".join(map(str, ends)))
            continue
        strands.append((c, ends))
    boxes = {c: (ys.min() - gap, xs.min() - gap, ys.max() + gap + 1, xs.max() + gap + 1)
             for c, _ in strands for ys, xs in [np.nonzero(labels == c)]}
    for i, (a, ends_a) in enumerate(strands):
        reach = None
        for b, ends_b in strands[i + 1:]:
            both = ends_a + ends_b
            shared = set(ends_a) & set(ends_b)
            # the two halves of a stretch cut where it passes a dot
            if not shared and max(both) - min(both) <= 1:
                continue
            ta, la, ba, ra = boxes[a]
            tb, lb, bb, rb = boxes[b]
            if ba <= tb or bb <= ta or ra <= lb or rb <= la:
                continue
            reach = grow(labels == a, gap) if reach is None else reach
            close = reach & (labels == b)
            # two strands that end at one dot draw together towards it
            for k in shared:
                x, y, r = dots[k - 1]
                n = int(r + 2 * meet) + 1
                ys, xs = np.mgrid[-n:n + 1, -n:n + 1]
                y0, x0 = int(round(y)) - n, int(round(x)) - n
                window = close[max(0, y0):y0 + 2 * n + 1, max(0, x0):x0 + 2 * n + 1]
                inner = (np.hypot(xs, ys) <= r + 2 * meet)[max(0, -y0):, max(0, -x0):][:window.shape[0], :window.shape[1]]
                window &= ~inner
            if close.any():
                cy, cx = (int(v[0]) for v in np.nonzero(close))
                fault("MAP: the route from level %s comes within %d px of the route from level %s at (%d, %d): "
                      "the two read as one" % ("-".join(map(str, ends_a)), gap, "-".join(map(str, ends_b)), cx, cy))


# How far from a dot's rim a route leaving it may start (the rim is drawn
# over it). A stretch that passes another dot, as the beach's switchbacks
# pass 29, keeps farther from its rim than this, so it never counts as
# joining it.
ROUTE_MEET = 3


def check_map_routes(picture, dots, fault):
    """The route is one line through all the dots in level order, one
    location's last on to the next one's first: from the rim of each dot
    (x, y, radius) the route's pixels, followed without crossing any other
    dot, reach the rim of the next level's dot (within ROUTE_MEET of both
    rims)."""
    route = route_pixels(picture)
    h, w = route.shape
    ys, xs = np.mgrid[0:h, 0:w]
    discs = [np.hypot(xs - x, ys - y) for x, y, _ in dots]
    for k in range(len(dots) - 1):
        own = route.copy()
        for j, d in enumerate(discs):
            if j not in (k, k + 1):
                own &= d > dots[j][2] + 1
        start = own & (discs[k] <= dots[k][2] + ROUTE_MEET)
        goal = own & (discs[k + 1] <= dots[k + 1][2] + ROUTE_MEET)
        if not (reached(own, start) & goal).any():
            fault("MAP: no route joins the dots of levels %d and %d" % (k + 1, k + 2))


# The route and its dots lie well inside the land: no sea within this many
# pixels of any of the route's pixels or any dot, so that no lane or hairpin
# runs along the coast or hangs out over the water.
ROUTE_INLAND = 10


def disc_grow(mask, by):
    """mask grown by a disc of radius `by` (a square would reach farther
    along the diagonals)."""
    h, w = mask.shape
    out = mask.copy()
    for dy in range(-by, by + 1):
        for dx in range(-by, by + 1):
            if (dx or dy) and dx * dx + dy * dy <= by * by:
                out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] |= \
                    mask[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
    return out


def check_map_inland(picture, dots, fault, inland=ROUTE_INLAND):
    """Every pixel of the route, read from the map picture as the route's
    colour joined to the dots (x, y, radius), and every dot lies at least
    `inland` pixels from the sea. Each stretch of route too near it is
    reported once, by the level dot nearest to it."""
    route = route_pixels(picture)
    h, w = route.shape
    ys, xs = np.mgrid[0:h, 0:w]
    discs = np.zeros((h, w), bool)
    for x, y, r in dots:
        discs |= np.hypot(xs - x, ys - y) <= r + 1
    drawn = reached(route, discs & route) | discs
    sea, _ = land_masks(picture)
    labels, count = components(drawn & disc_grow(sea, inland))
    for c in range(1, count + 1):
        py, px = (v[0] for v in np.nonzero(labels == c))
        k = min(range(len(dots)), key=lambda j: math.hypot(dots[j][0] - px, dots[j][1] - py))
        fault("MAP: the route by level %d comes within %d px of the sea at (%d, %d): it runs along the coast, "
              "not on the land" % (k + 1, inland, px, py))


# Along the picture's foot the islands keep a strip of sea below their
# coast, so that the lowest island reads as whole and not as land cut off by
# the screen's edge: no land within FOOT_SEA pixels of the foot, but where
# the route runs low, within FOOT_ROUTE pixels of it (the land it needs to
# lie inland).
FOOT_SEA = 28
FOOT_ROUTE = 18


def check_map_foot(picture, dots, fault, sea=FOOT_SEA, near=FOOT_ROUTE):
    """No ground (meadow, sand or stone, its coast included) lies within
    `sea` pixels of the picture's foot farther than `near` pixels from the
    route and its dots (x, y, radius). Each stretch of such land is reported
    once, by its lowest pixel."""
    route = route_pixels(picture)
    h, w = route.shape
    ys, xs = np.mgrid[0:h, 0:w]
    for x, y, r in dots:
        route |= np.hypot(xs - x, ys - y) <= r + 1
    px = np.asarray(picture.convert("RGB")).astype(int)
    sea_mask, _ = land_masks(picture)
    ground = (px.max(axis=2) >= 70) & (px.min(axis=2) <= 235) & ~sea_mask
    band = np.zeros((h, w), bool)
    band[max(0, h - sea):] = True
    top = max(0, h - sea - near - 1)
    close = np.zeros((h, w), bool)
    close[top:] = disc_grow(route[top:], near)
    labels, count = components(ground & band & ~close)
    for c in range(1, count + 1):
        part_y, part_x = np.nonzero(labels == c)
        k = int(np.argmax(part_y))
        fault("MAP: land reaches %d px above the screen's foot at (%d, %d), more than %d px from the route: "
              "the island looks cut off by the edge, not whole in its sea"
              % (h - 1 - part_y[k], part_x[k], part_y[k], near))


LAND_NAMES = {1: "the harbour's meadow", 2: "the beach's sand", 3: "the city's stone", "sea": "the sea"}


def land_of(rgb):
    """What a map pixel shows: "sea" (blue), 1 the harbour's green meadow,
    2 the beach's yellow sand, 3 the city's grey stone; None for what lies
    over the ground (the route's white, the outlines' ink, the first days'
    coral dots)."""
    r, g, b = rgb[:3]
    if max(r, g, b) < 70 or min(r, g, b) > 235:
        return None
    if b > r + 20 and b >= g:
        return "sea"
    if g > r + 40 and g > b + 30:
        return 1
    if r >= g and r > b + 50 and g > b + 30:
        return 2
    if max(r, g, b) - min(r, g, b) <= 24 and 90 <= (r + g + b) / 3 <= 215:
        return 3
    return None


def check_map_lands(picture, dots, fault, per_location=15):
    """Every level dot lies on its own location's land: of the ground seen
    on the rings around the dot, from just outside its rim to as far as a
    map mark reaches, more than half is that land. Levels 1-15 are the
    harbour's, 16-30 the beach's, 31-45 the city's."""
    img = picture.convert("RGB")
    w, h = img.size
    px = img.load()
    for k, (x, y, r) in enumerate(dots):
        loc = 1 + k // per_location
        seen = {}
        for ring in range(int(round(r)) + 3, int(round(r)) + 9):
            for step in range(48):
                a = step * math.pi / 24
                sx, sy = int(round(x + ring * math.cos(a))), int(round(y + ring * math.sin(a)))
                if 0 <= sx < w and 0 <= sy < h:
                    land = land_of(px[sx, sy])
                    if land is not None:
                        seen[land] = seen.get(land, 0) + 1
        own = seen.get(loc, 0)
        if own * 2 <= sum(seen.values()):
            most = max(seen, key=seen.get) if seen else None
            fault("MAP: the dot of level %d lies on %s, not on %s" % (k + 1, LAND_NAMES.get(most, "nothing"), LAND_NAMES[loc]))


def land_masks(picture):
    """Masks of what the map's pixels show, as `land_of` reads them: the
    sea and the harbour's meadow."""
    px = np.asarray(picture.convert("RGB")).astype(int)
    r, g, b = px[..., 0], px[..., 1], px[..., 2]
    ground = (px.max(axis=2) >= 70) & (px.min(axis=2) <= 235)
    sea = ground & (b > r + 20) & (b >= g)
    meadow = ground & ~sea & (g > r + 40) & (g > b + 30)
    return sea, meadow


# The harbour has its waterfront: at least this many wooden piers, each a
# deck of the piers' planks at least PIER_LEAST pixels large, reaching from
# the harbour's meadow out over the sea, and over the sea along most of its
# length: of the stretches along a deck where ground shows beside it (read
# PIER_BESIDE pixels off its planks), at least PIER_OVER_SEA are the sea's,
# and for at least PIER_REACH pixels of it, or the pier reads as a jetty
# drawn on the grass or a stub at the coast.
PIERS_LEAST = 2
PIER_LEAST = 40
PIER_TOLERANCE = 16
PIER_BESIDE = (3, 7)
PIER_OVER_SEA = 0.6
PIER_REACH = 40
# Boats afloat: hulls of the boats' colours at least BOAT_LEAST pixels large
# with the sea on at least BOAT_ON_SEA of the ground round them (read
# BOAT_AROUND pixels off the hull), as many as the harbour has boats.
BOAT_LEAST = 40
BOAT_TOLERANCE = 16
BOAT_AROUND = (2, 6)
BOAT_ON_SEA = 0.7


def colour_parts(px, colour, tolerance, least):
    """The parts (masks) of the picture within `tolerance` of `colour`, at
    least `least` pixels each; a seam of another colour a pixel wide across
    one does not split it."""
    near = np.abs(px - np.array(colour)).max(axis=2) <= tolerance
    labels, count = components(grow(near, 1))
    parts = [(labels == c) & near for c in range(1, count + 1)]
    return [part for part in parts if part.sum() >= least]


def beside(part, sea, meadow, reach):
    """The sea and the meadow seen beside a part: the pixels between
    reach[0] and reach[1] off it, as two masks."""
    ring = grow(part, reach[1]) & ~grow(part, reach[0])
    return ring & sea, ring & meadow


def pier_over_sea(deck, sea, meadow):
    """The share of the deck's length over the sea and that length in
    pixels: the deck cut along its long axis into pixel-long stretches, of
    those with ground beside them, those whose ground is more sea than
    meadow."""
    ys, xs = np.nonzero(deck)
    points = np.stack([xs, ys], 1).astype(float)
    middle = points.mean(axis=0)
    axis = np.linalg.eigh(np.cov((points - middle).T))[1][:, -1]
    along = (points - middle) @ axis
    low, high = along.min(), along.max()
    wet, dry = beside(deck, sea, meadow, PIER_BESIDE)
    votes = {}
    for mask, vote in ((wet, 1), (dry, -1)):
        gy, gx = np.nonzero(mask)
        t = (np.stack([gx, gy], 1) - middle) @ axis
        for k in np.floor(t[(t >= low) & (t <= high)] - low).astype(int):
            votes[k] = votes.get(k, 0) + vote
    over = sum(1 for v in votes.values() if v > 0)
    return over / float(len(votes) or 1), over


def check_map_harbour(picture, fault, wood=MA.PIER_WOOD, hulls=MA.HULLS, boats=MA.HARBOUR_BOATS):
    """The harbour's land shows a harbour, not only trees: piers of `wood`
    from its meadow out over the sea, and boats in `hulls` afloat."""
    px = np.asarray(picture.convert("RGB")).astype(int)
    sea, meadow = land_masks(picture)
    piers = 0
    for deck in colour_parts(px, wood, PIER_TOLERANCE, PIER_LEAST):
        share, length = pier_over_sea(deck, sea, meadow)
        ys, xs = np.nonzero(deck)
        if share < PIER_OVER_SEA:
            fault("MAP: the pier at (%d, %d) lies over the sea along %d%% of its length, less than %d%%: "
                  "it reads as drawn on the meadow" % (xs.mean(), ys.mean(), round(share * 100), PIER_OVER_SEA * 100))
        elif length < PIER_REACH:
            fault("MAP: the pier at (%d, %d) reaches %d px out over the sea, less than %d: "
                  "it reads as a stub at the coast" % (xs.mean(), ys.mean(), length, PIER_REACH))
        else:
            near = grow(deck, 2)
            piers += bool((near & sea).any() and (near & meadow).any())
    if piers < PIERS_LEAST:
        fault("MAP: the harbour shows %d pier%s out from its meadow into the sea, fewer than %d: "
              "it does not read as a harbour" % (piers, "" if piers == 1 else "s", PIERS_LEAST))
    afloat = 0
    for hull in hulls:
        for part in colour_parts(px, hull, BOAT_TOLERANCE, BOAT_LEAST):
            wet, dry = beside(part, sea, meadow, BOAT_AROUND)
            afloat += bool(wet.sum() >= BOAT_ON_SEA * (wet.sum() + dry.sum()) and wet.any())
    if afloat < boats:
        fault("MAP: the harbour shows %d boat%s afloat on the sea, fewer than %d" % (afloat, "" if afloat == 1 else "s", boats))
