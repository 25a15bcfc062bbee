"""Where the heroine's hands hold what she carries: the grips fitted to the
carried pictures when walking, working, serving and holding."""

import functools

import numpy as np
from PIL import Image

import carried
import footwear as FW
from heroine_limbs import HERO_H, HERO_HOT, HERO_W, _side
from heroine_figure import heroine


RUN_VIEW = {0: 0, 1: 3, 2: 1, 3: 4, 4: 2}


# The game draws what her hands carry at places of its own, by direction
# (0 down .. 7 down-left) and hand, in her box (see carried.py). Where the
# arms layers that play with full hands would hold them with no pictures to
# go by: the middle of what every carried picture of that hand and direction
# covers, a little above its bottom. fit_grip moves the hand from there to
# where it shows on them.
ITEM_GRIPS = [[(21, 115), (52, 118), (75, 108), (81, 93), (59, 73), (28, 77), (3, 84), (-4, 102)],
              [(58, 115), (80, 103), (75, 85), (53, 78), (23, 73), (2, 93), (3, 108), (24, 118)]]
# The game's offsets of the walking layers by direction, and of a clip that
# shows the straight-down or straight-up frames mirrored; and of the holding
# clips, plain and mirrored.
WALK_OFFSETS = [(-112, -25), (-114, -26), (-115, -25), (-112, -23), (-111, -21), (-105, -23), (-106, -24),
                (-108, -25)]
WALK_MIRRORED = {0: (-108, -25), 4: (-107, -21)}
HOLD_OFFSET, HOLD_MIRRORED = (-111, -25), (-107, -25)


def _in_cell(box, offset, mirrored):
    """Where a point of her box lies in a frame cell drawn at the offset."""
    x0, y0 = offset[0] + HERO_HOT[0], offset[1] + HERO_HOT[1]
    if mirrored:
        return x0 + HERO_W - 1 - box[0], box[1] - y0
    return box[0] - x0, box[1] - y0


# Where the atlases of the carried pictures are read from: the data set being
# written (build sets it), whose images are made before the animations.
ATLAS_DIR = None
# Half the size of a closed hand in the cell, and how near its middle must
# come to a carried picture for the fingers to lie on it.
HAND_R = 5
# How far from its middle her hand shows skin, how near a carried picture
# that skin comes where it holds it, and how far her hand reaches from her
# shoulder.
HAND_SKIN = 2
GRIP_TOUCH = 2
ARM_REACH = 52
# How much of her fist what she carries may hide.
FIST_HIDDEN = 0.4
# With both hands full, how far the skin of a hand that shows must stay from
# the other hand's picture: a hand where the two pictures meet holds
# neither. The two pictures leave less room to show a fist: how near its
# skin comes to what it holds, and how much of it the pictures may hide.
APART = 3
PAIR_TOUCH = 3
PAIR_FIST_HIDDEN = 0.7
_PAD = 48
# Walking up-right (CROPPED_WALK, and mirrored up-left) with both hands full, the game
# draws her arms a second time in front of the machine's set with this many
# pixels cut off the cell's right edge; her fist, ink line and all, reaches
# FIST_REACH from its middle and stays left of the cut.
ARMS_CROP = 15
FIST_REACH = 9
CROPPED_WALK = 3


def _disc(r):
    return [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1) if dx * dx + dy * dy <= r * r]


def _square(r):
    return [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1)]


def _shifted_sum(mask, offsets):
    """For every point, how many of the points at `offsets` from it lie in
    mask."""
    h, w = mask.shape
    m = np.pad(mask.astype(np.int32), _PAD)
    out = np.zeros((h, w), np.int32)
    for dx, dy in offsets:
        out += m[_PAD + dy:_PAD + dy + h, _PAD + dx:_PAD + dx + w]
    return out


_ATLASES = {}


def _carried_alpha(item, hand, d):
    """The opaque pixels of a carried picture: (mask, left, top) in her box."""
    rid, rect, x, y, mirrored = carried.view(item, hand, d)
    if rid not in _ATLASES:
        _ATLASES[rid] = Image.open("%s/Images/%s.png" % (ATLAS_DIR, rid.lower())).convert("RGBA")
    pic = _ATLASES[rid].crop(rect)
    if mirrored:
        pic = pic.transpose(Image.FLIP_LEFT_RIGHT)
    return np.asarray(pic.getchannel("A")) >= 128, carried.left_edge(x, pic.width, mirrored), y


def _in_cell_mask(mask, left, top, offset, mirrored):
    """A mask of her box (its top-left corner at box point (left, top)) as
    it falls on a frame cell drawn at offset, padded by _PAD all round."""
    h, w = HERO_H + 2 * _PAD, HERO_W + 2 * _PAD
    ys, xs = np.mgrid[0:h, 0:w]
    ys, xs = ys - _PAD, xs - _PAD
    x0, y0 = offset[0] + HERO_HOT[0], offset[1] + HERO_HOT[1]
    bx = (x0 + HERO_W - 1 - xs) if mirrored else (xs + x0)
    by = ys + y0
    mx, my = bx - left, by - top
    inside = (mx >= 0) & (my >= 0) & (mx < mask.shape[1]) & (my < mask.shape[0])
    out = np.zeros((h, w), bool)
    out[inside] = mask[my[inside], mx[inside]]
    return out


