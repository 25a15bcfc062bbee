"""The data check's rules for the session screens and the tunes: texts drawn
over the overlay panel and the pet choice are readable and stay on their
picture, comic captions fit their boxes and leave faces free, the rooms'
windows and tanks show whole in the comic panels, the map keeps
its islands, dots and names on the screen and apart, the map of every level
composed as the game draws it leaves every mark and every dot ahead in view,
its routes read one strand per stretch, and every tune is long and loops
without a jump. check_data.py runs them; check_scenes_test.py
tries each rule on a small broken fixture."""

import math
import os
import re
import subprocess
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageFilter

import fonts
import gamereaders
from common import PAL
import images as I
import map_art as MA

SCREEN = (1024, 768)
MIN_CONTRAST = 4.5
WHITE, BLACK = (255, 255, 255), (0, 0, 0)

# Sample values, as wide as a level can make them, for the numbers the
# overlays draw next to their labels.
CASH, TIME, COUNT = "$88888", "88:88", "888"


# --- text boxes -------------------------------------------------------------

class Font:
    """Advances of the text font (font 0) as the game lays a line out: each
    glyph's width plus the font's interval and the letter spacing, a space a
    share of the third glyph's advance."""

    SPACE_SHARE = 0.7

    def __init__(self, widths, height, interval, margin=0, ink=None):
        self.widths, self.height, self.interval = widths, height, interval
        # empty rows above and below the letters of every cell
        self.margin = margin
        # per glyph, the first and last row of its cell that its letter inks
        self.ink = ink or {}

    @classmethod
    def load(cls, data):
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(e for e in root.iter("Font"))
        with open(os.path.join(data, el.get("data_path")), encoding="utf-8") as f:
            text = f.read()
        chars = re.findall(r"^'(.)',?$", text.split("Define WidthList")[0], re.M)
        widths = [int(v) for v in re.findall(r"-?\d+", text.split("Define WidthList")[1].split("Define")[0])]
        rects = [tuple(int(v) for v in r) for r in
                 re.findall(r"\((\d+), (\d+), (\d+), (\d+)\)", text.split("Define RectList")[1].split("Define")[0])]
        alpha = np.asarray(Image.open(os.path.join(data, el.get("path"))).convert("RGBA"))[..., 3]
        ink = {}
        for c, (x, y, w, h) in zip(chars, rects):
            rows = np.nonzero((alpha[y:y + h, x:x + w] >= 128).any(axis=1))[0]
            if len(rows):
                ink[c] = (int(rows[0]), int(rows[-1]))
        return cls(dict(zip(chars, widths)), rects[0][3], float(el.get("interval", "0")), ink=ink)

    @classmethod
    def load_title(cls, data):
        """The title font (font 1): its symbols, and a word per symbol whose
        upper half is the glyph's width."""
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(e for e in root.iter("FontFi"))
        with open(os.path.join(data, el.get("symbols_path")), encoding="utf-8-sig") as f:
            chars = f.read()
        with open(os.path.join(data, el.get("data_path")), "rb") as f:
            words = np.frombuffer(f.read(), dtype="<u4")
        return cls(dict(zip(chars, (int(w) >> 16 for w in words))), int(el.get("height")),
                   float(el.get("interval", "0")), fonts.TITLE_MARGIN)

    def width(self, line, size, spacing=0.0):
        extra = self.interval + spacing
        space = (list(self.widths.values())[2] + extra) * self.SPACE_SHARE
        return size * sum(space if c == " " else self.widths.get(c, 0) + extra for c in line)

    def boxes(self, text, x, y, size, align="left", line_spacing=0.0, spacing=0.0, ink=False):
        """(left, top, right, bottom) of every line of `text` drawn at (x, y);
        align "left", "centre" (each line's middle on x) or "right" (ends on
        x). ink: each box from the first to the last row its letters ink,
        not its whole cell."""
        out = []
        for k, line in enumerate(text.split("\n")):
            w = self.width(line, size, spacing)
            left = {"left": x, "centre": x - w / 2, "right": x - w}[align]
            top = y + k * int((self.height + line_spacing) * size)
            rows = [self.ink[c] for c in line if c in self.ink]
            if ink and rows:
                out.append((left, top + min(t for t, _ in rows) * size, left + w,
                            top + (max(b for _, b in rows) + 1) * size))
            elif line.strip() and not ink:
                out.append((left, top + self.margin * size, left + w,
                            top + (self.height - self.margin) * size))
        return out


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_fault(img, origin, colour, box):
    """Why a line box drawn over the picture at `origin` is not readable, or
    None."""
    px = img.load()
    ox, oy = origin
    l, t, r, b = box
    if l < 0 or t < 0 or r > SCREEN[0] or b > SCREEN[1]:
        return "runs off the screen (%d, %d, %d, %d)" % box
    worst = None
    for y in range(int(t), int(b) + 1, 2):
        for x in range(int(l), int(r) + 1, 2):
            cx, cy = x - ox, y - oy
            if not (0 <= cx < img.size[0] and 0 <= cy < img.size[1]) or px[cx, cy][3] < 255:
                return "at (%d, %d) is not on an opaque part of the picture behind it" % (x, y)
            c = contrast(colour, px[cx, cy])
            if worst is None or c < worst[0]:
                worst = (c, x, y)
    if worst and worst[0] < MIN_CONTRAST:
        return "has a contrast of %.2f:1 with the picture at (%d, %d), below %.1f:1" % (worst + (MIN_CONTRAST,))
    return None


