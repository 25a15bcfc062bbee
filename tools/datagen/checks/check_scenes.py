"""The data check's rules for the session screens and the tunes: texts drawn
over the overlay panel and the pet choice are readable and stay on their
picture, comic captions fit their boxes and leave faces free, the rooms'
windows and tanks show whole in the comic panels, the fish in a comic
tank whole, apart and in view, speech bubbles off every head, the fish of
the loading screen and the other water scenes apart, and every tune
is long and loops without a jump; the map's rules live in check_map_*.py.
check_data.py runs them; check_scenes_test.py tries each rule on a small
broken fixture."""

import os
import re
import subprocess
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import check_bonus
import comics
import screens
from scene_text import BLACK, CASH, COUNT, Font, TIME, WHITE, check_text_on, inside, overlaps
from check_map_places import check_map


# --- the overlay panel and the pet choice ----------------------------------

def read_texts(data):
    with open(os.path.join(data, "english.xml"), encoding="utf-8") as f:
        text = f.read().replace("&cr;", "&#10;").replace("&nbsp;", " ")
    return {el.get("id"): el.get("data", "") for el in ET.fromstring(text).iter("text")}


def overlay_texts(texts, font, ink=False):
    """Every text the pause, briefing and statistics overlays draw: (name,
    colour, line boxes). Font 0 at 0.7 throughout. ink: the boxes of the
    letters' ink (see Font.boxes)."""
    s = 0.7
    out = []

    def boxes(*args, **kwargs):
        return font.boxes(*args, ink=ink, **kwargs)

    for tid in sorted(t for t in texts if re.fullmatch(r"(BRIEFING_\d+|MINIGAME_BRIEFING_\d+|TRAINING_[12])", t)):
        out.append((tid, WHITE, boxes(texts[tid], 510, 351, s, "centre", -2)))
    out.append(("MINIGAME_TUTORIAL", BLACK, boxes(texts.get("MINIGAME_TUTORIAL", ""), 510, 483, s, "centre", -2)))
    for name, y in (("GOAL", 516), ("EXPERT", 549), ("GOAL", 450), ("EXPERT", 483)):
        out.append((name, BLACK, boxes(texts.get(name, "") + " 88888", 506, y, s, "centre")))
    out.append(("PAUSE", WHITE, boxes(texts.get("PAUSE", ""), 505, 349, s, "centre")))
    story = [CASH, TIME, COUNT, COUNT, COUNT, COUNT, COUNT]
    for k, value in enumerate(story, 1):
        y = 349 + (k - 1) * 33 + (1 if k <= 2 else -1 if k >= 6 else 0)
        out.append(("STATISTICS_%d" % k, WHITE, boxes(texts.get("STATISTICS_%d" % k, ""), 350, y, s)))
        out.append(("STATISTICS_%d value" % k, WHITE, boxes(value, 658, y, s, "right")))
    out.append(("EXPERT_MODE", WHITE, boxes(texts.get("EXPERT_MODE", ""), 658 - 144, 350, s, spacing=-1)))
    for k, value in enumerate((COUNT, COUNT, CASH), 1):
        y = 349 + (k - 1) * 33 + (1 if k == 1 else 0)
        out.append(("BONUS_STATISTICS_%d" % k, WHITE, boxes(texts.get("BONUS_STATISTICS_%d" % k, ""), 350, y, s)))
        out.append(("BONUS_STATISTICS_%d value" % k, WHITE, boxes(value, 658, y, s, "right")))
    out.append(("MINIGAME_BONUS", BLACK, boxes(texts.get("MINIGAME_BONUS", ""), 506, 351 + 99, s, "centre", -3)))
    return out


# The texts of a bonus level's end, drawn over its own picture too.
BONUS_PAGE_TEXTS = {"BONUS_STATISTICS_%d%s" % (k, v) for k in (1, 2, 3) for v in ("", " value")} | {"MINIGAME_BONUS"}
# The rule under the panel's heading: the rows every line's letters keep
# from it, the most rows it lies under the heading's letters (further down it
# no longer underlines them) and the most rows it is thick (a thicker one is a
# band, and a band with no letters in it reads as an empty title bar).
RULE_ROOM = 2
RULE_REACH = 10
RULE_THICKEST = 4


