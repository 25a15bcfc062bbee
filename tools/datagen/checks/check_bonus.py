"""The data check's rules for the bonus level: the gulls and turtles of
levels.xml, the creature pictures against their click boxes, everything a
gull shows (the turtle it carries too) inside the box where a click on it
acts, the score bar's fill, the bar kept clear of the HUD's top-right
corner, and the beach's nest where the game brings its turtles in. check_data.py runs them; check_bonus_test.py tries each rule on a
small broken fixture."""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import bonus_beach
import bonus_sprites as B
import check_hud
import gamereaders

# What a saved turtle scores; a goal above this per turtle cannot be reached.
SAVE_POINTS = 200


def check_levels(data, fault):
    try:
        root = ET.parse(os.path.join(data, "levels.xml")).getroot()
    except (OSError, ET.ParseError):
        return  # the main check reports an unreadable file
    for n, level in enumerate((el for el in root.iter() if el.tag in ("Level", "BonusLevel")), 1):
        turtles = 0
        for el in level:
            if el.tag not in ("Gull", "Turtle"):
                continue
            where = "levels.xml: level %d: %s" % (n, el.tag)
            try:
                kind = int(el.get("type", "0"))
                path = int(el.get("path", "0"))
                speed = float(el.get("speed", "0"))
                attack = float(el.get("attack_speed", "0"))
                energy = float(el.get("energy", "0"))
                rest = float(el.get("rest", "0"))
            except ValueError:
                fault("%s with a value that is no number" % where)
                continue
            if kind not in (0, 1):
                fault("%s type %d, the game knows 0 and 1" % (where, kind))
            if el.tag == "Gull":
                if speed <= 0 or attack <= 0:
                    fault("%s needs speed and attack_speed above 0" % where)
                continue
            turtles += 1
            if speed <= 0 or energy <= 0:
                fault("%s needs speed and energy above 0, or it never swims" % where)
            if rest < 0:
                fault("%s rest below 0" % where)
            if not 0 <= path <= 2:
                fault("%s path %d, the rows are 0 to 2" % (where, path))
        if level.tag == "BonusLevel" and int(level.get("need", "0")) > SAVE_POINTS * turtles:
            fault("levels.xml: level %d: need %s is more than %d per turtle"
                  % (n, level.get("need"), SAVE_POINTS))


def read_frames(data, animation):
    """The frames of an Animation2D element as (left, right, top, bottom, hot
    x, hot y) in pixels, as the game reads its frame file."""
    width, height = int(animation.get("width", 0)), int(animation.get("height", 0))

    def whole(size, fraction):
        return int(size * fraction + 0.5)

    frames = []
    try:
        with open(os.path.join(data, animation.get("path", "")), "rb") as f:
            raw = f.read().decode("utf-8", "replace")
    except OSError:
        return None
    for line in raw.splitlines(keepends=True):
        v = gamereaders.read_frame_line(line)
        if v is not None:
            frames.append((whole(width, v[2]), whole(width, v[3]), whole(height, v[4]),
                           whole(height, v[5]), int(v[6]), int(v[7])))
    return frames


def overlaps(a, b):
    return a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3]


def inside(a, b):
    return a[0] >= b[0] and a[1] <= b[1] and a[2] >= b[2] and a[3] <= b[3]


def check_sprites(data, fault):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return
    animations = {el.get("id"): el for el in root.iter("Animation2D")}
    # (resource, clips, click box, whether the picture must lie wholly inside)
    creatures = [("A_TURTLE", B.TURTLE_CLIPS, B.TURTLE_BOX, True),
                 ("A_GULL_PART_1", B.GULL_1_CLIPS, B.GULL_BOX, False),
                 ("A_GULL_PART_2", B.GULL_2_CLIPS, B.GULL_BOX, False)]
    for rid, clips, box, whole in creatures:
        if rid not in animations:
            continue  # the main check reports a missing resource
        frames = read_frames(data, animations[rid])
        if frames is None:
            continue
        for role, (first, last, ox, oy) in sorted(clips.items()):
            for f in range(first, min(last, len(frames) - 1) + 1):
                left, right, top, bottom, hx, hy = frames[f]
                x, y = ox + hx, oy + hy
                drawn = (x, x + right - left, y, y + bottom - top)
                if whole and not inside(drawn, box):
                    fault("%s frame %d (%s) is drawn at %s, outside the click box %s" % (rid, f, role, drawn, box))
                elif not overlaps(drawn, box):
                    fault("%s frame %d (%s) is drawn at %s, away from the click box %s" % (rid, f, role, drawn, box))


