"""The bonus level's beach, with the turtles' rows and the shore."""

import numpy as np
from PIL import ImageDraw, ImageFilter

from common import PAL, rgba, shade, new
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