def heading_rule(panel, origin, x=510):
    """The first and last screen row of the rule under the heading of the
    overlay panel drawn at `origin`: the first run of rows in column x that
    differ from the page's own colour (the most common opaque one there),
    below the page's first row. None when the page has no rule."""
    column = np.asarray(panel.convert("RGBA"))[:, x - origin[0]]
    colours, counts = np.unique(column[column[:, 3] == 255], axis=0, return_counts=True)
    if not len(colours):
        return None
    page = (column == colours[counts.argmax()]).all(axis=1)
    rows = np.nonzero(page)[0]
    if not len(rows):
        return None
    below = np.nonzero(~page[rows[0]:])[0]
    if not len(below):
        return None
    top = rows[0] + below[0]
    end = np.nonzero(page[top:])[0]
    bottom = top + (end[0] if len(end) else len(page) - top) - 1
    return top + origin[1], bottom + origin[1]


def check_heading_rule(rule, texts, fault, room=RULE_ROOM, reach=RULE_REACH, thickest=RULE_THICKEST):
    """texts: (name, colour, ink boxes of its lines) as overlay_texts gives
    them. The panel's page has a thin rule under its first line, so that the
    first line reads as the page's heading: no line's letters come within
    `room` rows of it (a line across it reads as struck through, one just
    under it as part of the heading), only a first line stands above it, and
    it lies at most `reach` rows under each such line. It is `thickest` rows
    thick at most: a filled band behind or under the heading reads as a
    title bar, and as an empty one while the page has no text yet."""
    if rule is None:
        fault("MESSAGE: the overlay panel has no rule under its heading")
        return
    top, bottom = rule
    if bottom + 1 - top > thickest:
        fault("MESSAGE: the rule under the heading (rows %d-%d) is %d rows thick, a band that reads as a title bar"
              % (top, bottom, bottom + 1 - top))
    for name, _, boxes in texts:
        for k, (_, t, _, b) in enumerate(boxes, 1):
            if not (b <= top - room or t >= bottom + 1 + room):
                fault("MESSAGE: line %d of %s (rows %d-%d) runs into the rule under the heading (rows %d-%d)"
                      % (k, name, t, b, top, bottom))
                break
            if b <= top - room and k > 1:
                fault("MESSAGE: line %d of %s (rows %d-%d) stands above the rule under the heading (rows %d-%d),"
                      " which so underlines more than the first line" % (k, name, t, b, top, bottom))
                break
            if b <= top - room and top - b > reach:
                fault("MESSAGE: the rule under the heading (rows %d-%d) lies %d rows under the letters of line 1"
                      " of %s, too far to underline it" % (top, bottom, top - b, name))
                break


def check_overlays(data, fault):
    try:
        font = Font.load(data)
        texts = read_texts(data)
        message = Image.open(os.path.join(data, "Images", "message.png")).convert("RGBA")
        panel = message.crop((0, 0, 662, 756))
        pets = Image.open(os.path.join(data, "Images", "menu_pets.png"))
    except (OSError, ET.ParseError, StopIteration, AttributeError, IndexError):
        return  # the main check reports missing or unreadable files
    lines = overlay_texts(texts, font)
    check_text_on(panel, "MESSAGE", (182, 7), [t for t in lines if t[0] not in BONUS_PAGE_TEXTS], fault)
    # a bonus level's end lays its heading and beach over the panel
    bonus = panel.copy()
    bonus.alpha_composite(message.crop((662, 0, 1162, 571)), (262 - 182, 19 - 7))
    check_text_on(bonus, "MESSAGE (bonus level's end)", (182, 7), [t for t in lines if t[0] in BONUS_PAGE_TEXTS],
                  fault)
    check_heading_rule(heading_rule(panel, (182, 7)), overlay_texts(texts, font, ink=True), fault)
    note = font.boxes(texts.get("CHANGE_PET", ""), 530, 640, 0.7, "centre", -5)
    check_text_on(pets, "MENU_PETS", (0, 0), [("CHANGE_PET", WHITE, note)], fault)
    try:
        title = Font.load_title(data)
        beach = Image.open(os.path.join(data, "Images", "bonus_game_location.png"))
    except (OSError, ET.ParseError, StopIteration, TypeError):
        return
    # the bonus level's count of saved turtles, yellow, centred at (900, 725)
    goal = title.boxes(texts.get("BONUS_LEVEL_GOAL", "") + "88/88", 900, 725, 1.0, "centre", spacing=-1)
    check_text_on(beach, "BONUS_GAME_LOCATION", (0, 0), [("BONUS_LEVEL_GOAL", (255, 255, 0), goal)], fault)


