"""The comic pages: their panels, captions, scenes and the rooms they show."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import painters as P
import upgrade_props as UP
from common import PAL, rgba, new, vgradient, font
from gamedata import KINDS
import heroine_figure
import heroine_limbs
import lighting as L
import comic_art as CA
from atlas_layout import INK
from screens import water_scene
from rooms import COMIC_ROOM_FEATURES, LOCATION_NAMES, NAME_MAT, location
from room_floor import FLOOR_TOP
from aquariums import aquarium_body
from shoe_sheets import shod


# Each comic panel: its caption, what the picture shows, the heroine's pose
# and where she stands (the share of the panel's width at her middle).
# Scenes: "shop1" to "shop3" the shop of that location (its mat names it),
# "grandpa" Grandpa in his dusty old shop, "dusty" its tanks under dust and
# cobwebs, "cleaning" the tanks half cleaned, "door" the first customer at the
# door, "open" the door with its OPEN sign, "machine" the interior machine,
# "sea" a big tank of fish ("care" with their homes, food and medicine), "success" the harbour shop
# full of customers, "letter" the letter about the beach shop ("letter_city"
# the call to the city), "packing" aquariums going into boxes, "customers"
# customers at the tanks, "hall" the city's hall of great tanks, "talk"
# visitors marvelling at the city aquarium, "party" Mira's friends at a party.
COMIC_PANELS = {
    1: [("Grandpa leaves his old fish shop to Mira.", "grandpa", "stand", 0.16),
        ("It is dusty... but full of empty aquariums!", "dusty", "glance", 0.84),
        ("Mira: I will make it the best shop in town!", "shop1", "cheer", 0.16),
        ("The first customer is already at the door.", "door", "glance", 0.16)],
    2: [("Mira cleans the aquariums one by one.", "cleaning", "work", 0.84),
        ("She tries out the interior machine.", "machine", "work", 0.16),
        ("Fish need interiors, food and care.", "care", "hold", 0.84),
        ("Time to open the shop!", "open", "cheer", 0.16)],
    3: [("The harbour shop is a big success!", "success", "cheer", 0.16),
        ("A letter: a shop on the beach is for sale.", "letter", "hold", 0.16),
        ("Mira packs the aquariums.", "packing", "hold", 0.84),
        ("Welcome to the beach shop!", "shop2", "cheer", 0.16)],
    4: [("The beach customers love Mira's fish.", "customers", "stand", 0.84),
        ("The city aquarium calls!", "letter_city", "glance", 0.16),
        ("A big hall for rare fish.", "hall", "stand", 0.84),
        ("Welcome to the city aquarium!", "shop3", "cheer", 0.16)],
    5: [("The city aquarium is the talk of the town.", "talk", "stand", 0.16),
        ("Mira's friends throw a party.", "party", "cheer", 0.84),
        ("Thank you for playing!", "sea", "cheer", 0.16),
        ("The end... for now.", "shop3", "stand", 0.84)],
}
COMIC_FRAMES = [(30, 30, 500, 370), (524, 30, 994, 370), (30, 394, 500, 680), (524, 394, 994, 680)]
CAPTION_SIZE, CAPTION_MIN_SIZE, CAPTION_PAD = 19, 15, 14
HERO_SCALE = 0.85


def caption_layout(x0, y0, x1, text):
    """Font size and lines of a caption, and its box: the largest size up to
    CAPTION_SIZE at which the text fits the panel on one line, else two
    lines."""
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
    """Per panel: the frame, the caption box, the caption's text boxes and the
    heroine's face box, all in screen pixels."""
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
        # clear of the caption
        scale = min(HERO_SCALE, (y1 - 6 - (box[3] + 8)) / heroine_limbs.HERO_H)
        hw, hh = int(heroine_limbs.HERO_W * scale), int(heroine_limbs.HERO_H * scale)
        hx = int(x0 + (x1 - x0) * at - hw / 2)
        hy = y1 - hh - 6
        face = (hx + hw * 0.22, hy, hx + hw * 0.82, hy + hh * 0.3)
        pieces = [(name, (x0 + l, y0 + t, x0 + r, y0 + b))
                  for name, (l, t, r, b) in comic_pieces(scene, x1 - x0, y1 - y0, at)]
        out.append(dict(frame=(x0, y0, x1, y1), text=text, scene=scene, pose=pose, at=at, size=size, lines=lines,
                        caption=box, texts=texts, hero=(hx, hy, hw, hh), face=face, pieces=pieces))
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


