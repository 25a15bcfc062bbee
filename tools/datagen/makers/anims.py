"""Frame sheets and frame files of the Animation2D resources. Frames that
look alike share one cell of the sheet; the frame file lists every frame."""

import functools
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import bonus_sprites
import carried
import footwear as FW
import lighting as L
import packing
import painters as P
from common import PAL, rgba, shade, new, save_png, write_text

INK = rgba(PAL["ink"])


class Sheet:
    # Set false, every sheet is written unpacked: the data check draws each
    # frame both ways and compares them.
    packed = True

    def __init__(self, name):
        self.name = name
        self.cells = []
        self.frames = []      # (cell index, hot x, hot y)
        self.cache = {}
        # per cell, the pixels kept round what it shows when the sheet is
        # packed: the most the game crops off its left, top, right, bottom
        self.margins = []

    def cell(self, key, make, margins=packing.CROP_MARGINS):
        if key not in self.cache:
            self.cache[key] = len(self.cells)
            self.cells.append(make())
            self.margins.append(margins)
        return self.cache[key]

    def frame(self, cell, hx, hy):
        self.frames.append((cell, int(hx), int(hy)))

    def write(self, out_dir, rel_img, rel_frames):
        """Writes the sheet and its frame file: the cells cut to what they
        show and packed (see packing), or, unpacked, every cell whole as
        painted, one row after another."""
        if self.packed:
            lay = packing.layout(self.cells, self.margins)
        else:
            lay = packing.whole(self.cells)
        W, H = lay.width, lay.height
        save_png(lay.picture(), "%s/%s" % (out_dir, rel_img))
        lines = []
        for ci, hx, hy in self.frames:
            piece, cut_x, cut_y = lay.of_cell[ci]
            px, py = lay.places[piece]
            w, h = lay.pieces[piece].size
            lines.append('"0;0;%.6f;%.6f;%.6f;%.6f;%d;%d"' % (px / W, (px + w) / W, py / H, (py + h) / H,
                                                              hx + cut_x, hy + cut_y))
        write_text("%s/%s" % (out_dir, rel_frames), "\n".join(lines) + "\n")
        return W, H


# The game's draw offsets of a kind's clips: young, half grown, adult.
FISH_STAGE_OFFSETS = {
    "FISH_1": [(-101, -132)] * 3, "FISH_2": [(-116, -117)] * 3,
    "THORN_FISH": [(-84, -138), (-84, -136), (-84, -133)], "CAT_FISH": [(-89, -137)] * 3,
    "CRAMP_FISH": [(-93, -113)] * 3,
    "GOLD_FISH_1": [(-101, -118), (-101, -116), (-100, -116)],
    "GOLD_FISH_2": [(-118, -136), (-118, -139), (-118, -139)],
    "SAW_FISH": [(-108, -119)] * 3, "SHARK_1": [(-82, -131)] * 3, "SHARK_2": [(-82, -131)] * 3,
    "ANGLER_FISH": [(-107, -108)] * 3,
    "JELLY_FISH_1": [(3, 10), (1, 8), (-3, 0)], "JELLY_FISH_2": [(3, 10), (1, 8), (-3, 0)],
    "SHOAL_FISHES": [(-123, -134)] * 3,
    "OCTOPUS": [(-109, -118), (-109, -123), (-109, -127)], "CRAB": [(-118, -122)] * 3,
    "SHELL": [(-116, -126)] * 3,
}
# Where the body of a kind goes in its aquarium: left, top, right, bottom from
# the aquarium's position.
FISH_AREAS = {
    "FISH_1": (5, 68, 140, 82), "FISH_2": (15, 69, 150, 81), "THORN_FISH": (-10, 66, 130, 78),
    "CAT_FISH": (0, 78, 120, 84), "JELLY_FISH_1": (5, 54, 160, 64), "JELLY_FISH_2": (5, 54, 160, 64),
    "CRAMP_FISH": (11, 75, 119, 75), "GOLD_FISH_1": (-3, 70, 145, 90), "GOLD_FISH_2": (12, 70, 160, 90),
    "SAW_FISH": (20, 68, 135, 86), "SHARK_1": (-5, 63, 108, 75), "SHARK_2": (-5, 63, 108, 75),
    "ANGLER_FISH": (15, 67, 140, 73), "SHOAL_FISHES": (15, 70, 175, 110), "OCTOPUS": (20, 71, 138, 71),
    "CRAB": (20, 89, 158, 89), "SHELL": (0, 95, 100, 95),
}
# The water of an aquarium: left, right, top, bottom from its position. Every
# frame stays inside it wherever in its area the fish swims.
WATER_BOX = (12, 230, 22, 144)
FISH_SIZE = {"FISH_1": (80, 56), "FISH_2": (88, 48), "THORN_FISH": (84, 64), "CAT_FISH": (100, 50),
             "CRAMP_FISH": (88, 56), "GOLD_FISH_1": (86, 60), "GOLD_FISH_2": (90, 62), "SAW_FISH": (112, 44),
             "SHARK_1": (110, 52), "SHARK_2": (116, 54), "ANGLER_FISH": (92, 70), "JELLY_FISH_1": (70, 90),
             "JELLY_FISH_2": (70, 90), "SHOAL_FISHES": (52, 30), "OCTOPUS": (80, 84), "CRAB": (84, 60),
             "SHELL": (72, 60)}


