"""The bonus level's beach, with the turtles' rows and the shore."""

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from common import PAL, rgba, shade, new, rng
import lighting as L
import bonus_sprites as B
import painters as P


# The rows the turtles swim along (their y; a turtle's picture hangs below
# it, so its track runs through the picture's middle) and where the beach
# meets the sea on those rows; below them the shore bends away, so that the
# count of saved turtles (centred at x 900 from y 725) stands on deep water.
BONUS_ROWS = (615, 640, 665)
BONUS_SHORE_X = 800

# The count of saved turtles stands on a plate like the HUD's (left, top,
# right; it runs on past the screen's foot, so only its top corners round):
# wide enough for the count of the level with the most turtles with room
# to spare, on the deep water right of the shore.
GOAL_PLATE = (802, 714, 998)
GOAL_PLATE_RUN_ON = 24


def bonus_location():
    """Sky, the sea behind the beach with a headland, a far island and two
    sailboats on its horizon, the beach with the turtles' three tracks from
    their nest on the left to the water on the right. The sun stands
    high on the left: the sand is brightest there, clouds and dunes are
    shaded on their lower right, the sea deepens away from the shore."""
    w, h = 1024, 768
    horizon = 420
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    # the sky pales to the horizon and glows around the sun
    sun = (140, 100)
    glow = np.exp(-np.hypot(xs - sun[0], ys - sun[1]) / 110.0)
    t = np.clip(ys / horizon, 0, 1)
    sky = np.array(SKY_TOP, dtype=np.float64) * (1 - t[..., None]) + np.array(SKY_LOW) * t[..., None]
    sky = sky + (np.array((255, 246, 214)) - sky) * L.steps(0.6 * glow, 0.02)[..., None]
    # the sea: light at the horizon, deeper towards the viewer, lighter again over the shallows
    sea_t = np.clip((ys - horizon) / (h - horizon), 0, 1)
    shore = smooth_line([(-20, 500), (150, 497), (300, 494), (450, 498), (600, 503), (710, 513),
                         (BONUS_SHORE_X - 6, 540), (BONUS_SHORE_X + 42, 582), (BONUS_SHORE_X + 56, 635),
                         (BONUS_SHORE_X + 34, 690), (BONUS_SHORE_X - 22, 736), (BONUS_SHORE_X - 90, 790)])
    beach_soft = L.soft_mask(w, h, [shore + [(-20, 790)]], 0.8)
    beach = beach_soft > 0.5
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
    paint_clouds(img)
    paint_far_shore(img, horizon)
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
    paint_sailboats(img, horizon)
    # the beach: a lace of foam where the last wave ran out, a band of wet
    # sand along the water, dry sand brightest towards the sun
    px = np.asarray(img.convert("RGB"), dtype=np.float64)
    wobble = L.noise(w, h, 40, 40, "bonus surf")
    reach = L.blurred(beach_soft, 7)
    wash = L.blurred(beach_soft, 16)
    lace = np.clip((wash - 0.1 - 0.06 * wobble) * 12, 0, 1) * np.clip((0.2 - wash + 0.05 * wobble) * 12, 0, 1)
    lace *= np.clip(1.5 * L.noise(w, h, 22, 22, "bonus lace") + 0.5, 0, 1) * (1 - beach_soft)
    foam = np.maximum(np.clip((reach - 0.14 - 0.05 * wobble) * 6, 0, 1) * (1 - beach_soft), 0.8 * lace)
    px = over(px, PAL["foam"], L.steps(foam, 1 / 8.0))
    px = over(px, shade(PAL["sand"], 0.84), beach_soft)
    dry = np.clip((L.blurred(beach, 9) - 0.93 - 0.04 * wobble) * 25, 0, 1) * (ys > 470)
    dunes = 1.4 * L.noise(w, h, 150, 44, "bonus dunes")
    light = 1.08 - 0.16 * np.clip(np.hypot(xs / w, (ys - 500) / 400.0), 0, 1.2) + L.relief(dunes * 8, 0.05) - 1
    # a darker rim of damp sand along the dry edge, where the tide turned
    tide = np.clip(1 - np.abs(dry - 0.5) * 2.2, 0, 1) * 0.6
    px = over(px, shade(PAL["sand"], 0.76), L.steps(tide, 1 / 8.0))
    dry_sand = L.lit(np.broadcast_to(np.array(PAL["sand"], dtype=np.float64), px.shape), L.steps(light, 0.02))
    px = over(px, dry_sand, L.steps(dry, 1 / 8.0))
    px = paint_hump(px, xs, ys, light)
    px = paint_nest(px, xs, ys, light)
    img = L.to_image(px)
    # the tracks: a furrow from the nest's rim, its upper wall in shade and its
    # lower lit, with flipper prints either side; each fades in over the rim
    tracks = new(w, h)
    d = ImageDraw.Draw(tracks)
    track = rgba(shade(PAL["sand"], 0.88))
    prints = rgba(shade(PAL["sand_dark"], 0.85))
    starts = np.zeros(h)
    for row in BONUS_ROWS:
        y = row + B.TURTLE_SIZE[1] // 2
        x0 = nest_edge(y)
        starts[y - 12:y + 12] = x0
        d.line([(x0, y), (BONUS_SHORE_X, y)], fill=track, width=8)
        d.line([(x0, y - 3), (BONUS_SHORE_X, y - 3)], fill=rgba(shade(PAL["sand"], 0.8)), width=2)
        d.line([(x0, y + 4), (BONUS_SHORE_X, y + 4)], fill=rgba(shade(PAL["sand"], 1.12)), width=1)
        for k, x in enumerate(range(x0 + 4, BONUS_SHORE_X - 10, 22)):
            side = 1 if k % 2 else -1
            d.ellipse([x, y + side * 7 - 2, x + 9, y + side * 7 + 2], fill=prints)
    fade = L.steps(np.clip((xs - starts[:, None]) / 36.0, 0, 1), 1 / 6.0)
    alpha = np.asarray(tracks.getchannel("A"), dtype=np.float64) * fade
    tracks.putalpha(Image.fromarray(alpha.astype(np.uint8)))
    img.alpha_composite(tracks)
    paint_shells(img)
    paint_dune_grass(img)
    paint_goal_plate(img)
    return img


