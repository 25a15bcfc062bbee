"""The comic pages: their panels, captions, scenes and the rooms they show."""

import functools

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import painters as P
from common import PAL, rgba, new, vgradient, font
from gamedata import KINDS
import heroine_figure
import heroine_limbs
import lighting as L
import comic_art as CA
from atlas_layout import INK
from rooms import COMIC_ROOM_FEATURES, LOCATION_NAMES, NAME_MAT, location
from room_floor import FLOOR_TOP
from aquariums import aquarium_body
from shoe_sheets import shod


# Each comic panel: its caption (none where someone's words fill the top of
# the panel, see SPEAKERS), what the picture shows, the heroine's pose
# ("letter": standing, the scene's letter held out in her hand) and where
# she stands (the share of the panel's width at her middle).
# Scenes: "shop1" to "shop3" the shop of that location (its mat names it),
# "grandpa" Grandpa in his dusty old shop, "dusty" its tanks under dust and
# cobwebs, "cleaning" the tanks half cleaned, "door" the first customer at the
# door, "open" the door with its OPEN sign, "machine" the interior machine,
# "sea" a big tank of fish ("care" with their homes, food and medicine), "success" the harbour shop
# full of customers, "letter" the letter about the beach shop come to the
# harbour shop ("letter_city" the call to the city come to the beach shop), "packing" aquariums going into boxes, "customers"
# customers at the tanks, "hall" the city's hall of great tanks, "talk"
# visitors marvelling at the city aquarium, "party" Mira's friends at a party.
COMIC_PANELS = {
    1: [("Grandpa leaves his old fish shop to Mira.", "grandpa", "stand", 0.16),
        ("It is dusty... but full of empty aquariums!", "dusty", "glance", 0.84),
        ("", "shop1", "cheer", 0.58),
        ("The first customer is already at the door.", "door", "glance", 0.52)],
    2: [("Mira cleans the aquariums one by one.", "cleaning", "work", 0.84),
        ("She tries out the interior machine.", "machine", "work", 0.16),
        ("Fish need interiors, food and care.", "care", "hold", 0.84),
        ("Time to open the shop!", "open", "cheer", 0.63)],
    3: [("The harbour shop is a big success!", "success", "cheer", 0.12),
        ("A letter: a shop on the beach is for sale.", "letter", "letter", 0.66),
        ("Mira packs the aquariums.", "packing", "hold", 0.84),
        ("Welcome to the beach shop!", "shop2", "cheer", 0.37)],
    4: [("The beach customers love Mira's fish.", "customers", "stand", 0.1),
        ("The city aquarium calls!", "letter_city", "letter", 0.66),
        ("A big hall for rare fish.", "hall", "stand", 0.6),
        ("Welcome to the city aquarium!", "shop3", "cheer", 0.12)],
    5: [("The city aquarium is the talk of the town.", "talk", "stand", 0.1),
        ("Mira's friends throw a party.", "party", "cheer", 0.84),
        ("Thank you for playing!", "sea", "cheer", 0.16),
        ("The end... for now.", "shop3", "stand", 0.67)],
}
COMIC_FRAMES = [(30, 30, 500, 370), (524, 30, 994, 370), (30, 394, 500, 680), (524, 394, 994, 680)]
CAPTION_SIZE, CAPTION_MIN_SIZE, CAPTION_PAD = 19, 15, 14
HERO_SCALE = 0.85
CAPTION_FILL = (255, 255, 240, 255)


def caption_layout(x0, y0, x1, text):
    """Font size and lines of a caption, and its box: the largest size up to
    CAPTION_SIZE at which the text fits the panel on one line, else two
    lines; a panel without a caption has no lines and no box."""
    if not text:
        return CAPTION_SIZE, [], None
    room = (x1 - x0) - 24 - 2 * CAPTION_PAD
    lines = [text]
    size = CAPTION_SIZE
    while size > CAPTION_MIN_SIZE and font(size, True).getlength(text) > room:
        size -= 1
    if font(size, True).getlength(text) > room:
        size = CAPTION_SIZE
        words = text.split()
        cut = min(range(1, len(words)), key=lambda k: abs(len(" ".join(words[:k])) - len(" ".join(words[k:]))))
        lines = [" ".join(words[:cut]), " ".join(words[cut:])]
    line_h = size + 7
    box = (x0 + 12, y0 + 12, x1 - 12, y0 + 12 + 2 * 12 + line_h * len(lines))
    return size, lines, box


