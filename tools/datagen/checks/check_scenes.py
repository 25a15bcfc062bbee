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
import painters as P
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


# The people of the story, whose words stand in speech bubbles, never in a
# caption that names them first.
COMIC_SPEAKERS = ("Mira", "Grandpa")
# What hangs on the rooms' walls in the comics: every piece but the tanks
# and the furniture standing on the floor.
STANDING_PIECES = ("tank", "hall tank", "bush", "palm", "crates", "barrel")


def check_comic_layout(page, panels, fault):
    """panels: comic_layout() of a page: each caption box inside its frame,
    each caption line inside its box, no one's words in a caption, and no
    face nor any part of a figure under a caption; each window, painting
    and big tank of the room whole: inside the frame's ink line and clear
    of the caption; she stands clear of the windows and paintings (raised
    hands over a window's frame tangle with it); her feet on the floor, not in a
    tank, and a tank she stands before ending above her waist: lower down,
    its sides frame her legs and she seems to stand in its water; the
    caption with the shop's name clear of everyone and everything in the
    room."""
    for k, p in enumerate(panels, 1):
        where = "COMICS_%d panel %d" % (page, k)
        caption = p["caption"]
        said = re.match(r"(%s)\s*:" % "|".join(COMIC_SPEAKERS), p["text"])
        if said:
            fault("%s: the caption \"%s\" speaks for %s; put the words in a speech bubble pointing at the speaker"
                  % (where, p["text"], said.group(1)))
        if caption is not None:
            if not inside(caption, p["frame"]):
                fault("%s: the caption box %s leaves the picture %s" % (where, caption, p["frame"]))
            for box in p["texts"]:
                if not inside(box, caption):
                    fault("%s: the caption \"%s\" runs out of its box" % (where, p["text"]))
                    break
            if overlaps(p["face"], caption):
                fault("%s: the caption covers the heroine's face" % where)
            for who in comics.covered(p.get("figures", []), caption):
                fault("%s: the caption covers part of the %s" % (where, who))
        x0, y0, x1, y1 = p["frame"]
        inner = (x0 + COMIC_FRAME_LINE, y0 + COMIC_FRAME_LINE, x1 - COMIC_FRAME_LINE, y1 - COMIC_FRAME_LINE)
        for name, box in p.get("pieces", []):
            if not inside(box, inner):
                fault("%s: the %s at %s is cut by the panel's frame" % (where, name, tuple(round(v) for v in box)))
            if caption is not None and overlaps(box, caption):
                fault("%s: the %s at %s is cut by the caption" % (where, name, tuple(round(v) for v in box)))
            if name not in STANDING_PIECES and "heroine" in comics.covered(p.get("figures", []), box):
                fault("%s: the heroine stands over the %s at %s" % (where, name, rounded(box)))
            hx, hy, hw, hh = p["hero"]
            if "tank" in name and box[0] < hx + hw / 2 < box[2] and box[1] < hy + hh < box[3]:
                fault("%s: the heroine stands in the %s's water, not on the floor before it" % (where, name))
            elif "tank" in name and overlaps(box, (hx, hy, hx + hw, hy + hh)) and box[3] > hy + hh / 2:
                fault("%s: the %s at %s reaches below the heroine's waist behind her, as if she stood in it; "
                      "she stands beside it" % (where, name, tuple(round(v) for v in box)))
        check_comic_shadow(where, p, fault)
        check_comic_tanks(where, p.get("tanks", []), inner, fault, p.get("figures", []))
        check_comic_place(where, p, fault)
        check_comic_bubbles(where, p, inner, fault)


# The rows above a figure's lowest solid pixel that count as its feet.
FEET_DEPTH = 6


def feet_of(figure):
    """The feet of a figure (name, box, mask of the box): the columns its
    lowest FEET_DEPTH rows fill, left and right, and its lowest row."""
    _, (l, t, _, _), mask = figure
    rows = np.nonzero(mask.any(axis=1))[0]
    sole = int(rows[-1])
    cols = np.nonzero(mask[max(0, sole + 1 - FEET_DEPTH):sole + 1].any(axis=0))[0]
    return l + int(cols[0]), l + int(cols[-1]) + 1, t + sole


