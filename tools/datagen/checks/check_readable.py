"""The data check's rules for things a player must read over a busy picture:
the floating popups rise where no shop name is painted on the wall, the
shop's name board keeps clear of the screen's edges and its letters clear
of its frame, the
gulls of the bonus level fly over a backdrop without white in it, the
count of saved turtles stands on its plate there (the
rule under the overlay page's heading is check_scenes.check_heading_rule's,
which reads every page's lines). check_data.py runs them;
check_readable_test.py plants each fault back into a copy of the shipped
data.

What they know of the game: where the popups start, how they swell and
drift, where the tanks stand, the rows of the overlay's lines. What they
read from the data: the popups' words and font, the fish's values, the
pictures."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import bonus_beach
import shop_tags as T
from check_claims import image_paths
from check_heroine import luminance
from check_words import title_glyphs

# A popup is drawn with font 1, its top at its y, centred on its x. It swells
# from its scale to POPUP_MAX times it, shrinks to POPUP_MIN times it and
# fades out at that size while it drifts up POPUP_DRIFT pixels.
POPUP_MAX, POPUP_MIN = 1.4, 0.8
POPUP_DRIFT = 100 * 255 / 500.0
# The sale popup ("Sold +<value>") starts at the tank's position plus this.
SALE_AT = (130, -45)
# The training levels' tanks of locations 1 and 2 besides the story layouts.
TRAINING_SLOTS = {1: [(370, 300), (670, 470)], 2: [(420, 330)]}
# The pet's quick-wish popup ("Fast +5") from the pet's base point.
PET_FAST_AT, PET_FAST_BONUS = (65, 60), 5


def popup_box(font, text, x, y):
    """(left, top, right, bottom) that a popup at (x, y) covers at some time."""
    interval, glyphs, height = font
    width = sum(glyphs.get(c, (0, None))[0] + interval for c in text)
    big = (x - POPUP_MAX * width / 2, y, x + POPUP_MAX * width / 2, y + POPUP_MAX * height)
    small = (x - POPUP_MIN * width / 2, y - POPUP_DRIFT, x + POPUP_MIN * width / 2, y + POPUP_MIN * height)
    return (min(big[0], small[0]), min(big[1], small[1]), max(big[2], small[2]), max(big[3], small[3]))


def read_font(data):
    interval, glyphs = title_glyphs(data)
    el = next(ET.parse(os.path.join(data, "resources.xml")).getroot().iter("FontFi"))
    return interval, glyphs, int(el.get("height", "0"))


def top_value(data):
    """The most a fish sells for: its final cost with the best tank's bonus."""
    costs, bonus = [0.0], [0.0]
    for _, el in ET.iterparse(os.path.join(data, "fishes.xml")):
        if el.get("final_cost"):
            costs.append(float(el.get("final_cost")))
    for _, el in ET.iterparse(os.path.join(data, "upgrades.xml")):
        if el.tag == "Aquarium":
            bonus += [float(v) for k, v in el.attrib.items() if k.startswith("effect_")]
    return int(max(costs) * (1 + max(bonus) / 100.0))


def popups(data, texts, font):
    """(location, what, box) of every popup that rises over a room's wall."""
    interval, glyphs, _ = font
    widest = max("0123456789", key=lambda c: glyphs.get(c, (0, None))[0])
    sale = "%s +%s" % (texts.get("SELL", ""), widest * len(str(top_value(data))))
    fast = "%s +%d" % (texts.get("FAST_BONUS", ""), PET_FAST_BONUS)
    out = []
    for loc in (1, 2, 3):
        tanks = [at for _, at in T.TANK_SLOTS[loc]] + TRAINING_SLOTS.get(loc, [])
        for x, y in tanks:
            out.append((loc, "the sale popup of the tank at (%d, %d)" % (x, y),
                        popup_box(font, sale, x + SALE_AT[0], y + SALE_AT[1])))
        px, py = T.PET_AT[loc]
        out.append((loc, "the pet's popup", popup_box(font, fast, px + PET_FAST_AT[0], py + PET_FAST_AT[1])))
    return out


