"""The bonus level's beach, with the turtles' rows and the shore."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from common import PAL, rgba, shade, new, rng
import lighting as L
import bonus_sprites as B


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
    return img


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


# The turtles' nest, a hollow ringed by the sand they dug out, centred off
# the left edge where the turtles come in from: radii across and down, and
# where its rim and its hollow lie as fractions of them.
NEST = (-46, 662, 150, 92)
NEST_RIM = 0.74
NEST_HOLLOW = 0.56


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
    heap = np.clip((1.02 - r) * 7, 0, 1)
    base = over(np.broadcast_to(np.array(PAL["sand"], dtype=np.float64), px.shape),
                shade(PAL["sand_dark"], 1.02), L.steps(np.maximum(0.85 * hollow, 0.3 * heap), 1 / 8.0))
    sand = L.lit(base, shine)
    # sand grains thrown out over the rim: small darker and lighter pebbles
    grains = Image.new("L", (px.shape[1], px.shape[0]), 128)
    gd = ImageDraw.Draw(grains)
    pick = rng("nest grains")
    cx, cy, rx, ry = NEST
    for _ in range(110):
        a, k = pick.uniform(-1.6, 1.6), pick.uniform(0.5, 1.05)
        x, y = cx + rx * k * np.cos(a), cy + ry * k * np.sin(a)
        if x > -3:
            size = pick.choice((0.8, 1, 1.5))
            gd.ellipse([x - size, y - size, x + size, y + size], fill=pick.choice((92, 92, 160)))
    g = np.asarray(grains, dtype=np.float64)
    sand = L.lit(sand, np.where(g < 128, 0.84, np.where(g > 128, 1.12, 1.0)))
    return over(px, sand, L.steps(heap, 1 / 8.0))


def paint_shells(img):
    """Eggs still whole in the hollow, and shell bits the hatchlings left on
    the rim and along their way: cream, lit on the upper left, each with a
    soft shadow on the sand to its lower right."""
    eggs = [(6, 628, 9), (22, 646, 10), (4, 662, 10), (26, 672, 9), (10, 692, 9)]
    bits = [(74, 598, 5, 20), (98, 622, 4, 200), (112, 700, 5, 120), (70, 724, 4, 300),
            (150, 648, 3, 60), (188, 676, 3, 240), (132, 734, 4, 10)]
    shells = new(*img.size)
    shadow = new(*img.size)
    sd, d = ImageDraw.Draw(shadow), ImageDraw.Draw(shells)
    cream, dark, lit = (236, 226, 200), (196, 180, 150), (246, 240, 222)
    for x, y, r in eggs:
        sd.ellipse([x - r + 3, y - r + 4, x + r + 3, y + r + 3], fill=(90, 70, 40, 90))
        d.ellipse([x - r, y - r, x + r, y + r - 1], fill=rgba(cream), outline=rgba(dark))
        d.ellipse([x + r // 3 - r // 2, y + r // 3 - r // 2, x + r - 1, y + r - 2], fill=rgba(shade(cream, 0.93)))
        d.ellipse([x - r + 3, y - r + 3, x - 1, y - 2], fill=rgba(lit))
    for x, y, r, turn in bits:
        # a broken half shell: an open cup seen from its rim, jagged along the break
        sd.pieslice([x - r + 2, y - r + 3, x + r + 2, y + r + 3], turn, turn + 180, fill=(90, 70, 40, 80))
        d.pieslice([x - r, y - r, x + r, y + r], turn, turn + 180, fill=rgba(cream), outline=rgba(dark))
        a = np.radians(turn + 90)
        d.line([(x, y), (x + r * 0.6 * np.cos(a), y + r * 0.6 * np.sin(a))], fill=rgba(shade(cream, 0.86)), width=1)
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(1.5)))
    img.alpha_composite(shells)