# The sky's colour at the top and at the horizon.
SKY_TOP = (104, 176, 240)
SKY_LOW = (214, 236, 250)

# The clouds (left, top, size, height as a share of their width, haze
# towards the sky): a big one high in the middle, a small one and a middling
# one at their own heights beside it, and flat hazy banks low over the sea,
# the far ones smaller and paler. None reaches the pause button or the score
# bar at the right.
CLOUDS = ((292, 50, 1.2, 1.0, 0.0), (556, 34, 0.6, 0.85, 0.05), (652, 124, 0.88, 0.95, 0.0),
          (800, 70, 0.5, 0.8, 0.1), (30, 284, 0.62, 0.5, 0.35), (430, 310, 0.5, 0.45, 0.45),
          (690, 300, 0.74, 0.42, 0.4))
# Puffs of a cloud (x, y, radius at size 1) in shadow and lit.
CLOUD_SHADE = ((0, 18, 26), (34, 6, 34), (74, 12, 30), (104, 22, 22), (52, 26, 30))
CLOUD_LIT = ((0, 14, 24), (34, 2, 31), (74, 8, 27), (104, 18, 19), (52, 20, 26))


def sky_at(y, horizon=420):
    t = min(max(y / float(horizon), 0.0), 1.0)
    return tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_LOW))


