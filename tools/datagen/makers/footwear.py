"""The heroine's footwear clips: which cells of the two footwear sheets each
clip of her figure visits, where the game cuts them, and where the cut cell is
drawn in her box. The painter fills just those cells with shoes under her
feet, and the data check proves that every cell it cuts shows them there."""

import math

# Her box is 83 x 256; the soles rest on this band of it.
FEET_Y = (205, 235)
SOLE_Y = 222

STILL = (0, 72, 57, 86)  # left, right, top, bottom on the large sheet
# Where the figure draws the stills in her box: the top of each (its left
# edge is of no matter here).
STILL_TOPS = {1: (224, 224, 224, 223, 224), 2: (224, 224, 224, 223, 224), 3: (225, 224, 224, 223, 224)}


def clip(sheet, offset, mirrored, cell, origin, start, end, grid, shift=0):
    """One clip: sheet 1 (small) or 2 (large), its draw offset in her box,
    cell w x h, grid origin, start and end cells (column, row), grid columns x
    rows and the upward shift of column 0's cells."""
    return {"sheet": sheet, "offset": offset, "mirrored": mirrored, "cell": cell,
            "origin": origin, "start": start, "end": end, "grid": grid, "shift": shift}


# Her figure's middle lies this far right of the x offset of the figure
# layer a clip plays with (the frames' hot spot plus half the cell: see
# heroine_limbs.HERO_HOT and HERO_W), mirrored or not.
FIGURE_MIDDLE = 95 + 110 // 2
# The x offset of the figure layer that plays with each footwear clip, in the
# order of clips(): the standing clips (rest, glance, holding, holding
# mirrored, the two quick reaches, mirrored, mirrored again, serving,
# serving mirrored, the long work) and the sixteen walking clips (direction
# 0-7 with a free or a full first hand, then the same with only the second
# hand full). Where one footwear clip serves two figure clips (the quick
# reaches) it takes the middle of their offsets.
STAND_BODY_X = [-108, -108, -111, -107, -111.5, -106, -104, -105, -107, -109]
WALK_BODY_X = [-112, -114, -115, -112, -111, -105, -106, -108,
               -108, -114, -115, -112, -107, -105, -106, -108]
# The y offsets of the same figure clips: her soles stand FIGURE_SOLE below
# the top of the figure's cell, which lies FIGURE_TOP below the offset.
STAND_BODY_Y = [-30, -30, -25, -25, -24, -23, -25, -25, -25, -27]
WALK_BODY_Y = [-25, -26, -25, -23, -21, -23, -24, -25] * 2
FIGURE_SOLE = 225
FIGURE_TOP = 22
# How far the pair's middle may stand from her figure's: footwear clips that
# share cells take the mean of their places.
FEET_SLACK = 6


# Her view in each walking direction 0-7 (see heroine_grips.RUN_VIEW: 0 front, 1
# side, 2 back, 3 and 4 three-quarter), and how far each foot stands from her
# middle: the legs part and close from the front and the back, and stride
# forward and back in the other views.
WALK_VIEWS = [0, 3, 1, 4, 2, 4, 1, 3]
STRIDE = {0: 3.5, 1: 15.0, 2: 3.5, 3: 10.5, 4: 10.5}
FOOT_APART = 11
# A walking run of 15 frames is two strides; each frame shows the nearest of
# WALK_POSES poses of one stride.
WALK_POSES = 8
# How high the foot that swings forward is lifted at the middle of its swing
# (the front and back views lift it higher: the step is seen in it alone),
# and how far her body rises between the steps.
LIFT = {0: 6.0, 1: 4.0, 2: 6.0, 3: 5.0, 4: 5.0}
BOB = 2.0


def walk_pose(k):
    """The pose of one stride (0 .. WALK_POSES - 1) that walking frame k shows."""
    return int(round(2 * WALK_POSES * (k % 15) / 15.0)) % WALK_POSES


def gait(view, pose):
    """Her feet in walking pose `pose` seen in `view`: for the foot on the
    picture's left and the other, (x offset from her middle, lift), and how
    far her body rises. From the side the leg on the picture's right leads:
    it swings forward through the first half of the stride."""
    turn = 2 * math.pi * pose / WALK_POSES
    s, c = math.sin(turn), math.cos(turn)
    lifts = (LIFT[view] * max(0.0, -c), LIFT[view] * max(0.0, c))
    if view in (0, 2):
        # from the front the swinging foot is drawn in under her a little
        return ((-FOOT_APART + STRIDE[view] * max(0.0, -c), lifts[0]),
                (FOOT_APART - STRIDE[view] * max(0.0, c), lifts[1])), BOB * abs(c)
    return ((-STRIDE[view] * s, lifts[0]), (STRIDE[view] * s, lifts[1])), BOB * abs(c)


def foot_offsets(number, k):
    """The two feet's x offsets from her middle in cell k of footwear clip
    `number`: apart as she stands, or where the walking frame k puts them."""
    return tuple(x for x, _ in feet(number, k))


def feet(number, k):
    """(x offset from her middle, lift) of both feet in cell k of footwear
    clip `number`."""
    walking = number - len(STAND_BODY_X)
    if walking < 0:
        return (-FOOT_APART, 0.0), (FOOT_APART, 0.0)
    return gait(WALK_VIEWS[walking % 8], walk_pose(k))[0]


def clip_view(number):
    """The view her feet are seen in while footwear clip `number` plays."""
    walking = number - len(STAND_BODY_X)
    return 0 if walking < 0 else WALK_VIEWS[walking % 8]