def check_text_on(picture, where, origin, texts, fault):
    """Every line box of `texts` ((name, colour, boxes) in screen pixels)
    lies on the screen and on opaque pixels of the picture drawn at `origin`
    that contrast by MIN_CONTRAST or more with the text's colour. One fault
    per text."""
    img = picture.convert("RGBA")
    for name, colour, boxes in texts:
        for box in boxes:
            why = text_fault(img, origin, colour, box)
            if why:
                fault("%s: %s %s" % (where, name, why))
                break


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
# The rows a line's letters keep from an edge of the panel's heading strip.
STRIP_ROOM = 2


def heading_strip(panel, origin, x=510):
    """The first and last screen row of the heading strip across the top of
    the overlay panel drawn at `origin`: the first run of rows in column x
    that differ from the page's own colour (the most common opaque one
    there), below the page's first row. None when the page has no strip."""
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


def check_heading_strip(strip, texts, fault, room=STRIP_ROOM):
    """texts: (name, colour, ink boxes of its lines) as overlay_texts gives
    them. Every line stands wholly inside the panel's heading strip or wholly
    clear of it, `room` rows from its edges: a line across an edge reads as
    cut in two, and a line just under the strip as part of the heading."""
    if strip is None:
        fault("MESSAGE: the overlay panel has no heading strip across its page")
        return
    top, bottom = strip
    for name, _, boxes in texts:
        for k, (_, t, _, b) in enumerate(boxes, 1):
            if (top + room <= t and b <= bottom + 1 - room) or b <= top - room or t >= bottom + 1 + room:
                continue
            fault("MESSAGE: line %d of %s (rows %d-%d) crosses the edge of the heading strip (rows %d-%d)"
                  % (k, name, t, b, top, bottom))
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
    check_heading_strip(heading_strip(panel, (182, 7)), overlay_texts(texts, font, ink=True), fault)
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

def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]


# The width of the ink frame drawn along a comic panel's edges, inside it.
COMIC_FRAME_LINE = 5


def check_comic_layout(page, panels, fault):
    """panels: comic_layout() of a page: each caption box inside its frame,
    each caption line inside its box, and no face under a caption; each
    window, painting and big tank of the room whole: inside the frame's ink
    line and clear of the caption; her feet on the floor, not in a tank, and
    a tank she stands before ending above her waist: lower down, its sides
    frame her legs and she seems to stand in its water."""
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


def check_comics(fault):
    for page in range(1, 6):
        check_comic_layout(page, I.comic_layout(page), fault)


# --- the map ----------------------------------------------------------------

def mark_box(x, y, r):
    """What covers the level dot at (x, y): the dot itself, the mark the game
    lays there (large 40 x 35 at the point less (5, 6), small 31 x 23 at the
    point; the dot lies at the point plus (15, 12)) and, while the level is
    the current one, the heroine marker standing on it (39 x 121 at the point
    less (2, 103))."""
    px, py = x - 15, y - 12
    return (min(x - r, px - 5), min(y - r, py - 103), max(x + r, px + 37), max(y + r, py + 29))


