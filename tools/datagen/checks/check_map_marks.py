"""The map's rules on its layout and marks: its islands, dots and names on the
screen and apart, and the map of every level composed as the game draws it
leaving every mark and every dot ahead in view."""

import math

import numpy as np
from PIL import Image
from scene_text import SCREEN, inside, overlaps
from check_map_routes import LAND_NAMES, land_of


# --- the map ----------------------------------------------------------------

def mark_box(x, y, r):
    """What covers the level dot at (x, y): the dot itself, the mark the game
    lays there (large 40 x 35 at the point less (5, 6), small 31 x 23 at the
    point; the dot lies at the point plus (15, 12)) and, while the level is
    the current one, the heroine marker standing on it (39 x 121 at the point
    less (2, 103))."""
    px, py = x - 15, y - 12
    return (min(x - r, px - 5), min(y - r, py - 103), max(x + r, px + 37), max(y + r, py + 29))


def check_map_layout(dots, labels, fault):
    """dots: (x, y, radius) per level; labels: (text, l, t, r, b). Every dot
    and every name on the screen; no name under a dot, its mark or the
    heroine marker on it."""
    for k, (x, y, r) in enumerate(dots, 1):
        if not inside((x - r, y - r, x + r, y + r), (0, 0) + SCREEN):
            fault("MAP: the dot of level %d is cut by the screen edge" % k)
    boxes = [mark_box(*d) for d in dots]
    for text, *box in labels:
        if not inside(box, (0, 0) + SCREEN):
            fault("MAP: the name \"%s\" is cut by the screen edge" % text)
        for k, b in enumerate(boxes, 1):
            if overlaps(box, b):
                fault("MAP: the name \"%s\" lies under the dot, mark or marker of level %d" % (text, k))


# The window sizes the map is seen at, and the band of sea (in pixels of
# the 1024 x 768 picture) that keeps every island's coast whole inside them.
MAP_WINDOWS = [(1024, 768), (800, 600)]
MAP_EDGE_SEA = 6


def check_map_edges(picture, fault, windows=MAP_WINDOWS, margin=MAP_EDGE_SEA):
    """The islands lie wholly on the screen, coast and all, in every window
    size: the picture, scaled to the window as the game scales it, is sea
    (blue above red and green) in a band along its edges."""
    for size in windows:
        img = picture.convert("RGB").resize(size, Image.BILINEAR) if size != picture.size else picture.convert("RGB")
        px = np.asarray(img).astype(int)
        band = max(1, int(margin * size[0] / float(picture.size[0])))
        land = ~((px[..., 2] > px[..., 0]) & (px[..., 2] > px[..., 1]))
        inner = np.zeros(land.shape, bool)
        inner[band:-band, band:-band] = True
        ys, xs = np.nonzero(land & ~inner)
        if len(xs):
            fault("MAP: land within %d px of the edge of the %dx%d window at (%d, %d): an island is cut off"
                  % (band, size[0], size[1], xs[0], ys[0]))


# What counts as drawn: a pixel of a mark or the marker this opaque or more.
# Soft rims count too, as they read as part of the picture over the map.
DRAWN_ALPHA = 24


def mark_mask(pic):
    """What shows of a mark picture (RGBA)."""
    return np.asarray(pic.getchannel("A")) > DRAWN_ALPHA


# Two things drawn on the map keep this many pixels of ground between them:
# closer, they read as one even on the smaller window the map is scaled to.
MARK_APART = 2