def check_name_boards(data, texts, features, fault):
    """No popup rises over the board with the shop's name: its letters under
    a popup's would read as one word. `features`: location -> [(name, box)]
    painted into the room, as check_panel takes them."""
    try:
        font = read_font(data)
    except (OSError, StopIteration, ValueError, ET.ParseError):
        return  # the main check reports missing fonts
    for loc, what, (l, t, r, b) in popups(data, texts, font):
        for name, (bl, bt, br, bb) in features.get(loc, []):
            if name == "name board" and max(l, bl) < min(r, br) and max(t, bt) < min(b, bb):
                fault("location %d: %s (%d, %d - %d, %d) rises over the shop's name board at %d, %d - %d, %d"
                      % (loc, what, l, t, r, b, bl, bt, br, bb))


# The board with the shop's name keeps this many columns and rows of wall
# between it and every edge of the screen, and the white of its letters
# this many pixels of the board round it (their ink outline takes two of
# them): a board at the edge reads as cut off, letters that run to its
# frame as a label stuck on. A pixel this close to the letters' white in
# every channel is theirs.
SIGN_EDGE, SIGN_MARGIN, LETTER_WHITE, LETTER_NEAR = 12, 10, (250, 252, 255), 12
SCREEN = (1024, 768)
# The pictures that show a location's name board: the room, and the
# renovated upper wall of location 2 in LOCATION_UPDATES_1 from its row 101.
BOARD_PICTURES = {1: [("LOCATION_1", 0)], 2: [("LOCATION_2", 0), ("LOCATION_UPDATES_1", 101)], 3: [("LOCATION_3", 0)]}


def check_name_board_fit(data, features, fault):
    """Each shop's name board (`features`, as check_name_boards takes them)
    keeps SIGN_EDGE pixels from the screen's edges, and in every picture
    that shows it its letters' white keeps SIGN_MARGIN pixels of board
    round it."""
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return  # the main check reports it
    paths = {el.get("id"): el.get("path") for el in root.iter("Image")}
    for loc in sorted(features):
        for name, (l, t, r, b) in features[loc]:
            if name != "name board":
                continue
            edges = {"left": l, "top": t, "right": SCREEN[0] - r, "bottom": SCREEN[1] - b}
            for side, gap in edges.items():
                if gap < SIGN_EDGE:
                    fault("location %d: the shop's name board at %d, %d - %d, %d lies %d pixels from the screen's "
                          "%s edge, fewer than %d" % (loc, l, t, r, b, gap, side, SIGN_EDGE))
            for image, dy in BOARD_PICTURES.get(loc, []):
                try:
                    pic = np.asarray(Image.open(os.path.join(data, paths[image])).convert("RGB")).astype(int)
                except (OSError, KeyError):
                    continue  # reported as missing by the main check
                box = pic[max(0, t + dy):b + dy, max(0, l):r]
                ys, xs = np.nonzero((np.abs(box - np.array(LETTER_WHITE)) <= LETTER_NEAR).all(axis=-1))
                if not len(xs):
                    continue
                margins = {"left": xs.min(), "top": ys.min(), "right": box.shape[1] - 1 - xs.max(),
                           "bottom": box.shape[0] - 1 - ys.max()}
                for side, gap in margins.items():
                    if gap < SIGN_MARGIN:
                        fault("location %d: in %s the letters of the shop's name board at %d, %d - %d, %d come "
                              "within %d pixels of its %s edge, fewer than %d"
                              % (loc, image, l, t, r, b, gap, side, SIGN_MARGIN))


# The gulls fly everywhere over the bonus beach: they come in from above the
# screen, circle over the sky and the sea and dive onto the turtles on the
# sand, so the whole backdrop is their sky. A pixel with every channel at
# WHITE_FLOOR or more reads as the gulls' own white.
WHITE_FLOOR = 230


def check_gull_sky(data, fault):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        path = next(el.get("path") for el in root.iter("Image") if el.get("id") == "BONUS_GAME_LOCATION")
        sky = np.asarray(Image.open(os.path.join(data, path)).convert("RGB"))
    except (OSError, StopIteration, ET.ParseError):
        return  # the main check reports a missing picture
    white = (sky >= WHITE_FLOOR).all(axis=-1)
    if white.any():
        ys, xs = np.nonzero(white)
        fault("BONUS_GAME_LOCATION: %d white pixels where the gulls fly, first at (%d, %d)"
              % (len(xs), xs[0], ys[0]))