# The game's sources that place a gull: its click box and where the turtle
# it carries hangs (steps), its clips (creatures).
GULL_STEPS_SOURCE = os.path.join("heroine", "bonus_game_steps.cpp")
GULL_CLIPS_SOURCE = os.path.join("heroine", "bonus_creatures.cpp")
# The gull's clips in the game's order; the first two show the turtle it
# carries, the grab frame by frame, the carry with the wing beat.
GULL_CLIP_NAMES = ("carrying", "grabbing", "missing", "gliding", "flying")
CARRY_CLIP, GRAB_CLIP = 0, 1
# The carried turtle's picture; the gull's Build draws B.CARRIED_SIZE of it from its
# top left corner.
CARRIED_PICTURE = "_TURTLE_BODY"
# A carried turtle hung this far above the gull is out of sight wherever the
# gull flies on the screen.
SCREEN_HEIGHT = 768


class GullPlaces:
    """Where the game draws a gull and the turtle it carries, and where a
    click on it acts, read from its sources: box (width, height) from the
    gull's position; clips [(animation, first, last, offset x, offset y)];
    the carried turtle's left edge at carry_x, its top edge at carry_y plus
    swing[frame] while carried and at grab[frame] during the grab, where the
    first upside_down frames show it upside down with that height as its
    lower edge."""

    def __init__(self, steps, creatures):
        def number(name):
            value = gamereaders.read_constant(steps, name)
            if value is None:
                raise ValueError("no constant %s" % name)
            return value
        self.box = (number("GULL_BOX_WIDTH"), number("GULL_BOX_HEIGHT"))
        self.carry_x, self.carry_y = number("CARRY_X"), number("CARRY_Y")
        self.upside_down = number("GRAB_UPSIDE_DOWN_FRAMES")
        self.swing = gamereaders.read_table(steps, "CARRY_SWING")
        self.grab = gamereaders.read_table(steps, "GRAB_HEIGHTS")
        clips = gamereaders.read_table(creatures, "GULL_CLIPS")
        if not self.swing or not self.grab or not clips:
            raise ValueError("the tables CARRY_SWING, GRAB_HEIGHTS and GULL_CLIPS")
        self.clips = [(rid, first, last, ox, oy) for rid, first, last, _, ox, oy in clips]

    def carried(self, clip, index):
        """(top, upside down) of the carried turtle in frame `index` of a
        clip, None where the clip shows none or hides it out of sight; the
        game holds an index past a table's end at its last entry."""
        if clip == CARRY_CLIP:
            return self.carry_y + self.swing[min(index, len(self.swing) - 1)], False
        if clip != GRAB_CLIP:
            return None
        height = self.grab[min(index, len(self.grab) - 1)]
        if height + SCREEN_HEIGHT <= 0:
            return None
        return height, index < self.upside_down


def gull_places(repository=None):
    """The gull's places in the game's source tree `repository` (default:
    the one this check belongs to)."""
    return GullPlaces(gamereaders.game_source(GULL_STEPS_SOURCE, repository),
                      gamereaders.game_source(GULL_CLIPS_SOURCE, repository))


def painted(img):
    """(left, top, right, bottom) of the pixels of `img` with any alpha,
    right and bottom exclusive; None when it shows nothing."""
    return img.getchannel("A").getbbox()


