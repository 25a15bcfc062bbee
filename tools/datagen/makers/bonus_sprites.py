"""The bonus level's creatures and score bar, placed where the game draws and
clicks them. The game draws a frame at its creature's position + the clip's
offset + the frame's hot spot; the hot spots here are chosen so that each
picture lands on its creature's click box; a gull shows everything, the
turtle it carries too, inside its box. check_bonus.py checks the result,
the gull's against the game's own sources."""

import functools
import math

from PIL import Image, ImageDraw

from common import PAL, rgba, shade

# The game's clips: (first frame, last frame, offset x, offset y) per role.
TURTLE_CLIPS = {"rest": (0, 39, -114, -127), "swim": (41, 70, -114, -122)}
GULL_1_CLIPS = {"carry": (0, 19, -44, -67), "glide": (20, 59, -46, -77)}
GULL_2_CLIPS = {"grab": (0, 13, -44, -63), "miss": (0, 29, -44, -63), "fly": (30, 59, -45, -82)}
# Click boxes from the creature's position: left, right, top, bottom.
TURTLE_BOX = (-10, 70, -10, 50)
GULL_BOX = (0, 200, 0, 130)

TURTLE_SIZE = (60, 44)
GULL_SIZE = (120, 96)
# The game's places of the carried turtle (54 x 32 pixels from its top left
# corner) from the gull's position: x + 85; during the grab its top edge at
# GRAB_HEIGHTS, frame by frame, except the first GRAB_UPSIDE_DOWN frames,
# where it lies upside down in the water and the height is its lower edge;
# frame 4 lifts it out of sight. While carried it hangs at CARRY_Y plus the
# wing-beat swing, at the top of the gull's click box.
CARRY_X = 85
CARRIED_SIZE = (54, 32)
GRAB_HEIGHTS = [150, 160, 170, 176, -1000, 95, 85, 65, 41, 26, 15, 6, -2, -8]
GRAB_UPSIDE_DOWN = 4
CARRY_Y = -8
CARRY_SWING = [0, 1, 2, 3, 4, 5, 3, 1, -1, -3, -5, -4, -2, 1, 4, 5, 3, 1, -1, -1]
# So the carried turtle's paint starts this many rows into its picture: at
# the swing's highest it then starts on the box's top edge.
CARRIED_PAINT_TOP = -CARRY_Y - min(CARRY_SWING)

# The score bar: the cover (atlas 89-109 x 88-365) hides the column of the
# frame at x 54-74 from the top; the frame itself starts at atlas x 3. Left,
# top, right, bottom, edges included.
BAR_COLUMN = (57, 88, 76, 364)
BAR_COVER = (89, 88, 108, 364)
# The frame's paint starts this many rows into its cell, so that the bar,
# swollen when the goal is reached, stays clear of the HUD corner above it.
BAR_FRAME_TOP = 16


def turtle_hot(frame):
    """Puts the turtle's picture at x..x + 60, y..y + 44 of its position."""
    clip = TURTLE_CLIPS["swim"] if frame > TURTLE_CLIPS["rest"][1] else TURTLE_CLIPS["rest"]
    return -clip[2], -clip[3]