def fit_grip(uses, prefer, shoulder, over_arms=None, right=HERO_W - 1 - HAND_R):
    """Where in the cell one hand of a frame holds what it carries: within
    an arm's reach of its shoulder, the place from which the skin of her
    hand that shows touches as many of the pictures it may carry as can be,
    and of those places the one nearest `prefer` (a cell point).
    uses: (carrying hand, direction, offset, mirrored, state, items,
    beside) for each clip that shows the frame, beside being None or the
    (hand, items) of the other hand, whose pictures the game draws in
    the same clip: then each pair counts, and the skin that touches stays
    APART from the other picture. over_arms: a cell mask of what the game
    draws over her arms (the walking body). What she carries behind her she
    holds with a hand her body hides. right: the hand's middle lies left of
    this column."""
    if ATLAS_DIR is None:
        return prefer
    h, w = HERO_H + 2 * _PAD, HERO_W + 2 * _PAD
    skin, touch, fist = _disc(HAND_SKIN), _disc(GRIP_TOUCH), _disc(HAND_R - 1)
    missed = np.zeros((h, w), np.int32)

    def padded(mask):
        out = np.zeros((h, w), bool)
        if mask is not None:
            out[_PAD:_PAD + HERO_H, _PAD:_PAD + HERO_W] = mask
        return out
    cover = padded(over_arms)
    near = _square(APART)
    pair_touch = _disc(PAIR_TOUCH)
    for carrying, d, offset, mirrored, state, items, beside in uses:
        others = [None]
        if beside is not None:
            other_hand, other_items = beside
            others = [_in_cell_mask(*_carried_alpha(o, other_hand, d), offset, mirrored)
                      for o in other_items if not carried.behind(o, other_hand, state)] or [None]
        for item in items:
            if carried.behind(item, carrying, state):
                continue  # held by a hand her body hides
            cell = _in_cell_mask(*_carried_alpha(item, carrying, d), offset, mirrored)
            over = cover | cell
            # where skin that shows would touch the picture, and the hand
            # places that put skin there
            meets = (_shifted_sum(cell, touch) > 0) & ~over
            hidden = _shifted_sum(over, fist)
            for other in others if item != "tray" else [None]:
                if other is None:
                    held = (_shifted_sum(meets, skin) > 0) & (hidden <= FIST_HIDDEN * len(fist))
                else:
                    # the other picture hides the fist too; the pixels it
                    # shares with this one count twice, which only asks
                    # more of the fist
                    away = (_shifted_sum(cell, pair_touch) > 0) & ~over & ~other & ~(_shifted_sum(other, near) > 0)
                    held = (_shifted_sum(away, skin) > 0) & (
                        hidden + _shifted_sum(other, fist) <= PAIR_FIST_HIDDEN * len(fist))
                # the machine's tray is the largest thing she carries: its
                # hands come first, before every pair of the others
                missed += ~held * (3 * len(others) if item == "tray" else 1)
    ys, xs = np.mgrid[0:h, 0:w]
    ys, xs = ys - _PAD, xs - _PAD
    allowed = ((xs - shoulder[0]) ** 2 + (ys - shoulder[1]) ** 2 <= ARM_REACH ** 2) & (ys >= 50) & \
        (xs > HAND_R) & (xs < right)
    missed[~allowed] = 1 << 20
    ys, xs = np.nonzero(missed == missed.min())
    dist = (xs - _PAD - prefer[0]) ** 2 + (ys - _PAD - prefer[1]) ** 2
    k = int(np.argmin(dist))
    return float(xs[k] - _PAD), float(ys[k] - _PAD)


def _shoulder(view, side):
    """Her shoulder on picture side `side` as she stands upright in a view."""
    cx = HERO_W / 2
    if view == 1:
        return cx + (1 if side < 0 else 2), 85.0
    return cx + side * (14 if view in (3, 4) else 16), 85.0


def _hand_shoulder(i, d):
    """The shoulder of hand i of the walking arms facing direction d, in the
    frame as the game shows it (the directions to the left are painted
    mirrored with the hands swapped)."""
    if d <= 4:
        return _shoulder(RUN_VIEW[d], _side(i, RUN_VIEW[d]))
    x, y = _shoulder(RUN_VIEW[8 - d], _side(1 - i, RUN_VIEW[8 - d]))
    return HERO_W - 1 - x, y


CARE = tuple(carried.CARE_ITEMS)
WITH_TRAY = CARE + ("tray",)


def _grip(uses, shoulder, over_arms=None, items=CARE, beside=False, right=HERO_W - 1 - HAND_R):
    """The place in the cell where one hand of a frame holds what it
    carries (items): uses are (carrying hand, direction, offset, mirrored,
    state); beside: the other hand holds any of the care items in the same
    clips; right: as fit_grip's."""
    pts = [_in_cell(ITEM_GRIPS[hand][d], offset, mirrored) for hand, d, offset, mirrored, _ in uses]
    prefer = sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)
    return fit_grip([u + (items, (1 - u[0], CARE) if beside else None) for u in uses], prefer, shoulder, over_arms,
                    right)