def paint_clouds(img):
    """Puffs lit from above on the left, grey-blue underneath; the low ones
    far off fade into the haze over the sea. Their light parts stay a
    blue-grey darker than the gulls' white, which would vanish against white
    clouds."""
    ss = 3
    for x, y, size, flat, haze in CLOUDS:
        layer = new(img.size[0] * ss, img.size[1] * ss)
        d = ImageDraw.Draw(layer)
        air = sky_at(y + 30 * size * flat)
        for puffs, colour, off in ((CLOUD_SHADE, (168, 186, 216), (20, 12)), (CLOUD_LIT, (208, 220, 238), (18, 10))):
            c = tuple(int(round(a + (b - a) * haze)) for a, b in zip(colour, air))
            for dx, dy, r in puffs:
                px = x + (dx + off[0]) * size
                py = y + (dy + off[1]) * size * flat
                rx, ry = r * size, r * size * flat
                d.ellipse([(px - rx) * ss, (py - ry) * ss, (px + rx) * ss, (py + ry) * ss], fill=rgba(c))
        small = layer.resize(img.size, Image.BOX)
        img.alpha_composite(small.filter(ImageFilter.GaussianBlur(0.8)))


# The headland at the left of the horizon: its ridge from the screen's edge
# to the top of its cliff, the cliff's face down to the water, the rocks at
# its foot (x, y, radius); the lighthouse on it (middle, foot, height) and
# the keeper's cottage beside it (left, top, right, foot).
HEADLAND_RIDGE = [(-6, 340), (28, 333), (64, 331), (100, 336), (140, 345), (180, 353), (222, 358), (252, 362)]
# The turf runs down its near slope to the top of a low cliff along the
# water, which rises to the full cliff at its tip: (left, y), (tip, y).
TURF_FOOT = ((-6, 398), (252, 366))
HEADLAND_CLIFF = [(252, 362), (259, 371), (266, 386), (276, 401), (289, 413), (304, 421)]
HEADLAND_ROCKS = ((300, 419, 5), (312, 421, 4), (321, 422, 3))
LIGHTHOUSE = (236, 363, 44)
COTTAGE = (198, 350, 218, 359)
# A far island low on the horizon right of the middle.
FAR_ISLAND = [(606, 421), (618, 415), (636, 411), (656, 410), (672, 413), (684, 415), (698, 415),
              (712, 418), (726, 421)]
# Distance pales everything on the horizon towards the sky's colour there.
FAR_HAZE = 0.3
FAR_ISLAND_HAZE = 0.45