# --- comics -----------------------------------------------------------------


# The width of the ink frame drawn along a comic panel's edges, inside it.
COMIC_FRAME_LINE = 5


def check_comic_layout(page, panels, fault):
    """panels: comic_layout() of a page: each caption box inside its frame,
    each caption line inside its box, and no face under a caption; each
    window, painting and big tank of the room whole: inside the frame's ink
    line and clear of the caption; her feet on the floor, not in a tank, and
    a tank she stands before ending above her waist: lower down, its sides
    frame her legs and she seems to stand in its water; everyone's feet
    clear of the shop's name plate."""
    for k, p in enumerate(panels, 1):
        where = "COMICS_%d panel %d" % (page, k)
        if not inside(p["caption"], p["frame"]):
            fault("%s: the caption box %s leaves the picture %s" % (where, p["caption"], p["frame"]))
        for box in p["texts"]:
            if not inside(box, p["caption"]):
                fault("%s: the caption \"%s\" runs out of its box" % (where, p["text"]))
                break
        if overlaps(p["face"], p["caption"]):
            fault("%s: the caption covers the heroine's face" % where)
        x0, y0, x1, y1 = p["frame"]
        inner = (x0 + COMIC_FRAME_LINE, y0 + COMIC_FRAME_LINE, x1 - COMIC_FRAME_LINE, y1 - COMIC_FRAME_LINE)
        for name, box in p.get("pieces", []):
            if not inside(box, inner):
                fault("%s: the %s at %s is cut by the panel's frame" % (where, name, tuple(round(v) for v in box)))
            if overlaps(box, p["caption"]):
                fault("%s: the %s at %s is cut by the caption" % (where, name, tuple(round(v) for v in box)))
            hx, hy, hw, hh = p["hero"]
            if "tank" in name and box[0] < hx + hw / 2 < box[2] and box[1] < hy + hh < box[3]:
                fault("%s: the heroine stands in the %s's water, not on the floor before it" % (where, name))
            elif "tank" in name and overlaps(box, (hx, hy, hx + hw, hy + hh)) and box[3] > hy + hh / 2:
                fault("%s: the %s at %s reaches below the heroine's waist behind her, as if she stood in it; "
                      "she stands beside it" % (where, name, tuple(round(v) for v in box)))
        check_comic_tanks(where, p.get("tanks", []), inner, fault, p.get("figures", []))
        check_comic_plate(where, p, fault)
        check_comic_bubbles(where, p, inner, fault)


def rounded(box):
    return tuple(round(v) for v in box)


def check_comic_tanks(where, tanks, inner, fault, figures=()):
    """tanks: (glass, [(name, box)]) of a panel: each fish or thing in a tank
    whole behind its glass and inside the panel's frame, clear of the others
    in the tank, so that each reads on its own, and clear of every solid
    pixel of the figures standing in front (name, box, mask of the box):
    a fish half hidden behind someone reads as cut in two."""
    for glass, things in tanks:
        for k, (name, box) in enumerate(things):
            for who in comics.covered(figures, box):
                fault("%s: the %s hides part of the %s at %s" % (where, who, name, rounded(box)))
            if not inside(box, glass):
                fault("%s: the %s at %s crosses the glass of its tank %s" % (where, name, rounded(box), rounded(glass)))
            if not inside(box, inner):
                fault("%s: the %s at %s is cut by the panel's frame" % (where, name, rounded(box)))
            for other, obox in things[k + 1:]:
                if overlaps(box, obox):
                    fault("%s: the %s at %s and the %s at %s overlap in their tank"
                          % (where, name, rounded(box), other, rounded(obox)))


# The rows and columns a figure keeps clear around the shop's name plate.
PLATE_ROOM = 4


def check_comic_plate(where, p, fault):
    """Every figure standing in a panel (name, box, mask of its solid pixels)
    clear of the shop's name plate by PLATE_ROOM pixels: a foot on the plate
    or just behind it reads as stepping behind the caption."""
    if "plate" not in p:
        return
    l, t, r, b = p["plate"]
    for who in comics.covered(p.get("figures", []), (l - PLATE_ROOM, t - PLATE_ROOM, r + PLATE_ROOM, b + PLATE_ROOM)):
        fault("%s: the %s's feet touch the shop's name plate at %s" % (where, who, rounded(p["plate"])))