# The game draws the bonus level's count of saved turtles ("<goal><saved>/<all>")
# in yellow with font 1, centred on GOAL_AT[0], its top at GOAL_AT[1], over
# the beach's plate. The font's cell keeps GOAL_MARGIN pixels of the plate's
# face on its sides and above it (it runs off the screen's foot with the
# plate); the face lies PLATE_FACE pixels inside the plate's outline, all
# round it the rim shows gold (more red than blue by RIM_WARM) on RIM_SHARE
# of its pixels, and behind the letters the yellow stands out from every
# pixel of the face by GOAL_CONTRAST or more (the ratio of their relative
# luminances, each plus 0.05).
GOAL_AT = (900, 725)
GOAL_COLOUR = (255, 255, 0)
GOAL_MARGIN = 6
PLATE_FACE = 5
RIM_WARM, RIM_SHARE = 40, 0.9
GOAL_CONTRAST = 3.0
SCREEN = (1024, 768)


def most_turtles(data):
    try:
        root = ET.parse(os.path.join(data, "levels.xml")).getroot()
    except (OSError, ET.ParseError):
        return 0  # the main check reports an unreadable file
    return max([sum(el.tag == "Turtle" for el in level) for level in root.iter("BonusLevel")] or [0])


def goal_box(font, text):
    """(left, top, right, bottom) of the font's cell the count is drawn in."""
    interval, glyphs, height = font
    width = sum(glyphs.get(c, (0, None))[0] + interval for c in text)
    x, y = GOAL_AT
    return (x - width / 2.0, y, x + width / 2.0, min(y + height, SCREEN[1]))


def check_goal_plate(beach, font, text, plate, fault):
    """The count `text` (its widest form) on the beach picture (RGB array),
    over the plate (left, top, right) that runs off the screen's foot."""
    l, t, r = plate
    bottom = SCREEN[1]
    box = goal_box(font, text)
    face = (l + PLATE_FACE, t + PLATE_FACE, r - PLATE_FACE - 1, bottom)
    fits = not (box[0] - GOAL_MARGIN < face[0] or box[1] - GOAL_MARGIN < face[1] or box[2] + GOAL_MARGIN > face[2])
    if not fits:
        fault("BONUS_GAME_LOCATION: the count of saved turtles \"%s\" fills x %d..%d, y %d..%d, which with %d "
              "pixels to spare does not fit the face of its plate, x %d..%d from y %d"
              % (text, box[0], box[2], box[1], box[3], GOAL_MARGIN, face[0], face[2], face[1]))
    a = np.asarray(beach, dtype=np.int64)
    rim = np.concatenate([a[t:t + 3, l + 16:r - 16].reshape(-1, 3),
                          a[t + 16:bottom, l:l + 3].reshape(-1, 3),
                          a[t + 16:bottom, r - 3:r].reshape(-1, 3)])
    gold = float((rim[:, 0] - rim[:, 2] > RIM_WARM).mean()) if len(rim) else 0.0
    if gold < RIM_SHARE:
        fault("BONUS_GAME_LOCATION: the plate under the count of saved turtles (x %d..%d from y %d) shows its gold "
              "rim on %d%% of its edge" % (l, r, t, round(100 * gold)))
    # letters off the face stand on whatever lies there: the fault above says so
    behind = a[int(box[1]):int(box[3]), int(box[0]):int(np.ceil(box[2]))].reshape(-1, 3)
    if fits and len(behind):
        ratio = (luminance(GOAL_COLOUR) + 0.05) / (luminance(behind) + 0.05)
        worst = int(np.argmin(ratio))
        if ratio[worst] < GOAL_CONTRAST:
            fault("BONUS_GAME_LOCATION: the yellow count of saved turtles stands out from the plate by only %.1f "
                  "(%s, within x %d..%d, y %d..%d)"
                  % (ratio[worst], tuple(behind[worst]), box[0], box[2], box[1], box[3]))


def check_goal(data, texts, fault):
    try:
        beach = np.asarray(Image.open(image_paths(data)["BONUS_GAME_LOCATION"]).convert("RGB"))
        font = read_font(data)
    except (OSError, KeyError):
        return  # the main check reports a missing picture or font
    interval, glyphs, _ = font
    widest = max("0123456789", key=lambda c: glyphs.get(c, (0, None))[0])
    count = widest * len(str(most_turtles(data)))
    check_goal_plate(beach, font, "%s%s/%s" % (texts.get("BONUS_LEVEL_GOAL", ""), count, count),
                     bonus_beach.GOAL_PLATE, fault)


def check(data, texts, features, fault):
    check_name_boards(data, texts, features, fault)
    check_name_board_fit(data, features, fault)
    check_gull_sky(data, fault)
    check_goal(data, texts, fault)
