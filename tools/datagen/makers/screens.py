"""Whole screens: the intro, the splash screens, the water scenes behind the
logo, the pet choice and the cursor."""

import math

from PIL import ImageDraw

import painters as P
from common import PAL, rgba, new, vgradient, rng, text_center, shade, font
from gamedata import KINDS
import creature_sheets
from atlas_layout import INK


# --- screens ---------------------------------------------------------------

# The logo's name, centred on LOGO_AT, and the line under it stand on one
# plaque; fish and bubbles keep LOGO_CLEAR pixels off it, so that the plaque
# hides none of them and reads on open water.
LOGO_NAME = "Corvalen"
LOGO_AT = (512, 220)
LOGO_CLEAR = 12


def logo_keep_out(logo):
    """The box round a scene's logo plaque that fish and bubbles keep out of;
    logo: its line under the name."""
    l, t, r, b = P.logo_plate_box(LOGO_AT, LOGO_NAME, logo)
    return (l - LOGO_CLEAR, t - LOGO_CLEAR, r + LOGO_CLEAR, b + LOGO_CLEAR)


def in_box(x, y, rr, box):
    """Whether a bubble of radius rr at (x, y) touches the box."""
    l, t, r, b = box
    return l - rr < x < r + rr and t - rr < y < b + rr


# The rows and columns kept free between two fish of a scene, and how many
# places a fish tries before the scene does without it.
FISH_GAP = 8
FISH_TRIES = 60


def scene_fish(w, h, seed, count, logo=None):
    """The fish swimming in a water scene: (kind, picture, place, box of its
    solid pixels on the scene) each, apart from one another by FISH_GAP, so that
    each reads on its own, and under the logo's plaque, if the scene has one
    (logo: its line under the name)."""
    r = rng("scene fish", seed)
    keep = logo_keep_out(logo) if logo else None
    out = []
    for k in range(count):
        kind = r.choice(KINDS[:13])
        s = r.uniform(0.8, 1.6)
        f = P.fish(kind, int(90 * s), int(60 * s), r.choice([-1, 1]), r.random())
        l, t, rr, b = f.getchannel("A").point(lambda a: 255 if a > 40 else 0).getbbox()
        for _ in range(FISH_TRIES):
            x, y = r.uniform(0, w - 150), r.uniform(h * 0.1, h * 0.7)
            if keep and y + t < keep[3] and y + b > keep[1]:
                y = keep[3] - t + (y - h * 0.1) * 0.3   # under the plaque
            x, y = int(x), int(y)
            box = (x + l, y + t, x + rr, y + b)
            if not any(box[0] < o[2] + FISH_GAP and o[0] < box[2] + FISH_GAP
                       and box[1] < o[3] + FISH_GAP and o[1] < box[3] + FISH_GAP for _, _, _, o in out):
                out.append((kind, f, (x, y), box))
                break
    return out


# The water scenes of the whole screens: seed, fish count and the logo's
# line under its name (None: no logo).
WATER_SCENES = {"INTRO_SCREEN": ("intro", 9, "An aquarium shop by the sea"),
                "SPLASH_2": ("splash", 12, "Raise them, care for them, sell them!"),
                "MENU_PETS": ("pets", 2, None)}


# How deep a plant's foot lies under the sand's curve.
PLANT_ROOTS = 8


def sand_ellipse(w, h):
    """The box of the ellipse whose upper half is the scene's sand floor."""
    return [-200, h * 0.82, w + 200, h * 1.4]


def sand_top(w, h, x):
    """The sand's top row at column x."""
    l, t, r, b = sand_ellipse(w, h)
    cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
    return cy - ry * math.sqrt(max(0.0, 1 - ((x - cx) / rx) ** 2))


def planted(w, h, x, width):
    """The foot row of a plant `width` wide from column x: under the sand at
    both of its sides."""
    return int(max(sand_top(w, h, x), sand_top(w, h, x + width))) + PLANT_ROOTS