# The tanks along the back wall of the shop in each scene that shows them:
# their places from the left (0 to 2) that the scene's door, letter or
# machine leave free. The shop keeps its tanks from panel to panel; packing
# puts them into boxes.
COMIC_TANKS = {"grandpa": (0, 1, 2), "dusty": (0, 1, 2), "shop1": (0, 1, 2), "door": (0, 1), "cleaning": (0, 1, 2),
               "machine": (0,), "open": (0, 1), "success": (0, 1, 2), "letter": (0,), "customers": (0, 1, 2),
               "shop3": (0, 1, 2), "talk": (0, 1, 2)}
# Until Mira cleans them the tanks stand under dust; once the shop is open
# they hold fish.
DUSTY_SCENES = ("grandpa", "dusty", "shop1", "door")
STOCKED_SCENES = ("open", "success", "letter", "customers", "shop3", "talk")


def comic_scene(scene, w, h, seed, at):
    """The picture of one comic panel, w x h, showing `scene` (see
    COMIC_PANELS), she standing at `at`."""
    loc = COMIC_ROOMS[scene]
    room = location(loc, comic=True)
    floor_colour = room.getpixel((560, FLOOR_TOP + 24))[:3]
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
        tank = aquarium_body({"shop3": 3, "talk": 3, "customers": 2}.get(scene, 1))
        tank = tank.resize((int(tank.size[0] * 0.55), int(tank.size[1] * 0.55)))
        for k in COMIC_TANKS.get(scene, ()):
            x, y = int(w * (0.08 + 0.3 * k)), floor + 20 + 40 * (k % 2)
            if dusty or (scene == "cleaning" and k == 2):
                CA.dust_tank(img, tank, x, y, k)
                continue
            img.alpha_composite(tank, (x, y))
            if stocked:
                img.alpha_composite(P.fish(KINDS[6 + 2 * k], 70, 46, -1, 0.3), (x + 30, y + 30))
            if scene == "cleaning":
                for sx, sy, sr in ((0.2, 0.3, 9), (0.75, 0.55, 7), (0.5, 0.2, 5)):
                    CA.sparkle(d, x + tank.size[0] * sx, y + tank.size[1] * sy, sr)
    if scene == "cleaning":
        CA.bucket(d, int(w * 0.62), front)
    if scene in ("customers", "success"):
        # customers in front of the tanks, looking in
        spots = (0.2, 0.5) if scene == "customers" else (0.42, 0.68)
        for k, x in enumerate(spots):
            person = CA.customer(CA.CUSTOMERS[k], CA.PERSON_H, 2, shod)   # seen from behind
            gx = int(w * x)
            img.alpha_composite(person, (gx - person.width // 2, front - CA.PERSON_H))
            if scene == "customers":
                CA.heart(d, gx + 8, front - CA.PERSON_H - 16, 9)
        if scene == "success":
            CA.speech(d, int(w * 0.68), front - 134, "I'll take two!")
    if scene in ("sea", "care"):
        # the fish behind the glass of a big tank, she in front of it
        l, t, r, b = comic_tank_box(w, h, at)
        water = water_scene(r - l, b - t, seed, 4)
        if scene == "care":
            CA.care(water)
        CA.display_tank(img, water, (l, t, r, b))
    if scene == "grandpa":
        CA.stand(img, CA.cast("grandpa", CA.PERSON_H, shod)[0], w * 0.56, front)
    if scene == "talk":
        for who, x in zip(CA.cast("talk", CA.PERSON_H, shod), (0.52, 0.8)):
            CA.stand(img, who, w * x, front)
            CA.speech(d, int(w * x), front - round(who[1][1]) - 4, "Wow!" if x < 0.6 else "So many fish!")
    if scene in ("door", "open"):
        dx, top, bottom = int(w * 0.7), 96, floor + 130
        d.rectangle([dx, top, dx + 110, bottom], fill=rgba(PAL["wood"]), outline=INK, width=3)
        d.rectangle([dx + 14, top + 14, dx + 96, top + 84], fill=rgba(PAL["water"]), outline=INK, width=2)
        d.ellipse([dx + 84, top + 110, dx + 96, top + 122], fill=rgba(PAL["sun"]), outline=INK)
        if scene == "door":
            # the customer at the glass: head and shoulders
            person = CA.customer(CA.CUSTOMERS[2], 190, 0, shod)
            bust = new(82, 70)
            bust.alpha_composite(person.crop(((person.width - 82) // 2, -8, (person.width + 82) // 2, 62)))
            img.alpha_composite(bust, (dx + 14, top + 14))
        else:
            CA.open_sign(d, dx + 55, top + 50)
        d.rectangle([dx + 14, top + 84, dx + 96, top + 96], fill=rgba(PAL["wood"]))
    if scene == "machine":
        body = new(228, 200)
        body.alpha_composite(UP.machine_body(1)(228, 200))
        img.alpha_composite(body, (int(w * 0.5), front - 200))
    if scene in ("letter", "letter_city"):
        lx, ly = int(w * 0.42), front - 214
        d.polygon([(lx, ly + 10), (lx + 230, ly), (lx + 245, ly + 190), (lx + 12, ly + 200)],
                  fill=rgba(PAL["white"]), outline=INK, width=3)
        for k in range(5):
            d.line([(lx + 26, ly + 30 + 16 * k), (lx + 200, ly + 26 + 16 * k)], fill=rgba(PAL["stone_dark"]), width=3)
        # a sketch of the place the letter is about
        sx, sy = lx + 40, ly + 118
        if scene == "letter":
            d.rectangle([sx, sy + 40, sx + 160, sy + 62], fill=rgba(PAL["sand"]))
            d.rectangle([sx, sy, sx + 160, sy + 40], fill=rgba(PAL["water"]))
            d.rectangle([sx + 50, sy + 8, sx + 110, sy + 48], fill=rgba((250, 215, 170)), outline=INK, width=2)
            d.polygon([(sx + 44, sy + 10), (sx + 80, sy - 10), (sx + 116, sy + 10)], fill=rgba(PAL["coral"]), outline=INK)
        else:
            for k, (bw, bh) in enumerate(((30, 50), (40, 62), (34, 44), (44, 56))):
                bx = sx + 10 + 38 * k
                d.rectangle([bx, sy + 62 - bh, bx + bw, sy + 62], fill=rgba((190, 180, 230)), outline=INK, width=2)
    if scene == "packing":
        CA.packing(img, tank, front)
    if scene == "hall":
        CA.big_hall(img, floor, front)
    if scene == "party":
        CA.party(img, front, shod)
    img = CA.shadows_under(bare, img)
    CA.name_plate(img, LOCATION_NAMES[loc - 1], floor_colour, w * (NAME_MAT[0] + NAME_MAT[2]) / 2048)
    return img


def comic(page):
    img = vgradient(1024, 768, (250, 246, 236, 255), (240, 232, 214, 255))
    d = ImageDraw.Draw(img)
    for i, p in enumerate(comic_layout(page)):
        x0, y0, x1, y1 = p["frame"]
        img.alpha_composite(comic_scene(p["scene"], x1 - x0, y1 - y0, "comic%d_%d" % (page, i), p["at"]), (x0, y0))
        hx, hy, hw, hh = p["hero"]
        hero = shod(heroine_figure.heroine(p["pose"], 0.2, 1 if p["pose"] in ("work", "hold") else 0),
                    1 if p["pose"] in ("work", "hold") else 0)
        if p["pose"] in ("work", "hold") and (hx - x0) > (x1 - x0) / 2:
            hero = hero.transpose(Image.FLIP_LEFT_RIGHT)
        # her soft shadow on the panel's floor, falling right, away from the light
        hero = hero.resize((hw, hh))
        solid = np.nonzero((np.asarray(hero.getchannel("A")) >= 128).any(axis=1))[0]
        foot = new(x1 - x0, y1 - y0)
        fx, fy = hx - x0, hy + (int(solid[-1]) if len(solid) else hh) - y0
        ImageDraw.Draw(foot).ellipse([fx + hw * 0.3, fy - 10, fx + hw * 1.25, fy + 2], fill=(22, 20, 30, 90))
        foot = foot.filter(ImageFilter.GaussianBlur(4))
        foot.putalpha(foot.getchannel("A").point(lambda a: a // 18 * 18))
        img.alpha_composite(foot, (x0, y0))
        img.alpha_composite(hero, (hx, hy))
        # the panel's light and shadows in steps too fine to see: a page of
        # smooth shading otherwise loads a tenth slower than a flat one
        img.paste(L.quantised(img.crop((x0, y0, x1, y1))), (x0, y0))
        d.rectangle([x0, y0, x1, y1], outline=INK, width=5)
        d.rounded_rectangle(p["caption"], 12, fill=(255, 255, 240, 255), outline=INK, width=2)
        f = font(p["size"], True)
        for (l, t, r, b), line in zip(p["texts"], p["lines"]):
            d.text(((l + r) / 2, (t + b) / 2), line, font=f, fill=rgba(PAL["ink"]), anchor="mm")
    return img