def marks_touch(a, at_a, b, at_b, apart=MARK_APART):
    """Whether the masks a and b, laid at their top-left corners, come within
    `apart` pixels of each other: a is grown by that much, as two marks that
    all but touch read as one."""
    grown = np.zeros((a.shape[0] + 2 * apart, a.shape[1] + 2 * apart), bool)
    for dy in range(2 * apart + 1):
        for dx in range(2 * apart + 1):
            if math.hypot(dx - apart, dy - apart) <= apart:
                grown[dy:dy + a.shape[0], dx:dx + a.shape[1]] |= a
    dx, dy = at_b[0] - (at_a[0] - apart), at_b[1] - (at_a[1] - apart)
    h, w = b.shape
    gh, gw = grown.shape
    if not (-w < dx < gw and -h < dy < gh):
        return False
    x0, y0, x1, y1 = max(0, dx), max(0, dy), min(gw, dx + w), min(gh, dy + h)
    return bool((grown[y0:y1, x0:x1] & b[y0 - dy:y1 - dy, x0 - dx:x1 - dx]).any())


def passed_marks(small, large, points, firsts):
    """(level index, mask, top-left corner) of the mark on every point as a
    passed level: large on the first level of a location (5 px left and 6 px
    higher), small elsewhere (its corner on the point)."""
    return [(k, mark_mask(large), (x - 5, y - 6)) if k in firsts else (k, mark_mask(small), (x, y))
            for k, (x, y) in enumerate(points)]


def check_map_marks(small, large, points, firsts, fault):
    """The marks of two passed levels stay apart, so that every level's mark
    is seen as its own: small and large are the mark pictures (RGBA), laid
    with their top-left corner on the point (the large one, on the first
    level of a location, 5 px left and 6 px higher)."""
    placed = passed_marks(small, large, points, firsts)
    for i, (a, mask_a, at_a) in enumerate(placed):
        for b, mask_b, at_b in placed[i + 1:]:
            if marks_touch(mask_a, at_a, mask_b, at_b):
                fault("MAP: the marks of levels %d and %d touch: the two read as one" % (a + 1, b + 1))


def check_map_current(small, large, points, firsts, fault):
    """On the map of every level, the large mark of the current level (its
    corner 5 px left of and 6 px above the point) leaves the mark of every
    passed level in view: the two do not touch."""
    current = mark_mask(large)
    placed = passed_marks(small, large, points, firsts)
    for level, (x, y) in enumerate(points):
        for k, mask, at in placed[:level]:
            if marks_touch(current, (x - 5, y - 6), mask, at):
                fault("MAP: at level %d its large mark covers the mark of level %d" % (level + 1, k + 1))


# A played level's dot, its mark laid over it, and a dot ahead tell apart at
# a glance: of the dot's disc (its rim included), with the mark laid over
# it, at least PLAYED_SHARE shows colours the dot ahead has nowhere in that
# disc, PLAYED_NEW or more (RGB distance) from each of them. A thin yellow
# star ringed in ink over a white dot brings its yellow to less than half of
# it, a white coin none: a player reads the route as one row of alike dots.
PLAYED_SHARE = 0.6
PLAYED_NEW = 60


def disc_pixels(px, centre, r, corner=(0, 0)):
    """The colours of an RGB array, laid with its top-left corner at
    `corner`, over the disc of radius r round `centre` (the middle of pixel
    k is k + 0.5)."""
    h, w = px.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    return px[np.hypot(xs + corner[0] + 0.5 - centre[0], ys + corner[1] + 0.5 - centre[1]) <= r]


def check_map_played(picture, small, large, points, firsts, fault):
    """Every level's dot as the map shows it once played (its mark composed
    over the picture as the game lays it: large on the first level of a
    location, 5 px left and 6 px higher) differs clearly from the same dot
    ahead: PLAYED_SHARE of its disc or more in colours new to it."""
    bare = picture.convert("RGBA")
    dots = map_dots_seen(picture, points, small)
    alike = []
    for k, _, at in passed_marks(small, large, points, firsts):
        mark = large if k in firsts else small
        under = bare.crop((at[0], at[1], at[0] + mark.size[0], at[1] + mark.size[1]))
        played = under.copy()
        played.alpha_composite(mark)
        x, y, r = dots[k]
        # the dot's middle lies on the corner between four pixels, half a
        # pixel past the middle of the pixel map_dots_seen names
        middle = (x + 0.5, y + 0.5)
        ahead = disc_pixels(np.asarray(under.convert("RGB")).astype(float), middle, r, at)
        seen = disc_pixels(np.asarray(played.convert("RGB")).astype(float), middle, r, at)
        if not len(ahead):
            continue  # a dot off the picture: check_map_layout reports it
        new = np.linalg.norm(seen[:, None, :] - ahead[None, :, :], axis=2).min(1) >= PLAYED_NEW
        if new.mean() < PLAYED_SHARE:
            alike.append((float(new.mean()), k + 1))
    if alike:
        share, level = min(alike)
        fault("MAP: the dots of %d played levels (%s) look like dots ahead: at level %d its mark shows new"
              " colours over %d%% of the dot, less than %d%%"
              % (len(alike), ", ".join(str(n) for _, n in sorted(alike, key=lambda c: c[1])), level,
                 round(100 * share), round(100 * PLAYED_SHARE)))