def check_map_layout(dots, labels, fault):
    """dots: (x, y, radius) per level; labels: (text, l, t, r, b). Every dot
    and every name on the screen; no name under a dot, its mark or the
    heroine marker on it."""
    for k, (x, y, r) in enumerate(dots, 1):
        if not inside((x - r, y - r, x + r, y + r), (0, 0) + SCREEN):
            fault("MAP: the dot of level %d is cut by the screen edge" % k)
    boxes = [mark_box(*d) for d in dots]
    for text, *box in labels:
        if not inside(box, (0, 0) + SCREEN):
            fault("MAP: the name \"%s\" is cut by the screen edge" % text)
        for k, b in enumerate(boxes, 1):
            if overlaps(box, b):
                fault("MAP: the name \"%s\" lies under the dot, mark or marker of level %d" % (text, k))


# The window sizes the map is seen at, and the band of sea (in pixels of
# the 1024 x 768 picture) that keeps every island's coast whole inside them.
MAP_WINDOWS = [(1024, 768), (800, 600)]
MAP_EDGE_SEA = 6


def check_map_edges(picture, fault, windows=MAP_WINDOWS, margin=MAP_EDGE_SEA):
    """The islands lie wholly on the screen, coast and all, in every window
    size: the picture, scaled to the window as the game scales it, is sea
    (blue above red and green) in a band along its edges."""
    for size in windows:
        img = picture.convert("RGB").resize(size, Image.BILINEAR) if size != picture.size else picture.convert("RGB")
        px = np.asarray(img).astype(int)
        band = max(1, int(margin * size[0] / float(picture.size[0])))
        land = ~((px[..., 2] > px[..., 0]) & (px[..., 2] > px[..., 1]))
        inner = np.zeros(land.shape, bool)
        inner[band:-band, band:-band] = True
        ys, xs = np.nonzero(land & ~inner)
        if len(xs):
            fault("MAP: land within %d px of the edge of the %dx%d window at (%d, %d): an island is cut off"
                  % (band, size[0], size[1], xs[0], ys[0]))


# What counts as drawn: a pixel of a mark or the marker this opaque or more.
# Soft rims count too, as they read as part of the picture over the map.
DRAWN_ALPHA = 24


def mark_mask(pic):
    """What shows of a mark picture (RGBA)."""
    return np.asarray(pic.getchannel("A")) > DRAWN_ALPHA


# Two things drawn on the map keep this many pixels of ground between them:
# closer, they read as one even on the smaller window the map is scaled to.
MARK_APART = 2


def marks_touch(a, at_a, b, at_b, apart=MARK_APART):
    """Whether the masks a and b, laid at their top-left corners, come within
    `apart` pixels of each other: a is grown by that much, as two marks that
    all but touch read as one."""
    grown = np.zeros((a.shape[0] + 2 * apart, a.shape[1] + 2 * apart), bool)
    for dy in range(2 * apart + 1):
        for dx in range(2 * apart + 1):
            if math.hypot(dx - apart, dy - apart) <= apart:
                grown[dy:dy + a.shape[0], dx:dx + a.shape[1]] |= a
    dx, dy = at_b[0] - (at_a[0] - apart), at_b[1] - (at_a[1] - apart)
    h, w = b.shape
    gh, gw = grown.shape
    if not (-w < dx < gw and -h < dy < gh):
        return False
    x0, y0, x1, y1 = max(0, dx), max(0, dy), min(gw, dx + w), min(gh, dy + h)
    return bool((grown[y0:y1, x0:x1] & b[y0 - dy:y1 - dy, x0 - dx:x1 - dx]).any())


def passed_marks(small, large, points, firsts):
    """(level index, mask, top-left corner) of the mark on every point as a
    passed level: large on the first level of a location (5 px left and 6 px
    higher), small elsewhere (its corner on the point)."""
    return [(k, mark_mask(large), (x - 5, y - 6)) if k in firsts else (k, mark_mask(small), (x, y))
            for k, (x, y) in enumerate(points)]