def carried_turtle(turtle_pic):
    """The carried turtle's picture: the swimming turtle's, as large as fits
    below CARRIED_PAINT_TOP, centred across."""
    w, h = CARRIED_SIZE
    room = h - CARRIED_PAINT_TOP
    size = 1.0
    while True:
        pic = turtle_pic(round(w * size), round(h * size))
        shown = pic.crop(pic.getchannel("A").getbbox())
        if shown.size[1] <= room:
            break
        size -= 0.02
    out = Image.new("RGBA", CARRIED_SIZE, (0, 0, 0, 0))
    out.paste(shown, ((w - shown.size[0]) // 2, CARRIED_PAINT_TOP + (room - shown.size[1]) // 2))
    return out


def gull_places_in_box(frame_rows, centre):
    """The top left corner in the click box of a gull cell whose body's
    middle is wanted at centre (box x, y), moved down or up as little as
    keeps its paint (frame_rows: first and last row + 1) inside the box."""
    cx, cy = GULL_CENTRE
    top = centre[1] - cy
    top = min(max(top, GULL_BOX[2] - frame_rows[0]), GULL_BOX[3] - frame_rows[1])
    return round(centre[0] - cx), round(top)


def carried_rect(body, top, upside_down=False):
    """The carried turtle's paint (left, top, right, bottom) in the box, its
    picture's top edge (or, upside down, its lower edge) at `top`; body:
    the painted box of its picture."""
    l, t, r, b = body
    if upside_down:
        return CARRY_X + l, top - b, CARRY_X + r, top - t
    return CARRY_X + l, top + t, CARRY_X + r, top + b


def grab_rect(frame, body):
    """The turtle's paint in a frame of the grab; out of sight in frame 4,
    where the gull goes halfway between its places before and after."""
    if GRAB_HEIGHTS[frame] < -CARRIED_SIZE[1]:
        a, b = grab_rect(frame - 1, body), grab_rect(frame + 1, body)
        return tuple((p + q) / 2 for p, q in zip(a, b))
    return carried_rect(body, GRAB_HEIGHTS[frame], frame < GRAB_UPSIDE_DOWN)


# The middle of the gull's body in its cell; its legs reach this far below
# the belly; the carried turtle's middle lies this far left of the body's.
GULL_CENTRE = (GULL_SIZE[0] // 2, GULL_SIZE[1] // 2)
GULL_LEG = 9
HUG_SHIFT = 6


def gull_sheets(sheet_class, gull_pic, carried):
    """gull_pic(w, h, wing, **look) paints a gull; carried: the carried
    turtle's picture. The carrying gull holds the turtle in its talons in
    front of its belly (the turtle hangs at the top of the box, where no
    gull fits above it); grabbing, it reaches down to it with its legs
    where there is room above, and holds it like that where there is not.
    Flying it beats its wings, calling at the start of the clip (a chased
    gull flees with it), and gliding it holds them spread."""
    from creature_sheets import gull_wing_beat
    body = carried.getchannel("A").getbbox()
    w, h = GULL_SIZE

    def rows(img):
        _, top, _, bottom = img.getchannel("A").getbbox()
        return top, bottom

    def hold(sheet, key, rect, wing, clip, in_front, cut):
        """A cell of a gull holding the turtle whose paint lies at rect: below
        it, or in front of its belly (in_front), where cut leaves the
        turtle's place in it empty; a missed dive shows the grab's frames
        without a turtle, so those keep the gull whole."""
        middle = ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)
        reach = min(rect[1] + 4, GULL_BOX[3] - 9)
        if in_front:
            want = (middle[0] + HUG_SHIFT, middle[1])
        else:
            want = ((rect[0] + rect[2]) / 2, reach - GULL_LEG - h * 0.08)
        plain = gull_pic(w, h, wing, stretched=in_front)
        left, top = gull_places_in_box(rows(plain), want)
        feet = [(rect[0] + (rect[2] - rect[0]) * share - left, (rect[3] - 2 if in_front else reach) - top)
                for share in (0.3, 0.7)]
        hole = None
        if in_front and cut:
            hole = Image.new("RGBA", GULL_SIZE)
            hole.alpha_composite(carried, (CARRY_X - left, round(rect[1] - body[1]) - top))
        pic = gull_pic(w, h, wing, stretched=in_front, feet=feet, legs=not in_front, hole=hole)
        _, _, ox, oy = clip
        sheet.frame(sheet.cell(key, lambda: pic), left - ox, top - oy)

    one = sheet_class("g1")
    for f in range(GULL_1_CLIPS["carry"][1] + 1):
        rect = carried_rect(body, CARRY_Y + CARRY_SWING[f])
        hold(one, ("carry", f), rect, gull_wing_beat(f % 6 / 6.0, low=-0.45, high=0.05),
             GULL_1_CLIPS["carry"], True, True)
    for f in range(GULL_1_CLIPS["glide"][0], GULL_1_CLIPS["glide"][1] + 1):
        wing = 0.12 + 0.06 * math.sin(f / 20.0 * 2 * math.pi)
        _, _, ox, oy = GULL_1_CLIPS["glide"]
        cell = one.cell(("glide", round(wing, 2)), lambda wing=wing: gull_pic(w, h, wing))
        one.frame(cell, 50 - ox, 30 - oy)

    two = sheet_class("g2")
    grab = GULL_2_CLIPS["grab"]
    for f in range(len(GRAB_HEIGHTS)):
        rect = grab_rect(f, body)
        wing = 0.85 if f < GRAB_UPSIDE_DOWN else gull_wing_beat(f % 6 / 6.0)
        in_front = rect[1] - GULL_LEG - h * 0.5 < GULL_BOX[2]
        hold(two, ("grab", f), rect, wing, grab, in_front, False)
    for f in range(len(GRAB_HEIGHTS), GULL_2_CLIPS["fly"][0]):
        # splashing after a missed dive, at the water, calling
        wing = gull_wing_beat(f % 6 / 6.0)
        pic = gull_pic(w, h, wing, beak_open=True)
        left, top = gull_places_in_box(rows(pic), (GULL_BOX[1] / 2, 100))
        two.frame(two.cell(("miss", f % 6), lambda: pic), left - grab[2], top - grab[3])
    first = GULL_2_CLIPS["fly"][0]
    for f in range(first, GULL_2_CLIPS["fly"][1] + 1):
        ph = f % 6
        calling = f - first < 12
        cell = two.cell(("fly", ph, calling),
                        lambda ph=ph, calling=calling: gull_pic(w, h, gull_wing_beat(ph / 6.0), beak_open=calling))
        _, _, ox, oy = GULL_2_CLIPS["fly"]
        two.frame(cell, 40 - ox, 20 - oy)
    return one, two


class _Frames:
    """A stand-in sheet that keeps its cells and frames, to read the hot
    spots the gull sheets give."""
    def __init__(self, name):
        self.cells, self.frames, self.cache = [], [], {}

    def cell(self, key, make):
        if key not in self.cache:
            self.cache[key] = len(self.cells)
            self.cells.append(make())
        return self.cache[key]

    def frame(self, cell, hx, hy):
        self.frames.append((cell, int(hx), int(hy)))


@functools.lru_cache(maxsize=None)
def gull_frames():
    """The two gull sheets as built for the game, each (cells, frames)."""
    import creature_sheets
    sheets = gull_sheets(_Frames, creature_sheets.gull_pic, carried_turtle(creature_sheets.turtle_pic))
    return tuple((s.cells, s.frames) for s in sheets)


def gull_1_hot(frame):
    """The hot spot of a frame of the first gull sheet."""
    return gull_frames()[0][1][frame][1:]


def gull_2_hot(frame):
    return gull_frames()[1][1][frame][1:]


def turtle_sheet(sheet_class, turtle_pic):
    s = sheet_class("t")
    for f in range(TURTLE_CLIPS["swim"][1] + 1):
        swim = f > TURTLE_CLIPS["rest"][1]
        ph = f // 5 % 4
        # facing right, the way it swims
        make = (lambda ph=ph, swim=swim:
                turtle_pic(*TURTLE_SIZE, ph / 4.0, swim, facing=1))
        s.frame(s.cell(("t", ph, swim), make), *turtle_hot(f))
    return s


def paint_bar_fill(draw):
    """The bright column under the cover, shown as the cover shrinks."""
    draw.rectangle(BAR_COLUMN, fill=rgba(PAL["sun"]))
    paint_tube_walls(draw, BAR_COLUMN)


def paint_bar_cover(draw):
    """The cover: the empty, dark inside of the same tube, so that an empty
    bar reads as an empty tube and its top stays where the goal line is."""
    draw.rectangle(BAR_COVER, fill=rgba(shade(PAL["deep"], 0.55)))
    paint_tube_walls(draw, BAR_COVER)


def paint_tube_walls(draw, rect):
    """The tube's glass walls down both sides of the column or its cover."""
    l, t, r, b = rect
    for x in (l, r):
        draw.line([(x, t), (x, b)], fill=rgba(PAL["panel_light"]), width=1)


# What the bar means, painted into its frame beside and around the column: a
# chequered goal flag at the top, where the full bar ends, a row of hollow
# chevrons up the left side (pale, never in the fill's colour, so that they
# read as "up" and not as a second, full bar), and at the bottom a turtle,
# whose rescues fill the bar.
BAR_GOAL_FLAG = (14, 28, 52, 80)     # left, top, right, bottom of flag and pole
BAR_ARROW = (18, 110, 44, 350)
BAR_TURTLE = (14, 372, 76, 418)


def paint_bar_labels(img, turtle_pic):
    """img: the MINIGAME_BAR picture, its frame painted; turtle_pic(w, h) a
    turtle facing left."""
    ink = rgba(PAL["ink"])
    d = ImageDraw.Draw(img)
    l, t, r, b = BAR_GOAL_FLAG
    d.line([(l + 2, t), (l + 2, b)], fill=ink, width=4)
    d.line([(l + 2, t), (l + 2, b)], fill=rgba(PAL["white"]), width=2)
    cell = (r - l - 6) // 4
    for row in range(3):
        for col in range(4):
            x, y = l + 5 + col * cell, t + row * cell
            colour = PAL["white"] if (row + col) % 2 == 0 else PAL["ink"]
            d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=rgba(colour))
    d.rectangle([l + 4, t - 1, l + 5 + 4 * cell, t + 3 * cell], outline=ink, width=1)
    # the goal line runs from the flag to the top of the column
    gx = BAR_COLUMN[0]
    d.line([(l + 4, BAR_COLUMN[1] - 3), (gx + 20, BAR_COLUMN[1] - 3)], fill=rgba(PAL["white"]), width=3)
    l, t, r, b = BAR_ARROW
    mid, rise, gap = (l + r) // 2, (r - l) // 2, 40
    for y in range(t, b - rise + 1, gap):
        for colour, width in ((ink, 8), (rgba(PAL["panel_light"]), 4)):
            d.line([(l, y + rise), (mid, y), (r, y + rise)], fill=colour, width=width, joint="curve")
    l, t, r, b = BAR_TURTLE
    img.alpha_composite(turtle_pic(r - l, b - t, facing=1), (l, t))