def feet_middle(number):
    """The x of her feet's middle in her box while footwear clip `number`
    plays."""
    return (STAND_BODY_X + WALK_BODY_X)[number] + FIGURE_MIDDLE


def clips(level):
    """The footwear clips of both layers for footwear level 1 to 3."""
    boots = level == 3
    rest = dict(cell=(72, 32), origin=(0, 0), start=(0, 2), end=(1, 0), grid=(2, 31), shift=-22)
    out = [clip(2, (5, 195 if boots else 194), False, **rest)]
    if boots:
        out.append(clip(2, (1, 196), False, (85, 58), (72, 0), (0, 0), (2, 15), (3, 17), -32))
    else:
        out.append(clip(2, (2, 196), False, (83, 56), (72, 0), (0, 1), (2, 14), (3, 18), 24))
    single = dict(start=(0, 0), end=(0, 0), grid=(1, 1))
    out += [clip(1, (15, 199), False, (59, 56), (0, 57), **single),
            clip(1, (9, 199), False, (59, 56), (0, 57), **single),
            clip(2, (5, 194), False, **rest),
            clip(2, (81, 193), True, **rest),
            clip(2, (77, 194), True, **rest),
            clip(1, (14, 190), False, (58, 56), (0, 0), **single),
            clip(1, (74, 190), True, (58, 56), (0, 0), **single),
            clip(2, (6, 191), False, (69, 56), (0, 0), **single)]
    kinds = [
        dict(sheet=1, cell=(61, 96), origin=(181, 0), start=(0, 0), end=(2, 4), grid=(3, 5)),
        dict(sheet=2, cell=(118, 94), origin=(469 if boots else 465, 0), start=(0, 3), end=(1, 6),
             grid=(2, 11), shift=11 if boots else 102),
        dict(sheet=2, cell=(130, 87 if boots else 85), origin=(588 if boots else 584, 0), start=(0, 7),
             end=(1, 10), grid=(2, 11), shift=-48 if boots else -61),
        dict(sheet=2, cell=(113, 90), origin=(242, 0), start=(0, 10) if boots else (0, 9),
             end=(2, 2) if boots else (2, 1), grid=(3, 11), shift=-27 if boots else -31),
        dict(sheet=1, cell=(60, 84), origin=(0, 0), start=(0, 2), end=(2, 4), grid=(3, 6),
             shift=56 if boots else 54),
    ]
    walk = [(0, (11, 175), False), (1, (-9, 171), False), (2, (-12, 166), False), (3, (-6, 170), False),
            (4, (11, 178), False), (3, (89, 171), True), (2, (92, 166), True), (1, (88, 171), True),
            (0, (69, 175), True), (1, (-10, 171), False), (2, (-13, 166), False), (3, (-6, 171), False),
            (4, (71, 178), True), (3, (88, 170), True), (2, (91, 166), True), (1, (87, 171), True)]
    boots_offsets = {3: (-10, 170), 11: (-10, 170), 5: (93, 170), 6: (93, 166), 7: (87, 171),
                     13: (92, 170), 15: (86, 171)}
    for n, (kind, offset, mirrored) in enumerate(walk):
        if boots and n in boots_offsets:
            offset = boots_offsets[n]
        out.append(clip(offset=offset, mirrored=mirrored, **kinds[kind]))
    return out


def visited(c):
    """The cells a clip shows, stepping down the rows and on to the next
    column, from its start cell to its end cell."""
    columns, rows = c["grid"]
    col, row = c["start"]
    cells = [(col, row)]
    for _ in range(columns * rows):
        if (col, row) == tuple(c["end"]):
            break
        row += 1
        if row >= rows:
            row, col = 0, col + 1
        if col >= columns:
            col = 0
        cells.append((col, row))
    return cells


def cut(c, cell):
    """The rectangle (left, right, top, bottom) the game cuts for a cell."""
    w, h = c["cell"]
    col, row = cell
    shift = c["shift"] if col == 0 else 0
    left = c["origin"][0] + col * w
    top = c["origin"][1] + row * h - shift
    return left, left + w, top, top + h


def to_box(c, x, y):
    """Where pixel (x, y) of a cut cell lands in her box."""
    ox, oy = c["offset"]
    return (ox - x if c["mirrored"] else ox + x), oy + y


def sole_places(level):
    """Where the shoes' soles sit in each cell the clips of `level` cut:
    {(sheet, cut rectangle): (middle x, sole y, the two feet as (x offset,
    lift), the view)}.
    A cell that several clips cut takes the mean of the middles they want
    (their feet stand alike: the clips sharing a cell show one pose)."""
    want = {}
    for number, c in enumerate(clips(level)):
        w, h = c["cell"]
        ox, oy = c["offset"]
        centre = feet_middle(number)
        x = (ox - centre) if c["mirrored"] else (centre - ox)
        sole = FIGURE_SOLE + FIGURE_TOP + (STAND_BODY_Y + WALK_BODY_Y)[number]
        y = max(12, min(h - 1, sole - oy))
        for k, cell in enumerate(visited(c)):
            # a mirrored clip mirrors the cell and the figure alike: the
            # cell shows the feet as the unmirrored picture has them
            pair = feet(number, k)
            want.setdefault((c["sheet"],) + cut(c, cell), []).append((x, y, w, pair, clip_view(number)))
    return {key: (max(22, min(ws[0][2] - 22, sum(p[0] for p in ws) / len(ws))), min(p[1] for p in ws), ws[0][3],
                  ws[0][4]) for key, ws in want.items()}