def comic_layout(page):
    """Per panel: the frame, the caption box (None where the panel has no
    caption), the caption's text boxes, the heroine's face box, the room's
    pieces, the tanks with the fish and things in them, what stands on the
    floor, the other people's heads, the speech bubbles, the figures
    standing in front (see panel_figures), her shadow on the floor (see
    feet_shadow) and the caption with the shop's name in the panel's
    corner, all in screen pixels."""
    out = []
    for (x0, y0, x1, y1), (text, scene, pose, at) in zip(COMIC_FRAMES, COMIC_PANELS[page]):
        size, lines, box = caption_layout(x0, y0, x1, text)
        f = font(size, True)
        line_h = size + 7
        texts = []
        for k, line in enumerate(lines):
            w = f.getlength(line)
            cy = box[1] + 12 + line_h * k + line_h / 2
            texts.append(((x0 + x1) / 2 - w / 2, cy - size * 0.7, (x0 + x1) / 2 + w / 2, cy + size * 0.7))
        # she stands on the panel's floor, her head (cheering hands included)
        # clear of a caption of one line: as tall in every panel
        top = caption_layout(x0, y0, x1, "-")[2][3] if box is None else box[3]
        scale = min(HERO_SCALE, (y1 - 6 - (top + 8)) / heroine_limbs.HERO_H)
        hw, hh = int(heroine_limbs.HERO_W * scale), int(heroine_limbs.HERO_H * scale)
        hx = int(x0 + (x1 - x0) * at - hw / 2)
        hy = y1 - hh - 6
        face = (hx + hw * 0.22, hy, hx + hw * 0.82, hy + hh * 0.3)
        figures = panel_figures(scene, x1 - x0, y1 - y0, pose, (hx - x0, hy - y0, hw, hh))
        pieces = [(name, (x0 + l, y0 + t, x0 + r, y0 + b))
                  for name, (l, t, r, b) in comic_pieces(scene, x1 - x0, y1 - y0, at)]
        shift = lambda b: (x0 + b[0], y0 + b[1], x0 + b[2], y0 + b[3])
        tanks = [(shift(glass), [(name, shift(b)) for name, _, b in things])
                 for glass, things in tank_contents(scene, x1 - x0, y1 - y0, at, figures)]
        heads = [shift(b) for b in people_heads(scene, x1 - x0, y1 - y0)]
        hero_face = (face[0] - x0, face[1] - y0, face[2] - x0, face[3] - y0)
        bubbles = [(said, shift(CA.speech_box(x, y, said, side))) for said, (x, y), side
                   in comic_bubbles(scene, x1 - x0, y1 - y0, hero_face)]
        stands = [(name, shift(b)) for name, b in comic_stands(scene, x1 - x0, y1 - y0)]
        place = shift(CA.place_box(LOCATION_NAMES[COMIC_ROOMS[scene] - 1], x1 - x0, y1 - y0))
        _, (fl, ft, _, _), mask = figures[0]
        shadow = feet_shadow(mask, x0 + fl, y0 + ft)
        out.append(dict(place=place, frame=(x0, y0, x1, y1), text=text, scene=scene, pose=pose, at=at, size=size,
                        lines=lines, caption=box, texts=texts, hero=(hx, hy, hw, hh), face=face, pieces=pieces,
                        shadow=shadow,
                        tanks=tanks, stands=stands, heads=heads, bubbles=bubbles,
                        figures=[(name, shift(b), m) for name, b, m in figures]))
    return out


# The location whose room each comic scene shows.
COMIC_ROOMS = {"shop1": 1, "grandpa": 1, "dusty": 1, "cleaning": 1, "door": 1, "open": 1,
               "machine": 1, "success": 1, "packing": 1, "letter": 1, "care": 1,
               "shop2": 2, "customers": 2, "letter_city": 2, "hall": 3, "party": 3, "shop3": 3, "talk": 3, "sea": 3}


# The share of a panel's width the big tank of the panels about the fish
# fills: the rest, on her side, is the floor she stands on beside it. Its
# cabinet reaches down to her knees, so in front of it she would seem to
# stand in its water.
COMIC_TANK_SHARE = 0.66