def check_map_marks(small, large, points, firsts, fault):
    """The marks of two passed levels stay apart, so that every level's mark
    is seen as its own: small and large are the mark pictures (RGBA), laid
    with their top-left corner on the point (the large one, on the first
    level of a location, 5 px left and 6 px higher)."""
    placed = passed_marks(small, large, points, firsts)
    for i, (a, mask_a, at_a) in enumerate(placed):
        for b, mask_b, at_b in placed[i + 1:]:
            if marks_touch(mask_a, at_a, mask_b, at_b):
                fault("MAP: the marks of levels %d and %d touch: the two read as one" % (a + 1, b + 1))


def check_map_current(small, large, points, firsts, fault):
    """On the map of every level, the large mark of the current level (its
    corner 5 px left of and 6 px above the point) leaves the mark of every
    passed level in view: the two do not touch."""
    current = mark_mask(large)
    placed = passed_marks(small, large, points, firsts)
    for level, (x, y) in enumerate(points):
        for k, mask, at in placed[:level]:
            if marks_touch(current, (x - 5, y - 6), mask, at):
                fault("MAP: at level %d its large mark covers the mark of level %d" % (level + 1, k + 1))


# The heroine's marker: cells of 39 x 121, eight columns of four, laid with
# their top-left corner this far left of and above the current level's point.
MARKER_CELL = (39, 121)
MARKER_GRID = (8, 4)
MARKER_OFFSET = (2, 103)


def marker_frames(sheet, cell=MARKER_CELL, grid=MARKER_GRID):
    """The frames of the marker's sheet (RGBA)."""
    w, h = cell
    return [sheet.crop((c * w, r * h, (c + 1) * w, (r + 1) * h)) for c in range(grid[0]) for r in range(grid[1])]


# --- the map as the game draws it at every level ------------------------------

def mark_centre(small):
    """Where the game's small mark shows its picture, from its cell's corner:
    the middle of its opaque pixels. The map's dot of a level lies there."""
    ys, xs = np.nonzero(mark_mask(small))
    return (float(xs.mean()), float(ys.mean())) if len(xs) else (small.size[0] / 2.0, small.size[1] / 2.0)


def dot_radius(px, centre, most=16):
    """The radius of the map's dot at `centre`, rim included: along rays from
    its middle, where its fill ends, and the rim's pixels after it (those
    nearer to the rim's colour than to the ground beyond); of the rays, the
    lower ones, so that the paths leaving the dot do not count."""
    h, w = px.shape[:2]
    cx, cy = centre
    fill = px[int(round(cy)), int(round(cx))]
    found = []
    def along(a, r):
        x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
        return px[y, x] if 0 <= x < w and 0 <= y < h else fill

    for k in range(16):
        ring = [along(k * math.pi / 8, r) for r in range(most + 4)]
        ends = next((r for r in range(1, most) if np.abs(ring[r] - fill).sum() > 90), most)
        rim = ring[ends]
        beyond = ring[ends + 3]
        out = ends
        while out < ends + 3 and np.abs(ring[out] - rim).sum() < np.abs(ring[out] - beyond).sum():
            out += 1
        found.append(out)
    # paths leave the dot along a few rays: the lower rays tell its rim
    return float(np.percentile(found, 30)) - 0.5


def map_dots_seen(picture, points, small):
    """(x, y, radius) of each level's dot as the map picture shows it."""
    px = np.asarray(picture.convert("RGB")).astype(int)
    ox, oy = mark_centre(small)
    return [(x + ox, y + oy, dot_radius(px, (x + ox, y + oy))) for x, y in points]


def disc_mask(r):
    n = int(math.ceil(r))
    ys, xs = np.mgrid[-n:n + 1, -n:n + 1]
    return np.hypot(xs, ys) <= r, n