# The heroine's marker: cells of 39 x 121, eight columns of four, laid with
# their top-left corner this far left of and above the current level's point.
# Its clip plays the first MARKER_PLAYED cells, down each column in turn.
MARKER_CELL = (39, 121)
MARKER_GRID = (8, 4)
MARKER_OFFSET = (2, 103)
MARKER_PLAYED = 30


def marker_cells(cell=MARKER_CELL, grid=MARKER_GRID, played=MARKER_PLAYED):
    """(left, top, right, bottom) of each cell the marker's clip plays."""
    w, h = cell
    return [(c * w, r * h, (c + 1) * w, (r + 1) * h) for c in range(grid[0]) for r in range(grid[1])][:played]


def marker_frames(sheet, cell=MARKER_CELL, grid=MARKER_GRID, played=MARKER_PLAYED):
    """The frames of the marker's sheet (RGBA) that its clip plays. The cells
    after them are not the marker: the last holds the ring that pulses round
    the dot, a passing effect that check_map_ring looks at."""
    return [sheet.crop(box) for box in marker_cells(cell, grid, played)]


# The ring the game draws round the current level's dot, under every mark,
# growing from a small ring on the dot to a wide one as it fades out. It
# crosses other dots and marks while it passes, faint by then, so the rules
# on what covers them leave it out. What it must be: a ring round the middle
# of its cell, as the game scales it about that middle, with the radius the
# game reads it at, a stroke thick enough to see, hollow so that it never
# reads as a disc over the dot, and in a cell the marker's clip does not play.
RING_CENTRE_SLACK = 1.0
RING_RADIUS_SLACK = 1.0
RING_HOLLOW = 0.6
# The least width of its stroke in the picture: the game draws it down to
# 0.6 of that size, and thinner it is lost over the lands at 800 x 600.
RING_STROKE = 4.0
# The stroke is bright in its middle between two dark edges, inside and out:
# a pale stroke alone melts into the sand and stone, a dark one into the sea
# and the grass. Luminance (0-255) of its opaque pixels, 1.5 px and more off
# the stroke's middle line on either side, and within 1 px of it.
RING_EDGE_DARK = 100
RING_CORE_BRIGHT = 170
# The game draws the ring from this radius (design pixels, round the dot)
# and at no less than this alpha, so that at every moment of its pulse it
# reads round the badge, clear of it, and strong over every land.
RING_LEAST_RADIUS = 12.0
RING_LEAST_ALPHA = 170