def fish_frame_size(kind, scale):
    bw, bh = FISH_SIZE[kind]
    return max(8, int(bw * scale)), max(8, int(bh * scale))


def place_in_water(kind, block, cells):
    """The hot spot of a stage block (0 adult .. 2 young) whose frames are
    `cells`: the union of their visible pixels, swum from one end of the area
    to the other, stands in the middle of the water. None when it is wider
    than the room the swimming leaves."""
    left, top, right, bottom = FISH_AREAS[kind]
    wl, wr, wt, wb = WATER_BOX
    boxes = [c.getchannel("A").getbbox() for c in cells]
    boxes = [bx for bx in boxes if bx]
    bl, bt = min(bx[0] for bx in boxes), min(bx[1] for bx in boxes)
    br, bb = max(bx[2] for bx in boxes), max(bx[3] for bx in boxes)
    room_x = (wr - wl) - (right - left)
    room_y = (wb - wt) - (bottom - top)
    if br - bl > room_x or bb - bt > room_y:
        return None
    off = FISH_STAGE_OFFSETS[kind][2 - block]
    fx = wl + (room_x - (br - bl)) // 2 - bl
    fy = wt + (room_y - (bb - bt)) // 2 - bt
    return fx - left - off[0], fy - top - off[1]


def fish_block(kind, block, scale, paint_block):
    """Paints a stage block narrower until it fits the water; returns the
    frames to add (cell key, picture maker) and their hot spot."""
    w, h = fish_frame_size(kind, scale)
    while True:
        frames = paint_block(w, h)
        cache = {}
        for key, make in frames:
            if key not in cache:
                cache[key] = make()
        hot = place_in_water(kind, block, list(cache.values()))
        if hot is not None or w <= 8:
            return [(key, cache[key]) for key, _ in frames], hot or (0, 0)
        w -= 2


STAGE_SCALE = [1.0, 0.8, 0.62]