def marker_at(frames, point, scale, offset=MARKER_OFFSET):
    """(mask, top-left corner) of every pixel any frame of the marker shows on
    the map of the level at `point`, scaled as the game scales it there: the
    cell's corner `offset` left of and above the point, moved so that the
    scaled cell keeps its bottom middle."""
    w, h = frames[0].size
    shown = np.zeros((h, w), bool)
    for frame in frames:
        shown |= mark_mask(frame)
    x, y = point
    corner = (int(x - offset[0] + w / 2.0 * (1 - scale)), int(y - offset[1] + h * (1 - scale)))
    if scale != 1.0:
        img = Image.fromarray(shown.astype(np.uint8) * 255).resize((int(round(w * scale)), int(round(h * scale))),
                                                                    Image.BILINEAR)
        shown = np.asarray(img) > 0
    return shown, corner


# The marker is drawn smaller over the last levels, where the path runs into
# the distance.
MARKER_SCALES = {42: 0.9, 43: 0.8, 44: 0.7, 45: 0.6}


def check_map_levels(picture, small, large, frames, points, firsts, fault, scales=None, offset=None):
    """The map of every level, composed as the game draws it: the marks of
    the passed levels (large on the first level of a location, 5 px left and
    6 px higher), the current level's large mark and the heroine's marker
    over it. Nothing drawn leaves a dot of a level not yet reached covered or
    touched, and the marker touches no passed level's mark."""
    scales = MARKER_SCALES if scales is None else scales
    offset = offset or MARKER_OFFSET
    dots = map_dots_seen(picture, points, small)
    placed = passed_marks(small, large, points, firsts)
    for level in range(1, len(points) + 1):
        x, y = points[level - 1]
        marker, corner = marker_at(frames, (x, y), scales.get(level, 1.0), offset)
        drawn = [("the mark of level %d" % (k + 1), mask, at) for k, mask, at in placed[:level - 1]]
        drawn.append(("its large mark", mark_mask(large), (x - 5, y - 6)))
        drawn.append(("the heroine's marker", marker, corner))
        for k in range(level, len(points)):
            dx, dy, r = dots[k]
            disc, n = disc_mask(r)
            at = (int(round(dx)) - n, int(round(dy)) - n)
            for what, mask, where in drawn:
                if marks_touch(mask, where, disc, at):
                    fault("MAP: at level %d %s covers the dot of level %d, not yet reached, at (%d, %d)"
                          % (level, what, k + 1, dx, dy))
        for k, mask, at in placed[:level - 1]:
            if marks_touch(marker, corner, mask, at):
                fault("MAP: at level %d the heroine's marker covers the mark of level %d" % (level, k + 1))


# Another location's land may lie under less than this share of the
# heroine's marker: over more, a glance reads the marker as standing there.
MARKER_FOREIGN_LAND = 0.5


def check_map_marker_ground(picture, frames, points, fault, scales=None, offset=None, per_location=15):
    """On the map of every level the heroine's marker, laid and scaled as the
    game lays it, stands over the location being played: of the pixels any of
    its frames covers, less than MARKER_FOREIGN_LAND show another location's
    land (the sea, paths and outlines count for neither). Levels 1-15 are the
    harbour's, 16-30 the beach's, 31-45 the city's."""
    scales = MARKER_SCALES if scales is None else scales
    offset = offset or MARKER_OFFSET
    px = np.asarray(picture.convert("RGB")).astype(int)
    h, w = px.shape[:2]
    for level, point in enumerate(points, 1):
        own = 1 + (level - 1) // per_location
        marker, (cx, cy) = marker_at(frames, point, scales.get(level, 1.0), offset)
        ys, xs = np.nonzero(marker)
        seen = {}
        for x, y in zip(xs + cx, ys + cy):
            land = land_of(px[y, x]) if 0 <= x < w and 0 <= y < h else None
            if land not in (None, "sea", own):
                seen[land] = seen.get(land, 0) + 1
        foreign = sum(seen.values())
        if len(xs) and foreign >= MARKER_FOREIGN_LAND * len(xs):
            most = max(seen, key=seen.get)
            fault("MAP: at level %d the heroine's marker stands over %s (%d%% of it), not over %s"
                  % (level, LAND_NAMES[most], round(100.0 * foreign / len(xs)), LAND_NAMES[own]))


# --- the routes as the map picture draws them ---------------------------------