def water_scene(w, h, seed, fish_count=8, logo=None):
    img = vgradient(w, h, PAL["water"] + (255,), PAL["deep"] + (255,))
    d = ImageDraw.Draw(img)
    r = rng("scene", seed)
    for k in range(7):   # light rays
        x = r.uniform(0, w)
        ray = new(w, h)
        ImageDraw.Draw(ray).polygon([(x, 0), (x + 60, 0), (x + 200, h), (x + 80, h)], fill=(255, 255, 255, 22))
        img.alpha_composite(ray)
    # the plants stand in the sand: each one's foot lies PLANT_ROOTS rows
    # under the sand's curve at both of its sides, and the sand, laid after
    # them, covers the cut ends of their stalks
    for k in range(10):
        kind = r.choice(["GREEN_GRASS", "BLUE_GRASS", "RED_GRASS"])
        gx = int(r.uniform(0, w - 60))
        img.alpha_composite(P.grass(kind, 60, 110, k), (gx, planted(w, h, gx, 60) - 110))
    for k in range(5):
        kind = r.choice(["RED_CORAL", "BLUE_CORAL", "YELLOW_CORAL"])
        cx = int(r.uniform(0, w - 90))
        img.alpha_composite(P.coral(kind, 90, 90, k), (cx, planted(w, h, cx + 30, 30) - 90))
    d.chord(sand_ellipse(w, h), 180, 360, fill=rgba(PAL["sand"]))
    for k in range(70):   # grains and pebbles on the sand, as on the menu's floor
        x = r.uniform(0, w)
        y = sand_top(w, h, x) + r.uniform(8, h - sand_top(w, h, x))
        rr = r.uniform(1.5, 4)
        d.ellipse([x - rr, y - rr * 0.6, x + rr, y + rr * 0.6], fill=rgba(shade(PAL["sand"], r.uniform(0.72, 0.86))))
    for _, f, (x, y), _ in scene_fish(w, h, seed, fish_count, logo):
        img.alpha_composite(f, (x, y))
    keep = logo_keep_out(logo) if logo else None
    for k in range(40):
        x, y, rr = r.uniform(0, w), r.uniform(0, h * 0.8), r.uniform(3, 10)
        if keep and in_box(x, y, rr, keep):
            y = keep[3] + rr + (y - keep[1]) * 0.5   # under the plaque
        d.ellipse([x - rr, y - rr, x + rr, y + rr], outline=(255, 255, 255, 160), width=2)
    if logo:
        P.logo_plate(img, LOGO_AT, LOGO_NAME, logo)
    return img


# The game draws the loading bar's 512 x 64 picture at PROGRESS_AT; the bar
# fills PROGRESS_ROWS of it, high in the picture, so that the trough round it
# on the loading screen (TROUGH_ROOM wider on every side) keeps clear of the
# screen's bottom edge.
PROGRESS_AT = (266, 690)
PROGRESS_ROWS = (4, 44)
TROUGH_ROOM = 12


def progress_trough():
    """The trough round the loading bar on the screen: left, top, right, bottom."""
    x, y = PROGRESS_AT
    t, b = PROGRESS_ROWS
    return (x + 2 - TROUGH_ROOM, y + t - TROUGH_ROOM, x + 509 + TROUGH_ROOM, y + b + TROUGH_ROOM)


# The "Loading..." label over the trough: its centre and size.
LOADING_LABEL_AT = (512, progress_trough()[1] - 18)
LOADING_LABEL_SIZE = 26


def loading_label_box():
    """The label's letters with their outline: left, top, right, bottom."""
    l, t, r, b = font(LOADING_LABEL_SIZE, True).getbbox("Loading...", anchor="mm", stroke_width=2)
    x, y = LOADING_LABEL_AT
    return (x + l, y + t, x + r, y + b)


def intro_screen():
    img = water_scene(1024, 768, *WATER_SCENES["INTRO_SCREEN"])
    d = ImageDraw.Draw(img)
    l, t, r, b = progress_trough()
    d.rounded_rectangle([l, t, r, b], 20, fill=rgba(PAL["deep"], 210), outline=rgba(PAL["sun"]), width=4)
    text_center(d, LOADING_LABEL_AT, "Loading...", LOADING_LABEL_SIZE, PAL["white"], True, PAL["ink"], 2)
    return img


def progress_bar():
    img = new(512, 64)
    d = ImageDraw.Draw(img)
    t, b = PROGRESS_ROWS
    d.rounded_rectangle([2, t, 509, b], 18, fill=rgba(PAL["green"]), outline=INK, width=2)
    # The gloss and the beads light the green: drawn on a layer of their own
    # and laid over it, so that they do not cut see-through holes in the bar.
    gloss = new(512, 64)
    g = ImageDraw.Draw(gloss)
    g.rounded_rectangle([10, t + 4, 501, t + 18], 8, fill=(255, 255, 255, 90))
    for x in range(30, 500, 44):
        g.ellipse([x - 5, t + 23, x + 5, t + 33], fill=(255, 255, 255, 120))
    img.alpha_composite(gloss)
    return img