def comic_tank_box(w, h, at):
    """The water of the big tank in the panels about the fish (left, top,
    right, bottom in the panel), on the side away from her: `at` is the
    share of the panel's width at her middle."""
    l = int(w * 0.04) if at >= 0.5 else int(w * (0.96 - COMIC_TANK_SHARE))
    return l, int(h * 0.25), l + int(w * COMIC_TANK_SHARE), int(h * FLOOR_TOP / NAME_MAT[1]) + 90


def comic_pieces(scene, w, h, at):
    """What a panel of w x h hangs on its wall or stands against it, as
    (name, (left, top, right, bottom)) in the panel: the room's windows and
    paintings and the big tanks with their rims; `at` is where she stands
    (see COMIC_PANELS)."""
    sx, sy = w / 1024, h / NAME_MAT[1]
    out = [(kind, (l * sx, t * sy, r * sx, b * sy)) for kind, (l, t, r, b) in COMIC_ROOM_FEATURES[COMIC_ROOMS[scene]]]
    if scene in ("sea", "care"):
        l, t, r, b = comic_tank_box(w, h, at)
        out.append(("tank", (l - 6, t - 6, r + 6, b + 30)))
    if scene == "hall":
        l, t, r, b = CA.hall_tank_box(w, h, int(h * FLOOR_TOP / NAME_MAT[1]))
        out.append(("hall tank", (l - 6, t - 6, r + 6, b + 6)))
    return out


# The interior machine's size in the comic against the game's.
MACHINE_SCALE = 1.05


# The tanks along the back wall of the shop in each scene that shows them:
# their places from the left (0 to 2) that the scene's door, letter or
# machine leave free. The shop keeps its tanks from panel to panel; packing
# puts them into boxes.
COMIC_TANKS = {"grandpa": (0, 1, 2), "dusty": (0, 1, 2), "shop1": (0, 1, 2), "door": (0, 1), "cleaning": (0, 1, 2),
               "machine": (0,), "open": (0, 1), "success": (0, 1, 2), "letter": (0, 1), "customers": (0, 1, 2),
               "shop2": (0, 1, 2), "letter_city": (0, 1), "shop3": (0, 1, 2), "talk": (0, 1, 2)}
# Until Mira cleans them the tanks stand under dust; once the shop is open
# they hold fish.
DUSTY_SCENES = ("grandpa", "dusty", "shop1", "door")
STOCKED_SCENES = ("open", "success", "letter", "customers", "shop2", "letter_city", "shop3", "talk")
# The shop's tanks are the game's tanks at this scale; the fish in a stocked
# one swims at this offset and size in the tank's picture, or as near it
# as leaves the fish clear of everyone standing in front.
SHOP_TANK_SCALE = 0.55
SHOP_FISH = (30, 30, 70, 46)
# The water in the game's tank picture: its inset from the left and right
# sides, its top row and its height.
AQ_WATER = (12, 22, 12, 122)

# What swims and stands in the big tank of the panels about the fish: name,
# facing and box as shares of the water (left, top, width, height), each
# thing whole behind the glass and clear of the others.
TANK_THINGS = {
    "sea": [("GOLD_FISH_1", 1, (0.06, 0.1, 0.26, 0.42)), ("FISH_2", -1, (0.38, 0.42, 0.24, 0.38)),
            ("THORN_FISH", -1, (0.66, 0.08, 0.24, 0.4))],
    "care": [("castle", 0, (0.36, 0.3, 0.28, 0.62)), ("food", 0, (0.8, 0.04, 0.13, 0.36)),
             ("GOLD_FISH_2", 1, (0.05, 0.36, 0.24, 0.38)), ("FISH_1", -1, (0.72, 0.6, 0.22, 0.32))],
}


@functools.lru_cache(maxsize=None)
def shop_tank(level):
    """The game's tank picture at the comics' scale."""
    tank = aquarium_body(level)
    return tank.resize((int(tank.size[0] * SHOP_TANK_SCALE), int(tank.size[1] * SHOP_TANK_SCALE)))


def shop_tank_level(scene):
    return {"shop3": 3, "talk": 3, "customers": 2, "shop2": 2, "letter_city": 2}.get(scene, 1)