def check_comic_shadow(where, p, fault):
    """Her shadow on the floor (p["shadow"], the box it is painted in) lies
    under her feet: it spans both shoes, its middle is over them and the
    soles' row runs through it. Beside her feet it reads as a stain."""
    heroine = next((f for f in p.get("figures", []) if f[0] == "heroine"), None)
    if p.get("shadow") is None or heroine is None:
        return
    l, t, r, b = p["shadow"]
    fl, fr, sole = feet_of(heroine)
    if not (l <= fl and fr <= r and fl <= (l + r) / 2 <= fr and t <= sole <= b):
        fault("%s: the heroine's shadow at %s lies beside her feet (%d..%d, sole at %d), not under them"
              % (where, rounded(p["shadow"]), fl, fr, sole))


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


# The rows and columns everyone and everything in a panel keeps clear
# around the caption with the shop's name.
PLACE_ROOM = 4


def check_comic_place(where, p, fault):
    """The caption with the shop's name inside its panel, and PLACE_ROOM
    pixels clear of every figure standing in it (name, box, mask of its
    solid pixels), of the room's pieces, of what stands on the floor and of
    the tanks' glass: a name lying among feet and tank stands reads as a
    thing on the floor, not as a caption."""
    if "place" not in p:
        return
    l, t, r, b = p["place"]
    room = (l - PLACE_ROOM, t - PLACE_ROOM, r + PLACE_ROOM, b + PLACE_ROOM)
    if not inside(p["place"], p["frame"]):
        fault("%s: the caption with the shop's name at %s leaves the panel" % (where, rounded(p["place"])))
    for who in comics.covered(p.get("figures", []), room):
        fault("%s: the %s stands on the caption with the shop's name at %s" % (where, who, rounded(p["place"])))
    things = p.get("pieces", []) + p.get("stands", []) + [("tank", glass) for glass, _ in p.get("tanks", [])]
    for name, box in things:
        if overlaps(box, room):
            fault("%s: the %s at %s touches the caption with the shop's name at %s"
                  % (where, name, rounded(box), rounded(p["place"])))


def check_comic_bubbles(where, p, inner, fault):
    """Each speech bubble whole inside the panel's frame, clear of the
    caption, of her face and of every other head in the panel."""
    for said, box in p.get("bubbles", []):
        if not inside(box, inner):
            fault("%s: the bubble \"%s\" is cut by the panel's frame" % (where, said))
        if p["caption"] is not None and overlaps(box, p["caption"]):
            fault("%s: the bubble \"%s\" runs under the caption" % (where, said))
        for head in [p["face"]] + p.get("heads", []):
            if overlaps(box, head):
                fault("%s: the bubble \"%s\" at %s covers a head at %s" % (where, said, rounded(box), rounded(head)))


# A light rim round a figure: an edge pixel counts as rimmed where one of
# the RIM_NEAR pixels just outside it is brighter by RIM_STEP than the room
# RIM_FAR pixels out (the median of three); a figure whose edge is rimmed
# for more than RIM_SHARE of its length stands out like a sticker, which the
# heroine, drawn over the finished panel, never does. The share is a few
# hundredths on a clean edge, where the planks' seams and the tanks' rims
# behind the figure count too.
RIM_NEAR, RIM_FAR, RIM_STEP, RIM_SHARE = 3, (6, 7, 8), 20, 0.2


def rim_share(lum, mask):
    """lum: the brightness (0..255) round a figure, mask: its solid pixels
    (the same size, clear for RIM_FAR[-1] pixels round the figure): the
    share of its edge, looking out in the four directions, that a light rim
    runs along."""
    far = RIM_FAR[-1]
    m = np.pad(mask, far + 1)
    lit = np.pad(np.asarray(lum, dtype=np.float64), far + 1)
    shares = []
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        out = lambda a, k: np.roll(a, (-dy * k, -dx * k), (0, 1))
        edge = m.copy()
        for k in range(1, far + 1):
            edge &= ~out(m, k)
        near = np.max([out(lit, k) for k in range(1, RIM_NEAR + 1)], axis=0)
        room = np.median([out(lit, k) for k in RIM_FAR], axis=0)
        shares.append((near - room)[edge] > RIM_STEP)
    edge = np.concatenate(shares)
    return float(edge.mean()) if len(edge) else 0.0


def check_comic_rims(page, picture, panels, fault):
    """picture: the page as the game shows it (RGB array); panels: its
    comic_layout(). Every figure drawn as she is, without a light rim."""
    lum = picture[..., :3].astype(np.float64) @ np.array([0.299, 0.587, 0.114])
    pad = RIM_FAR[-1] + 2
    for k, p in enumerate(panels, 1):
        for name, (l, t, r, b), mask in p.get("figures", []):
            l, t = int(l), int(t)
            h, w = mask.shape
            around = lum[t - pad:t + h + pad, l - pad:l + w + pad]
            solid = np.zeros(around.shape, dtype=bool)
            solid[pad:pad + h, pad:pad + w] = mask[:around.shape[0] - pad, :around.shape[1] - pad]
            share = rim_share(around, solid)
            if share > RIM_SHARE:
                fault("COMICS_%d panel %d: a light rim runs along %d%% of the %s's edge at %s; draw everyone "
                      "as the heroine is drawn" % (page, k, round(100 * share), name, rounded((l, t, r, b))))