def paint_far_shore(img, horizon):
    """A green headland with a pale cliff and a red-and-cream lighthouse on
    the horizon at the left, hazed by distance, lit from the upper left; a
    faint island far out right of the middle."""
    ss = 4
    w = img.size[0]
    layer = new(w * ss, (horizon + 8) * ss)
    d = ImageDraw.Draw(layer)

    def at(points):
        return [(x * ss, y * ss) for x, y in points]

    base = horizon + 2
    grass, grass_lit, grass_shade = (112, 150, 104), (138, 172, 112), (88, 124, 92)
    rock, rock_shade = (188, 170, 142), (142, 128, 118)
    d.polygon(at(HEADLAND_RIDGE + HEADLAND_CLIFF + [(304, base), (-6, base)]), fill=rgba(rock))
    # the face turned away from the sun, in shade
    d.polygon(at(HEADLAND_CLIFF + [(296, base), (244, base), (246, 392), (250, 372)]), fill=rgba(rock_shade))
    # layers in the rock
    for y0, x0, x1 in ((392, 150, 262), (404, 10, 274), (412, 90, 284)):
        d.line(at([(x0, y0), (x1, y0 + 2)]), fill=rgba(shade(rock, 0.9)), width=ss)
    # the turf down the near slope to the top of the low cliff, lit along
    # the ridge, darker where the slope falls away below
    (fx0, fy0), (fx1, fy1) = TURF_FOOT

    def foot(x, lift=0.0):
        return fy0 + (fy1 - fy0) * (x - fx0) / float(fx1 - fx0) - lift
    d.polygon(at(HEADLAND_RIDGE + [(x, foot(x)) for x, _ in HEADLAND_RIDGE[::-1]]), fill=rgba(grass))
    d.polygon(at([(x, foot(x, 7 - 5 * x / fx1)) for x, _ in HEADLAND_RIDGE] + [(x, foot(x)) for x, _ in HEADLAND_RIDGE[::-1]]),
              fill=rgba(grass_shade))
    # the turf's lip throws a thin shadow on the cliff below it
    d.line(at([(x, foot(x) + 1) for x, _ in HEADLAND_RIDGE]), fill=rgba(shade(rock, 0.86)), width=2 * ss)
    d.line(at(HEADLAND_RIDGE[:-1]), fill=rgba(grass_lit), width=2 * ss)
    # a few bushes on the slope, lit on their upper left
    for bx, by, br in ((40, 352, 6), (54, 356, 4), (122, 360, 5), (168, 364, 4)):
        d.ellipse(at([(bx - br, by - br * 0.8), (bx + br, by + br * 0.8)]), fill=rgba(grass_shade))
        d.ellipse(at([(bx - br, by - br * 0.8), (bx + br * 0.3, by)]), fill=rgba(grass_lit))
    for x, y, r in HEADLAND_ROCKS:
        d.ellipse(at([(x - r, y - r), (x + r, y + r * 0.6)]), fill=rgba(rock_shade))
        d.ellipse(at([(x - r, y - r), (x + r * 0.2, y)]), fill=rgba(rock))
    # the keeper's cottage: cream walls, a red roof
    l, t, r, b = COTTAGE
    d.rectangle(at([(l, t + 3), (r, b)]), fill=rgba((226, 214, 190)))
    d.rectangle(at([(l + (r - l) * 0.6, t + 3), (r, b)]), fill=rgba((190, 178, 160)))
    d.polygon(at([(l - 2, t + 4), ((l + r) / 2.0, t - 3), (r + 2, t + 4)]), fill=rgba((176, 66, 56)))
    d.rectangle(at([(l + 4, t + 6), (l + 7, t + 9)]), fill=rgba((90, 84, 92)))
    paint_lighthouse(d, ss)
    # the far island, no more than a pale hump
    d.polygon(at(FAR_ISLAND), fill=rgba((120, 150, 150)))
    small = layer.resize((w, horizon + 8), Image.BOX)
    # haze: near the horizon the air pales everything towards the sky
    px = np.asarray(small, dtype=np.float64)
    air = np.array(sky_at(horizon - 1))
    haze = np.full(px.shape[:2], FAR_HAZE)
    haze[:, 560:] = FAR_ISLAND_HAZE
    px[..., :3] = px[..., :3] + (air - px[..., :3]) * haze[..., None]
    img.alpha_composite(Image.fromarray(np.clip(np.round(px), 0, 255).astype(np.uint8), "RGBA"))
    # a lace of surf where the cliff's foot meets the sea
    d = ImageDraw.Draw(img)
    d.line([(244, horizon + 1), (330, horizon + 1)], fill=rgba(PAL["foam"]), width=1)
    d.line([(294, horizon), (322, horizon)], fill=rgba(shade(PAL["foam"], 0.96)), width=1)