def check_map_ring(sheet, cell, radius, fault):
    """sheet: the marker's sheet (RGBA); cell: (left, top, right, bottom) of
    the ring's picture on it; radius: the radius of its stroke as the game
    scales it."""
    left, top, right, bottom = cell
    for box in marker_cells():
        if left < box[2] and box[0] < right and top < box[3] and box[1] < bottom:
            fault("MAP: the ring's cell (%d, %d)-(%d, %d) lies on a frame of the marker's clip"
                  % cell)
            return
    alpha = np.asarray(sheet.crop(cell).getchannel("A")).astype(float)
    ys, xs = np.nonzero(alpha > DRAWN_ALPHA)
    if not len(xs):
        fault("MAP: the ring's cell (%d, %d)-(%d, %d) is empty: no ring pulses round the dot" % cell)
        return
    w = alpha[ys, xs]
    # pixel k covers k to k + 1: its middle is k + 0.5
    cx, cy = (xs + 0.5) @ w / w.sum(), (ys + 0.5) @ w / w.sum()
    mx, my = (right - left) / 2.0, (bottom - top) / 2.0
    if math.hypot(cx - mx, cy - my) > RING_CENTRE_SLACK:
        fault("MAP: the ring is drawn round (%.1f, %.1f) of its cell, not round its middle (%.1f, %.1f):"
              " the game draws it off the dot" % (cx, cy, mx, my))
        return
    r = np.hypot(xs + 0.5 - mx, ys + 0.5 - my)
    seen = float(r @ w / w.sum())
    if abs(seen - radius) > RING_RADIUS_SLACK:
        fault("MAP: the ring's stroke runs %.1f px from its middle, where the game scales it as %.1f px"
              % (seen, radius))
    # the stroke's width: its opaque area spread round the circle
    stroke = float(w.sum()) / 255.0 / (2 * math.pi * seen)
    if stroke < RING_STROKE:
        fault("MAP: the ring's stroke is %.1f px wide, less than %.1f: it is lost over the map"
              % (stroke, RING_STROKE))
    if r.min() < RING_HOLLOW * radius:
        fault("MAP: the ring is drawn %.1f px from its middle: it reads as a disc over the dot, not a ring"
              % r.min())
    rgb = np.asarray(sheet.crop(cell).convert("RGB")).astype(float)[ys, xs]
    light = rgb @ np.array([0.299, 0.587, 0.114])
    solid = w > 200
    for name, band in (("inside", r < seen - 1.5), ("outside", r > seen + 1.5)):
        edge = light[solid & band]
        if not len(edge) or edge.mean() > RING_EDGE_DARK:
            fault("MAP: the ring's stroke has no dark edge %s (luminance %.0f, more than %d): it melts into"
                  " the pale lands" % (name, edge.mean() if len(edge) else 255, RING_EDGE_DARK))
    core = light[solid & (np.abs(r - seen) < 1.0)]
    if not len(core) or core.mean() < RING_CORE_BRIGHT:
        fault("MAP: the ring's stroke is dark in its middle (luminance %.0f, less than %d): it melts into"
              " the sea and the grass" % (core.mean() if len(core) else 0, RING_CORE_BRIGHT))


def check_map_ring_pulse(first_radius, last_alpha, fault):
    """first_radius: the ring's radius round the dot as its pulse starts, in
    design pixels; last_alpha: its alpha as the pulse ends, the faintest."""
    if first_radius < RING_LEAST_RADIUS:
        fault("MAP: the ring starts %.1f px round the dot, less than %.1f: it is lost under the badge"
              % (first_radius, RING_LEAST_RADIUS))
    if last_alpha < RING_LEAST_ALPHA:
        fault("MAP: the ring fades to alpha %d, less than %d: it is lost over the pale lands"
              % (last_alpha, RING_LEAST_ALPHA))


# The marker's foot on the current level's dot must not read as one more dot
# or mark of the route: its middle's colour lies at least this far (RGB
# distance) from every dot's and mark's middle.
FOOT_APART = 120


