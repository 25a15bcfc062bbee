"""The heroine's measures, outline, limbs, hands and the postures of her poses."""

import math

import footwear as FW
import lighting as L
from frame_sheet import INK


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


def _side(i, view):
    """The picture side of hand i: the first hand on the left facing down,
    on the right with her back turned."""
    side = -1 if i == 0 else 1
    return -side if view in (2, 4) else side