def paint_lighthouse(d, ss):
    """The lighthouse: a tapering tower in red and cream bands, the side away
    from the sun in shade, a dark gallery under the lit lantern, a red cap."""
    x, foot, height = LIGHTHOUSE
    top = foot - height
    red, cream = (204, 62, 50), (232, 222, 200)

    def half(y):
        return 4.5 + 2.5 * (y - top) / float(height)

    bands = 4
    for k in range(bands):
        y0, y1 = top + height * k / float(bands), top + height * (k + 1) / float(bands)
        c = red if k % 2 == 0 else cream
        pts = [(x - half(y0), y0), (x + half(y0), y0), (x + half(y1), y1), (x - half(y1), y1)]
        d.polygon([(px * ss, py * ss) for px, py in pts], fill=rgba(c))
        pts = [(x + half(y0) * 0.3, y0), (x + half(y0), y0), (x + half(y1), y1), (x + half(y1) * 0.3, y1)]
        d.polygon([(px * ss, py * ss) for px, py in pts], fill=rgba(shade(c, 0.8)))
    # gallery, lantern, cap
    d.rectangle([(x - 7) * ss, (top - 2) * ss, (x + 7) * ss, top * ss], fill=rgba((58, 56, 66)))
    d.rectangle([(x - 3.5) * ss, (top - 9) * ss, (x + 3.5) * ss, (top - 2) * ss], fill=rgba((250, 222, 120)))
    d.line([(x * ss, (top - 9) * ss), (x * ss, (top - 2) * ss)], fill=rgba((58, 56, 66)), width=ss)
    d.polygon([((x - 5.5) * ss, (top - 9) * ss), (x * ss, (top - 15) * ss), ((x + 5.5) * ss, (top - 9) * ss)],
              fill=rgba((176, 52, 44)))
    d.ellipse([(x - 1) * ss, (top - 17) * ss, (x + 1) * ss, (top - 15) * ss], fill=rgba((58, 56, 66)))


# Sailboats far out, each (middle, waterline, size, mainsail colour, jib
# colour, hull colour): a cream-sailed one beyond the beach, a smaller one
# with a red sail further off; both well left of the score bar.
SAILBOATS = ((486, 437, 1.0, (228, 220, 198), (208, 200, 184), (168, 56, 50)),
             (792, 429, 0.7, (214, 102, 66), (226, 218, 198), (54, 72, 104)))


def paint_sailboats(img, horizon):
    """Small sailboats heeling a little on the open sea: a hull with a dark
    waterline, a mast, a mainsail and a jib lit on the sun's side, a thin
    wake of foam behind."""
    ss = 4
    layer = new(img.size[0] * ss, img.size[1] * ss)
    d = ImageDraw.Draw(layer)
    for x, y, s, main, jib, hull in SAILBOATS:
        def p(dx, dy):
            return ((x + dx * s) * ss, (y + dy * s) * ss)
        # the wake, then the hull
        d.line([p(-30, 1.5), p(-10, 0.5)], fill=rgba(PAL["foam"], 200), width=max(1, int(1.5 * s * ss)))
        d.polygon([p(-15, -6), p(17, -6), p(12, 0), p(-11, 0)], fill=rgba(hull))
        d.polygon([p(-11, -1.5), p(12.5, -1.5), p(12, 0), p(-11, 0)], fill=rgba(shade(hull, 0.6)))
        # the mast leans a little with the wind
        top = p(1, -40)
        d.line([p(-1, -6), top], fill=rgba((70, 60, 56)), width=max(1, int(1.2 * s * ss)))
        d.polygon([p(1.5, -38), p(0, -9), p(20, -9)], fill=rgba(main))
        d.polygon([p(9, -23), p(20, -9), p(5, -9)], fill=rgba(shade(main, 0.88)))
        d.polygon([p(-1, -35), p(-2, -9), p(-16, -9)], fill=rgba(jib))
    img.alpha_composite(layer.resize(img.size, Image.BOX))


def paint_goal_plate(img):
    """The dark-blue plate with the HUD's gold rim that the yellow count of
    saved turtles reads on, with a soft shadow on the water below its left."""
    l, t, r = GOAL_PLATE
    h = img.size[1] + GOAL_PLATE_RUN_ON - t
    plate = P.panel(r - l, h, radius=14, alpha=255)
    shadow = Image.new("RGBA", img.size, (10, 30, 60, 0))
    shadow.paste((10, 30, 60, 110), (l - 4, t + 5, r - 4, img.size[1]))
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(4)))
    img.alpha_composite(plate, (l, t))


def over(px, colour, alpha):
    """px (h, w, 3) with colour laid over it at alpha (0..1, h x w)."""
    a = np.asarray(alpha, dtype=np.float64)[..., None]
    return px * (1 - a) + np.asarray(colour, dtype=np.float64) * a


