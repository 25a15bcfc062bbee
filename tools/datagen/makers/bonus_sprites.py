"""The bonus level's creatures and score bar, placed where the game draws and
clicks them. The game draws a frame at its creature's position + the clip's
offset + the frame's hot spot; the hot spots here are chosen so that each
picture lands on its creature's click box; a gull shows everything, the
turtle it carries too, inside its box. check_bonus.py checks the result,
the gull's against the game's own sources."""

import functools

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
GULL_SIZE = (100, 70)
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
# Carrying, the gull's body lies this far below the turtle's middle: the
# turtle rides on its back, the gull drawn over its lower edge, and even the
# wings' upstroke stays below the box's top edge.
GULL_BELOW = 18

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


def carried_middle(height, upside_down):
    """The middle row of the carried turtle's paint drawn at `height`."""
    painted = (CARRIED_PAINT_TOP + CARRIED_SIZE[1]) / 2
    return height - painted if upside_down else height + painted


def grab_middle(frame):
    """The turtle's middle in a frame of the grab; out of sight in frame 4,
    the gull goes halfway between its places before and after."""
    if GRAB_HEIGHTS[frame] < -CARRIED_SIZE[1]:
        return (grab_middle(frame - 1) + grab_middle(frame + 1)) / 2
    return carried_middle(GRAB_HEIGHTS[frame], frame < GRAB_UPSIDE_DOWN)


def gull_centre_left():
    """The gull's picture is centred over the carried turtle."""
    return CARRY_X + CARRIED_SIZE[0] // 2 - GULL_SIZE[0] // 2


@functools.lru_cache(maxsize=None)
def painted_rows(gull_pic, phase, dive):
    """The first and last row + 1 of a gull picture that hold paint."""
    _, top, _, bottom = gull_pic(*GULL_SIZE, phase, dive).getchannel("A").getbbox()
    return top, bottom


def gull_top(middle, rows):
    """The top of a gull cell whose body lies GULL_BELOW under a carried
    turtle's middle, moved as little as keeps its paint (rows) inside the
    click box: the gull plunges over the turtle where it is low."""
    top = middle + GULL_BELOW - GULL_SIZE[1] // 2
    return min(max(top, GULL_BOX[2] - rows[0]), GULL_BOX[3] - rows[1])


def gull_1_hot(frame, rows=(0, GULL_SIZE[1])):
    """rows: the first and last row + 1 of the frame's picture that hold
    paint (by default its whole cell)."""
    if frame <= GULL_1_CLIPS["carry"][1]:
        _, _, ox, oy = GULL_1_CLIPS["carry"]
        middle = carried_middle(CARRY_Y + CARRY_SWING[frame], False)
        return gull_centre_left() - ox, gull_top(middle, rows) - oy
    # gliding inside the click box
    _, _, ox, oy = GULL_1_CLIPS["glide"]
    return 50 - ox, 30 - oy


def gull_2_hot(frame, rows=(0, GULL_SIZE[1])):
    _, _, ox, oy = GULL_2_CLIPS["grab"]
    if frame < len(GRAB_HEIGHTS):
        return gull_centre_left() - ox, gull_top(grab_middle(frame), rows) - oy
    if frame < GULL_2_CLIPS["fly"][0]:
        # splashing after a missed dive, at the water
        return gull_centre_left() - ox, 60 - oy
    _, _, ox, oy = GULL_2_CLIPS["fly"]
    return 50 - ox, 30 - oy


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


def gull_sheets(sheet_class, gull_pic):
    one = sheet_class("g1")
    for f in range(GULL_1_CLIPS["glide"][1] + 1):
        ph = f % 6
        cell = one.cell(("g", ph), lambda ph=ph: gull_pic(*GULL_SIZE, ph / 6.0))
        one.frame(cell, *gull_1_hot(f, painted_rows(gull_pic, ph / 6.0, False)))
    two = sheet_class("g2")
    for f in range(GULL_2_CLIPS["fly"][1] + 1):
        dive = f < GULL_2_CLIPS["fly"][0]
        ph = f % 6
        cell = two.cell(("g", ph, dive), lambda ph=ph, dive=dive: gull_pic(*GULL_SIZE, ph / 6.0, dive))
        two.frame(cell, *gull_2_hot(f, painted_rows(gull_pic, ph / 6.0, dive)))
    return one, two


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
