"""The frame sheets of turtles, gulls, the hand and the pets."""

import math

from PIL import Image, ImageChops, ImageDraw

import painters as P
from common import PAL, new, rgba, shade
from frame_sheet import INK, Sheet


# ---------------------------------------------------------------------------
# Pets, gulls, turtles and the bonus-level hand.

def turtle_pic(w, h, phase=0.0, swim=False, happy=False, sad=False, facing=-1):
    """A turtle seen from above, as on the bonus level's beach, facing left
    (-1) or right (+1); the light falls from the upper left either way."""
    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.58
        sw = math.sin(phase * 2 * math.pi)
        for side in (-1, 1):
            for fy in (-1, 1):
                fx = cx + side * W * 0.26
                d.ellipse([fx - W * 0.09, cy + fy * H * 0.16 - H * 0.07 + (sw * side * H * 0.05 if swim else 0),
                           fx + W * 0.09, cy + fy * H * 0.16 + H * 0.07], fill=rgba(PAL["leaf"]), outline=INK, width=s)
        hx = cx - W * 0.38
        d.ellipse([hx - W * 0.1, cy - H * 0.14 - (H * 0.05 if happy else 0), hx + W * 0.1, cy + H * 0.1], fill=rgba(PAL["leaf"]), outline=INK, width=s * 2)
        d.ellipse([hx - W * 0.06, cy - H * 0.08, hx - W * 0.02, cy - H * 0.02], fill=INK)
        d.ellipse([cx - W * 0.3, cy - H * 0.3, cx + W * 0.3, cy + H * 0.22], fill=rgba((110, 160, 80)), outline=INK, width=s * 2)
        for k in range(3):
            x = cx - W * 0.15 + k * W * 0.15
            d.ellipse([x - W * 0.06, cy - H * 0.16, x + W * 0.06, cy], fill=rgba((150, 200, 100)), outline=INK, width=s)
        if sad:
            d.line([(hx - W * 0.06, cy + H * 0.06), (hx + W * 0.03, cy + H * 0.03)], fill=INK, width=s * 2)
    img = P._scaled(w, h, paint, 2)
    if facing > 0:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return P.shaded(P.highlight(img, [w * 0.3, h * 0.3, w * 0.42, h * 0.38]))


# The pet turtle, seen from the side as it swims: the pet's sheets, its
# choice on the pet page and its ability's button show this one; the bonus
# level's turtles on the beach are seen from above (turtle_pic).
PET_SHELL = (88, 134, 58)
PET_SCUTE = (158, 198, 96)
PET_SKIN = (120, 196, 118)
PET_BELLY = (236, 214, 140)


def _flipper(d, root, length, angle, width, fill, s):
    """A paddle from `root`, `length` long, pointing `angle` radians below
    the line to the tail (screen right), broad at the root, narrow at the
    tip and swept back along its trailing edge."""
    rx, ry = root
    ux, uy = math.cos(angle), math.sin(angle)
    nx, ny = -uy, ux
    lead, trail = [], []
    for t in (0.0, 0.3, 0.6, 0.85, 1.0):
        half = width * (1.0 - 0.8 * t) * (0.6 if t == 0 else 1.0)
        bend = length * 0.12 * math.sin(t * math.pi)
        x, y = rx + ux * length * t + nx * bend, ry + uy * length * t + ny * bend
        lead.append((x - nx * half, y - ny * half))
        trail.append((x + nx * half * 1.3, y + ny * half * 1.3))
    d.polygon(lead + trail[::-1], fill=rgba(fill), outline=INK, width=2 * s)