def smooth_line(points, per=24):
    """A curve through the points (Catmull-Rom), per samples between two."""
    p = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(p) - 2):
        (x0, y0), (x1, y1), (x2, y2), (x3, y3) = p[i - 1], p[i], p[i + 1], p[i + 2]
        for k in range(per):
            t = k / float(per)
            t2, t3 = t * t, t * t * t
            out.append((0.5 * (2 * x1 + (x2 - x0) * t + (2 * x0 - 5 * x1 + 4 * x2 - x3) * t2 + (3 * x1 - x0 - 3 * x2 + x3) * t3),
                        0.5 * (2 * y1 + (y2 - y0) * t + (2 * y0 - 5 * y1 + 4 * y2 - y3) * t2 + (3 * y1 - y0 - 3 * y2 + y3) * t3)))
    out.append(points[-1])
    return out


# The turtles' nest, a hollow ringed by the sand they dug out, whole on the
# screen at the foot of the dune grass the turtles come in through: centre,
# radii across and down, and where its rim, its hollow and the outer foot of
# its heap lie as fractions of them. The turtles' rows run through its hollow.
NEST = (132, 664, 112, 80)
NEST_RIM = 0.74
NEST_HOLLOW = 0.56
NEST_HEAP = 1.02

# The game brings its turtles in from beyond the left edge; there a tussock
# of dune grass on a low hump stands over their rows, so that they walk out
# of the grass into the nest. Its blades fill this box (left, top, right,
# bottom) at the edge; their bases spread over BASES (left, top, right,
# bottom).
EDGE_GRASS = (0, 556, 72, 740)
GRASS_BASES = (-30, 600, 34, 738)


def nest_reach(xs, ys):
    cx, cy, rx, ry = NEST
    return np.hypot((xs - cx) / rx, (ys - cy) / ry)


def nest_edge(y):
    """Where a turtle's track leaves the nest's rim on the row at y."""
    cx, cy, rx, ry = NEST
    r = NEST_RIM + 0.1
    return int(cx + rx * np.sqrt(max(r * r - ((y - cy) / ry) ** 2, 0)))


def paint_nest(px, xs, ys, light):
    """The nest as a height field lit like the dunes: the dug-out sand heaped
    in a ring, lit on its upper left, and the hollow inside it, whose far
    wall catches the light; damp dark sand at the bottom, grains thrown out
    over the rim."""
    r = nest_reach(xs, ys)
    rim = np.exp(-((r - NEST_RIM) / 0.14) ** 2)
    bowl = np.clip(1 - (r / NEST_HOLLOW) ** 2, 0, 1)
    height = 18 * rim - 26 * bowl ** 0.7
    shine = L.steps(np.clip(light + L.relief(height, 0.3) - 1, 0.7, 1.2), 0.03)
    hollow = np.clip((NEST_HOLLOW + 0.02 - r) * 25, 0, 1)
    heap = np.clip((NEST_HEAP - r) * 7, 0, 1)
    base = over(np.broadcast_to(np.array(PAL["sand"], dtype=np.float64), px.shape),
                shade(PAL["sand_dark"], 1.02), L.steps(np.maximum(0.85 * hollow, 0.3 * heap), 1 / 8.0))
    sand = L.lit(base, shine)
    # sand grains thrown out over the rim: small darker and lighter pebbles
    grains = Image.new("L", (px.shape[1], px.shape[0]), 128)
    gd = ImageDraw.Draw(grains)
    pick = rng("nest grains")
    cx, cy, rx, ry = NEST
    for _ in range(150):
        a, k = pick.uniform(-np.pi, np.pi), pick.uniform(0.5, NEST_HEAP)
        x, y = cx + rx * k * np.cos(a), cy + ry * k * np.sin(a)
        if x > 2:
            size = pick.choice((0.8, 1, 1.5))
            gd.ellipse([x - size, y - size, x + size, y + size], fill=pick.choice((92, 92, 160)))
    g = np.asarray(grains, dtype=np.float64)
    sand = L.lit(sand, np.where(g < 128, 0.84, np.where(g > 128, 1.12, 1.0)))
    return over(px, sand, L.steps(heap, 1 / 8.0))