# Hands placed by eye, (direction, hands, picture hand) -> cell point, where
# counting the pictures a place holds picks one that hides the hand behind
# them. Walking down, the first hand holds the big jar a little higher than
# its fitted place, where it still shows at the jar's side as her body bobs
# between the steps. Walking down and to the right (and, mirrored, down and
# to the left) with both hands full, the hands were tried on a grid round
# their fitted places against every pair the two pictures make, composed as
# the game lays them: the first hand under the near picture's edge, the
# second at the side of the far one.
PLACED_GRIPS = {(0, (True, False), 0): (27.0, 108.0), (0, (True, True), 0): (27.0, 108.0),
                (1, (True, True), 0): (89.0, 118.0), (1, (True, True), 1): (77.0, 111.0)}


@functools.lru_cache(maxsize=None)
def walk_grips(d, hands):
    """{picture hand: place} for the walking arms facing direction d with
    hands (first full, second full), as painted (before any mirroring):
    the game shows the pictures of one full hand mirrored for the other
    hand in the mirrored direction, and those of both hands mirrored in the
    directions to the left. Both hands also carry the machine's tray."""
    back = (8 - d) % 8
    mirrored_offset = WALK_MIRRORED.get(back, WALK_OFFSETS[back])
    view = RUN_VIEW[d if d <= 4 else 8 - d]
    body = heroine("walk", 0.0, view, layer="body", mirror=d > 4)
    hidden_by = np.asarray(body.getchannel("A")) >= 128
    items = WITH_TRAY if hands == (True, True) else CARE
    right = HERO_W - 1 - HAND_R
    if hands == (True, True) and d == CROPPED_WALK:
        right = HERO_W - ARMS_CROP - FIST_REACH
    out = {}
    for i in (0, 1):
        if not hands[i]:
            continue
        uses = [(i, d, WALK_OFFSETS[d], False, carried.WALK_STATES[d])]
        if hands == (True, False):
            uses.append((1, back, mirrored_offset, True, carried.WALK_STATES[back]))
        elif hands == (True, True) and d in (1, 2, 3):
            uses.append((1 - i, back, mirrored_offset, True, carried.WALK_STATES[back]))
        out[i] = PLACED_GRIPS.get((d, hands, i)) or _grip(uses, _hand_shoulder(i, d), hidden_by, items,
                                                         beside=hands == (True, True), right=right)
    if d <= 4:
        return out
    # painted as the mirror of the matching right-hand view, hands swapped
    return {1 - i: (HERO_W - 1 - x, y) for i, (x, y) in out.items()}


@functools.lru_cache(maxsize=None)
def work_grips():
    """{picture hand: place} for the quick reach into a tank with the other
    hand full: the second hand's picture facing down, and the first hand's
    where the game mirrors the frames."""
    return {1: _grip([(1, 0, (-114, -25), False, carried.USING), (0, 0, (-104, -25), True, carried.USING)],
                     _shoulder(0, 1))}


# Serving the pet with the other hand full, the game draws what that hand
# holds behind her, facing up, where it shows beside her chest: the hand
# holds it from below, out at her side.
SERVE_GRIP = (28.0, 100.0)


def serve_grips():
    """{picture hand: place} for serving the pet with the other hand full."""
    return {0: SERVE_GRIP}


@functools.lru_cache(maxsize=None)
def hold_grips(hands):
    """{picture hand: place} for the standing clips that hold what the hands
    carry, the one-handed frames also shown mirrored for the other hand;
    both hands also hold the machine's tray."""
    items = WITH_TRAY if hands == (True, True) else CARE
    out = {}
    for i in (0, 1):
        if hands[i]:
            uses = [(i, 0, HOLD_OFFSET, False, carried.STANDING)]
            if hands == (True, False):
                uses.append((1, 0, HOLD_MIRRORED, True, carried.STANDING))
            out[i] = _grip(uses, _shoulder(0, _side(i, 0)), items=items)
    return out


def walk_layer(layer, hands_for=lambda run: (False, False), first_run=0):
    """plan(frame) for a walking layer whose frames are runs of 15, run
    first_run + frame // 15 being the direction (5-7 face left)."""
    def plan(f):
        run = first_run + f // 15
        ph = FW.walk_pose(f)
        hands = hands_for(run)
        grips = walk_grips(run, hands) if layer == "arms" else None
        if run <= 4:
            view = RUN_VIEW[run]
            return (layer, view, ph, hands), (lambda: heroine("walk", ph / FW.WALK_POSES, view, layer=layer,
                                                              hands=hands, grips=grips))
        # facing left: the mirror of the matching right-hand run with the hands swapped
        view = RUN_VIEW[8 - run]
        sw = (hands[1], hands[0])
        return (layer, "L", view, ph, hands), (lambda: heroine("walk", ph / FW.WALK_POSES, view, layer=layer,
                                                                 hands=sw, mirror=True, grips=grips))
    return plan


# While she walks behind the counter the game cuts 15 pixels off the right
# of her walking arms' frames.