def check_comics(fault, data=None):
    for page in range(1, 6):
        panels = comics.comic_layout(page)
        check_comic_layout(page, panels, fault)
        picture = check_bonus.picture(data, "COMICS_%d" % page) if data else None
        if picture is not None:  # the main check reports missing or broken files
            check_comic_rims(page, np.asarray(picture.convert("RGB")), panels, fault)


# --- the water scenes of the whole screens ----------------------------------

def check_scene_fish(where, fish, fault):
    """fish: (kind, box of its solid pixels) of each fish in a water scene,
    the loading screen's among them: no two overlap, since two fish drawn
    over each other read as one odd creature."""
    for k, (name, box) in enumerate(fish):
        for other, obox in fish[k + 1:]:
            if overlaps(box, obox):
                fault("%s: the %s at %s and the %s at %s overlap" % (where, name, rounded(box), other, rounded(obox)))


def check_logo_layout(where, plate, fish, keep_clear, fault):
    """plate: the logo plaque's box on a 1024 x 768 water scene; fish: (kind,
    box) of the scene's fish; keep_clear: (name, box) of what the screen
    shows besides the logo. The plaque lies whole on the screen, no fish runs
    under its rim, and it leaves free what the screen shows besides."""
    if not inside(plate, (0, 0, 1024, 768)):
        fault("%s: the logo's plaque at %s runs off the screen" % (where, rounded(plate)))
    for name, box in fish:
        if overlaps(box, plate):
            fault("%s: the %s at %s swims under the logo's plaque at %s" % (where, name, rounded(box), rounded(plate)))
    for name, box in keep_clear:
        if overlaps(box, plate):
            fault("%s: the logo's plaque at %s covers %s at %s" % (where, rounded(plate), name, rounded(box)))


# What the loading screen shows besides its logo.
LOADING_SHOWS = (("the \"Loading...\" label", screens.loading_label_box()),
                 ("the loading bar's trough", screens.progress_trough()))


def check_water_scenes(fault):
    for image, (seed, count, logo) in screens.WATER_SCENES.items():
        fish = [(kind, box) for kind, _, _, box in screens.scene_fish(1024, 768, seed, count, logo)]
        check_scene_fish(image, fish, fault)
        if logo:
            plate = P.logo_plate_box(screens.LOGO_AT, screens.LOGO_NAME, logo)
            check_logo_layout(image, plate, fish, LOADING_SHOWS if image == "INTRO_SCREEN" else (), fault)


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


# The loading screen shows the same lit water as the menu's backdrop: its
# mean brightness (0..255) stays within LOADING_BRIGHTNESS_GAP of the
# backdrop's. A darker one reads as the game caught in a fade; the game
# itself fades it in and out, so the picture has no darkness to spare.
LOADING_BRIGHTNESS_GAP = 20


def brightness(rgb):
    """The mean brightness (0..255) of an RGB array."""
    return float((rgb[..., :3].astype(np.float64) @ [0.299, 0.587, 0.114]).mean())


def check_loading_brightness(loading, backdrop, fault):
    """loading, backdrop: RGB arrays of the loading screen and the menu's
    backdrop."""
    got, want = brightness(loading), brightness(backdrop)
    if abs(got - want) > LOADING_BRIGHTNESS_GAP:
        fault("INTRO_SCREEN: mean brightness %.0f, the menu's backdrop %.0f (at most %d apart): the loading "
              "screen reads as a %s sea than the menu's" % (got, want, LOADING_BRIGHTNESS_GAP,
                                                           "darker" if got < want else "paler"))


def check_loading_screen(data, fault):
    loading, backdrop = (check_bonus.picture(data, rid) for rid in ("INTRO_SCREEN", "BACKDROP_SEA"))
    if loading is not None and backdrop is not None:  # the main check reports missing files
        check_loading_brightness(np.asarray(loading.convert("RGB")), np.asarray(backdrop.convert("RGB")), fault)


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
    check_comics(fault, data)
    check_water_scenes(fault)
    check_loading_bar(data, fault)
    check_loading_screen(data, fault)
    check_map(data, fault, repository)
    check_tunes(data, fault)