def fish_frames(kind, block, w, h):
    """The frames of one stage block in order: (cell key, picture maker)."""
    out = []

    def add(key, make, n=1):
        out.extend([((block,) + key, make)] * n)

    def swim(facing, ph):
        return ("swim", facing, ph), (lambda: P.fish(kind, w, h, facing, ph / 4.0))

    if kind.startswith("JELLY"):
        for f in range(32):
            ph = (f // 4) % 8
            add(("pulse", ph), lambda ph=ph: P.jelly(kind, w, h, ph / 8.0))
        return out
    if kind == "OCTOPUS":
        for f in range(48):
            ph = (f // 2) % 8 if f < 16 else (f // 4) % 4
            add(("o", ph), lambda ph=ph: P.octopus(w, h, ph / 8.0))
        return out
    if kind == "CRAB":
        for f in range(50):
            if f < 24:      # idles
                add(("c", 1.0, f // 6 % 2), lambda f=f: P.crab(w, h, (f // 6 % 2) * 0.1, 1.0))
            elif f < 30:    # stand up
                st = 0.3 + (f - 24) * 0.14
                add(("s", f), lambda st=st: P.crab(w, h, 0, st))
            elif f < 46:    # walk
                ph = (f - 30) // 2 % 4
                add(("w", ph), lambda ph=ph: P.crab(w, h, ph / 4.0, 1.0))
            else:
                add(("g", f), lambda f=f: P.crab(w, h, 0.25 * (f - 46), 1.0))
        return out
    if kind == "SHELL":
        # adult 0-31 open/close, 32-48 idle; half 49-80, 81-96; young 97-128, 129-144
        n_open, n_idle = [(32, 17), (32, 16), (32, 16)][block]
        for f in range(n_open):
            o = round(1 - abs(f - 16) / 16.0, 2)
            add(("open", o), lambda o=o: P.shell(w, h, o))
        for f in range(n_idle):
            o = 0.08 * (f // 4 % 2)
            add(("idle", o), lambda o=o: P.shell(w, h, o))
        return out
    for facing in (-1, 1):                       # 0-15 left, 16-31 right
        for f in range(16):
            add(*swim(facing, f // 2 % 4))
    turn = [(1, 1.0), (1, 0.7), (1, 0.45), (0, 0), (0, 0), (-1, 0.45), (-1, 0.7), (-1, 1.0)]
    for seqn in (turn, turn[::-1]):              # 32-39 to the left, 40-47 to the right
        for facing, sq in seqn:
            if facing == 0:
                add(("front",), lambda: P.fish(kind, w, h, -1, 0, 1.0, 0.8))
            else:
                add(("turn", facing, sq), lambda facing=facing, sq=sq: P.fish(kind, w, h, facing, 0, sq))
    for f in range(16):                          # 48-63 rest
        add(("rest", f // 8), lambda f=f: P.fish(kind, w, h, -1, 0.1 * (f // 8)))
    for facing in (-1, 1):                       # 64-69 / 70-75 into rest
        for f in range(6):
            add(*swim(facing, f % 4))
    return out


def fish_sheet(kind):
    s = Sheet(kind)
    for block in range(3):                       # frame block 0 adult .. 2 young
        frames, hot = fish_block(kind, block, STAGE_SCALE[block],
                                 lambda w, h, block=block: fish_frames(kind, block, w, h))
        for key, picture in frames:
            s.frame(s.cell(key, lambda picture=picture: picture), *hot)
    return s


def shoal_frames(w, h):
    kind = "SHOAL_FISHES"
    out = []
    for facing in (-1, 1):
        for f in range(16):
            ph = f // 2 % 4
            out.append((("s", facing, ph), lambda facing=facing, ph=ph: P.fish(kind, w, h, facing, ph / 4.0)))
    turn = [(1, 1.0), (1, 0.6), (0, 0), (0, 0), (-1, 0.6), (-1, 1.0), (-1, 1.0), (-1, 1.0)]
    for seqn in (turn, turn[::-1]):
        for facing, sq in seqn:
            out.append((("t", facing, sq), lambda facing=facing, sq=sq: P.fish(
                kind, w, h, facing if facing else -1, 0, sq if facing else 1.0, 0.0 if facing else 0.8)))
    return out


def shoal_sheet(variant):
    s = Sheet("shoal%d" % variant)
    frames, hot = fish_block("SHOAL_FISHES", 0, {1: 1.0, 2: 0.85, 3: 0.75}[variant], shoal_frames)
    for key, picture in frames:
        s.frame(s.cell(key, lambda picture=picture: picture), *hot)
    return s


# ---------------------------------------------------------------------------
# The heroine: a girl in a sea-blue dress. Every layer is painted on the same
# cell with the same hot spot, so the layers the game stacks (rear hair, arms,
# body, working arm) fall into place over each other.

HERO_W, HERO_H = 110, 262
# With the layers' usual offsets (about -108 across) the hot spot stands her
# figure, whose middle is the cell's, in the middle of her 83-pixel box,
# where the footwear clips put her shoes (footwear.FIGURE_MIDDLE).
HERO_HOT = (95, 22)
HERO_FW = 2 * HERO_HOT[0] + HERO_W
# The ink line around her whole figure, in pixels: the floors are as light as
# her skin and dress, and without it her legs melt into them.
HERO_OUTLINE = 2
# Where her soles stand in the cell, and how far above them her legs end:
# the shoes of the footwear sheets, drawn under her, take the foot from the
# ankle down.
SOLE_Y = FW.FIGURE_SOLE
ANKLE = 14




def outlined(img, width=HERO_OUTLINE):
    """The picture rounded by the light from the upper left and laid on an
    ink silhouette grown by width pixels on the lit side and one more on the
    shaded side, within the picture's own size."""
    return L.weighted_outline(L.form_light(img), INK, width, width + 1)


def _limb(d, k, points, width, colour):
    """An inked limb through points (design pixels times k): rounded joints."""
    pts = [(x * k, y * k) for x, y in points]
    for w, c in ((width + 2.4, INK), (width, colour)):
        d.line(pts, fill=c, width=max(1, int(round(w * k))))
        for x, y in pts:
            rr = w * k / 2
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=c)


def _tapered(d, k, points, radii, colour):
    """An inked limb through points (design pixels times k), its width
    running from radii[0] at the first point to radii[-1] at the last: a
    round upper arm that thins to the wrist, or a thigh to the ankle."""
    pts = [(x * k, y * k) for x, y in points]
    for grow, c in ((1.3, INK), (0.0, colour)):
        for (x0, y0), (x1, y1), r0, r1 in zip(pts, pts[1:], radii, radii[1:]):
            r0, r1 = (r0 + grow) * k, (r1 + grow) * k
            dx, dy = x1 - x0, y1 - y0
            n = math.hypot(dx, dy) or 1.0
            nx, ny = -dy / n, dx / n
            d.polygon([(x0 + nx * r0, y0 + ny * r0), (x1 + nx * r1, y1 + ny * r1),
                       (x1 - nx * r1, y1 - ny * r1), (x0 - nx * r0, y0 - ny * r0)], fill=c)
        for (x, y), r in zip(pts, radii):
            rr = (r + grow) * k
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=c)


def _hand(d, k, wrist, toward, holding, colour):
    """A hand at the end of the forearm that runs to `wrist` from `toward`:
    an open hand with its thumb, or a fist curled round what it holds."""
    wx, wy = wrist
    ux, uy = wx - toward[0], wy - toward[1]
    n = math.hypot(ux, uy) or 1.0
    ux, uy = ux / n, uy / n
    px, py = -uy, ux
    if px < 0:  # the thumb on the side towards her middle line, up
        px, py = -px, -py

    def blob(cx, cy, a, b, fill, ink=True):
        # an ellipse with half-axes a along the forearm and b across it
        pts = []
        for t in range(0, 360, 20):
            c, s_ = math.cos(math.radians(t)), math.sin(math.radians(t))
            pts.append(((cx + ux * a * c + px * b * s_) * k, (cy + uy * a * c + py * b * s_) * k))
        if ink:
            d.polygon(pts, fill=INK)
            inner = []
            for t in range(0, 360, 20):
                c, s_ = math.cos(math.radians(t)), math.sin(math.radians(t))
                inner.append(((cx + ux * (a - 1.1) * c + px * (b - 1.1) * s_) * k,
                              (cy + uy * (a - 1.1) * c + py * (b - 1.1) * s_) * k))
            d.polygon(inner, fill=fill)
        else:
            d.polygon(pts, fill=fill)

    if holding:
        blob(wx + ux * 3.2, wy + uy * 3.2, 4.6, 4.4, colour)
        # the curled fingers' creases
        for t in (-1.6, 0.9):
            a = (wx + ux * 4.5 + px * t - uy * 0, wy + uy * 4.5 + py * t)
            d.line([((a[0] - px * 0.2 + ux * 2.6) * k, (a[1] - py * 0.2 + uy * 2.6) * k),
                    ((a[0] + ux * 0.6) * k, (a[1] + uy * 0.6) * k)], fill=INK, width=max(1, int(0.8 * k)))
        blob(wx + ux * 1.5 + px * 3.4, wy + uy * 1.5 + py * 3.4, 2.6, 1.9, colour)
    else:
        blob(wx + ux * 4.2, wy + uy * 4.2, 5.6, 3.6, colour)
        blob(wx + ux * 2.2 + px * 3.2, wy + uy * 2.2 + py * 3.2, 2.9, 1.7, colour)


def _elbow(shoulder, hand, side, reach=25.0):
    """Where the elbow of an arm whose two halves are reach pixels long bends
    to: outwards and down when the hand is near, half way when it is far."""
    (sx, sy), (hx, hy) = shoulder, hand
    mx, my = (sx + hx) / 2, (sy + hy) / 2
    dx, dy = hx - sx, hy - sy
    dist = math.hypot(dx, dy)
    if dist < 1e-6 or dist >= 2 * reach:
        return mx, my
    out = math.sqrt(reach * reach - dist * dist / 4) / dist
    a = (mx - dy * out, my + dx * out)
    b = (mx + dy * out, my - dx * out)
    if hy < sy:  # a raised arm bends outwards
        return max(a, b, key=lambda p: side * p[0] + 0.3 * p[1])
    # a lowered one down and out, never across her body when her shoulders
    # are tilted
    return max(a, b, key=lambda p: 0.8 * side * p[0] + p[1])


def _posture(pose, phase, view):
    """How her body stands in a pose: the shift of her waist (x, y), the
    tilt of her shoulders and of her head against them (degrees, counter-
    clockwise), and which leg bears her weight when standing (-1 the one on
    the picture's left, 1 the other, 0 both or walking)."""
    # The body keeps one posture through a clip: frames that differ only
    # where they must keep the sheets small.
    swing = math.sin(phase * 2 * math.pi)
    if pose == "walk":
        # facing sideways she leans into the walk; she rises as one leg
        # passes the other
        rise = FW.gait(view, phase * FW.WALK_POSES)[1]
        return (0.0, -rise), (-2.0 if view == 1 else 0.0), 0.0, 0
    if pose == "hold":
        # braced against the load: from the side she leans back with her
        # hips forward; from the front she stands as she does at rest
        if view == 1:
            return (1.5, 0.0), 4.0, -2.0, 0
    if pose == "cheer":
        return (0.0, -float(round(1.5 * abs(swing)))), 0.0, 0.0, 0
    if pose in ("stand", "glance", "work", "scrub", "serve", "hold"):
        # the weight on one leg: that hip higher, the shoulders tilting the
        # other way and the head tipped back towards the free side. One
        # posture for all of them: the sheets keep what their frames share.
        return (-3.5, 0.0), 3.0, -7.0, -1
    return (0.0, 0.0), 0.0, 0.0, 0


# The arm that works: reaching into a tank the hand that has just given
# what it held (the first hand, on the picture's left; the game mirrors the
# frames for the second), serving the pet and scrubbing the right one.
WORKING_SIDE = {"work": -1, "serve": 1}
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


def fit_grip(uses, prefer, shoulder, over_arms=None):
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
    holds with a hand her body hides."""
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
        (xs > HAND_R) & (xs < HERO_W - 1 - HAND_R)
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


def _side(i, view):
    """The picture side of hand i: the first hand on the left facing down,
    on the right with her back turned."""
    side = -1 if i == 0 else 1
    return -side if view in (2, 4) else side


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


def _grip(uses, shoulder, over_arms=None, items=CARE, beside=False):
    """The place in the cell where one hand of a frame holds what it
    carries (items): uses are (carrying hand, direction, offset, mirrored,
    state); beside: the other hand holds any of the care items in the same
    clips."""
    pts = [_in_cell(ITEM_GRIPS[hand][d], offset, mirrored) for hand, d, offset, mirrored, _ in uses]
    prefer = sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)
    return fit_grip([u + (items, (1 - u[0], CARE) if beside else None) for u in uses], prefer, shoulder, over_arms)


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
                                                         beside=hands == (True, True))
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
WALKING_ARMS_MARGINS = (1, 1, 15, 1)


def hero_sheet(name, count, plan):
    """plan(frame) -> (key, maker)."""
    s = Sheet(name)
    for f in range(count):
        key, mk = plan(f)
        c = s.cell(key, mk, WALKING_ARMS_MARGINS if key[0] == "arms" else packing.CROP_MARGINS)
        s.frame(c, *HERO_HOT)
    return s


def walk_plan(f):
    run = f // 15
    ph = FW.walk_pose(f)
    view = RUN_VIEW.get(run, 0)
    return ("walk", view, ph), (lambda: heroine("walk", ph / FW.WALK_POSES, view, layer="body"))


def shadow_sheet(name, count):
    s = Sheet(name)

    def mk():
        # soft at its rim and falling a little to the right, away from the
        # light; the cell's outer ring stays clear
        m = Image.new("L", (100, 30), 0)
        ImageDraw.Draw(m).ellipse([7, 6, 97, 25], fill=130)
        m = m.filter(ImageFilter.GaussianBlur(2.5))
        ImageDraw.Draw(m).rectangle([0, 0, 99, 29], outline=0)
        img = new(100, 30, (20, 32, 56, 0))
        img.putalpha(m)
        return img
    c = s.cell("sh", mk)
    for _ in range(count):
        # the shadow's middle under her figure's
        s.frame(c, HERO_HOT[0] + HERO_W // 2 - 50, 186)
    return s


# ---------------------------------------------------------------------------
# Pets, gulls, turtles and the bonus-level hand.

def turtle_pic(w, h, phase=0.0, swim=False, happy=False, sad=False, facing=-1):
    """A turtle seen from above, facing left (-1) or right (+1); the light
    falls from the upper left either way."""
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


def gull_pic(w, h, phase, dive=False, carry=False):
    """carry: with its legs hanging down to the shell of the turtle it
    carries, whose top the game hangs GRIP pixels above the cell's bottom."""
    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.5
        flap = math.sin(phase * 2 * math.pi)
        wy = cy - H * 0.35 * flap
        white, grey = rgba((250, 250, 250)), rgba((170, 180, 195))
        if carry:
            # behind the body; the claws end a few pixels into the shell
            claws = H - H * (bonus_sprites.GRIP - 9) / h
            for side in (-1, 1):
                top, foot = (cx + side * W * 0.06, cy + H * 0.08), (cx + side * W * 0.08, claws)
                d.line([top, foot], fill=INK, width=s * 4)
                d.line([top, foot], fill=rgba(PAL["sun"]), width=s * 2)
                d.line([(foot[0] - W * 0.03, claws), (foot[0] + W * 0.03, claws)], fill=INK, width=s * 3)
        for side in (-1, 1):
            d.polygon([(cx, cy), (cx + side * W * 0.25, wy), (cx + side * W * 0.48, wy + H * 0.1), (cx + side * W * 0.1, cy + H * 0.08)],
                      fill=grey, outline=INK, width=s * 2)
        d.ellipse([cx - W * 0.2, cy - H * 0.12, cx + W * 0.2, cy + H * 0.14], fill=white, outline=INK, width=s * 2)
        hx = cx - W * 0.2
        d.ellipse([hx - W * 0.08, cy - H * 0.2, hx + W * 0.06, cy + H * 0.04], fill=white, outline=INK, width=s * 2)
        d.polygon([(hx - W * 0.07, cy - H * 0.1), (hx - W * 0.18, cy - H * 0.04 + (H * 0.1 if dive else 0)), (hx - W * 0.06, cy - H * 0.02)],
                  fill=rgba(PAL["sun"]), outline=INK, width=s)
        d.ellipse([hx - W * 0.04, cy - H * 0.14, hx - W * 0.01, cy - H * 0.1], fill=INK)
    img = P._scaled(w, h, paint, 2)
    if dive:
        img = img.rotate(-35, resample=Image.BICUBIC)
    return P.shaded(img)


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


def file_stem(resource_id):
    """The file name of a resource: its id in lower case, with the layers of a
    figure (the ids' PART_n) called layer_n."""
    return resource_id.lower().replace("_part_", "_layer_")


def build(out_dir, atlas_dir=None):
    """Returns a list of (image record, animation record) pairs to declare.
    The carried pictures her hands are fitted to are read from the atlases in
    atlas_dir, by default the data set being written."""
    global ATLAS_DIR
    ATLAS_DIR = atlas_dir or out_dir
    out = []

    def emit(anim_id, img_id, sheet, coverage, fw=None):
        rel = "Animations/%s.png" % file_stem(img_id.lstrip("_"))
        frel = "Animations/%s.txt" % file_stem(anim_id)
        W, H = sheet.write(out_dir, rel, frel)
        cw = max(sheet.cells[c].size[0] for c, _, _ in sheet.frames)
        ch = max(sheet.cells[c].size[1] for c, _, _ in sheet.frames)
        hx = sheet.frames[0][1]
        hy = sheet.frames[0][2]
        out.append(dict(img=dict(id=img_id, path=rel, coverage=coverage),
                        anim=dict(id=anim_id, path=frel, image_id=img_id, width=W, height=H,
                                  f_width=fw if fw is not None else 2 * hx + cw,
                                  f_height=2 * hy + ch, coverage=coverage)))

    loc = "1,2,3"
    for kind in ["FISH_1", "FISH_2", "THORN_FISH", "CAT_FISH", "CRAMP_FISH", "GOLD_FISH_1",
                 "GOLD_FISH_2", "SAW_FISH", "SHARK_1", "SHARK_2", "ANGLER_FISH",
                 "JELLY_FISH_1", "JELLY_FISH_2", "OCTOPUS", "CRAB", "SHELL"]:
        emit("A_" + kind, "SHEET_" + kind, fish_sheet(kind), loc)
    for v in (1, 2, 3):
        emit("A_SHOAL_FISHES_%d" % v, "SHEET_SHOAL_FISHES_%d" % v, shoal_sheet(v), loc)

    # pets: sheets named PET_FISH_n / PET_TURTLE_n so the game can drop the unused kind
    def petfish(f, mood):
        ph = (f // 3) % 6
        return (mood, ph), (lambda: P.fish("GOLD_FISH_1", 80, 58, -1 if (f // 30) % 2 == 0 else 1, ph / 6.0))
    emit("A_PET_FISH_1", "PET_FISH_1", pet_sheet("pf1", 220, lambda f: petfish(f, "a"), "fish"), loc)
    emit("A_PET_FISH_2", "PET_FISH_2", pet_sheet("pf2", 40, lambda f: petfish(f, "b"), "fish"), loc)
    emit("A_PET_FISH_3", "PET_FISH_3", pet_sheet("pf3", 40,
         lambda f: (("h", f // 4 % 4), lambda: P.fish("GOLD_FISH_1", 80, 58, -1, (f // 4 % 4) / 4.0, 1.0, 0.3 * (f // 4 % 2))), "fish"), loc)
    def petturtle(f, sad=False, happy=False):
        ph = (f // 4) % 4
        return ("t", ph, sad, happy), (lambda: turtle_pic(84, 60, ph / 4.0, False, happy, sad))
    emit("A_PET_TURTLE_1", "PET_TURTLE_1", pet_sheet("pt1", 210, lambda f: petturtle(f, sad=f < 50), "turtle"), loc)
    emit("A_PET_TURTLE_2", "PET_TURTLE_2", pet_sheet("pt2", 50, lambda f: petturtle(f), "turtle"), loc)
    emit("A_PET_TURTLE_3", "PET_TURTLE_3", pet_sheet("pt3", 40, lambda f: petturtle(f, happy=True), "turtle"), loc)

    # heroine layers
    stand = lambda f: (("stand", f // 10 % 2), lambda: heroine("stand", 0.05 * (f // 10 % 2)))
    first_arms = walk_layer("arms", lambda run: (True, False), 1)
    def part1(f):
        if f < 20:      # serving the pet, the other hand empty
            ph = f % 20 // 5
            return ("serve", ph), (lambda: heroine("serve", ph / 4.0, hands=(False, False)))
        return first_arms(f - 20)      # arms, first hand full, directions 1-7
    emit("A_PELKA_PART_1", "PELKA_PART_1", hero_sheet("p1", 125, part1), loc, HERO_FW)
    def part2(f):
        if f < 20:      # serving the pet, the other hand still full
            ph = f // 5
            return ("serve full", ph), (lambda: heroine("serve", ph / 4.0, hands=(True, False), grips=serve_grips()))
        if f < 60:      # the quick reach: the other hand empty (20-39) or full (40-59)
            ph, full = f % 20 // 5, f >= 40
            return ("work", ph, full), (lambda: heroine("work", ph / 4.0, hands=(False, full),
                                                        grips=work_grips() if full else None))
        return ("glance", f % 2), (lambda: heroine("glance", 0.25 * (f % 2)))
    emit("A_PELKA_PART_2", "PELKA_PART_2", hero_sheet("p2", 70, part2), loc, HERO_FW)
    def part3(f):
        if f < 36:      # the scrubbing arm is the front layer of sheet 4
            ph = f % 12 // 3
            return ("scrub", ph), (lambda: heroine("scrub", ph / 4.0, layer="nofront"))
        if f < 56:
            return ("hold1",), (lambda: heroine("hold", hands=(True, False), grips=hold_grips((True, False))))
        return ("hold",), (lambda: heroine("hold", grips=hold_grips((True, True))))
    emit("A_PELKA_PART_3", "PELKA_PART_3", hero_sheet("p3", 76, part3), loc, HERO_FW)
    empty_arms = walk_layer("arms")
    rear = walk_layer("back")
    def part4(f):
        if f < 36:      # scrubbing arm in front of the aquarium, frame by frame with sheet 3
            ph = f % 12 // 3
            return ("front", ph), (lambda: heroine("scrub", ph / 4.0, layer="front"))
        if f < 111:
            return empty_arms(f - 36)
        return rear(f - 111)
    emit("A_PELKA_PART_4", "PELKA_PART_4", hero_sheet("p4", 186, part4), loc, HERO_FW)
    emit("A_PELKA_PART_5", "PELKA_PART_5", hero_sheet("p5", 45, lambda f: (("cheer", f // 6 % 4), lambda: heroine("cheer", (f // 6 % 4) / 4.0))), loc, HERO_FW)
    both_arms = walk_layer("arms", lambda run: (True, True))
    def part6(f):
        if f < 30:
            return stand(f)
        return both_arms(f - 30)       # arms, both hands full, directions 0-4
    emit("A_PELKA_PART_6", "PELKA_PART_6", hero_sheet("p6", 105, part6), loc, HERO_FW)
    emit("A_PELKA_PART_7", "PELKA_PART_7", hero_sheet("p7", 40, lambda f: (("glance", f // 10 % 4), lambda: heroine("glance", (f // 10 % 4) / 4.0))), loc, HERO_FW)
    emit("A_PELKA_PART_8", "PELKA_PART_8", hero_sheet("p8", 75, walk_plan), loc, HERO_FW)
    emit("A_PELKA_PART_9", "PELKA_PART_9", hero_sheet("p9", 15, walk_layer("arms", lambda run: (True, False))), loc, HERO_FW)
    emit("A_SHADOW_PART_1", "SHADOW_PART_1", shadow_sheet("s1", 47), loc)
    emit("A_SHADOW_PART_2", "SHADOW_WALK", shadow_sheet("s2", 82), loc)

    # bonus level
    bonus = "4"
    hand_hot = (137, 100)
    emit("A_HAND_PART_1", "HAND_PART_1", simple_sheet("h1", 80, lambda f: (("h", f % 4), lambda: hand_pic(48, 60, (f % 4) / 3.0)), hand_hot), bonus)
    emit("A_HAND_PART_2", "HAND_PART_2", simple_sheet("h2", 24, lambda f: (("h", 0), lambda: hand_pic(48, 60, 0)), hand_hot), bonus)
    gull_1, gull_2 = bonus_sprites.gull_sheets(Sheet, gull_pic)
    emit("A_GULL_PART_1", "GULL_PART_1", gull_1, bonus)
    emit("A_GULL_PART_2", "GULL_PART_2", gull_2, bonus)
    emit("A_TURTLE", "TURTLE_SHEET", bonus_sprites.turtle_sheet(Sheet, turtle_pic), bonus)
    return out