def pet_turtle_pic(w, h, phase=0.0, happy=False, sad=False, facing=-1):
    """The pet turtle seen from the side, swimming towards the left (-1) or
    the right (+1): a domed shell with its scutes, the head forward with its
    eye, the front flippers stroking by the phase (0..1) and a rear flipper
    trailing; the light falls from the upper left either way."""
    stroke = math.sin(phase * 2 * math.pi)
    s = 3                              # drawn this many times larger, for soft edges
    W, H = w * s, h * s
    big = new(W, H)
    d = ImageDraw.Draw(big)
    base = H * 0.58                    # the shell's rim
    l, r = W * 0.27, W * 0.83          # the shell's front and back
    top = H * 0.06
    shoulder = (W * 0.35, base + H * 0.02)
    # the far front flipper, behind the body, stroking less far
    _flipper(d, (shoulder[0] + W * 0.05, shoulder[1] - H * 0.02), W * 0.27,
             0.6 - 0.3 * stroke, H * 0.07, shade(PET_SKIN, 0.72), s)
    # the tail and the rear flipper, trailing
    d.polygon([(r - W * 0.03, base - H * 0.05), (W * 0.95, base + H * 0.02), (r - W * 0.04, base + H * 0.08)],
              fill=rgba(PET_SKIN), outline=INK, width=2 * s)
    _flipper(d, (r - W * 0.1, base + H * 0.06), W * 0.17, 0.75 + 0.12 * stroke, H * 0.065, PET_SKIN, s)
    # the neck and the head, forward of the shell
    lift = H * (0.06 if happy else -0.03 if sad else 0.0)
    hx, hy = W * 0.16, H * 0.42 - lift
    d.polygon([(l + W * 0.06, base - H * 0.2), (hx + W * 0.04, hy - H * 0.1), (hx + W * 0.06, hy + H * 0.12),
               (l + W * 0.08, base + H * 0.06)], fill=rgba(PET_SKIN), outline=INK, width=2 * s)
    d.ellipse([hx - W * 0.12, hy - H * 0.15, hx + W * 0.1, hy + H * 0.14], fill=rgba(PET_SKIN), outline=INK,
              width=2 * s)
    d.polygon([(l + W * 0.05, base - H * 0.17), (hx + W * 0.05, hy - H * 0.07), (hx + W * 0.06, hy + H * 0.09),
               (l + W * 0.07, base + H * 0.03)], fill=rgba(PET_SKIN))
    # the belly plate under the shell
    d.chord([l + W * 0.02, base - H * 0.12, r - W * 0.02, base + H * 0.14], 0, 180, fill=rgba(PET_BELLY),
            outline=INK, width=2 * s)
    # the shell: a dome over its rim
    d.chord([l, top, r, base + (base - top)], 180, 360, fill=rgba(PET_SHELL), outline=INK, width=2 * s)
    # its scutes: plates over the flank and along the crown, cut to the
    # dome above its rim
    cx, ay = (l + r) / 2, base - top
    plates = new(int(W), int(H))
    pd = ImageDraw.Draw(plates)
    R = ay * 0.34
    for col in range(-3, 4):
        px = cx + col * R * 1.5
        for py in (base - ay * 0.22, base - ay * 0.22 - R * 1.7, base - ay * 0.22 - R * 3.4):
            py += R * 0.85 * (col % 2)
            pts = [(px + math.cos(math.radians(60 * j)) * R * 0.84, py + math.sin(math.radians(60 * j)) * R * 0.72)
                   for j in range(6)]
            pd.polygon(pts, fill=rgba(PET_SCUTE), outline=INK, width=s * 3 // 2)
    inside = Image.new("L", plates.size, 0)
    ImageDraw.Draw(inside).chord([l + W * 0.015, top + H * 0.015, r - W * 0.015, base + ay - H * 0.015], 180, 360,
                                 fill=255)
    ImageDraw.Draw(inside).rectangle([0, base - H * 0.075, W, H], fill=0)
    inside = ImageChops.multiply(inside, plates.getchannel("A"))
    plates.putalpha(inside)
    big.alpha_composite(plates)
    d.line([(l + W * 0.01, base), (r - W * 0.01, base)], fill=INK, width=2 * s)
    d.line([(l + W * 0.02, base - H * 0.07), (r - W * 0.02, base - H * 0.07)], fill=INK, width=s)
    for k in range(1, 7):
        x = l + (r - l) * k / 7
        d.line([(x, base - H * 0.07), (x, base)], fill=INK, width=s)
    # the near front flipper, stroking
    _flipper(d, shoulder, W * 0.3, 0.55 - 0.35 * stroke, H * 0.075, PET_SKIN, s)
    # the eye and the mouth
    ex, ey = hx - W * 0.035, hy - H * 0.04
    er = H * 0.07
    d.ellipse([ex - er, ey - er, ex + er, ey + er], fill=rgba((255, 255, 255)), outline=INK, width=s)
    d.ellipse([ex - er * 0.75, ey - er * 0.5, ex + er * 0.15, ey + er * 0.5], fill=INK)
    if sad:
        # a heavy lid over the eye
        d.chord([ex - er, ey - er, ex + er, ey + er], 170, 350, fill=rgba(PET_SKIN), outline=INK, width=s * 3 // 2)
        d.arc([hx - W * 0.115, hy + H * 0.05, hx - W * 0.03, hy + H * 0.13], 200, 340, fill=INK, width=2 * s)
    else:
        d.arc([hx - W * 0.115, hy - H * 0.02, hx - W * 0.03, hy + H * (0.1 if happy else 0.07)], 30, 150,
              fill=INK, width=2 * s)

    img = big.resize((w, h), Image.LANCZOS)
    if facing > 0:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    gx = w * (0.4 if facing < 0 else 0.3)
    return P.shaded(P.highlight(img, [gx, h * 0.15, gx + w * 0.14, h * 0.25]))


# The gull's parts, as shares of its cell's width (x) and height (y) from
# the middle of its body: the wings' shoulders, the head, and the belly
# where the legs start.
GULL_SHOULDER = (0.05, -0.05)
GULL_HEAD = (-0.16, -0.07)
GULL_HEAD_STRETCHED = (-0.22, -0.06)
GULL_BELLY = (0.0, 0.08)
GULL_WING_GREY = (196, 206, 220)
GULL_WING_TIP = (44, 48, 60)
GULL_LEGS = (240, 150, 90)


def gull_wing_beat(phase, low=-0.35, high=0.85):
    """The wings' angle (radians above level) at a phase of the beat: up at
    0, down at 0.5, never lower than `low`, so that they spread as wings
    and never hang like legs."""
    return low + (high - low) * (0.5 + 0.5 * math.cos(phase * 2 * math.pi))


def gull_pic(w, h, wing, centre=None, beak_open=False, stretched=False, feet=None, legs=True, hole=None):
    """A gull seen from the front and below, its head to the left, both
    wings spread: wing is their angle above level (gull_wing_beat), centre
    the middle of its body in the cell (default the cell's middle). feet:
    the points (x, y) in the cell where its talons close, with legs drawn
    to them unless legs is false (the feet held up in front); hole: a
    picture of the cell's size whose solid pixels the gull leaves empty
    (what it carries, drawn under it by the game, shows there in front of
    its belly, the talons over it; its soft rim lies over the gull)."""
    cx, cy = centre if centre is not None else (w / 2, h / 2)

    def paint(d, W, H, s):
        k = W / w
        x0, y0 = cx * k, cy * k
        white, grey = rgba((250, 250, 250)), rgba(GULL_WING_GREY)
        sx, sy = x0 + W * GULL_SHOULDER[0], y0 + H * GULL_SHOULDER[1]
        for side in (-1, 1):
            arm_angle, hand_angle = wing + 0.5, wing - 0.45
            arm, hand = W * 0.17, W * 0.25
            root = (sx + side * W * 0.04, sy)
            wrist = (root[0] + side * math.cos(arm_angle) * arm, root[1] - math.sin(arm_angle) * arm)
            tip = (wrist[0] + side * math.cos(hand_angle) * hand, wrist[1] - math.sin(hand_angle) * hand)

            def back(p, a, depth):
                # the trailing edge lies behind the leading edge, across the wing
                dx, dy = side * math.cos(a), -math.sin(a)
                n = (-dy, dx) if side > 0 else (dy, -dx)
                return (p[0] + n[0] * depth, p[1] + n[1] * depth)
            chord = H * 0.2

            def along(t):
                return (wrist[0] + (tip[0] - wrist[0]) * t, wrist[1] + (tip[1] - wrist[1]) * t)
            elbow = ((root[0] + wrist[0]) / 2, (root[1] + wrist[1]) / 2)
            trailing = [back(along(0.8), hand_angle, chord * 0.4), back(along(0.5), hand_angle, chord * 0.65),
                        back(wrist, hand_angle, chord * 0.8), back(elbow, arm_angle, chord * 0.85),
                        back(root, arm_angle, chord * 0.75)]
            d.polygon([root, wrist, tip] + trailing, fill=grey, outline=INK, width=s * 2)
            # the black wing tip, its feathers' ends ragged
            d.polygon([along(0.55), tip, trailing[0], back(along(0.65), hand_angle, chord * 0.35),
                       back(along(0.55), hand_angle, chord * 0.6)], fill=rgba(GULL_WING_TIP), outline=INK, width=s)
        # tail and body
        d.polygon([(x0 + W * 0.1, y0 - H * 0.04), (x0 + W * 0.22, y0 - H * 0.02),
                   (x0 + W * 0.21, y0 + H * 0.05), (x0 + W * 0.1, y0 + H * 0.06)], fill=white, outline=INK,
                  width=s * 2)
        d.ellipse([x0 - W * 0.14, y0 - H * 0.08, x0 + W * 0.14, y0 + H * 0.08], fill=white, outline=INK,
                  width=s * 2)
        hx, hy = (GULL_HEAD_STRETCHED if stretched else GULL_HEAD)
        hx, hy, r = x0 + W * hx, y0 + H * hy, W * 0.065
        if stretched:
            d.line([(x0 - W * 0.1, y0 - H * 0.02), (hx, hy)], fill=INK, width=int(r * 1.4) + 2 * s)
            d.line([(x0 - W * 0.1, y0 - H * 0.02), (hx, hy)], fill=white, width=int(r * 1.4) - 2 * s)
        d.ellipse([hx - r, hy - r, hx + r, hy + r], fill=white, outline=INK, width=s * 2)
        yellow = rgba(PAL["sun"])
        if beak_open:
            # calling: the bill open, the lower half dropped
            d.polygon([(hx - r * 0.7, hy - r * 0.35), (hx - r * 2.1, hy - r * 0.2), (hx - r * 0.7, hy + r * 0.1)],
                      fill=yellow, outline=INK, width=s)
            d.polygon([(hx - r * 0.6, hy + r * 0.25), (hx - r * 1.8, hy + r * 0.75), (hx - r * 0.6, hy + r * 0.6)],
                      fill=yellow, outline=INK, width=s)
        else:
            d.polygon([(hx - r * 0.7, hy - r * 0.3), (hx - r * 2.2, hy + r * 0.05), (hx - r * 1.9, hy + r * 0.35),
                       (hx - r * 0.7, hy + r * 0.4)], fill=yellow, outline=INK, width=s)
            d.ellipse([hx - r * 1.75, hy + r * 0.1, hx - r * 1.45, hy + r * 0.35], fill=rgba(PAL["red"]))
        d.ellipse([hx - r * 0.55, hy - r * 0.5, hx - r * 0.1, hy - r * 0.05], fill=INK)
    img = P.shaded(P._scaled(w, h, paint, 2))
    if hole is not None:
        img.paste((0, 0, 0, 0), mask=hole.getchannel("A").point(lambda a: 255 if a > 160 else 0))
    if feet:
        img.alpha_composite(gull_legs(w, h, (cx + w * GULL_BELLY[0], cy + h * GULL_BELLY[1]), feet,
                                      not legs))
    return img


def gull_legs(w, h, belly, feet, in_front):
    """The legs from the belly to each foot, which closes three talons
    round the point; in_front: over what it carries, only the feet show."""
    def paint(d, W, H, s):
        k = W / w
        legs, claw = rgba(GULL_LEGS), INK
        for n, (fx, fy) in enumerate(feet):
            fx, fy = fx * k, fy * k
            if not in_front:
                bx = belly[0] * k + (n - (len(feet) - 1) / 2) * W * 0.06
                by = belly[1] * k
                d.line([(bx, by), (fx, fy - 2 * k)], fill=INK, width=int(4 * k))
                d.line([(bx, by), (fx, fy - 2 * k)], fill=legs, width=int(2 * k))
            # the foot: a knob with three hooked talons curled under
            d.ellipse([fx - 3 * k, fy - 4 * k, fx + 3 * k, fy + 1 * k], fill=legs, outline=INK, width=s)
            for t in (-1, 0, 1):
                d.arc([fx + t * 3 * k - 2 * k, fy - 1 * k, fx + t * 3 * k + 2 * k, fy + 4 * k], 0, 200,
                      fill=claw, width=max(1, int(1.2 * k)))
    return P._scaled(w, h, paint, 2)


def hand_pic(w, h, press=0.0):
    def paint(d, W, H, s):
        x0, y0 = W * 0.18, H * 0.12 + press * H * 0.06
        d.rounded_rectangle([x0, y0, x0 + W * 0.16, y0 + H * 0.45], int(W * 0.08), fill=rgba(PAL["skin"]), outline=INK, width=2 * s)
        d.rounded_rectangle([x0 - W * 0.04, y0 + H * 0.35, x0 + W * 0.6, y0 + H * 0.8], int(W * 0.15), fill=rgba(PAL["skin"]), outline=INK, width=2 * s)
        d.rectangle([x0 - W * 0.02, y0 + H * 0.8, x0 + W * 0.58, y0 + H * 0.88], fill=rgba(PAL["sea"]), outline=INK, width=s)
    return P._figure(w, h, paint, 2)


def simple_sheet(name, count, maker_for, hot):
    s = Sheet(name)
    for f in range(count):
        key, mk = maker_for(f)
        s.frame(s.cell(key, mk), *hot)
    return s


# The pet's figure stands at the base point of its tank plus PET_PLACE; each
# clip moves its frames by its own offset. Sheet name -> frame runs (first,
# last, clip offset) in the order of the frames.
PET_PLACE = {"fish": (27, 32), "turtle": (22, 46)}
PET_CLIP_OFFSETS = {
    "pf1": [(0, 59, (-112, -109)), (60, 119, (-114, -106)), (120, 219, (-108, -109))],
    "pf2": [(0, 39, (-111, -108))],
    "pf3": [(0, 39, (-112, -109))],
    "pt1": [(0, 49, (2, 10)), (50, 139, (4, -4)), (140, 209, (0, 0))],
    "pt2": [(0, 49, (1, 1))],
    "pt3": [(0, 39, (-2, -33))],
}
# Where the middle of the figure lies in the 130 x 131 tank picture: in the
# water, above the sand.
PET_CENTRE = (65, 64)


def pet_sheet(name, count, maker_for, kind):
    """Frames whose hot spots put the figure in the middle of its tank, for
    every clip that plays them."""
    s = Sheet(name)
    place = PET_PLACE[kind]
    for f in range(count):
        key, mk = maker_for(f)
        cell = s.cell(key, mk)
        off = [o for first, last, o in PET_CLIP_OFFSETS[name] if first <= f <= last][0]
        w, h = s.cells[cell].size
        s.frame(cell, PET_CENTRE[0] - w // 2 - place[0] - off[0], PET_CENTRE[1] - h // 2 - place[1] - off[1])
    return s