def check_comic_bubbles(where, p, inner, fault):
    """Each speech bubble whole inside the panel's frame, clear of the
    caption, of her face and of every other head in the panel."""
    for said, box in p.get("bubbles", []):
        if not inside(box, inner):
            fault("%s: the bubble \"%s\" is cut by the panel's frame" % (where, said))
        if overlaps(box, p["caption"]):
            fault("%s: the bubble \"%s\" runs under the caption" % (where, said))
        for head in [p["face"]] + p.get("heads", []):
            if overlaps(box, head):
                fault("%s: the bubble \"%s\" at %s covers a head at %s" % (where, said, rounded(box), rounded(head)))


def check_comics(fault):
    for page in range(1, 6):
        check_comic_layout(page, comics.comic_layout(page), fault)


# --- the water scenes of the whole screens ----------------------------------

def check_scene_fish(where, fish, fault):
    """fish: (kind, box of its solid pixels) of each fish in a water scene,
    the loading screen's among them: no two overlap, since two fish drawn
    over each other read as one odd creature."""
    for k, (name, box) in enumerate(fish):
        for other, obox in fish[k + 1:]:
            if overlaps(box, obox):
                fault("%s: the %s at %s and the %s at %s overlap" % (where, name, rounded(box), other, rounded(obox)))


def check_water_scenes(fault):
    for image, (seed, count, title) in screens.WATER_SCENES.items():
        fish = [(kind, box) for kind, _, _, box in screens.scene_fish(1024, 768, seed, count, title)]
        check_scene_fish(image, fish, fault)


def check_progress_bar(picture, fault):
    """The loading bar's picture (RGBA array): solid all through the bar, so
    that its gloss and beads light the green instead of showing the dark
    trough under it through holes."""
    t, b = screens.PROGRESS_ROWS
    inner = picture[t + 3:b - 2, 12:picture.shape[1] - 12, 3]
    holes = int((inner < 255).sum())
    if holes:
        fault("INTRO_PROGRESS: %d pixels inside the bar are see-through, so the trough shows through its fill" % holes)


def check_loading_bar(data, fault):
    picture = check_bonus.picture(data, "INTRO_PROGRESS")
    if picture is not None:  # the main check reports missing or broken files
        check_progress_bar(np.asarray(picture), fault)


# --- tunes ------------------------------------------------------------------

MIN_TUNE_SECONDS = 90


def decode(path):
    """The samples of a sound file as floats (mono), and its rate."""
    rate = int(subprocess.run(["sox", "--i", "-r", path], check=True, capture_output=True, text=True).stdout)
    raw = subprocess.run(["sox", "-D", "-V1", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-"],
                         check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0, rate


def check_tune(path, where, fault):
    """A tune plays MIN_TUNE_SECONDS or longer, and its end runs on into its
    start: the step from the last sample to the first is at most half again
    as large as the steep steps inside the tune (the 999th in 1000)."""
    try:
        x, rate = decode(path)
    except (OSError, subprocess.CalledProcessError, ValueError):
        fault("%s: cannot be decoded" % where)
        return
    if len(x) < MIN_TUNE_SECONDS * rate:
        fault("%s: lasts %.1f s; a tune must play %d s before it starts over" % (where, len(x) / rate, MIN_TUNE_SECONDS))
    if len(x) < 2:
        return
    seam = abs(x[0] - x[-1])
    usual = np.percentile(np.abs(np.diff(x)), 99.9)
    if seam > 1.5 * usual:
        fault("%s: jumps by %.3f where the loop starts over (the tune's own steps stay within %.3f)"
              % (where, seam, usual))


def check_tunes(data, fault):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return
    for el in root.iter("Stream"):
        path = os.path.join(data, el.get("path", ""))
        if os.path.isfile(path):
            check_tune(path, el.get("path"), fault)


def check(data, fault, repository=None):
    check_overlays(data, fault)
    check_comics(fault)
    check_water_scenes(fault)
    check_loading_bar(data, fault)
    check_map(data, fault, repository)
    check_tunes(data, fault)