def check_map_marker_foot(picture, small, large, frames, dots, fault, offset=MARKER_OFFSET):
    """dots: (x, y, radius) of the map's dots as the picture shows them."""
    px = np.asarray(picture.convert("RGB")).astype(float)
    seen = {tuple(px[int(round(y)), int(round(x))]) for x, y, _ in dots}
    for mark in (small, large):
        cx, cy = mark_centre(mark)
        seen.add(tuple(np.asarray(mark.convert("RGB")).astype(float)[int(cy), int(cx)]))
    ox, oy = mark_centre(small)
    fx, fy = int(round(offset[0] + ox)), int(round(offset[1] + oy))
    for k, frame in enumerate(frames):
        foot = np.asarray(frame.convert("RGB")).astype(float)[fy - 1:fy + 2, fx - 1:fx + 2].reshape(-1, 3).mean(0)
        near = min(seen, key=lambda c: np.linalg.norm(foot - c))
        if np.linalg.norm(foot - near) < FOOT_APART:
            fault("MAP: the marker's foot in frame %d is (%d, %d, %d), close to a dot or mark of the route"
                  " (%d, %d, %d): it reads as one more of them" % ((k,) + tuple(foot.round()) + tuple(near)))
            return


# --- the map as the game draws it at every level ------------------------------

def mark_centre(small):
    """Where the game's small mark shows its picture, from its cell's corner:
    the middle of its opaque pixels. The map's dot of a level lies there."""
    ys, xs = np.nonzero(mark_mask(small))
    return (float(xs.mean()), float(ys.mean())) if len(xs) else (small.size[0] / 2.0, small.size[1] / 2.0)


def dot_radius(px, centre, most=16):
    """The radius of the map's dot at `centre`, rim included: along rays from
    its middle, where its fill ends, and the rim's pixels after it (those
    nearer to the rim's colour than to the ground beyond); of the rays, the
    lower ones, so that the paths leaving the dot do not count."""
    h, w = px.shape[:2]
    cx, cy = centre
    fill = px[int(round(cy)), int(round(cx))]
    found = []
    def along(a, r):
        x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
        return px[y, x] if 0 <= x < w and 0 <= y < h else fill

    for k in range(16):
        ring = [along(k * math.pi / 8, r) for r in range(most + 4)]
        ends = next((r for r in range(1, most) if np.abs(ring[r] - fill).sum() > 90), most)
        rim = ring[ends]
        beyond = ring[ends + 3]
        out = ends
        while out < ends + 3 and np.abs(ring[out] - rim).sum() < np.abs(ring[out] - beyond).sum():
            out += 1
        found.append(out)
    # paths leave the dot along a few rays: the lower rays tell its rim
    return float(np.percentile(found, 30)) - 0.5


def map_dots_seen(picture, points, small):
    """(x, y, radius) of each level's dot as the map picture shows it."""
    px = np.asarray(picture.convert("RGB")).astype(int)
    ox, oy = mark_centre(small)
    return [(x + ox, y + oy, dot_radius(px, (x + ox, y + oy))) for x, y in points]


def disc_mask(r):
    n = int(math.ceil(r))
    ys, xs = np.mgrid[-n:n + 1, -n:n + 1]
    return np.hypot(xs, ys) <= r, n


def marker_at(frames, point, scale, offset=MARKER_OFFSET):
    """(mask, top-left corner) of every pixel any frame of the marker shows on
    the map of the level at `point`, scaled as the game scales it there: the
    cell's corner `offset` left of and above the point, moved so that the
    scaled cell keeps its bottom middle."""
    w, h = frames[0].size
    shown = np.zeros((h, w), bool)
    for frame in frames:
        shown |= mark_mask(frame)
    x, y = point
    corner = (int(x - offset[0] + w / 2.0 * (1 - scale)), int(y - offset[1] + h * (1 - scale)))
    if scale != 1.0:
        img = Image.fromarray(shown.astype(np.uint8) * 255).resize((int(round(w * scale)), int(round(h * scale))),
                                                                    Image.BILINEAR)
        shown = np.asarray(img) > 0
    return shown, corner


# The heroine's marker may lie over part of a passed level's mark, where the
# levels crowd together, but leaves more than this share of it in view.
MARK_HIDDEN = 0.5