# Two stretches of route keep this many pixels of ground between them, so
# that every strand reads as its own; near a dot, where the stretches that end
# at it draw together, within `STRAND_MEET` of its rim, they may come closer.
STRAND_GAP = 6
STRAND_MEET = 8
# The colours a route is drawn in, and how near a pixel's colour must be.
ROUTE_COLOURS = [(255, 255, 255)] + [MA.LAND[loc]["path"] for loc in MA.LAND]
ROUTE_TOLERANCE = 40


def route_pixels(picture):
    px = np.asarray(picture.convert("RGB")).astype(int)
    out = np.zeros(px.shape[:2], bool)
    for c in ROUTE_COLOURS:
        out |= np.abs(px - np.array(c)).max(axis=2) <= ROUTE_TOLERANCE
    return out


def components(mask):
    """Labels of the 8-connected parts of a mask (0 for none) and their count."""
    labels = np.zeros(mask.shape, np.int32)
    h, w = mask.shape
    count = 0
    for sy, sx in zip(*np.nonzero(mask)):
        if labels[sy, sx]:
            continue
        count += 1
        labels[sy, sx] = count
        todo = [(sy, sx)]
        while todo:
            y, x = todo.pop()
            for ny in (y - 1, y, y + 1):
                for nx in (x - 1, x, x + 1):
                    if 0 <= ny < h and 0 <= nx < w and mask[ny, nx] and not labels[ny, nx]:
                        labels[ny, nx] = count
                        todo.append((ny, nx))
    return labels, count


def grow(mask, by):
    img = Image.fromarray(mask.astype(np.uint8) * 255)
    return np.asarray(img.filter(ImageFilter.MaxFilter(2 * by + 1))) > 0


def dot_stars(route, dots, meet):
    """For each dot (x, y, radius): the dot and the route pixels joined to it
    within `meet` of its rim (a mask), and the disc of that reach."""
    h, w = route.shape
    out = []
    for x, y, r in dots:
        n = int(math.ceil(r + meet)) + 1
        x0, y0 = max(0, int(x) - n), max(0, int(y) - n)
        x1, y1 = min(w, int(x) + n + 1), min(h, int(y) + n + 1)
        ys, xs = np.mgrid[y0:y1, x0:x1]
        d = np.hypot(xs - x, ys - y)
        labels, _ = components((route[y0:y1, x0:x1] | (d <= r + 1)) & (d <= r + meet))
        star, disc = np.zeros((h, w), bool), np.zeros((h, w), bool)
        star[y0:y1, x0:x1] = labels == labels[int(round(y)) - y0, int(round(x)) - x0]
        disc[y0:y1, x0:x1] = d <= r + meet
        out.append((star, disc))
    return out


def check_map_strands(picture, dots, fault, gap=STRAND_GAP, meet=STRAND_MEET):
    """The routes read as one line from dot to dot. The map picture's route
    pixels, cut out `meet` past each dot's rim, make strands; a strand joins
    the dots (x, y, radius) it runs into inside those circles, and joins no
    more than two, one level after the other. Two strands keep `gap` pixels
    of ground apart; two that end at one dot, from twice `meet` past its
    rim on."""
    route = route_pixels(picture)
    stars = dot_stars(route, dots, meet)
    cut = route.copy()
    for _, disc in stars:
        cut &= ~disc
    labels, count = components(cut)
    strands = []
    for c in range(1, count + 1):
        part = labels == c
        near = grow(part, 1)
        ends = [k for k, (star, _) in enumerate(stars, 1) if (near & star).any()]
        if not ends:
            continue   # a name's letters, or a stretch's middle cut by a dot it passes
        if len(ends) > 2 or (len(ends) == 2 and ends[1] != ends[0] + 1):
            fault("MAP: the route runs into the dots of levels %s together" % ", ".join(map(str, ends)))
            continue
        strands.append((c, ends))
    boxes = {c: (ys.min() - gap, xs.min() - gap, ys.max() + gap + 1, xs.max() + gap + 1)
             for c, _ in strands for ys, xs in [np.nonzero(labels == c)]}
    for i, (a, ends_a) in enumerate(strands):
        reach = None
        for b, ends_b in strands[i + 1:]:
            both = ends_a + ends_b
            shared = set(ends_a) & set(ends_b)
            # the two halves of a stretch cut where it passes a dot
            if not shared and max(both) - min(both) <= 1:
                continue
            ta, la, ba, ra = boxes[a]
            tb, lb, bb, rb = boxes[b]
            if ba <= tb or bb <= ta or ra <= lb or rb <= la:
                continue
            reach = grow(labels == a, gap) if reach is None else reach
            close = reach & (labels == b)
            # two strands that end at one dot draw together towards it
            for k in shared:
                x, y, r = dots[k - 1]
                n = int(r + 2 * meet) + 1
                ys, xs = np.mgrid[-n:n + 1, -n:n + 1]
                y0, x0 = int(round(y)) - n, int(round(x)) - n
                window = close[max(0, y0):y0 + 2 * n + 1, max(0, x0):x0 + 2 * n + 1]
                inner = (np.hypot(xs, ys) <= r + 2 * meet)[max(0, -y0):, max(0, -x0):][:window.shape[0], :window.shape[1]]
                window &= ~inner
            if close.any():
                cy, cx = (int(v[0]) for v in np.nonzero(close))
                fault("MAP: the route from level %s comes within %d px of the route from level %s at (%d, %d): "
                      "the two read as one" % ("-".join(map(str, ends_a)), gap, "-".join(map(str, ends_b)), cx, cy))