def splash_team():
    img = vgradient(1024, 768, (250, 246, 230, 255), (240, 226, 190, 255))
    d = ImageDraw.Draw(img)
    img.alpha_composite(P.fish("GOLD_FISH_1", 220, 150, -1, 0.2), (402, 200))
    text_center(d, (512, 430), "The Corvalen team", 56, PAL["deep"], True)
    text_center(d, (512, 500), "presents", 32, PAL["sea"], True)
    return img


def splash_title():
    return water_scene(1024, 768, *WATER_SCENES["SPLASH_2"])


# The pet-choice explanation (white, centred on x 530 from y 640) stands on
# this dark box.
PETS_NOTE_BOX = (230, 626, 830, 724)
# The two pets' bubbles: centre x, and the centre y and half axes they share.
# Each pet is drawn as large as fits inside its bubble with BUBBLE_ROOM
# clear all round, its ink centred on the bubble's middle.
PET_BUBBLES = (210, 820)
BUBBLE_MIDDLE_Y = 270
BUBBLE_AXES = (160, 130)
BUBBLE_ROOM = 24
PET_SIZE = (240, 170)


def ink_box(pic):
    return pic.getchannel("A").point(lambda a: 255 if a > 40 else 0).getbbox()


def bubble_scale(ink_w, ink_h):
    """The scale (at most 1) that puts every corner of an ink box of this
    size, centred in a bubble, BUBBLE_ROOM inside the bubble's rim."""
    a, b = BUBBLE_AXES[0] - BUBBLE_ROOM, BUBBLE_AXES[1] - BUBBLE_ROOM
    return min(1.0, ((ink_w / 2 / a) ** 2 + (ink_h / 2 / b) ** 2) ** -0.5)


def pet_in_bubble(draw):
    """draw(w, h) -> the pet's picture at that size; the picture cut to its
    ink, scaled by bubble_scale."""
    w, h = PET_SIZE
    l, t, r, b = ink_box(draw(w, h))
    s = bubble_scale(r - l, b - t)
    pic = draw(int(w * s), int(h * s))
    return pic.crop(ink_box(pic))


def pets_screen():
    img = water_scene(1024, 768, *WATER_SCENES["MENU_PETS"])
    d = ImageDraw.Draw(img)
    pets = (lambda w, h: P.fish("GOLD_FISH_1", w, h, 1, 0.2), creature_sheets.pet_turtle_pic)
    ax, ay = BUBBLE_AXES
    for cx, draw in zip(PET_BUBBLES, pets):
        d.ellipse([cx - ax, BUBBLE_MIDDLE_Y - ay, cx + ax, BUBBLE_MIDDLE_Y + ay],
                  fill=(230, 248, 255, 150), outline=rgba(PAL["white"]), width=6)
        pic = pet_in_bubble(draw)
        img.alpha_composite(pic, (cx - pic.width // 2, BUBBLE_MIDDLE_Y - pic.height // 2))
    P.title_plate(img, (512, 76), "Choose your pet", 44)
    l, t, r, b = PETS_NOTE_BOX
    d.rounded_rectangle([l, t, r, b], 18, fill=rgba(PAL["ink"]), outline=rgba(PAL["white"]), width=3)
    return img


def cursor():
    img = new(55, 118)
    for top, press in ((0, True), (59, False)):
        def paint(d, W, H, s):
            tip = (11 * s, 11 * s)
            pts = [tip, (tip[0], tip[1] + 36 * s), (tip[0] + 10 * s, tip[1] + 27 * s), (tip[0] + 18 * s, tip[1] + 42 * s),
                   (tip[0] + 25 * s, tip[1] + 38 * s), (tip[0] + 17 * s, tip[1] + 24 * s), (tip[0] + 29 * s, tip[1] + 23 * s)]
            d.polygon(pts, fill=rgba(PAL["sun"] if press else PAL["white"]), outline=INK, width=3 * s)
        img.alpha_composite(P._scaled(55, 59, paint), (0, top))
    return img
