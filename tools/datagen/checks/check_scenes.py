"""The data check's rules for the session screens and the tunes: texts drawn
over the overlay panel and the pet choice are readable and stay on their
picture, comic captions fit their boxes and leave faces free, the rooms'
windows and tanks show whole in the comic panels, the map keeps
its islands, dots and names on the screen and apart and the heroine's
marker off the marks of the levels passed, and every tune is long
and loops without a jump. check_data.py runs them; check_scenes_test.py
tries each rule on a small broken fixture."""

import math
import os
import re
import subprocess
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import fonts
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

    def __init__(self, widths, height, interval, margin=0):
        self.widths, self.height, self.interval = widths, height, interval
        # empty rows above and below the letters of every cell
        self.margin = margin

    @classmethod
    def load(cls, data):
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(e for e in root.iter("Font"))
        with open(os.path.join(data, el.get("data_path")), encoding="utf-8") as f:
            text = f.read()
        chars = re.findall(r"^'(.)',?$", text.split("Define WidthList")[0], re.M)
        widths = [int(v) for v in re.findall(r"-?\d+", text.split("Define WidthList")[1].split("Define")[0])]
        rect = re.search(r"Define RectList\s*\((\d+), (\d+), (\d+), (\d+)\)", text)
        return cls(dict(zip(chars, widths)), int(rect.group(4)), float(el.get("interval", "0")))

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

    def boxes(self, text, x, y, size, align="left", line_spacing=0.0, spacing=0.0):
        """(left, top, right, bottom) of every line of `text` drawn at (x, y);
        align "left", "centre" (each line's middle on x) or "right" (ends on x)."""
        out = []
        for k, line in enumerate(text.split("\n")):
            w = self.width(line, size, spacing)
            left = {"left": x, "centre": x - w / 2, "right": x - w}[align]
            top = y + k * int((self.height + line_spacing) * size)
            if line.strip():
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


def overlay_texts(texts, font):
    """Every text the pause, briefing and statistics overlays draw: (name,
    colour, line boxes). Font 0 at 0.7 throughout."""
    s = 0.7
    out = []
    for tid in sorted(t for t in texts if re.fullmatch(r"(BRIEFING_\d+|MINIGAME_BRIEFING_\d+|TRAINING_[12])", t)):
        out.append((tid, WHITE, font.boxes(texts[tid], 510, 351, s, "centre", -2)))
    out.append(("MINIGAME_TUTORIAL", BLACK, font.boxes(texts.get("MINIGAME_TUTORIAL", ""), 510, 483, s, "centre", -2)))
    for name, y in (("GOAL", 516), ("EXPERT", 549), ("GOAL", 450), ("EXPERT", 483)):
        out.append((name, BLACK, font.boxes(texts.get(name, "") + " 88888", 506, y, s, "centre")))
    out.append(("PAUSE", WHITE, font.boxes(texts.get("PAUSE", ""), 505, 349, s, "centre")))
    story = [CASH, TIME, COUNT, COUNT, COUNT, COUNT, COUNT]
    for k, value in enumerate(story, 1):
        y = 349 + (k - 1) * 33 + (1 if k <= 2 else -1 if k >= 6 else 0)
        out.append(("STATISTICS_%d" % k, WHITE, font.boxes(texts.get("STATISTICS_%d" % k, ""), 350, y, s)))
        out.append(("STATISTICS_%d value" % k, WHITE, font.boxes(value, 658, y, s, "right")))
    out.append(("EXPERT_MODE", WHITE, font.boxes(texts.get("EXPERT_MODE", ""), 658 - 144, 350, s, spacing=-1)))
    for k, value in enumerate((COUNT, COUNT, CASH), 1):
        y = 349 + (k - 1) * 33 + (1 if k == 1 else 0)
        out.append(("BONUS_STATISTICS_%d" % k, WHITE, font.boxes(texts.get("BONUS_STATISTICS_%d" % k, ""), 350, y, s)))
        out.append(("BONUS_STATISTICS_%d value" % k, WHITE, font.boxes(value, 658, y, s, "right")))
    out.append(("MINIGAME_BONUS", BLACK, font.boxes(texts.get("MINIGAME_BONUS", ""), 506, 351 + 99, s, "centre", -3)))
    return out