LAND_NAMES = {1: "the harbour's meadow", 2: "the beach's sand", 3: "the city's stone", "sea": "the sea"}


def land_of(rgb):
    """What a map pixel shows: "sea" (blue), 1 the harbour's green meadow,
    2 the beach's yellow sand, 3 the city's grey stone; None for what lies
    over the ground (the path's white, the outlines' ink, the first days'
    coral dots, the bridges' dark wood)."""
    r, g, b = rgb[:3]
    if max(r, g, b) < 70 or min(r, g, b) > 235:
        return None
    if b > r + 20 and b >= g:
        return "sea"
    if g > r + 40 and g > b + 30:
        return 1
    if r >= g and r > b + 50 and g > b + 30:
        return 2
    if max(r, g, b) - min(r, g, b) <= 24 and 90 <= (r + g + b) / 3 <= 215:
        return 3
    return None


def check_map_lands(picture, dots, fault, per_location=15):
    """Every level dot lies on its own location's land: of the ground seen
    on the rings around the dot, from just outside its rim to as far as a
    map mark reaches, more than half is that land. Levels 1-15 are the
    harbour's, 16-30 the beach's, 31-45 the city's."""
    img = picture.convert("RGB")
    w, h = img.size
    px = img.load()
    for k, (x, y, r) in enumerate(dots):
        loc = 1 + k // per_location
        seen = {}
        for ring in range(int(round(r)) + 3, int(round(r)) + 9):
            for step in range(48):
                a = step * math.pi / 24
                sx, sy = int(round(x + ring * math.cos(a))), int(round(y + ring * math.sin(a)))
                if 0 <= sx < w and 0 <= sy < h:
                    land = land_of(px[sx, sy])
                    if land is not None:
                        seen[land] = seen.get(land, 0) + 1
        own = seen.get(loc, 0)
        if own * 2 <= sum(seen.values()):
            most = max(seen, key=seen.get) if seen else None
            fault("MAP: the dot of level %d lies on %s, not on %s" % (k + 1, LAND_NAMES.get(most, "nothing"), LAND_NAMES[loc]))


# --- the map's places as the game is built with them ---------------------------

# The game's source whose tables place the map's marks: one point per story
# level and the marks' cells in ITEMS.
GUI_SOURCE = os.path.join("game", "game_session_gui.cpp")
MAP_LEVELS = 45
LOCATION_FIRSTS = (0, 15, 30)


