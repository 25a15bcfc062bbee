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