def shop_tank_place(scene, w, h, k):
    """The top left corner of the shop's k-th tank (from the left) in a panel."""
    floor = int(h * FLOOR_TOP / NAME_MAT[1])
    return int(w * (0.08 + 0.3 * k)), floor + 20 + 40 * (k % 2)


def comic_stands(scene, w, h):
    """What stands on the floor of a panel of w x h besides the people and
    the big tanks of comic_pieces: (name, (left, top, right, bottom) in the
    panel) of the shop's tanks along the back wall, whole, and of the
    hall's tall tanks with their stands."""
    out = []
    if scene in COMIC_TANKS:
        tw, th = shop_tank(shop_tank_level(scene)).size
        for k in COMIC_TANKS[scene]:
            x, y = shop_tank_place(scene, w, h, k)
            out.append(("tank", (x, y, x + tw, y + th)))
    if scene == "hall":
        floor = int(h * FLOOR_TOP / NAME_MAT[1])
        out += [("tall tank", (l - 4, t, r + 4, b + 12)) for l, t, r, b in CA.side_tanks(w, floor, h - CA.MAT_BAND)]
    return out


def covered(figures, box):
    """The names of the figures (see panel_figures) with a solid pixel in box."""
    l, t, r, b = box
    out = []
    for name, (fl, ft, fr, fb), mask in figures:
        cl, ct, cr, cb = max(l, fl), max(t, ft), min(r, fr), min(b, fb)
        if cl < cr and ct < cb and mask[int(ct - ft):int(cb - ft), int(cl - fl):int(cr - fl)].any():
            out.append(name)
    return out


def tank_contents(scene, w, h, at, figures=()):
    """Every tank of a panel with fish in it: the glass (left, top, right,
    bottom in the panel) and what is behind it, as (name, facing, box).
    figures: who stands in front of the tanks (see panel_figures)."""
    out = []
    if scene in TANK_THINGS:
        water = comic_tank_box(w, h, at)
        out.append((water, [(name, facing, CA.share_box(water, share)) for name, facing, share in TANK_THINGS[scene]]))
    if scene == "hall":
        floor = int(h * FLOOR_TOP / NAME_MAT[1])
        fish = CA.hall_fish(w, h, floor)
        for k, pane in enumerate(CA.hall_panes(w, h, floor)):
            out.append((pane, [(kind, facing, b) for (kind, facing, b), f in zip(fish, CA.HALL_FISH) if f[0] == k]))
        for k, tank in enumerate(CA.side_tanks(w, floor, h - CA.MAT_BAND)):
            out.append((tank, [(KINDS[9 + k], -1, CA.side_tank_fish(*tank))]))
    if scene in STOCKED_SCENES:
        tw, th = shop_tank(shop_tank_level(scene)).size
        s = SHOP_TANK_SCALE
        for k in COMIC_TANKS[scene]:
            x, y = shop_tank_place(scene, w, h, k)
            glass = (x + round(AQ_WATER[0] * s), y + round(AQ_WATER[1] * s), x + tw - round(AQ_WATER[2] * s),
                     y + round((AQ_WATER[1] + AQ_WATER[3]) * s))
            fx, fy, fw, fh = SHOP_FISH
            lefts = sorted(range(glass[0] + 2, glass[2] - 1 - fw), key=lambda left: abs(left - x - fx))
            fl = next((left for left in lefts if not covered(figures, (left, y + fy, left + fw, y + fy + fh))), x + fx)
            out.append((glass, [(KINDS[6 + 2 * k], -1, (fl, y + fy, fl + fw, y + fy + fh))]))
    return out


# What the people of a scene say: the words, the speaker (see comic_people,
# or "heroine") and the side of the speaker's head the bubble stands on
# (see comic_art.speech_box). Everyone's words stand in bubbles: a caption
# tells the story, it never speaks for someone.
SPEAKERS = {"success": [("I'll take two!", 1, 0)],
            "talk": [("Wow!", 0, 1), ("So many fish!", 1, 0)],
            "shop1": [("I will make it the best shop in town!", "heroine", 0)]}