def game_map(repository=None):
    """The map's tables read from the game's source in `repository`
    (default: the one this check belongs to): the (x, y) of every level's
    point, and the small and the large mark's cells in ITEMS as (left, top,
    right, bottom). ValueError when a table is missing or not as the map
    needs it."""
    source = gamereaders.game_source(GUI_SOURCE, repository)
    points = gamereaders.read_table(source, "MAP_POINTS")
    if not points or len(points) != MAP_LEVELS or not all(
            isinstance(p, list) and len(p) == 2 and all(isinstance(v, (int, float)) for v in p) for p in points):
        raise ValueError("MAP_POINTS must hold %d points (x, y)" % MAP_LEVELS)
    cells = {row[0]: row[1:] for row in gamereaders.read_table(source, "IMAGES") or []
             if isinstance(row, list) and row}
    marks = []
    for name in ("IMG_MAP_MARK", "IMG_MAP_MARK_LARGE"):
        row = cells.get(name)
        if not row or row[0] != "ITEMS" or len(row) < 5:
            raise ValueError("IMAGES must cut %s from ITEMS" % name)
        left, right, top, bottom = row[1:5]
        marks.append((left, top, right, bottom))
    return [tuple(p) for p in points], marks[0], marks[1]


# The colours the map picture draws a level's dot in: its fill, and the rim
# round it (the ink, or the beach's brick red).
DOT_FILLS = [PAL["white"], PAL["coral"]]
DOT_RIMS = [MA.LAND[loc]["rim"] for loc in MA.LAND]
DOT_TOLERANCE = 40
# Of sixteen rays from a dot's middle, at least this many meet its rim
# within DOT_REACH pixels (a path leaving the dot hides a few).
DOT_RAYS, DOT_REACH = 8, 7


def dot_drawn(px, centre):
    """Whether the map picture (an RGB array) draws a level's dot at
    `centre`: a light fill there with its dark rim around it."""
    h, w = px.shape[:2]
    cx, cy = centre

    def near(p, colours):
        return min(np.abs(p - np.array(c)).max() for c in colours) <= DOT_TOLERANCE
    x, y = int(round(cx)), int(round(cy))
    if not (0 <= x < w and 0 <= y < h) or not near(px[y, x], DOT_FILLS):
        return False
    hits = 0
    for k in range(16):
        a = k * math.pi / 8
        for r in range(1, DOT_REACH + 1):
            x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
            if 0 <= x < w and 0 <= y < h and near(px[y, x], DOT_RIMS):
                hits += 1
                break
    return hits >= DOT_RAYS


def check_map_points(picture, points, small, fault):
    """Every level's mark lands on a dot of the map picture: where the game
    lays a passed level's small mark, the picture draws that level's dot
    under the mark's middle."""
    px = np.asarray(picture.convert("RGB")).astype(int)
    ox, oy = mark_centre(small)
    for k, (x, y) in enumerate(points, 1):
        if not dot_drawn(px, (x + ox, y + oy)):
            fault("MAP: the game marks level %d at (%d, %d), where the map picture draws no dot"
                  % (k, x + ox, y + oy))


def check_map(data, fault, repository=None):
    """The map's rules on the shipped pictures, at the places the game's
    tables give (`repository`: the game's source tree, default the one this
    check belongs to)."""
    try:
        points, mark_cell, large_cell = game_map(repository)
    except (OSError, ValueError) as e:
        fault("%s: cannot read the map's points and marks (%s)" % (GUI_SOURCE, e))
        return
    pictures = {}
    for name in ("map.png", "items.png", "pelka_map.png"):
        try:
            pictures[name] = Image.open(os.path.join(data, "Images", name))
            pictures[name].load()
        except OSError as e:
            fault("MAP: cannot read Images/%s (%s): the map is not checked" % (name, e.strerror or e))
    if len(pictures) < 3:
        return
    picture = pictures["map.png"]
    items = pictures["items.png"].convert("RGBA")
    small, large = items.crop(mark_cell), items.crop(large_cell)
    frames = marker_frames(pictures["pelka_map.png"].convert("RGBA"))
    check_map_points(picture, points, small, fault)
    dots = map_dots_seen(picture, points, small)
    check_map_layout(dots, I.map_label_boxes(), fault)
    check_map_edges(picture, fault)
    check_map_lands(picture, dots, fault)
    check_map_marks(small, large, points, LOCATION_FIRSTS, fault)
    check_map_current(small, large, points, LOCATION_FIRSTS, fault)
    check_map_levels(picture, small, large, frames, points, LOCATION_FIRSTS, fault)
    check_map_marker_ground(picture, frames, points, fault)
    check_map_strands(picture, dots, fault)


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
    check_map(data, fault, repository)
    check_tunes(data, fault)
