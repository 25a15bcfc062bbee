"""The heroine's figure in every pose, phase, direction and layer."""

import math

from PIL import Image, ImageDraw

import footwear as FW
from common import PAL, rgba, shade, new
from frame_sheet import INK
from heroine_limbs import (ANKLE, HERO_H, HERO_W, SOLE_Y, WORKING_SIDE, _elbow, _hand, _posture, _side, _tapered,
                           outlined)


# Feeding a tank she stands behind: the hand that brought the food holds
# its shaker out beside her skirt, over the water, and tips it, a quarter
# of the clip at a time: how far it leans out (degrees) and how high the
# hand is. From the third quarter on the flakes fall.
FEED_REACH = 32
FEED_TILT = (25, 75, 125, 125)
FEED_HAND_Y = (118, 114, 110, 110)
FEED_FLAKES = ((), (), ((0, 3), (-2, 8), (1, 13), (-1, 18)),
               ((1, 4), (-1, 10), (2, 16), (-2, 22), (0, 29), (1, 36)))


# Where the shaker's lid begins, from the hand along the shaker.
SHAKER_LID = 12


def _feed_quarter(phase):
    return int(round(phase * 4)) % 4


def _shaker(d, k, centre, outward, tilt):
    """A shaker of fish food held round its foot, leaning `tilt` degrees
    out towards `outward` (-1 the picture's left): a glass showing its
    flakes, which have slid to the lid once it leans past level, and a red
    lid pierced with holes."""
    t = math.radians(tilt)
    ax, ay = outward * math.sin(t), -math.cos(t)   # from the bottom to the lid
    bx, by = math.cos(t), outward * math.sin(t)    # across
    cx, cy = centre

    def quad(s0, s1, w):
        return [((cx + ax * s + bx * ww) * k, (cy + ay * s + by * ww) * k)
                for s, ww in ((s0, -w), (s0, w), (s1, w), (s1, -w))]
    line = max(1, int(round(1.2 * k)))
    d.polygon(quad(-4, SHAKER_LID, 5.5), fill=rgba(PAL["foam"]), outline=INK, width=line)
    flakes = (-3, 4) if tilt < 90 else (5, SHAKER_LID - 1)
    d.polygon(quad(flakes[0], flakes[1], 4.4), fill=rgba(PAL["orange"]))
    d.polygon(quad(SHAKER_LID, SHAKER_LID + 3.5, 6.1), fill=rgba(PAL["red"]), outline=INK, width=line)
    for w in (-2.8, 0, 2.8):
        x, y = cx + ax * (SHAKER_LID + 2) + bx * w, cy + ay * (SHAKER_LID + 2) + by * w
        d.ellipse([(x - 0.6) * k, (y - 0.6) * k, (x + 0.6) * k, (y + 0.6) * k], fill=INK)


def _falling_flakes(img, mouth, offsets, mirror):
    """Flakes falling from the shaker's mouth, painted on the finished cell:
    an ink rim one pixel wide, not the figure's outline."""
    d = ImageDraw.Draw(img)
    for dx, dy in offsets:
        x, y = int(round(mouth[0] + dx)), int(round(mouth[1] + dy))
        if mirror:
            x = HERO_W - 1 - x
        d.rectangle([x - 1, y - 1, x + 2, y + 2], fill=INK)
        for px, py in ((x - 1, y - 1), (x + 2, y - 1), (x - 1, y + 2), (x + 2, y + 2)):
            img.putpixel((px, py), (0, 0, 0, 0))
        d.rectangle([x, y, x + 1, y + 1], fill=rgba(PAL["orange"]))