@functools.lru_cache(maxsize=None)
def comic_people(scene, w, h):
    """The people of a panel other than her, as (picture, (left, top),
    height from hair to soles), the picture's top at the hair."""
    front = h - CA.MAT_BAND
    out = []
    if scene in ("customers", "success"):
        # between the tanks, clear of their fish
        for k, x in enumerate((0.42, 0.715)):
            person = CA.customer(CA.CUSTOMERS[k], CA.PERSON_H, 2, shod)   # seen from behind
            out.append((person, (int(w * x) - person.width // 2, front - CA.PERSON_H), CA.PERSON_H))
    spots = {"grandpa": (0.56,), "talk": (0.41, 0.72), "party": (0.12, 0.3, 0.64)}.get(scene)
    if spots:
        for (picture, (sx, sy)), x, p in zip(CA.cast(scene, CA.PERSON_H, shod), spots, CA.CAST[scene]):
            out.append((picture, (round(w * x - sx), round(front - sy)), round(CA.PERSON_H * p["size"])))
    return out


# Where her hand closes on a letter she holds out, in pixels of her cell,
# and how far past the cell's right side the letter reaches.
LETTER_GRIP, LETTER_REACH = (90, 100), 40


@functools.lru_cache(maxsize=None)
def hero_picture(pose, scene, hw, hh, flip):
    """Her figure as a panel shows it, her cell scaled to hw x hh, facing
    left if flip; with a letter held out, the picture runs on past the
    cell's right side."""
    side = 1 if pose in ("work", "hold") else 0
    if pose != "letter":
        hero = shod(heroine_figure.heroine(pose, 0.2, side), side).resize((hw, hh))
        return hero.transpose(Image.FLIP_LEFT_RIGHT) if flip else hero
    figure = shod(heroine_figure.heroine("stand", 0.2, 0, hands=(False, True), grips={1: LETTER_GRIP}), 0)
    s = 2
    img = new((figure.width + LETTER_REACH) * s, figure.height * s)
    CA.letter(ImageDraw.Draw(img), (LETTER_GRIP[0] * s, LETTER_GRIP[1] * s), s, "city" if scene == "letter_city" else "beach")
    img = img.resize((figure.width + LETTER_REACH, figure.height), Image.LANCZOS)
    img.alpha_composite(figure)
    return img.resize((round(img.width * hw / figure.width), hh), Image.LANCZOS)


# The rows above a figure's lowest solid pixel that are its shoes, and her
# floor shadow's reach round them: past the shoes on the side towards the
# light (left), past them on the side away from it, above and below the soles.
FEET_ROWS = 6
FEET_SHADOW = (4, 14, 8, 3)


def feet_shadow(mask, left, top):
    """The box (left, top, right, bottom) of the soft shadow a figure casts
    on the floor, under its shoes and reaching a little to the right, away
    from the light: mask is its solid pixels, placed at (left, top)."""
    rows = np.nonzero(mask.any(axis=1))[0]
    sole = int(rows[-1])
    cols = np.nonzero(mask[sole + 1 - FEET_ROWS:sole + 1].any(axis=0))[0]
    before, after, up, down = FEET_SHADOW
    return (left + int(cols[0]) - before, top + sole - up, left + int(cols[-1]) + 1 + after, top + sole + down)


def panel_figures(scene, w, h, pose, hero):
    """Everyone standing in front of the room's tanks in a panel of w x h,
    she in her cell hero (left, top, width, height in the panel): (name,
    box in the panel, mask of the solid pixels in the box)."""
    hx, hy, hw, hh = hero
    picture = hero_picture(pose, scene, hw, hh, pose in ("work", "hold") and hx > w / 2)
    out = [("heroine", (hx, hy, hx + picture.width, hy + picture.height), np.asarray(picture.getchannel("A")) >= 128)]
    for picture, (x, y), _ in comic_people(scene, w, h):
        out.append(("person", (x, y, x + picture.width, y + picture.height), np.asarray(picture.getchannel("A")) >= 128))
    return out


# The share of a person's height from the hair down that is the head.
HEAD_SHARE = 0.3


def head_box(picture, at, height):
    """The head of a person placed at `at`: the columns the picture fills
    in its top HEAD_SHARE of the height, the hair to the chin."""
    x, y = at
    top = picture.height - height if picture.height > height else 0
    rows = np.asarray(picture.getchannel("A"))[top:top + int(height * HEAD_SHARE)] >= 128
    cols = np.nonzero(rows.any(axis=0))[0]
    return x + int(cols[0]), y + top, x + int(cols[-1]) + 1, y + top + int(height * HEAD_SHARE)


def people_heads(scene, w, h):
    return [head_box(*p) for p in comic_people(scene, w, h)]


def comic_bubbles(scene, w, h, face=None):
    """What the people of a panel say: (text, the point the tail touches,
    the side the bubble stands on), the tail at the top corner of the
    speaker's head on that side, or on the middle of its top; face: her
    face's box in the panel, for her own words."""
    heads = people_heads(scene, w, h)
    out = []
    for text, who, side in SPEAKERS.get(scene, ()):
        l, t, r, b = face if who == "heroine" else heads[who]
        out.append((text, {1: (r - 4, t + 8), 0: ((l + r) // 2, t - 2), -1: (l + 4, t + 8)}[side], side))
    return out


# The glass of the shop's door as shop_door paints it.
DOOR_GLASS = (14, 14, 96, 84)


def shop_door(scene):
    """The shop's door seen face on, and what shows in its glass: the first
    customer looking in ("door", clipped to the glass) or the OPEN sign
    hung in it ("open"), as side_wall_door takes them."""
    img = new(111, 200)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 110, 199], fill=rgba(PAL["wood"]), outline=INK, width=3)
    d.rectangle(DOOR_GLASS, fill=rgba(PAL["water"]), outline=INK, width=2)
    d.ellipse([84, 110, 96, 122], fill=rgba(PAL["sun"]), outline=INK)
    d.rectangle([14, 84, 96, 96], fill=rgba(PAL["wood"]))
    if scene == "door":
        person = CA.customer(CA.CUSTOMERS[2], 190, 0, shod)
        inset = new(82, 70)
        inset.alpha_composite(person.crop(((person.width - 82) // 2, -8, (person.width + 82) // 2, 62)))
    else:
        inset = new(82, 70)
        CA.open_sign(ImageDraw.Draw(inset), 41, 24)
    # seen across the room the door's glass is narrow: the face and the
    # sign show larger than it so that they read
    return img, DOOR_GLASS, inset, scene == "door", 1.25 if scene == "door" else 1.6


def comic_scene(scene, w, h, seed, at, figures=()):
    """The picture of one comic panel, w x h, showing `scene` (see
    COMIC_PANELS), she standing at `at`, figures in front of the tanks (see
    panel_figures)."""
    loc = COMIC_ROOMS[scene]
    room = location(loc, comic=True)
    img = CA.room(room, NAME_MAT[1], w, h)
    d = ImageDraw.Draw(img)
    floor = int(h * FLOOR_TOP / NAME_MAT[1])
    front = h - CA.MAT_BAND     # where people and things stand, clear of the mat
    stocked = scene in STOCKED_SCENES
    dusty = scene in DUSTY_SCENES
    if scene in ("grandpa", "dusty"):
        img.alpha_composite(new(w, h, (120, 110, 90, 90)))
    bare = img.copy()
    if scene in COMIC_TANKS or scene == "packing":
        tank = shop_tank(shop_tank_level(scene))
        for k in COMIC_TANKS.get(scene, ()):
            x, y = shop_tank_place(scene, w, h, k)
            if dusty or (scene == "cleaning" and k == 2):
                CA.dust_tank(img, tank, x, y, k)
                continue
            img.alpha_composite(tank, (x, y))
            if scene == "cleaning":
                for sx, sy, sr in ((0.2, 0.3, 9), (0.75, 0.55, 7), (0.5, 0.2, 5)):
                    CA.sparkle(d, x + tank.size[0] * sx, y + tank.size[1] * sy, sr)
    if stocked:
        for _, things in tank_contents(scene, w, h, at, figures):
            for kind, facing, (l, t, r, b) in things:
                img.alpha_composite(P.fish(kind, r - l, b - t, facing, 0.3), (l, t))
    if scene == "cleaning":
        CA.bucket(d, int(w * 0.62), front)
    if scene in ("sea", "care"):
        # the fish behind the glass of a big tank, she in front of it
        (l, t, r, b), things = tank_contents(scene, w, h, at)[0]
        water = CA.tank_water(r - l, b - t, seed)
        boxes = {name: (bl - l, bt - t, br - l, bb - t) for name, _, (bl, bt, br, bb) in things}
        if scene == "care":
            CA.care(water, boxes.pop("food"), boxes.pop("castle"))
        for kind, facing, _ in things:
            if kind in boxes:
                fl, ft, fr, fb = boxes[kind]
                water.alpha_composite(P.fish(kind, fr - fl, fb - ft, facing, 0.3), (fl, ft))
        if scene == "care":
            fl, ft, fr, fb = boxes["GOLD_FISH_2"]
            CA.heart(ImageDraw.Draw(water), (fl + fr) // 2, ft - 8, 9)
        CA.display_tank(img, water, (l, t, r, b))
    if scene == "party":
        CA.party(img, front)
    for picture, place, _ in comic_people(scene, w, h):
        img.alpha_composite(picture, place)
    if scene == "customers":
        for l, t, r, b in people_heads(scene, w, h):
            CA.heart(d, (l + r) // 2 + 8, t - 16, 9)
    # (her own words come with her figure, over the panel: see comic)
    for (text, (x, y), side), (_, who, _) in zip(comic_bubbles(scene, w, h, (0, 0, 0, 0)), SPEAKERS.get(scene, ())):
        if who != "heroine":
            CA.speech(d, x, y, text, side)
    if scene in ("door", "open"):
        CA.side_wall_door(img, floor, *shop_door(scene))
    if scene == "machine":
        machine = CA.interior_machine(MACHINE_SCALE)
        img.alpha_composite(machine, (w - 20 - machine.width, front - 4 - machine.height))
    if scene == "packing":
        CA.packing(img, tank, front)
    if scene == "hall":
        CA.big_hall(img, floor, front)
    return CA.shadows_under(bare, img)


def comic(page):
    img = vgradient(1024, 768, (250, 246, 236, 255), (240, 232, 214, 255))
    d = ImageDraw.Draw(img)
    for i, p in enumerate(comic_layout(page)):
        x0, y0, x1, y1 = p["frame"]
        figures = [(name, (l - x0, t - y0, r - x0, b - y0), m) for name, (l, t, r, b), m in p["figures"]]
        img.alpha_composite(comic_scene(p["scene"], x1 - x0, y1 - y0, "comic%d_%d" % (page, i), p["at"], figures), (x0, y0))
        hx, hy, hw, hh = p["hero"]
        hero = hero_picture(p["pose"], p["scene"], hw, hh, p["pose"] in ("work", "hold") and (hx - x0) > (x1 - x0) / 2)
        # her soft shadow on the panel's floor under her feet
        foot = new(x1 - x0, y1 - y0)
        l, t, r, b = p["shadow"]
        ImageDraw.Draw(foot).ellipse([l - x0, t - y0, r - x0, b - y0], fill=(22, 20, 30, 90))
        foot = foot.filter(ImageFilter.GaussianBlur(4))
        foot.putalpha(foot.getchannel("A").point(lambda a: a // 18 * 18))
        img.alpha_composite(foot, (x0, y0))
        img.alpha_composite(hero, (hx, hy))
        # the panel's light and shadows in steps too fine to see: a page of
        # smooth shading otherwise loads a tenth slower than a flat one
        img.paste(L.quantised(img.crop((x0, y0, x1, y1))), (x0, y0))
        face = tuple(v - o for v, o in zip(p["face"], (x0, y0, x0, y0)))
        for (text, (x, y), side), (_, who, _) in zip(comic_bubbles(p["scene"], x1 - x0, y1 - y0, face),
                                                     SPEAKERS.get(p["scene"], ())):
            if who == "heroine":
                CA.speech(d, x0 + x, y0 + y, text, side)
        CA.place_caption(d, LOCATION_NAMES[COMIC_ROOMS[p["scene"]] - 1], p["place"])
        d.rectangle([x0, y0, x1, y1], outline=INK, width=5)
        if p["caption"]:
            d.rounded_rectangle(p["caption"], 12, fill=CAPTION_FILL, outline=INK, width=2)
        f = font(p["size"], True)
        for (l, t, r, b), line in zip(p["texts"], p["lines"]):
            d.text(((l + r) / 2, (t + b) / 2), line, font=f, fill=rgba(PAL["ink"]), anchor="mm")
    return img