# The eggs still in the hollow (offsets from the nest's centre, radius),
# back ones first. Only a few tops show above the sand: every bonus level
# sends its own number of turtles out of this one nest, so a clutch laid
# out egg by egg would read as a count that disagrees with most of them.
CLUTCH = [(-20, -14, 10), (6, -10, 10), (-6, 10, 9)]


def paint_shells(img):
    """Eggs half buried in the hollow, and shell bits the hatchlings left on
    the rim and along their way: cream, lit on the upper left, each with a
    soft shadow on the sand to its lower right; the hollow's sand lies
    heaped over each egg's lower half."""
    cx, cy, rx, ry = NEST
    rim = cx + rx * NEST_RIM
    eggs = [(cx + dx, cy + dy, r) for dx, dy, r in CLUTCH]
    ground = img.convert("RGB")
    bits = [(rim + dx, y, r, turn) for dx, y, r, turn in
            ((9, 598, 5, 20), (33, 622, 4, 200), (47, 700, 5, 120), (5, 724, 4, 300),
             (85, 648, 3, 60), (123, 676, 3, 240), (67, 734, 4, 10))]
    shells = new(*img.size)
    shadow = new(*img.size)
    sd, d = ImageDraw.Draw(shadow), ImageDraw.Draw(shells)
    cream, dark, lit = (236, 226, 200), (196, 180, 150), (246, 240, 222)
    for x, y, r in eggs:
        # only the top shows: the sand cuts it off a little below its middle
        # in a low lip of loose grains, lighter than the hollow's floor
        cut = y + 0.3 * r
        sd.chord([x - r + 3, y - r + 3, x + r + 3, y + r + 3], 170, 370, fill=(90, 70, 40, 90))
        d.chord([x - r, y - r, x + r, y + r], 163, 377, fill=rgba(cream), outline=rgba(dark))
        d.chord([x + r // 3 - r // 2, y + r // 3 - r // 2, x + r - 1, y + r - 2], 180, 360, fill=rgba(shade(cream, 0.93)))
        d.ellipse([x - r + 3, y - r + 3, x - 1, y - 2], fill=rgba(lit))
        sand = ground.getpixel((int(x), int(y)))
        d.ellipse([x - r - 4, cut - 3, x + r + 4, cut + 4], fill=rgba(shade(sand, 1.06)))
        d.arc([x - r - 4, cut - 3, x + r + 4, cut + 4], 0, 180, fill=rgba(shade(sand, 0.88)), width=1)
    for x, y, r, turn in bits:
        # a broken half shell: an open cup seen from its rim, jagged along the break
        sd.pieslice([x - r + 2, y - r + 3, x + r + 2, y + r + 3], turn, turn + 180, fill=(90, 70, 40, 80))
        d.pieslice([x - r, y - r, x + r, y + r], turn, turn + 180, fill=rgba(cream), outline=rgba(dark))
        a = np.radians(turn + 90)
        d.line([(x, y), (x + r * 0.6 * np.cos(a), y + r * 0.6 * np.sin(a))], fill=rgba(shade(cream, 0.86)), width=1)
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(1.5)))
    img.alpha_composite(shells)


def paint_hump(px, xs, ys, light):
    """The low sand hump the dune grass grows on, off the left edge: lit on
    its upper left, its right flank in shade where it falls to the beach."""
    l, t, r, b = GRASS_BASES
    cx, cy, rx, ry = l, (t + b) / 2, (r - l) * 1.5, (b - t) * 0.75
    reach = np.hypot((xs - cx) / rx, (ys - cy) / ry)
    height = 16 * np.clip(1 - reach ** 2, 0, 1)
    shine = L.steps(np.clip(light + L.relief(height, 0.3) - 1, 0.75, 1.2), 0.03)
    sand = L.lit(np.broadcast_to(np.array(PAL["sand"], dtype=np.float64), px.shape), shine)
    return over(px, sand, L.steps(np.clip((1 - reach) * 6, 0, 1), 1 / 8.0))