def covered_share(a, at_a, b, at_b):
    """The share of mask b's pixels that mask a covers, both laid at their
    top-left corners."""
    total = int(b.sum())
    dx, dy = at_a[0] - at_b[0], at_a[1] - at_b[1]
    h, w = b.shape
    ah, aw = a.shape
    x0, y0, x1, y1 = max(0, dx), max(0, dy), min(w, dx + aw), min(h, dy + ah)
    if not total or x0 >= x1 or y0 >= y1:
        return 0.0
    return float((b[y0:y1, x0:x1] & a[y0 - dy:y1 - dy, x0 - dx:x1 - dx]).sum()) / total


# The marker is drawn smaller over the last levels, where the path runs into
# the distance.
MARKER_SCALES = {42: 0.9, 43: 0.8, 44: 0.7, 45: 0.6}


def check_map_levels(picture, small, large, frames, points, firsts, fault, scales=None, offset=None):
    """The map of every level, composed as the game draws it: the marks of
    the passed levels (large on the first level of a location, 5 px left and
    6 px higher), the current level's large mark and the heroine's marker
    over it. Nothing drawn leaves a dot of a level not yet reached covered or
    touched, and the marker leaves most of every passed level's mark in view."""
    scales = MARKER_SCALES if scales is None else scales
    offset = offset or MARKER_OFFSET
    dots = map_dots_seen(picture, points, small)
    placed = passed_marks(small, large, points, firsts)
    for level in range(1, len(points) + 1):
        x, y = points[level - 1]
        marker, corner = marker_at(frames, (x, y), scales.get(level, 1.0), offset)
        drawn = [("the mark of level %d" % (k + 1), mask, at) for k, mask, at in placed[:level - 1]]
        drawn.append(("its large mark", mark_mask(large), (x - 5, y - 6)))
        drawn.append(("the heroine's marker", marker, corner))
        for k in range(level, len(points)):
            dx, dy, r = dots[k]
            disc, n = disc_mask(r)
            at = (int(round(dx)) - n, int(round(dy)) - n)
            for what, mask, where in drawn:
                if marks_touch(mask, where, disc, at):
                    fault("MAP: at level %d %s covers the dot of level %d, not yet reached, at (%d, %d)"
                          % (level, what, k + 1, dx, dy))
        for k, mask, at in placed[:level - 1]:
            hidden = covered_share(marker, corner, mask, at)
            if hidden > MARK_HIDDEN:
                fault("MAP: at level %d the heroine's marker covers the mark of level %d (%d%% of it)"
                      % (level, k + 1, round(100 * hidden)))


# Another location's land may lie under less than this share of the
# heroine's marker: over more, a glance reads the marker as standing there.
MARKER_FOREIGN_LAND = 0.5


def check_map_marker_ground(picture, frames, points, fault, scales=None, offset=None, per_location=15):
    """On the map of every level the heroine's marker, laid and scaled as the
    game lays it, stands over the location being played: of the pixels any of
    its frames covers, less than MARKER_FOREIGN_LAND show another location's
    land (the sea, paths and outlines count for neither). Levels 1-15 are the
    harbour's, 16-30 the beach's, 31-45 the city's."""
    scales = MARKER_SCALES if scales is None else scales
    offset = offset or MARKER_OFFSET
    px = np.asarray(picture.convert("RGB")).astype(int)
    h, w = px.shape[:2]
    for level, point in enumerate(points, 1):
        own = 1 + (level - 1) // per_location
        marker, (cx, cy) = marker_at(frames, point, scales.get(level, 1.0), offset)
        ys, xs = np.nonzero(marker)
        seen = {}
        for x, y in zip(xs + cx, ys + cy):
            land = land_of(px[y, x]) if 0 <= x < w and 0 <= y < h else None
            if land not in (None, "sea", own):
                seen[land] = seen.get(land, 0) + 1
        foreign = sum(seen.values())
        if len(xs) and foreign >= MARKER_FOREIGN_LAND * len(xs):
            most = max(seen, key=seen.get)
            fault("MAP: at level %d the heroine's marker stands over %s (%d%% of it), not over %s"
                  % (level, LAND_NAMES[most], round(100.0 * foreign / len(xs)), LAND_NAMES[own]))