def check_overlays(data, fault):
    try:
        font = Font.load(data)
        texts = read_texts(data)
        panel = Image.open(os.path.join(data, "Images", "message.png")).convert("RGBA").crop((0, 0, 662, 756))
        pets = Image.open(os.path.join(data, "Images", "menu_pets.png"))
    except (OSError, ET.ParseError, StopIteration, AttributeError, IndexError):
        return  # the main check reports missing or unreadable files
    check_text_on(panel, "MESSAGE", (182, 7), overlay_texts(texts, font), fault)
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
    line and clear of the caption; her feet on the floor, not in a tank."""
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


def mark_mask(pic):
    """What shows of a mark picture (RGBA)."""
    return np.asarray(pic.getchannel("A")) > 64


def marks_touch(a, at_a, b, at_b):
    """Whether the masks a and b, laid at their top-left corners, touch or
    overlap: a is grown by a pixel, as two marks that touch read as one."""
    grown = np.zeros((a.shape[0] + 2, a.shape[1] + 2), bool)
    for dy in range(3):
        for dx in range(3):
            grown[dy:dy + a.shape[0], dx:dx + a.shape[1]] |= a
    dx, dy = at_b[0] - (at_a[0] - 1), at_b[1] - (at_a[1] - 1)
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


def check_map_marker(frames, small, large, points, firsts, fault, offset=MARKER_OFFSET):
    """On the map of every level, the heroine's marker standing on the
    current level leaves the mark of every passed level in view: no frame
    of it touches one. frames: the marker's frames (RGBA), laid with their
    top-left corner `offset` left of and above the point."""
    shown = np.zeros(mark_mask(frames[0]).shape, bool)
    for frame in frames:
        shown |= mark_mask(frame)
    placed = passed_marks(small, large, points, firsts)
    for level, (x, y) in enumerate(points):
        for k, mask, at in placed[:level]:
            if marks_touch(shown, (x - offset[0], y - offset[1]), mask, at):
                fault("MAP: at level %d the heroine's marker covers the mark of level %d" % (level + 1, k + 1))


def check_map_paths(dots, lines, clearance, fault, per_location=15):
    """Each location's path keeps off the dots of the other locations, so
    that where two locations meet every dot shows whose path it is on.
    lines: (location, points) per stretch, location 0 for a bridge;
    clearance(dot): the least distance of the path's middle from it."""
    for loc, line in lines:
        if not loc:
            continue
        for k, dot in enumerate(dots):
            if 1 + k // per_location == loc:
                continue
            near = min(math.hypot(dot[0] - ax - t * (bx - ax), dot[1] - ay - t * (by - ay))
                       for (ax, ay), (bx, by) in zip(line, line[1:]) for t in np.linspace(0.0, 1.0, 21))
            if near < clearance(dot):
                fault("MAP: the path of %s runs %.1f px from the dot of level %d, which needs %.1f"
                      % (LAND_NAMES[loc], near, k + 1, clearance(dot)))


def route_samples(dots, lines):
    """Points every pixel or so along each stretch that show outside the
    dots (a dot is drawn over the path's ends), with the stretch's number
    and the length of path before the point."""
    out = []
    for k, (_, line) in enumerate(lines):
        run = 0.0
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            length = math.hypot(bx - ax, by - ay)
            for t in np.arange(0.0, max(length, 1e-9), 1.0):
                x, y = ax + (bx - ax) * t / max(length, 1e-9), ay + (by - ay) * t / max(length, 1e-9)
                if all(math.hypot(x - dx, y - dy) > r for dx, dy, r in dots):
                    out.append((x, y, k, run + t))
            run += length
    return np.array(out).reshape(-1, 4)