def check_gull_paint(places, animations, carried, fault):
    """Everything a gull shows, in every frame of every clip, and the turtle
    it carries, lies inside the box where a click on the gull acts: a click
    on any of it reaches the gull. The one exception: in the grab's first
    frames the game draws the turtle upside down in the water, below the
    box, so there only its top and sides are held to it. animations: {id: (frames as read_frames
    gives them, sheet picture)}; carried: the part of the carried turtle's
    picture the game draws, or None."""
    width, height = places.box
    body = painted(carried) if carried is not None else None

    def outside(left, top, right, bottom):
        return left < 0 or top < 0 or right > width or bottom > height

    def where(drawn):
        return "x %d..%d, y %d..%d" % (drawn[0], drawn[2], drawn[1], drawn[3])

    for clip, (rid, first, last, ox, oy) in enumerate(places.clips):
        if rid not in animations:
            continue  # the main check reports a missing resource
        frames, sheet = animations[rid]
        name = GULL_CLIP_NAMES[clip] if clip < len(GULL_CLIP_NAMES) else "clip %d" % clip
        for index, f in enumerate(range(first, min(last, len(frames) - 1) + 1)):
            l, r, t, b, hx, hy = frames[f]
            shown = painted(sheet.crop((l, t, r, b)))
            if shown is not None:
                x, y = ox + hx, oy + hy
                drawn = (x + shown[0], y + shown[1], x + shown[2], y + shown[3])
                if outside(*drawn):
                    fault("%s frame %d (%s): the gull paints %s from its position, outside its click box"
                          " 0..%g x 0..%g" % ((rid, f, name, where(drawn)) + places.box))
            hung = places.carried(clip, index)
            if body is None or hung is None:
                continue
            top, flipped = hung
            if flipped:
                rows = (top - body[3], top - body[1])
            else:
                rows = (top + body[1], top + body[3])
            drawn = (places.carry_x + body[0], rows[0], places.carry_x + body[2], rows[1])
            # Upside down it still lies in the water where it swam, which the
            # game's grab heights put below the box: there only its top and
            # sides must stay inside.
            if outside(*drawn[:3], min(drawn[3], height) if flipped else drawn[3]):
                fault("%s frame %d (%s): the turtle it carries paints %s from the gull's position, outside"
                      " the gull's click box 0..%g x 0..%g" % ((rid, f, name, where(drawn)) + places.box))


def picture(data, rid):
    """The Image `rid` of resources.xml, opened as RGBA; None when it is not
    there or cannot be read (the main check reports that)."""
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return None
    pre = ""
    for el in root.iter():
        if el.tag == "SetDefaults":
            pre = el.get("path", "")
        if el.tag == "Image" and el.get("id") == rid:
            rel = (pre + el.get("path", ""))
            rel = rel[len("Resources/Data/"):] if rel.startswith("Resources/Data/") else rel
            try:
                return Image.open(os.path.join(data, rel)).convert("RGBA")
            except OSError:
                return None
    return None


def check_bar(data, fault):
    img = picture(data, "MINIGAME_BAR")
    if img is None:
        return
    left, top, right, bottom = B.BAR_COLUMN
    for yy in range(top, min(bottom, img.size[1] - 1) + 1, 4):
        for xx in range(left, min(right, img.size[0] - 1) + 1, 4):
            r, g, b, a = img.getpixel((xx, yy))
            if a < 255 or max(r, g, b) < 160:
                fault("MINIGAME_BAR: the column under the cover is not filled at (%d, %d),"
                      " so the bar never shows progress" % (xx, yy))
                return


def longest_runs(mask):
    """The longest run of True down each column of a 2-D mask."""
    run = np.zeros(mask.shape[1], int)
    best = np.zeros(mask.shape[1], int)
    for row in mask:
        run = np.where(row, run + 1, 0)
        best = np.maximum(best, run)
    return best