def heroine(pose, phase=0.0, direction=0, hold=0, layer="all", hands=None, outline=True, mirror=False, grips=None,
            look=None):
    """pose: 'stand', 'walk', 'work' (a quick reach into a tank), 'scrub' (the
    long work: the arm circling at chest height), 'serve' (bent towards the
    pet, the open serving hand held out), 'cheer', 'glance', 'hold'; direction 0
    down, 1 side (facing right), 2 up, 3 down and to the right, 4 up and to
    the right.
    layer: 'all' the whole figure; 'body' without arms and rear hair; 'arms'
    the arms alone; 'back' the hair behind her head; 'front' the working arm
    alone; 'nofront' everything but the working arm.
    hands: (first, second) held flags for the arms; the first hand is the
    left one on the picture when she faces down.
    outline: False leaves off the ink line around the figure and its light.
    mirror: the figure facing the other way, lit like every other.
    grips: {hand: (x, y)} where a full hand holds what it carries, in
    pixels of the cell (before mirroring): the game draws the carried
    pictures at places of its own, and her hands go there.
    look: another person drawn with her figure: hair (colour), short (hair),
    top (the colour of a dress, or of a shirt over trousers), trousers
    (their colour), build (how much broader than she is) and bow (her
    ribbon); the comics' people. Their extras: bald (grey tufts over the
    ears, the crown bare), bun (hair knotted on top), glasses, moustache
    (its colour), collar ('sailor' hers, 'shirt' a shirt's points, 'round'
    a plain neckline, 'cardigan' open over a shirt), shirt (the colour
    under the cardigan and of the collar's points), belt ('sash' hers,
    'belt' a leather one, None), sleeve ('puff' hers, 'short', 'long'),
    hem (where a top over trousers ends), lashes, stoop (how far the
    head sinks between rounded shoulders), hat (a party hat's colour) and
    skin (its colour).
    Walking, phase is the pose of one stride: footwear.gait tells where
    her feet are, and the footwear sheets put her shoes there."""
    if hands is None:
        hands = (True, True) if (pose == "hold" or hold) else (False, False)
    with_body = layer in ("all", "body", "nofront")
    # holding with no carried pictures to meet (the comics' panels), from
    # the side: a parcel in her arms
    parcel = pose == "hold" and not grips and direction == 1 and layer == "all"
    with_back = layer in ("all", "back", "nofront")
    view = direction
    swing = math.sin(phase * 2 * math.pi)
    kit = dict(dict(hair=PAL["hair"], short=False, top=(40, 150, 210), trousers=None, build=1.0, bow=True,
                    bald=False, bun=False, glasses=False, moustache=None, collar="sailor", shirt=PAL["white"],
                    belt="sash", sleeve="puff", hem=None, lashes=True, stoop=0.0, hat=None, skin=PAL["skin"]),
               **(look or {}))
    short, trousers = kit["short"], kit["trousers"]
    skin, hair = rgba(kit["skin"]), rgba(kit["hair"])
    hair_dark, hair_light = rgba(shade(kit["hair"], 0.72)), rgba(shade(kit["hair"], 1.45))
    dress_rgb = kit["top"]
    dress, fold = rgba(dress_rgb), rgba(shade(dress_rgb, 0.8))
    sash = rgba((20, 90, 150) if look is None else shade(dress_rgb, 0.55))
    trim, bow = rgba(PAL["foam"]), rgba(PAL["coral"])
    hem_y = (kit["hem"] or 128.0) if trousers else 171.0
    # Everything below is in pixels of the finished cell; paint scales by k.
    cx = HERO_W / 2
    hy = HERO_H * (0.18 if pose == "serve" else 0.16)  # bowed to the bowl when serving
    hy += 7 + kit["stoop"]   # her head sits down on a short neck
    r = 20.0
    shoulder_y = 85.0
    turned = view in (1, 3, 4)
    (shift_x, shift_y), tilt, head_tilt, weight = _posture(pose, phase, view)
    waist = (cx, 108.0)
    neck = (cx + (1.5 if turned else 0), hy + 0.9 * r)

    def body_at(p):
        """Where point p of the upright body lies once it is tilted about
        her waist and shifted."""
        a = math.radians(tilt)
        dx, dy = p[0] - waist[0], p[1] - waist[1]
        return (waist[0] + dx * math.cos(a) + dy * math.sin(a) + shift_x,
                waist[1] - dx * math.sin(a) + dy * math.cos(a) + shift_y)

    def upright_shoulders():
        if view == 1:
            return {-1: (cx + 1, shoulder_y), 1: (cx + 2, shoulder_y)}
        spread = 14 if view in (3, 4) else 16
        # rounded shoulders droop and come in a little
        droop = 0.4 * kit["stoop"]
        return {side: (cx + side * (spread - 0.3 * droop), shoulder_y + droop) for side in (-1, 1)}

    def shoulders():
        return {side: body_at(p) for side, p in upright_shoulders().items()}

    def loose(side, x, y):
        """A hanging hand at (x, y) of the upright body, carried along
        with its shoulder."""
        (ux, uy), (sx, sy) = upright_shoulders()[side], shoulders()[side]
        return x + sx - ux, y + sy - uy

    def hand_place(i, side):
        """Where hand i (on picture side `side`) is, or None when the layer
        leaves that arm out."""
        working = pose in ("work", "scrub", "serve") and side == WORKING_SIDE[pose if pose == "work" else "serve"]
        if (layer == "front" and not working) or (layer == "nofront" and working):
            return None
        ax = cx + side * 22
        if pose == "scrub" and working:
            # wiping the tank's front glass below its rim, the arm reaching
            # down over it
            turn = phase * 2 * math.pi
            return cx + 18 + 11 * math.cos(turn), 130 + 8 * math.sin(turn)
        if parcel:
            # the far hand on the parcel's far edge, the near one under it
            return (cx + 36, 104) if side == 1 else (cx + 20, 125)
        if pose == "serve" and working:
            # handing the pet its treat: the open hand held out at her
            # waist, offered and drawn back a little
            return ax + 21 + 1.0 * swing, 117 - 1.5 * swing
        if pose == "work" and working:
            return cx + side * FEED_REACH, FEED_HAND_Y[_feed_quarter(phase)]
        if pose == "cheer" or working:
            return ax + side * 13.2, 31.4 + 10.5 * swing
        if hands[i] and grips and i in grips:
            return grips[i]
        if hands[i] and pose == "hold":
            # held in front of her, where the carried pictures facing down
            # lie (x 4-72, y 90-126 of her box, the mirrored pose included)
            return cx + side * 19.8, 110
        if hands[i]:
            return ax + side * 13.2, 110
        if pose == "walk":
            # the arms swing against the legs: the leg on the picture's
            # right side steps out (or forward) while the left arm does
            fwd = -side * swing
            if view == 1:
                a = math.radians(12 + (24 if fwd > 0 else 38) * fwd)
                sx, sy = shoulders()[side]
                ex, ey = sx + 25 * math.sin(a), sy + 25 * math.cos(a)
                b = a + math.radians(30 - 12 * abs(fwd) if fwd < 0 else 30 - 12 * fwd)
                return ex + 23 * math.sin(b), ey + 23 * math.cos(b)
            if view in (3, 4):
                return loose(side, cx + side * 25 + 6 * fwd, 129 - 6 * max(fwd, 0))
            return loose(side, cx + side * (27 - 2 * max(fwd, 0) + 2 * max(-fwd, 0)), 130 - 9 * max(fwd, 0) + 2 * max(-fwd, 0))
        return loose(side, cx + side * 27, 131 + 1.5 * swing)

    def parcel_box(d, k):
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        card = rgba((196, 150, 96))
        d.rectangle(P_([(cx + 8, 100), (cx + 40, 127)]), fill=card, outline=INK, width=max(1, int(1.5 * k)))
        d.polygon(P_([(cx + 8, 100), (cx + 14, 94), (cx + 46, 94), (cx + 40, 100)]), fill=rgba(shade((196, 150, 96), 1.2)),
                  outline=INK, width=max(1, int(1.5 * k)))
        d.polygon(P_([(cx + 40, 100), (cx + 46, 94), (cx + 46, 121), (cx + 40, 127)]), fill=rgba(shade((196, 150, 96), 0.8)),
                  outline=INK, width=max(1, int(1.5 * k)))
        d.line(P_([(cx + 24, 100), (cx + 24, 127)]), fill=rgba((230, 210, 160)), width=max(1, int(3 * k)))

    def arms(d, k):
        # Hands stay outside the dress: the game lays the arm layer under the body.
        order = (1, -1) if view == 1 else (-1, 1)  # the far arm first
        for n, side in enumerate(order):
            if parcel and n == 1:
                parcel_box(d, k)
            i = 0 if side == _side(0, view) else 1
            hand = hand_place(i, side)
            if hand is None:
                continue
            sh = shoulders()[side]
            bend = -1 if view == 1 else side
            if pose in ("walk", "stand", "glance") and not hands[i]:
                # a loose arm: the elbow a little out and back, bent more
                # as the arm swings forward
                mx, my = (sh[0] + hand[0]) / 2, (sh[1] + hand[1]) / 2
                fwd = max(0.0, -side * swing) if pose == "walk" else 0.0
                elbow = (mx + bend * (3.5 + 2.5 * fwd), my - 1) if view != 1 else (mx - 3, my)
            elif hands[i] and view in (0, 2) and pose in ("walk", "hold"):
                # carrying, seen from the front or the back: the arm hangs
                # at her side with the elbow a little out, the hand round
                # what it holds
                elbow = (sh[0] + (hand[0] - sh[0]) * 0.55 + side * 4.0, sh[1] + (hand[1] - sh[1]) * 0.6)
            else:
                elbow = _elbow(sh, hand, bend)
            # the forearm ends at the wrist, short of the hand's middle
            fx, fy = hand[0] - elbow[0], hand[1] - elbow[1]
            n = math.hypot(fx, fy) or 1.0
            wrist = (hand[0] - fx / n * 3.5, hand[1] - fy / n * 3.5)
            _tapered(d, k, [sh, elbow, wrist], [4.2, 3.3, 2.5], skin)
            sleeve(d, k, sh, elbow, wrist)
            feeding = pose == "work" and side == WORKING_SIDE["work"]
            if feeding:
                _shaker(d, k, hand, side, FEED_TILT[_feed_quarter(phase)])
            _hand(d, k, wrist, elbow, bool(hands[i]) or feeding, skin)

    def sleeve(d, k, sh, elbow, wrist):
        """A shirt's sleeve over the arm: to the elbow's middle or, long, to
        a cuff at the wrist."""
        if kit["sleeve"] == "long":
            cuff = (elbow[0] + (wrist[0] - elbow[0]) * 0.88, elbow[1] + (wrist[1] - elbow[1]) * 0.88)
            _tapered(d, k, [sh, elbow, cuff], [5.2, 4.3, 3.7], dress)
            d.line([(elbow[0] * k, elbow[1] * k), (((elbow[0] + cuff[0]) / 2) * k, ((elbow[1] + cuff[1]) / 2) * k)],
                   fill=fold, width=max(1, int(k)))
        elif kit["sleeve"] == "short":
            end = (sh[0] + (elbow[0] - sh[0]) * 0.6, sh[1] + (elbow[1] - sh[1]) * 0.6)
            _tapered(d, k, [sh, end], [5.4, 4.9], dress)

    def sleeves(d, k):
        if kit["sleeve"] != "puff":
            return
        for sx, sy in (shoulders()[1],) if view == 1 else shoulders().values():
            d.ellipse([(sx - 7.5) * k, (sy - 7) * k, (sx + 7.5) * k, (sy + 6.5) * k], fill=dress, outline=INK, width=int(1.5 * k))
            d.arc([(sx - 6) * k, (sy - 1) * k, (sx + 6) * k, (sy + 5.5) * k], 20, 160, fill=trim, width=max(1, int(k)))

    def back_hair(d, k):
        E = lambda l, t, rr, b, c: d.ellipse([l * k, t * k, rr * k, b * k], fill=c)
        if kit["bun"]:
            bx = cx + (0.1 * r if view != 1 else -0.45 * r)
            d.ellipse([(bx - 0.5 * r) * k, (hy - 1.55 * r) * k, (bx + 0.5 * r) * k, (hy - 0.6 * r) * k], fill=hair,
                      outline=INK, width=max(1, int(1.4 * k)))
            d.arc([(bx - 0.3 * r) * k, (hy - 1.4 * r) * k, (bx + 0.1 * r) * k, (hy - 1.0 * r) * k], 180, 270,
                  fill=hair_light, width=max(1, int(1.2 * k)))
        if kit["bald"]:
            return
        if view in (2, 4):
            E(cx - 1.12 * r, hy - 1.12 * r, cx + 1.12 * r, hy + (0.55 if short else 1.15) * r, hair)
            return
        if short:
            return
        if view == 1:
            E(cx - 1.15 * r, hy - 1.1 * r, cx + 0.7 * r, hy + 0.85 * r, hair)
            d.polygon([((cx - 1.15 * r) * k, hy * k), ((cx - 0.35 * r) * k, (hy + 0.4 * r) * k),
                       ((cx - 0.4 * r) * k, (hy + 1.75 * r) * k), ((cx - 1.05 * r) * k, (hy + 1.95 * r) * k)], fill=hair)
            return
        shift = -0.15 * r if view == 3 else 0
        E(cx - 1.12 * r + shift, hy - 1.12 * r, cx + 1.12 * r + shift, hy + 0.5 * r, hair)
        # locks falling to her shoulders on either side of the neck, never under the chin
        for side in (-1, 1):
            width = 1.0 if view == 0 or side == -1 else 0.6
            outer, inner = cx + side * 1.1 * r + shift, cx + side * (1.1 - 0.5 * width) * r + shift
            d.polygon([(outer * k, (hy - 0.2 * r) * k), (inner * k, hy * k), (inner * k, (hy + 1.55 * r) * k),
                       ((outer + side * 0.12 * r) * k, (hy + 1.7 * r) * k)], fill=hair)
            E(min(inner, outer + side * 0.12 * r), hy + 1.45 * r, max(inner, outer + side * 0.12 * r), hy + 1.85 * r, hair)

    def legs(d, W, H):
        # from the front they part and close, from the side and the
        # three-quarter views they stride forward and back; the ankles stand
        # where the footwear sheets put her shoes, the hips follow the body
        k = W / HERO_W
        if pose == "walk":
            feet = FW.gait(view, phase * FW.WALK_POSES)[0]
        else:
            feet = FW.feet(0, 0)
        # the far leg first: from the side the one on the picture's left
        for side in (-1, 1):
            dx, lift = feet[0 if side == -1 else 1]
            if pose == "walk" and view in (1, 3, 4):
                hip_x = cx + side * 4.4
            else:
                hip_x = cx + side * 8.8
            hip = (hip_x + shift_x, HERO_H * 0.6 + shift_y)
            ankle = (cx + dx, SOLE_Y - lift - ANKLE)
            # the free leg bends at the knee, towards the other one; a lifted
            # foot bends its knee forward (outward from the front)
            bend = 0.0
            if weight and side != weight:
                bend = -side * 2.2
            if lift > 0.5:
                bend += (0.9 * lift) if view in (1, 3, 4) else side * 0.45 * lift
            knee = ((hip[0] + ankle[0]) / 2 + bend, (hip[1] + ankle[1]) / 2 - 0.3 * lift)
            colour = rgba(shade(kit["skin"], 0.9)) if (view == 1 and side == -1) else skin
            if trousers:
                colour = rgba(shade(trousers, 0.9)) if (view == 1 and side == -1) else rgba(trousers)
            _tapered(d, k, [hip, knee, ankle], [6.6, 5.2, 4.2] if trousers else [5.6, 4.0, 3.1], colour)

    def dress_body(d, k):
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        # the neck, widening a little into the shoulders
        nx = cx + (1.5 if turned else 0)
        d.polygon(P_([(nx - 4.0, hy + 0.7 * r), (nx + 4.0, hy + 0.7 * r), (nx + 5.2, shoulder_y - 2),
                      (nx - 5.2, shoulder_y - 2)]), fill=skin, outline=INK, width=max(1, int(k)))
        if view == 1:
            front = [(cx + 8, 79), (cx + 12, 93), (cx + 9, 108), (cx + 24, 171)]
            back = [(cx - 9, 79), (cx - 10, 93), (cx - 8, 108), (cx - 26, 171)]
        else:
            sh, ch, wa, he = (14, 14, 10.5, 31) if view in (3, 4) else (15, 14.5, 11.5, 33)
            off = -1.5 if view in (3, 4) else 0
            front = [(cx + off + sh, 80), (cx + off + ch, 93), (cx + off + wa, 108), (cx + off + he, 171)]
            back = [(cx + off - sh, 80), (cx + off - ch, 93), (cx + off - wa, 108), (cx + off - he, 171)]
        if trousers:
            # a shirt to the hips over trousers: the seat of them under it
            d.polygon(P_([(cx - 13, 112), (cx + 13, 112), (cx + 14, 158), (cx - 14, 158)]), fill=rgba(trousers))
            front[3] = (front[2][0] + (front[3][0] - front[2][0]) * 0.3, hem_y)
            back[3] = (back[2][0] + (back[3][0] - back[2][0]) * 0.3, hem_y)
        hem = [(front[3][0] + (back[3][0] - front[3][0]) * t / 6, hem_y + 3.5 * math.sin(math.pi * t / 6))
               for t in range(1, 6)]
        outline = front + hem + back[::-1]
        d.polygon(P_(outline), fill=dress, outline=INK, width=int(2 * k))
        # folds of the skirt from the waist to the hem
        wl, wr = back[2][0], front[2][0]
        for t in (0.3, 0.7) if view == 1 else (0.22, 0.5, 0.78):
            x0 = wl + (wr - wl) * t
            x1 = back[3][0] + (front[3][0] - back[3][0]) * t
            d.line(P_([(x0, 116), (x1, hem_y - 3)]), fill=fold, width=max(1, int(1.5 * k)))
        # the hem's trim
        tl, tr = back[3][0] + 2.5, front[3][0] - 2.5
        if not trousers:
            d.line(P_([(tl, 165), ((tl + tr) / 2, 168.5), (tr, 165)]), fill=trim, width=int(2.5 * k), joint="curve")
        collar = kit["collar"]
        if collar == "cardigan" and view in (0, 3):
            # the shirt in the cardigan's open front, its buttons below
            c = (back[0][0] + front[0][0]) / 2 + (1.5 if view == 3 else 0)
            d.polygon(P_([(c - 8, 80), (c + 8, 80), (c, 104)]), fill=rgba(kit["shirt"]), outline=INK,
                      width=max(1, int(k)))
            d.line(P_([(c, 104), (c, hem_y - 1)]), fill=INK, width=max(1, int(k)))
            for y in range(109, int(hem_y) - 4, 9):
                d.ellipse(P_([(c + 1.2, y - 1.6), (c + 4.4, y + 1.6)]), fill=rgba(shade(dress_rgb, 0.6)))
        # the sash at the waist, or a belt
        if kit["belt"] == "sash":
            d.polygon(P_([(back[2][0] - 0.6, 104), (front[2][0] + 0.6, 104), (front[2][0] + 1.2, 111), (back[2][0] - 1.2, 111)]),
                      fill=sash, outline=INK, width=max(1, int(k)))
        elif kit["belt"] == "belt":
            d.polygon(P_([(back[2][0] - 0.6, 105.5), (front[2][0] + 0.6, 105.5), (front[2][0] + 0.9, 110), (back[2][0] - 0.9, 110)]),
                      fill=rgba((80, 55, 40)), outline=INK, width=max(1, int(k)))
            if view in (0, 3):
                bx = (back[2][0] + front[2][0]) / 2 + (5 if view == 3 else 0)
                d.rectangle(P_([(bx - 2.6, 105), (bx + 2.6, 110.5)]), outline=rgba(PAL["sun"]), width=max(1, int(1.2 * k)))
        if view in (0, 3):
            c = (back[0][0] + front[0][0]) / 2 + (1.5 if view == 3 else 0)
            if kit["belt"] == "sash":
                bx = (back[2][0] + front[2][0]) / 2 + (6 if view == 3 else 0)
                d.polygon(P_([(bx, 107.5), (bx - 7, 103), (bx - 7, 112)]), fill=sash, outline=INK, width=max(1, int(k)))
                d.polygon(P_([(bx, 107.5), (bx + 7, 103), (bx + 7, 112)]), fill=sash, outline=INK, width=max(1, int(k)))
                d.ellipse([(bx - 2.2) * k, (105.3) * k, (bx + 2.2) * k, (109.7) * k], fill=sash, outline=INK, width=max(1, int(k)))
            if collar == "sailor":
                d.polygon(P_([(c - 11, 80), (c, 93), (c + 11, 80), (c + 5, 80), (c, 85), (c - 5, 80)]),
                          fill=trim, outline=INK, width=max(1, int(k)))
            elif collar in ("shirt", "cardigan"):
                # the shirt's collar points either side of the neck
                for side in (-1, 1):
                    d.polygon(P_([(c + side * 6.5, 79), (c, 82), (c + side * 4.5, 88)]), fill=rgba(kit["shirt"]),
                              outline=INK, width=max(1, int(k)))
            else:
                d.arc(P_([(c - 6, 74), (c + 6, 84)]), 20, 160, fill=fold, width=max(1, int(1.5 * k)))
        elif view == 1:
            if collar == "sailor":
                d.polygon(P_([(cx - 9, 80), (cx + 5, 80), (cx - 2, 89), (cx - 10, 91)]), fill=trim, outline=INK, width=max(1, int(k)))
        else:
            c = (back[0][0] + front[0][0]) / 2
            if collar == "sailor":
                d.rectangle(P_([(c - 11, 80), (c + 11, 94)]), fill=trim, outline=INK, width=max(1, int(k)))
            elif collar in ("shirt", "cardigan"):
                d.rectangle(P_([(c - 6, 79), (c + 6, 83)]), fill=rgba(kit["shirt"]), outline=INK, width=max(1, int(k)))

    def face(d, k, eyes, mouth_x, blush):
        for ex, wide in eyes:
            d.ellipse([(ex - 2.5 * wide) * k, (hy - 1) * k, (ex + 2.5 * wide) * k, (hy + 6.5) * k], fill=INK)
            d.ellipse([(ex - 0.7 * wide + 0.5) * k, (hy + 0.2) * k, (ex + 0.7 * wide + 1.7) * k, (hy + 2.4) * k], fill=rgba(PAL["white"]))
        # lashes at the outer corners
        if eyes and kit["lashes"]:
            ls = [(eyes[0][0], -1), (eyes[-1][0], 1)] if len(eyes) == 2 else [(eyes[0][0], 1)]
            for ex, side in ls:
                d.line([((ex + side * 2.0) * k, (hy + 1.5) * k), ((ex + side * 4.0) * k, (hy + 0.4) * k)], fill=INK, width=max(1, int(1.3 * k)))
        for bx in blush:
            d.ellipse([(bx - 3.2) * k, (hy + 6.5) * k, (bx + 3.2) * k, (hy + 9.5) * k], fill=(250, 150, 150, 150))
        # the light catches the cheek on her left
        bx = min(blush)
        d.ellipse([(bx - 2.4) * k, (hy + 6.4) * k, (bx - 0.6) * k, (hy + 7.8) * k], fill=rgba((255, 244, 236)))
        d.arc([(mouth_x - 3.2) * k, (hy + 6.5) * k, (mouth_x + 3.2) * k, (hy + 11.5) * k], 25, 155, fill=rgba((170, 60, 70)), width=int(1.6 * k))

    def ribbon(d, k, x, y):
        if not kit["bow"]:
            return
        for side in (-1, 1):
            d.polygon([(x * k, y * k), ((x + side * 6.5) * k, (y - 4.5) * k), ((x + side * 6) * k, (y + 3.5) * k)],
                      fill=bow, outline=INK, width=max(1, int(k)))
        d.ellipse([(x - 2) * k, (y - 2) * k, (x + 2) * k, (y + 2) * k], fill=bow, outline=INK, width=max(1, int(k)))

    def sheen(d, k, dx):
        """The gloss of her hair, on the crown towards the light."""
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        d.arc(P_([(cx - 0.75 * r + dx, hy - 1.0 * r), (cx + 0.35 * r + dx, hy - 0.35 * r)]), 195, 285,
              fill=hair_light, width=max(1, int(2.2 * k)))
        d.arc(P_([(cx - 0.55 * r + dx, hy - 0.85 * r), (cx + 0.1 * r + dx, hy - 0.45 * r)]), 215, 260,
              fill=rgba(shade(kit["hair"], 1.75)), width=max(1, int(1.2 * k)))

    def old_head(d, k, view):
        """A bald crown with its shine and grey tufts left over the ears
        (from behind a band of them round the back of the head)."""
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        hw = max(1, int(1.4 * k))
        d.arc(P_([(cx - 0.7 * r, hy - 0.92 * r), (cx + 0.1 * r, hy - 0.3 * r)]), 200, 280, fill=rgba((255, 244, 236)),
              width=max(1, int(2 * k)))
        if view == 2:
            d.chord(P_([(cx - 1.05 * r, hy - 0.75 * r), (cx + 1.05 * r, hy + 0.95 * r)]), 0, 180, fill=hair, outline=INK,
                    width=hw)
            return
        shift = 0.22 * r if view == 3 else 0
        for side in (-1, 1):
            pts = [(0.72, -0.5), (1.1, -0.4), (1.18, 0.2), (1.0, 0.62), (0.9, 0.12), (0.84, -0.2)]
            d.polygon(P_([(cx + side * a * r + (shift if side > 0 else 0) * 0.4, hy + b * r) for a, b in pts]),
                      fill=hair, outline=INK, width=hw)
        for y in (-0.58, -0.44):   # a furrowed brow
            d.arc(P_([(cx - 0.34 * r + shift, hy + y * r), (cx + 0.34 * r + shift, hy + (y + 0.3) * r)]), 200, 340,
                  fill=rgba(shade(kit["skin"], 0.82)), width=max(1, int(k)))
        for side in (-1, 1):   # bushy brows over the eyes
            ex = cx + side * 0.38 * r + shift * (1.25 if side > 0 else 1)
            d.polygon(P_([(ex - 3.4, hy - 2.6 - side * 0.6), (ex + 3.4, hy - 2.6 + side * 0.6), (ex + 3.0, hy - 4.6 + side * 0.4),
                          (ex - 3.0, hy - 4.6 - side * 0.4)]), fill=hair, outline=INK, width=max(1, int(k)))

    def spectacles(d, k, eyes):
        """Round glasses over the eyes, the arms running back to the ears."""
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        w = max(1, int(1.1 * k))
        for ex, wide in eyes:
            d.ellipse(P_([(ex - 4.4 * wide + 0.3, hy - 2.0), (ex + 4.4 * wide + 0.3, hy + 7.4)]), outline=INK, width=w)
        (a, wa), (b, wb) = eyes[0], eyes[-1]
        d.arc(P_([(a + 4.4 * wa - 1, hy + 0.4), (b - 4.4 * wb + 1.6, hy + 4.4)]), 200, 340, fill=INK, width=w)
        d.line(P_([(a - 4.4 * wa + 0.3, hy + 1.8), (cx - 0.95 * r, hy + 0.8)]), fill=INK, width=w)
        if view == 0:
            d.line(P_([(b + 4.4 * wb + 0.3, hy + 1.8), (cx + 0.95 * r, hy + 0.8)]), fill=INK, width=w)

    def whiskers(d, k, mouth_x):
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        d.polygon(P_([(mouth_x - 8, hy + 10), (mouth_x - 5, hy + 5.8), (mouth_x, hy + 5.0), (mouth_x + 5, hy + 5.8),
                      (mouth_x + 8, hy + 10), (mouth_x + 2.5, hy + 8.4), (mouth_x, hy + 9.0), (mouth_x - 2.5, hy + 8.4)]),
                  fill=rgba(kit["moustache"]), outline=INK, width=max(1, int(k)))

    def party_hat(d, k):
        """A striped paper cone on top of the head, a bobble on its tip."""
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        l, rr, tip = (cx - 0.5 * r, hy - 0.74 * r), (cx + 0.62 * r, hy - 0.84 * r), (cx + 0.28 * r, hy - 2.1 * r)
        d.polygon(P_([l, tip, rr]), fill=rgba(kit["hat"]), outline=INK, width=max(1, int(1.4 * k)))
        for t in (0.35, 0.68):
            a = (l[0] + (tip[0] - l[0]) * t, l[1] + (tip[1] - l[1]) * t)
            b = (rr[0] + (tip[0] - rr[0]) * t, rr[1] + (tip[1] - rr[1]) * t)
            d.line(P_([(a[0] + 1.2, a[1]), (b[0] - 1.2, b[1])]), fill=rgba(PAL["white"]), width=max(1, int(1.8 * k)))
        d.line(P_([(l[0] + 2.5, l[1] - 2), (tip[0] - 1.2, tip[1] + 4)]), fill=rgba(shade(kit["hat"], 1.35)),
               width=max(1, int(k)))
        d.ellipse(P_([(tip[0] - 3, tip[1] - 3), (tip[0] + 3, tip[1] + 3)]), fill=rgba(PAL["white"]), outline=INK,
                  width=max(1, int(k)))

    def head(d, k):
        bare_head(d, k)
        if kit["hat"]:
            party_hat(d, k)

    def bare_head(d, k):
        P_ = lambda pts: [(x * k, y * k) for x, y in pts]
        hw = max(1, int(1.4 * k))
        d.ellipse([(cx - r * 0.96) * k, (hy - r) * k, (cx + r * 0.96) * k, (hy + r) * k], fill=skin, outline=INK, width=int(1.6 * k))
        look = 0.15 + 0.12 * swing if pose == "glance" else 0  # a glance looks to the side and back
        def crown(right):
            # the top of her head from the left ear over to `right` (a fraction of r)
            return [(cx + 1.06 * r * math.cos(math.radians(a)), hy + 1.08 * r * math.sin(math.radians(a)))
                    for a in range(180, 361, 12) if math.cos(math.radians(a)) <= right]
        if kit["bald"] and view in (0, 2, 3):
            if view != 2:
                shift = 0.22 * r if view == 3 else 0
                eyes = [(cx - 0.38 * r + shift, 1.0), (cx + 0.38 * r + shift * 1.25, 0.8 if view == 3 else 1.0)]
                face(d, k, eyes, cx + shift * 1.3, [cx - 0.6 * r + shift, cx + 0.6 * r + shift * 0.7])
            old_head(d, k, view)
            if view != 2 and kit["glasses"]:
                spectacles(d, k, eyes)
            if view != 2 and kit["moustache"]:
                whiskers(d, k, cx + shift * 1.3)
            return
        if view == 2:
            end = 0.45 if short else 1.0   # how far down her back the hair falls, from 2.1 r
            d.polygon(P_(crown(1.0) + [(cx + 1.04 * r, hy + 0.2 * r), (cx + 0.95 * r, hy + (0.2 + 1.9 * end) * r),
                                       (cx, hy + (0.25 + 2.0 * end) * r), (cx - 0.95 * r, hy + (0.2 + 1.9 * end) * r),
                                       (cx - 1.04 * r, hy + 0.2 * r)]),
                      fill=hair, outline=INK, width=hw)
            for t in (-0.5, 0, 0.5):
                d.line(P_([(cx + t * r, hy + 0.3 * r), (cx + t * 1.3 * r, hy + (0.2 + 1.8 * end) * r)]), fill=hair_dark,
                       width=max(1, int(k)))
            sheen(d, k, 0)
            ribbon(d, k, cx + 0.55 * r, hy - 0.85 * r)
            return
        if view == 4:
            # from behind and to the right: hair over all but her right cheek
            d.polygon(P_(crown(0.8) + [(cx + 0.86 * r, hy - 0.2 * r), (cx + 0.72 * r, hy + 0.5 * r), (cx + 0.75 * r, hy + 1.9 * r),
                                       (cx - 0.1 * r, hy + 2.2 * r), (cx - 0.95 * r, hy + 2.1 * r), (cx - 1.04 * r, hy + 0.2 * r)]),
                      fill=hair, outline=INK, width=hw)
            for t in (-0.5, 0.1):
                d.line(P_([(cx + t * r, hy + 0.4 * r), (cx + t * 1.2 * r, hy + 2.0 * r)]), fill=hair_dark, width=max(1, int(k)))
            sheen(d, k, -2)
            ribbon(d, k, cx + 0.2 * r, hy - 0.95 * r)
            return
        if view == 1:
            face(d, k, [(cx + 0.5 * r + look * 4, 0.9)], cx + 0.66 * r, [cx + 0.3 * r])
            # hair over the back of her head, the fringe over her brow
            d.polygon(P_([(cx + 0.95 * r, hy - 0.35 * r), (cx + 0.7 * r, hy - 0.9 * r), (cx, hy - 1.1 * r), (cx - 0.8 * r, hy - 0.85 * r),
                          (cx - 1.12 * r, hy - 0.1 * r), (cx - 1.05 * r, hy + 1.9 * r), (cx - 0.45 * r, hy + 1.7 * r),
                          (cx - 0.35 * r, hy + 0.5 * r), (cx - 0.05 * r, hy - 0.15 * r), (cx + 0.35 * r, hy - 0.45 * r)]),
                      fill=hair, outline=INK, width=hw)
            d.ellipse([(cx - 0.3 * r) * k, (hy + 0.0 * r) * k, (cx - 0.02 * r) * k, (hy + 0.4 * r) * k], fill=skin, outline=INK, width=max(1, int(k)))
            for t in (-0.9, -0.6):
                d.line(P_([(cx + (t + 0.2) * r, hy - 0.6 * r), (cx + t * r, hy + 1.7 * r)]), fill=hair_dark, width=max(1, int(k)))
            sheen(d, k, -4)
            ribbon(d, k, cx - 0.2 * r, hy - 0.95 * r)
            return
        shift = 0.22 * r if view == 3 else 0
        eyes = [(cx - 0.38 * r + shift + look * r, 1.0), (cx + 0.38 * r + shift * 1.25 + look * r, 1.0)]
        if view == 3:
            eyes[0] = (eyes[0][0], 0.8)
        face(d, k, eyes, cx + shift * 1.3 + look * r, [cx - 0.6 * r + shift, cx + 0.6 * r + shift * 0.7])
        # cap of hair with a side-swept fringe
        d.polygon(P_([(cx - 1.04 * r, hy + 0.1 * r), (cx - 1.0 * r, hy - 0.6 * r), (cx - 0.6 * r, hy - 1.02 * r), (cx, hy - 1.12 * r),
                      (cx + 0.6 * r, hy - 1.02 * r), (cx + 1.0 * r, hy - 0.6 * r), (cx + 1.04 * r, hy + 0.1 * r),
                      (cx + 0.82 * r, hy - 0.25 * r), (cx + 0.55 * r + shift, hy - 0.42 * r), (cx + 0.15 * r + shift, hy - 0.2 * r),
                      (cx - 0.1 * r + shift, hy - 0.55 * r), (cx - 0.45 * r + shift, hy - 0.3 * r), (cx - 0.8 * r, hy - 0.35 * r)]),
                  fill=hair, outline=INK, width=hw)
        # strands along her cheeks that frame the face
        for side in (-1, 1):
            if view == 3 and side == 1:
                continue
            o = cx + side * 1.04 * r
            d.polygon(P_([(o, hy - 0.2 * r), (o - side * 0.02 * r, hy + 0.6 * r), (cx + side * 0.78 * r, hy + 1.05 * r),
                          (cx + side * 0.72 * r, hy + 0.3 * r), (cx + side * 0.8 * r, hy - 0.3 * r)]),
                      fill=hair, outline=INK, width=hw)
        sheen(d, k, 0)
        ribbon(d, k, cx + 0.7 * r, hy - 0.85 * r)
        if kit["glasses"]:
            spectacles(d, k, eyes)
        if kit["moustache"]:
            whiskers(d, k, cx + shift * 1.3 + look * r)

    # Painted twice the size and shrunk, for soft edges. The hair, the dress
    # and the head are painted upright on layers of their own and turned into
    # her posture; the legs, sleeves and arms are drawn where it puts them.
    k = 2
    W, H = HERO_W * k, HERO_H * k
    out = new(W, H)

    def turned_in(paint, angle, pivot):
        part = new(W, H)
        paint(ImageDraw.Draw(part), k)
        to = body_at(pivot)
        if angle:
            # turned without blending: the shrinking smooths the edges,
            # and the sheets stay small
            part = part.rotate(angle, resample=Image.NEAREST, center=(pivot[0] * k, pivot[1] * k),
                               translate=((to[0] - pivot[0]) * k, (to[1] - pivot[1]) * k))
        else:
            # only moved: by whole pixels of the cell, so that it stays as
            # crisp as it was painted
            moved = new(W, H)
            moved.paste(part, (round(to[0] - pivot[0]) * k, round(to[1] - pivot[1]) * k))
            part = moved
        out.alpha_composite(part)

    if with_back:
        turned_in(back_hair, tilt + head_tilt, neck)
    if layer in ("arms", "front"):
        arms(ImageDraw.Draw(out), k)
    if with_body:
        legs(ImageDraw.Draw(out), W, H)
        turned_in(dress_body, tilt, waist)
        sleeves(ImageDraw.Draw(out), k)
        turned_in(head, tilt + head_tilt, neck)
        if layer in ("all", "nofront"):
            d = ImageDraw.Draw(out)
            arms(d, k)
            sleeves(d, k)
    img = out.resize((HERO_W, HERO_H), Image.LANCZOS)
    if kit["build"] != 1.0:
        broad = img.resize((int(round(HERO_W * kit["build"])), HERO_H), Image.LANCZOS)
        img = new(HERO_W, HERO_H)
        img.alpha_composite(broad.crop(((broad.width - HERO_W) // 2, 0, (broad.width - HERO_W) // 2 + HERO_W, HERO_H)))
    if mirror:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    if outline:
        img = outlined(img)
    if pose == "work" and layer in ("all", "arms"):
        q = _feed_quarter(phase)
        t = math.radians(FEED_TILT[q])
        side = WORKING_SIDE["work"]
        lid = SHAKER_LID + 5
        mouth = (cx + side * FEED_REACH + side * math.sin(t) * lid, FEED_HAND_Y[q] - math.cos(t) * lid)
        _falling_flakes(img, mouth, FEED_FLAKES[q], mirror)
    return img


# Walking runs R0-R4 face down, down-right, right, up-right, up: each has a
# view of its own (the three turned to the right are mirrored paintings).
