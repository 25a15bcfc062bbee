"""Animated atlases: the machine's work cloud, caustics, volume light and the
sea waves."""

import math

import numpy as np

from PIL import Image, ImageDraw, ImageFilter

from common import PAL, rgba, mix, new, vgradient, rng
from atlas_layout import INK, grid_anim, note_cells


# The first row of a work cloud frame that may show: the game lays the frame
# 16 rows above the top of the tank she works at, whose frame and rim reach
# 23 rows down; above it the frame would cover her skirt and the rim.
WORK_CLOUD_TOP = 41
WORK_CLOUD_LOOP = 32


def work_cloud():
    def cloud(w, h, k):
        """Bubbles rising through the water of the tank she works at, and
        a few sparkles between them."""
        img = new(w, h)
        d = ImageDraw.Draw(img)
        r = rng("cloud", 0)
        low, high = h - 4, WORK_CLOUD_TOP + 2
        for j in range(7):
            x0, size, phase = 8 + j * 13 + r.uniform(-3, 3), r.uniform(2.5, 5.5), r.uniform(0, 1)
            t = (k / float(WORK_CLOUD_LOOP) + phase) % 1.0
            y = low - size - t * (low - high - 2 * size)
            x = x0 + 2.5 * math.sin(6.28 * (t * 2 + phase))
            d.ellipse([x - size, y - size, x + size, y + size], fill=(255, 255, 255, 150),
                      outline=rgba(PAL["sea"], 230), width=1)
            d.ellipse([x - size * 0.5, y - size * 0.6, x - size * 0.1, y - size * 0.2], fill=(255, 255, 255, 240))
        for j in range(3):
            x, y = 20 + j * 30 + r.uniform(-4, 4), high + 8 + r.uniform(0, h - high - 20)
            a = 3 + 3 * abs(math.sin(3.14 * (k / float(WORK_CLOUD_LOOP) * 2 + j / 3.0)))
            d.polygon([(x, y - a), (x + a * 0.3, y - a * 0.3), (x + a, y), (x + a * 0.3, y + a * 0.3), (x, y + a),
                       (x - a * 0.3, y + a * 0.3), (x - a, y), (x - a * 0.3, y - a * 0.3)],
                      fill=rgba(PAL["sun"], 230), outline=rgba(PAL["white"]))
        return img

    img = grid_anim(416, 992, (0, 0), (100, 80), 3, 12, cloud)
    for sheet in (grid_anim(416, 992, (304, 0), (28, 62), 2, 16, air_stone(AIR_RUNNING)),
                  grid_anim(416, 992, (360, 0), (28, 62), 1, 10, air_stone(AIR_STARTING)),
                  grid_anim(416, 992, (388, 0), (28, 62), 1, 10, air_stone(AIR_STOPPING))):
        img.alpha_composite(sheet)
        note_cells(img, sheet.cells)
    return img


# The compressor's air in a tank: an air stone lying on the ground, porous
# and darker than the ground's pebbles, and the air rising from it in a
# wavering string of bubbles. The clip that starts the compressor lets the
# string grow from the stone, the one that stops it lets the last bubbles
# rise away. Cell rows: the stone lies on rows AIR_STONE_ROWS.
AIR_STONE_ROWS = (50, 59)
AIR_RISE = 12                      # rows a bubble rises per frame
AIR_RUNNING, AIR_STARTING, AIR_STOPPING = "running", "starting", "stopping"


def air_bubbles(w, h, k, clip):
    """(x, y, radius) of the bubbles of frame k of a clip: one leaves the
    stone every frame, wavering as it rises and growing a little."""
    top = AIR_STONE_ROWS[0]
    out = []
    for age in range(top // AIR_RISE + 2):
        born = k - age
        if clip == AIR_STARTING and born < 0:
            continue
        if clip == AIR_STOPPING and born >= 0:
            continue
        y = top - 2 - age * AIR_RISE
        if y < 3:
            continue
        # the waver repeats every 8 frames, so the running clip loops smoothly
        x = w / 2 + 3.5 * math.sin(math.pi * born / 4 + age * 0.6)
        out.append((x, y, 1.6 + 0.5 * min(age, 3)))
    return out


def air_stone(clip):
    def paint(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        t, b = AIR_STONE_ROWS
        stone = PAL["stone"]
        d.ellipse([4, t, w - 5, b], fill=rgba(mix(stone, PAL["ink"], 0.35)), outline=INK)
        d.arc([6, t + 1, w - 7, b - 2], 200, 330, fill=rgba(mix(stone, PAL["white"], 0.3)))
        r = rng("air stone", 0)
        for _ in range(7):
            x, y = r.uniform(8, w - 9), r.uniform(t + 3, b - 2)
            d.point((x, y), fill=INK)
        for x, y, rr in air_bubbles(w, h, k, clip):
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=(235, 248, 255, 150), outline=(255, 255, 255, 235))
            d.point((x - rr * 0.4, y - rr * 0.4), fill=(255, 255, 255, 255))
        return img
    return paint


    for sheet in (grid_anim(416, 992, (304, 0), (28, 62), 2, 16, comp),
                  grid_anim(416, 992, (360, 0), (28, 62), 1, 10, comp),
                  grid_anim(416, 992, (388, 0), (28, 62), 1, 10, comp)):
        img.alpha_composite(sheet)
        note_cells(img, sheet.cells)
    return img


# The light the water throws on the glass: soft upright glints near both
# side panes, shimmering from frame to frame. The middle of each frame stays
# dark, so nothing of it lies over the tank's interior or reads as the
# water's surface; CAUSTIC_GLINT_COLUMNS is how far in from each side the
# glints reach.
CAUSTIC_GLINT_COLUMNS = 18


def caustic():
    def paint(w, h, k):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        for side, phase in ((0, 0.0), (1, 2.1)):
            for j, (dx, width) in enumerate(((5, 3), (10, 2))):
                shimmer = 0.5 + 0.5 * math.sin(2 * math.pi * k / 18 + phase + j * 1.3)
                x = dx + 1.5 * math.sin(2 * math.pi * k / 18 + phase + j)
                if side:
                    x = w - 1 - x - width
                d.rectangle([x, 8, x + width, h - 8], fill=(200, 235, 255, round(30 + 40 * shimmer)))
        img = img.filter(ImageFilter.GaussianBlur(1.5))
        # fade the glints out towards their ends
        fade = np.clip(np.minimum(np.arange(h), h - 1 - np.arange(h)) / 14.0, 0, 1)
        a = np.asarray(img.getchannel("A")).astype(float) * fade[:, None]
        img.putalpha(Image.fromarray((a + 0.5).astype(np.uint8)))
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