def check_bar_reads_empty(bar, fault):
    """The bar fills its column as the score rises; the rest of the frame
    paints nothing in the fill's colour that runs down a quarter of the
    column or more. A full stripe or arrow there reads as a full bar while
    the column is still empty (its frame's rim aside)."""
    left, top, right, bottom = B.BAR_COLUMN
    a = np.asarray(bar).astype(int)
    fill = a[(top + bottom) // 2, (left + right) // 2, :3]
    like = (np.abs(a[..., :3] - fill).max(axis=2) <= 40) & (a[..., 3] > 0)
    l, r, t, b = BAR_FRAME[0]
    rim = 8
    runs = longest_runs(like[t:b, l + rim:r - rim])
    for k, run in enumerate(runs):
        x = l + rim + k
        if not left - 2 <= x <= right + 2 and run >= (bottom - top + 1) // 4:
            fault("MINIGAME_BAR: the frame paints a stripe of the fill's colour %d rows long at x %d, beside"
                  " the column: it reads as a full bar while the game shows it empty" % (run, x))
            return


# The score bar's frame (atlas cell, screen point) swells by a tenth about its
# middle when the goal is reached; above it lie the HUD's top-right corner
# frame and the pause button's hover picture. The two stay this far apart.
BAR_FRAME = ((3, 87, 0, 446), (935, 100))
BAR_SWELL = 0.1
BAR_CLEARANCE = 8


def painted_rows(img, cell):
    """The first and last row of an atlas cell that hold any paint, or None."""
    l, r, t, b = cell
    rows = np.nonzero(np.asarray(img)[t:b, l:r, 3].max(axis=1) > 0)[0]
    return (int(rows.min()), int(rows.max())) if len(rows) else None


def check_bar_clear(bar, icons, fault):
    """bar, icons: the MINIGAME_BAR and ICONS pictures (RGBA)."""
    cell, (x, y) = BAR_FRAME
    _, (cl, cr, ct, cb), (cx, cy) = check_hud.CORNER_FRAME
    frame, corner = painted_rows(bar, cell), painted_rows(icons, (cl, cr, ct, cb))
    if frame is None:
        return
    top = y - BAR_SWELL / 2 * (cell[3] - cell[2]) + (1 + BAR_SWELL) * frame[0]
    above = max(cy + corner[1] + 1 if corner else 0, check_hud.PAUSE_HOVER[1] + check_hud.PAUSE_HOVER[3])
    if top - above < BAR_CLEARANCE:
        fault("MINIGAME_BAR: the score bar swells up to y %.1f, %.1f below the HUD corner that ends at y %d;"
              " they need %d apart" % (top, top - above, above, BAR_CLEARANCE))


def check_bar_opaque(bar, fault):
    """The gulls fly behind the score bar: inside its outline the frame is
    opaque, so none shows through it. Only the anti-aliased rim, the pixels
    next to an empty one, may be translucent."""
    l, r, t, b = BAR_FRAME[0]
    alpha = np.asarray(bar)[t:b, l:r, 3]
    painted = np.pad(alpha > 0, 1)
    inner = painted[1:-1, 1:-1] & painted[:-2, 1:-1] & painted[2:, 1:-1] & painted[1:-1, :-2] & painted[1:-1, 2:]
    ys, xs = np.nonzero(inner & (alpha < 255))
    if len(ys):
        fault("MINIGAME_BAR: the score bar's frame is see-through at (%d, %d) (alpha %d): the gulls behind"
              " it show through" % (l + xs[0], t + ys[0], alpha[ys[0], xs[0]]))


def animation_elements(data):
    """resources.xml's Animation2D elements by id, or None where the file
    cannot be read (the main check reports that)."""
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return None
    return {el.get("id"): el for el in root.iter("Animation2D")}


def check_gulls(data, fault, repository=None):
    """check_gull_paint on the shipped frames and pictures, placed by the
    game's sources in `repository` (default: the one this check belongs to)."""
    try:
        places = gull_places(repository)
    except (OSError, ValueError, TypeError) as e:
        fault("%s: cannot read the gull's places (%s)" % (GULL_STEPS_SOURCE, e))
        return
    elements = animation_elements(data)
    if elements is None:
        return
    animations = {}
    for rid in {clip[0] for clip in places.clips}:
        if rid not in elements:
            continue
        frames = read_frames(data, elements[rid])
        sheet = picture(data, elements[rid].get("image_id"))
        if frames is not None and sheet is not None:
            animations[rid] = (frames, sheet)
    carried = picture(data, CARRIED_PICTURE)
    if carried is not None:
        carried = carried.crop((0, 0) + B.CARRIED_SIZE)
    check_gull_paint(places, animations, carried, fault)


# The game's sources that place a turtle as it enters: its spawn point and
# rows (steps), its clips (creatures). It enters playing its swimming clip.
TURTLE_CLIP_NAMES = ("resting", "swimming")
SWIM_CLIP = 1
SCREEN_WIDTH = 1024
# Where a turtle comes in through the left edge, this many columns of the
# screen show the dune grass it comes out of over at least GRASS_SHARE of
# the rows of its paint.
GRASS_EDGE = 8
GRASS_SHARE = 0.5


class TurtleEntries:
    """Where the game brings its turtles in, read from its sources: the
    spawn x, the rows' y (first row, step, count) and the swimming clip's
    animation and offset."""

    def __init__(self, steps, creatures):
        def number(name):
            value = gamereaders.read_constant(steps, name)
            if value is None:
                raise ValueError("no constant %s" % name)
            return value
        self.spawn_x = number("TURTLE_SPAWN_X")
        first, step, rows = number("FIRST_ROW_Y"), number("ROW_STEP"), number("ROWS")
        self.rows = [first + step * k for k in range(int(rows))]
        clips = gamereaders.read_table(creatures, "TURTLE_CLIPS")
        if not clips or len(clips) <= SWIM_CLIP:
            raise ValueError("the table TURTLE_CLIPS")
        rid, first_frame, last_frame, _, ox, oy = clips[SWIM_CLIP]
        self.clip = (rid, first_frame, last_frame, ox, oy)

    def paint(self, frames, sheet):
        """Per row, (left, top, right, bottom) of everything the swimming
        clip paints of a turtle just spawned there; None when its frames
        paint nothing."""
        rid, first, last, ox, oy = self.clip
        boxes = []
        for f in range(first, min(last, len(frames) - 1) + 1):
            l, r, t, b, hx, hy = frames[f]
            shown = painted(sheet.crop((l, t, r, b)))
            if shown is not None:
                boxes.append((ox + hx + shown[0], oy + hy + shown[1], ox + hx + shown[2], oy + hy + shown[3]))
        if not boxes:
            return None
        box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
        return [(self.spawn_x + box[0], y + box[1], self.spawn_x + box[2], y + box[3]) for y in self.rows]


def turtle_entries(repository=None):
    return TurtleEntries(gamereaders.game_source(GULL_STEPS_SOURCE, repository),
                         gamereaders.game_source(GULL_CLIPS_SOURCE, repository))


class BeachLayout:
    """The nest (centre x, y, radii across and down; its hollow and the foot
    of its heap as fractions of the radii) and the dune grass at the left
    edge (left, top, right, bottom) of the beach picture."""

    def __init__(self, nest, hollow, heap, grass):
        self.nest, self.hollow, self.heap, self.grass = nest, hollow, heap, grass

    def span(self, fraction, y):
        """x from..to where the nest's ellipse at `fraction` crosses the row
        y; None when it does not reach it."""
        cx, cy, rx, ry = self.nest
        k = fraction ** 2 - ((y - cy) / ry) ** 2
        if k < 0:
            return None
        return cx - rx * k ** 0.5, cx + rx * k ** 0.5


def beach_layout():
    return BeachLayout(bonus_beach.NEST, bonus_beach.NEST_HOLLOW, bonus_beach.NEST_HEAP, bonus_beach.EDGE_GRASS)


def check_turtle_entry(entries, layout, fault):
    """The turtles come out of their nest, and the nest is drawn whole: no
    screen edge cuts it. A turtle the game spawns on the screen appears
    inside the nest's hollow; one it brings in through the left edge comes
    out of the dune grass standing there over all its rows and walks
    straight on into the nest: its row runs through the hollow, and no bare
    sand lies between the grass and the nest's heap. entries: per row the
    paint of a turtle just spawned, as TurtleEntries.paint gives it."""
    cx, cy, rx, ry = layout.nest
    reach = (cx - rx * layout.heap, cy - ry * layout.heap, cx + rx * layout.heap, cy + ry * layout.heap)
    if reach[0] < 0 or reach[1] < 0 or reach[2] > SCREEN_WIDTH or reach[3] > SCREEN_HEIGHT:
        fault("bonus beach: the turtles' nest reaches x %d..%d, y %d..%d, past the screen's edge"
              " 0..%d x 0..%d, which cuts it off"
              % (reach[0], reach[2], reach[1], reach[3], SCREEN_WIDTH, SCREEN_HEIGHT))
    gl, gt, gr, gb = layout.grass
    for row, (l, t, r, b) in enumerate(entries):
        where = "bonus beach: row %d: a turtle spawned at x %d..%d, y %d..%d" % (row, l, r, t, b)
        if l >= 0:
            corners = [(x, y) for x in (l, r) for y in (t, b)]
            if any(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 > layout.hollow ** 2 for x, y in corners):
                fault("%s appears outside the nest's hollow" % where)
            continue
        if gl > 0 or gt > t or gb < b:
            fault("%s comes in through the screen's left edge where no dune grass stands over it"
                  " (the grass: x %d..%d, y %d..%d)" % (where, gl, gr, gt, gb))
        middle = (t + b) / 2.0
        if layout.span(layout.hollow, middle) is None:
            fault("%s walks along y %d, past the nest's hollow" % (where, middle))
            continue
        heap = layout.span(layout.heap, middle)
        if gr < heap[0]:
            fault("%s crosses bare sand from the dune grass (to x %d) to the nest (from x %d)"
                  % (where, gr, heap[0]))


def check_grass_painted(beach, entries, fault):
    """Where a turtle comes in through the left edge, the picture shows the
    dune grass it comes out of there: over at least GRASS_SHARE of its rows
    the screen's first GRASS_EDGE columns are green (more green than red,
    which no sand, shell or shadow of the beach is)."""
    a = np.asarray(beach.convert("RGB")).astype(int)
    for row, (l, t, r, b) in enumerate(entries):
        if l >= 0:
            continue
        strip = a[max(int(t), 0):int(b), :GRASS_EDGE]
        share = float((strip[..., 1] > strip[..., 0]).mean()) if strip.size else 0.0
        if share < GRASS_SHARE:
            fault("BONUS_GAME_LOCATION: row %d: the turtles come in at the screen's left edge over bare sand:"
                  " %d%% of the edge at y %d..%d is grass" % (row, round(100 * share), t, b))


def check_beach(data, fault, repository=None):
    """check_turtle_entry and check_grass_painted on the shipped turtle
    frames and beach, the turtles placed by the game's sources."""
    try:
        entries = turtle_entries(repository)
    except (OSError, ValueError, TypeError) as e:
        fault("%s: cannot read where the turtles enter (%s)" % (GULL_STEPS_SOURCE, e))
        return
    elements = animation_elements(data)
    if elements is None:
        return
    rid = entries.clip[0]
    element = elements.get(rid)
    if element is None:
        return  # the main check reports a missing resource
    frames, sheet = read_frames(data, element), picture(data, element.get("image_id"))
    if frames is None or sheet is None:
        return
    paint = entries.paint(frames, sheet)
    if paint is None:
        return
    check_turtle_entry(paint, beach_layout(), fault)
    beach = picture(data, "BONUS_GAME_LOCATION")
    if beach is not None:
        check_grass_painted(beach, paint, fault)


def check(data, fault, repository=None):
    """repository: the game's source tree whose constants place the gulls
    (default: the one this check belongs to)."""
    check_levels(data, fault)
    check_sprites(data, fault)
    check_gulls(data, fault, repository)
    check_beach(data, fault, repository)
    check_bar(data, fault)
    bar, icons = picture(data, "MINIGAME_BAR"), picture(data, "ICONS")
    if bar is not None:
        check_bar_opaque(bar, fault)
        check_bar_reads_empty(bar, fault)
    if bar is not None and icons is not None:
        check_bar_clear(bar, icons, fault)