# Marram green, darker for the blades further back, with straw tips.
GRASS = (138, 160, 84)
GRASS_BACK = (98, 124, 66)
GRASS_LIT = (188, 198, 120)
GRASS_STRAW = (212, 198, 132)


def grass_blades():
    """The tussock's blades, back ones first: (base x, base y, tip x, tip y,
    width at the base, depth 0 at the back .. 1 in front)."""
    l, t, r, b = EDGE_GRASS
    bl, bt, br, bb = GRASS_BASES
    pick = rng("dune grass")
    blades = []
    for _ in range(150):
        # thickest at the edge, thinning out towards the nest
        bx = bl + (br - bl) * pick.random() ** 1.5
        by = pick.uniform(bt, bb)
        # fanning out from upright to well over to the right; the blades in
        # front are the shorter
        length = pick.uniform(0.5, 1.0) * (by - t) * (1.0 - 0.35 * (by - bt) / float(bb - bt))
        angle = np.radians(pick.uniform(-12, 48))
        tip = min(bx + length * np.sin(angle), r - 2)
        top = by - length * np.cos(angle)
        blades.append((bx, by, tip, top, pick.uniform(3.5, 6.5), (by - bt) / float(bb - bt)))
    blades.sort(key=lambda blade: blade[1])
    return blades


def paint_dune_grass(img):
    """The tussock at the left edge: tapering blades bending over from their
    bases, lit along their left side, straw at the tips, with a soft shadow
    on the sand to their lower right."""
    ss = 3
    l, t, r, b = EDGE_GRASS
    w, h = (r + 8) * ss, (b - t + 16) * ss
    grass = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(grass)

    def at(x, y):
        return ((x + 8) * ss, (y - t + 8) * ss)

    for bx, by, tx, ty, width, depth in grass_blades():
        # a quadratic curve rising straight, then bowing over to the tip
        cx, cy = bx + 0.1 * (tx - bx), by - 0.95 * (by - ty)
        left, mid, right = [], [], []
        for k in range(13):
            u = k / 12.0
            x = (1 - u) ** 2 * bx + 2 * u * (1 - u) * cx + u * u * tx
            y = (1 - u) ** 2 * by + 2 * u * (1 - u) * cy + u * u * ty
            dx = 2 * (1 - u) * (cx - bx) + 2 * u * (tx - cx)
            dy = 2 * (1 - u) * (cy - by) + 2 * u * (ty - cy)
            n = np.hypot(dx, dy) or 1.0
            half = width * (1 - u) / 2
            nx, ny = -dy / n * half, dx / n * half
            left.append(at(x - nx, y - ny))
            right.append(at(x + nx, y + ny))
            mid.append(at(x, y))
        body = tuple(int(round(c)) for c in np.array(GRASS_BACK) + (np.array(GRASS) - GRASS_BACK) * depth)
        d.polygon(left + right[::-1], fill=rgba(body))
        # the side towards the sun, whichever way the blade leans
        lit_side = left if left[6][0] < right[6][0] else right
        d.polygon(lit_side[:10] + mid[:10][::-1], fill=rgba(shade(GRASS_LIT, 0.9 + 0.1 * depth)))
        d.polygon(left[9:] + right[9:][::-1], fill=rgba(GRASS_STRAW))
    # laid on the picture from its left edge, the part off the screen cut away
    on = new(*img.size)
    on.paste(grass.resize((w // ss, h // ss), Image.LANCZOS).crop((8, 0, w // ss, h // ss)), (0, t - 8))
    shadow = Image.new("RGBA", img.size, (90, 70, 40, 0))
    shadow.putalpha(ImageChops.offset(on.getchannel("A"), 5, 3).point(lambda a: a * 70 // 255))
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(2.5)))
    img.alpha_composite(on)