def check_map_routes(dots, lines, width, fault):
    """The path is one line per location: no stretch crosses or runs along
    another stretch, of its own location or another, nor itself. The
    middles of two stretches stay `width` and two more pixels apart, so two
    paths `width` wide keep ground between them; two stretches that meet at
    a dot are held to it from a path's width beyond the dot's rim, a stretch
    against itself beyond three such gaps along it. lines: (location,
    points) per stretch, stretch k from dot k to dot k + 1."""
    gap = width + 2.0
    pts = route_samples(dots, lines)
    xy, k, run = pts[:, :2], pts[:, 2].astype(int), pts[:, 3]
    near_dot = np.zeros(len(pts), bool)
    shared = np.full(len(pts), -1)
    for j, (x, y, r) in enumerate(dots):
        close = np.hypot(xy[:, 0] - x, xy[:, 1] - y) <= r + width
        # the samples near a dot that ends their stretch
        ends = close & ((k == j) | (k == j - 1))
        shared[ends] = j
        near_dot |= ends
    dist = np.hypot(xy[:, None, 0] - xy[None, :, 0], xy[:, None, 1] - xy[None, :, 1])
    later = k[None, :] > k[:, None]
    meeting = (k[None, :] == k[:, None] + 1) & near_dot[:, None] & near_dot[None, :] \
        & (shared[:, None] == shared[None, :])
    self_far = (k[None, :] == k[:, None]) & (run[None, :] - run[:, None] > 3 * gap)
    bad = (dist < gap) & ((later & ~meeting) | self_far)
    closest = {}
    for a, b in zip(*np.nonzero(bad)):
        pair = (k[a], k[b])
        if pair not in closest or dist[a, b] < dist[closest[pair]]:
            closest[pair] = (a, b)
    for pair, (a, b) in sorted(closest.items()):
        d = dist[a, b]
        what = "crosses" if d < 1.5 else "runs %.1f px from" % d
        if pair[0] == pair[1]:
            fault("MAP: the path from level %d to %d %s itself at (%d, %d)" % (pair[0] + 1, pair[0] + 2, what, xy[a, 0], xy[a, 1]))
        else:
            fault("MAP: the path from level %d to %d %s the path from level %d to %d at (%d, %d)"
                  % (pair[0] + 1, pair[0] + 2, what, pair[1] + 1, pair[1] + 2, xy[a, 0], xy[a, 1]))


# The map marks' cells in ITEMS (left, top, right, bottom).
MAP_MARK = (225, 178, 256, 201)
MAP_MARK_LARGE = (182, 178, 222, 213)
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
        for ring in range(r + 3, r + 9):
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


def check_map(data, fault):
    dots = I.map_dots()
    check_map_layout(dots, I.map_label_boxes(), fault)
    check_map_paths(dots, MA.path_lines(dots), MA.path_clearance, fault)
    check_map_routes(dots, MA.path_lines(dots), MA.PATH_WIDTH, fault)
    try:
        picture = Image.open(os.path.join(data, "Images", "map.png"))
        items = Image.open(os.path.join(data, "Images", "items.png")).convert("RGBA")
        marker = Image.open(os.path.join(data, "Images", "pelka_map.png")).convert("RGBA")
    except OSError:
        return
    check_map_edges(picture, fault)
    check_map_lands(picture, dots, fault)
    check_map_marks(items.crop(MAP_MARK), items.crop(MAP_MARK_LARGE), I.MAP_POINTS, (0, 15, 30), fault)
    check_map_current(items.crop(MAP_MARK), items.crop(MAP_MARK_LARGE), I.MAP_POINTS, (0, 15, 30), fault)
    check_map_marker(marker_frames(marker), items.crop(MAP_MARK), items.crop(MAP_MARK_LARGE), I.MAP_POINTS, (0, 15, 30),
                     fault)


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


def check(data, fault):
    check_overlays(data, fault)
    check_comics(fault)
    check_map(data, fault)
    check_tunes(data, fault)
