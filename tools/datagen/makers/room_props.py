"""Room props: the decoration pieces of the rooms and the window frames over
the sea. Every painter returns an RGBA picture of the asked size, like the ones
in painters.py."""

import math

from PIL import Image, ImageDraw, ImageFilter

import lighting as L
import painters as P
from common import PAL, rgba, shade, new, fit, font, rng
from instrument_props import INK, inset, within


# --- decoration pieces of the rooms ----------------------------------------

def pot(d, W, H, s, top, col=None):
    col = col or PAL["coral_dark"]
    d.polygon([(W * 0.22, top), (W * 0.78, top), (W * 0.7, H * 0.99), (W * 0.3, H * 0.99)], fill=rgba(col), outline=INK, width=2 * s)
    d.rectangle([W * 0.18, top - H * 0.04, W * 0.82, top + H * 0.03], fill=rgba(shade(col, 1.2)), outline=INK, width=2 * s)


def leaf(d, x, y, a, ln, wd, fill, edge, s):
    """A pointed leaf from its stalk's end (x, y), pointing at angle a."""
    ux, uy = math.cos(a), math.sin(a)
    tip = (x + ux * ln, y + uy * ln)
    mid = (x + ux * ln * 0.45, y + uy * ln * 0.45)
    d.polygon([(x, y), (mid[0] - uy * wd, mid[1] + ux * wd), tip, (mid[0] + uy * wd, mid[1] - ux * wd)],
              fill=fill, outline=edge)
    d.line([(x, y), (x + ux * ln * 0.8, y + uy * ln * 0.8)], fill=edge, width=max(1, s // 2))


def bush_crown(d, r, W, H, s, top):
    """A leafy bush on its stems, growing out of a pot whose rim is at
    `top`: a trunk forks over the rim into branches, each ending in a
    cluster of leaves; the clusters overlap each other, darker behind and
    below, lit towards the upper left, the bare branches showing under
    them."""
    bark, deep, edge = rgba(shade(PAL["wood"], 0.9)), (30, 100, 58), rgba((20, 70, 42))
    dark, mid_c, lit = PAL["leaf_dark"], PAL["leaf"], shade(PAL["leaf"], 1.2)
    crown = top - H * 0.13           # the leaves end here, the stems go bare below
    rows = max(2, int(round(crown / (W * 0.4))))
    rad = min(W * 0.22, crown / (rows * 1.35))
    clusters = []
    for i in range(rows):
        y = rad * 0.95 + (crown - rad * 1.7) * i / (rows - 1)
        for fx in ((0.5,) if i == 0 else (0.3, 0.7) if i % 2 else (0.28, 0.72, 0.5)):
            clusters.append((W * fx + r.uniform(-1, 1) * W * 0.03, y + (rad * 0.3 if fx == 0.5 and i else 0),
                             rad * (1.05 if i == 0 else r.uniform(0.88, 1.0))))
    base, fork = (W * 0.5, top + H * 0.02), (W * 0.5, crown + (top - crown) * 0.45)
    trunk, twig = int(W * 0.075), int(W * 0.04)

    def branch(cx, cy):
        side = (cx - fork[0]) / W
        return [fork, (fork[0] + side * W * 0.7, fork[1] - (fork[1] - cy) * 0.35), (cx, cy)]
    for col, extra in ((INK, 2 * s), (bark, 0)):
        d.line([base, fork], fill=col, width=trunk + extra)
        for cx, cy, _ in clusters:
            d.line(branch(cx, cy), fill=col, width=twig + extra, joint="curve")
    # each cluster: its shaded bulk, then its leaves pointing outwards, the
    # lower clusters first so the higher ones lie over them
    ln, wd = W * 0.07 + 3 * s, W * 0.026 + s
    for cx, cy, rr in sorted(clusters, key=lambda c: -c[1]):
        d.ellipse([cx - rr * 0.8, cy - rr * 0.7, cx + rr * 0.8, cy + rr * 0.7], fill=rgba(deep))
        spots = []
        for k in range(int(40 + 50 * (rr / (W * 0.2)) ** 2)):
            a = r.uniform(0, 2 * math.pi)
            spots.append((rr * 0.85 * math.sqrt(r.uniform(0.0, 1.0)), a, r.uniform(-0.5, 0.5), r.uniform(0.8, 1.1),
                          r.uniform(-0.3, 0.3)))
        # the outer leaves first, the inner ones over their stalks
        for dist, a, turn, size, jitter in sorted(spots, reverse=True):
            x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist * 0.85
            light = -((x - cx) + (y - cy)) / (rr * 1.3) + jitter
            col = lit if light > 0.3 else mid_c if light > -0.3 else dark
            leaf(d, x, y, a + turn, ln * size, wd, rgba(col), edge, s)


def potted_plant(kind):
    """kind 'palm' (long fronds) or 'bush' (leafy branches)."""
    def paint(w, h):
        def draw(d, W, H, s):
            top = H * (0.8 if kind == "palm" else 0.74)
            if kind == "palm":
                d.line([(W * 0.5, top), (W * 0.48, H * 0.25)], fill=rgba(PAL["wood"]), width=int(W * 0.07))
                for k in range(7):
                    a = math.pi * (0.1 + 0.8 * k / 6)
                    ex, ey = W * 0.48 + math.cos(a) * W * 0.46, H * 0.25 - math.sin(a) * H * 0.12 + H * 0.12
                    mx, my = W * 0.48 + math.cos(a) * W * 0.25, H * 0.25 - math.sin(a) * H * 0.2
                    d.line([(W * 0.48, H * 0.25), (mx, my), (ex, ey)], fill=rgba(PAL["leaf_dark"]), width=int(W * 0.09) + 2 * s, joint="curve")
                    d.line([(W * 0.48, H * 0.25), (mx, my), (ex, ey)], fill=rgba(PAL["leaf"]), width=int(W * 0.06), joint="curve")
            else:
                bush_crown(d, rng("bush", w, h), W, H, s, top)
            pot(d, W, H, s, top)
        return P._scaled(w, h, draw, 2)
    return inset(paint)


def hanging_plant(w, h):
    def draw(d, W, H, s):
        d.line([(W * 0.5, 0), (W * 0.5, H * 0.45)], fill=rgba(PAL["wood_dark"]), width=2 * s)
        for k in (-1, 1):
            d.line([(W * 0.5, H * 0.45), (W * (0.5 + 0.2 * k), H * 0.55)], fill=rgba(PAL["wood_dark"]), width=2 * s)
        d.chord([W * 0.26, H * 0.45, W * 0.74, H * 0.7], 0, 180, fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
        for k in range(5):
            x0 = W * (0.3 + 0.1 * k)
            pts = [(x0 + math.sin(j * 0.8 + k) * W * 0.06, H * (0.56 + 0.07 * j)) for j in range(6 - abs(k - 2))]
            d.line(pts, fill=rgba(PAL["leaf_dark"]), width=5 * s)
            for x, y in pts[1:]:
                d.ellipse([x - 6 * s, y - 4 * s, x + 6 * s, y + 4 * s], fill=rgba(PAL["leaf"]), outline=rgba(PAL["leaf_dark"]), width=s)
    return P._scaled(w, h, draw, 2)


def glowing(img, box, alpha, blur):
    """A lamp's picture over the warm light it casts: a blurred ellipse in
    box (left, top, right, bottom as shares of the picture)."""
    w, h = img.size
    l, t, r, b = box
    glow = new(w, h)
    ImageDraw.Draw(glow).ellipse([w * l, h * t, w * r, h * b], fill=(255, 240, 170, alpha))
    glow = glow.filter(ImageFilter.GaussianBlur(blur))
    glow.alpha_composite(img)
    return glow


def hanging_lamp(w, h):
    def draw(d, W, H, s):
        d.line([(W * 0.5, 0), (W * 0.5, H * 0.4)], fill=INK, width=2 * s)
        d.pieslice([W * 0.12, H * 0.38, W * 0.88, H * 1.1], 180, 360, fill=rgba(PAL["sea"]), outline=INK, width=2 * s)
        d.ellipse([W * 0.4, H * 0.66, W * 0.6, H * 0.84], fill=rgba(PAL["green"]), outline=INK, width=s)
    return glowing(P._scaled(w, h, draw, 2), (0.2, 0.55, 0.8, 0.98), 90, 6)


def lamp_stand(w, h):
    """A slim round side table on a turned column and a three-footed base,
    a table lamp with a pleated yellow shade standing on it: the floor
    lamp's place beside the pillar is too low for a standing lamp."""
    def draw(d, W, H, s):
        wood, dark = rgba(PAL["wood"]), rgba(PAL["wood_dark"])
        top = H * 0.42
        # the feet and the column
        d.polygon([(W * 0.5, H * 0.86), (W * 0.08, H * 0.985), (W * 0.18, H * 0.995), (W * 0.5, H * 0.9),
                   (W * 0.82, H * 0.995), (W * 0.92, H * 0.985)], fill=dark, outline=INK)
        d.rectangle([W * 0.39, top + H * 0.03, W * 0.61, H * 0.9], fill=wood, outline=INK, width=s)
        for y in (0.55, 0.72):
            d.ellipse([W * 0.34, H * y - H * 0.02, W * 0.66, H * y + H * 0.02], fill=wood, outline=INK, width=2 * s)
        d.ellipse([W * 0.3, H * 0.84, W * 0.7, H * 0.89], fill=wood, outline=INK, width=2 * s)
        # the round top, seen a little from above
        d.ellipse([W * 0.03, top - H * 0.015, W * 0.97, top + H * 0.045], fill=dark, outline=INK, width=2 * s)
        d.ellipse([W * 0.03, top - H * 0.03, W * 0.97, top + H * 0.025], fill=rgba(shade(PAL["wood"], 1.12)), outline=INK, width=2 * s)
        # the lamp: its foot, stem and shade
        d.ellipse([W * 0.3, top - H * 0.05, W * 0.7, top - H * 0.005], fill=rgba(PAL["stone_dark"]), outline=INK, width=2 * s)
        d.rectangle([W * 0.46, H * 0.2, W * 0.54, top - H * 0.03], fill=rgba(PAL["stone"]), outline=INK, width=s)
        shade_pts = [(W * 0.28, H * 0.03), (W * 0.72, H * 0.03), (W * 0.9, H * 0.22), (W * 0.1, H * 0.22)]
        d.polygon(shade_pts, fill=rgba(PAL["sun"]), outline=INK, width=2 * s)
        for k in range(1, 6):
            f = k / 6.0
            d.line([(W * (0.28 + 0.44 * f), H * 0.04), (W * (0.1 + 0.8 * f), H * 0.215)],
                   fill=rgba(shade(PAL["sun"], 0.85)), width=s)
    return glowing(P._scaled(w, h, draw, 4), (0.05, 0.14, 0.95, 0.36), 70, 3)


def framed(kind):
    """A framed picture of a fish on the wall."""
    def paint(w, h):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        d.rectangle([1, 1, w - 2, h - 2], fill=rgba(PAL["wood"]), outline=INK, width=2)
        d.rectangle([7, 7, w - 8, h - 8], fill=rgba(PAL["water"]), outline=INK)
        img.alpha_composite(fit(P.fish(kind, 120, 120, -1, 0.2), w - 18, h - 18), (9, 9))
        return img
    return paint


def shell_shelf(w, h):
    def draw(d, W, H, s):
        d.rectangle([W * 0.03, H * 0.2, W * 0.97, H * 0.97], fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
        d.rectangle([W * 0.08, H * 0.3, W * 0.48, H * 0.9], fill=rgba(PAL["wood_dark"]), outline=INK, width=s)
        d.rectangle([W * 0.52, H * 0.3, W * 0.92, H * 0.9], fill=rgba(PAL["wood_dark"]), outline=INK, width=s)
        d.rectangle([W * 0.0, H * 0.14, W * 1.0, H * 0.22], fill=rgba(shade(PAL["wood"], 1.2)), outline=INK, width=2 * s)
        d.pieslice([W * 0.1, H * -0.05, W * 0.3, H * 0.3], 180, 360, fill=rgba(PAL["pink"]), outline=INK, width=s * 2)
        d.rounded_rectangle([W * 0.4, H * 0.0, W * 0.52, H * 0.16], int(W * 0.02), fill=(180, 230, 250, 220), outline=INK, width=s * 2)
        d.polygon([(W * 0.72, H * 0.0), (W * 0.76, H * 0.1), (W * 0.86, H * 0.1), (W * 0.78, H * 0.15), (W * 0.66, H * 0.15), (W * 0.58, H * 0.1), (W * 0.68, H * 0.1)],
                  fill=rgba(PAL["orange"]), outline=INK, width=s)
    return P._scaled(w, h, draw, 2)


def crate(w, h):
    def draw(d, W, H, s):
        d.rectangle([W * 0.05, H * 0.35, W * 0.95, H * 0.97], fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
        for k in range(1, 3):
            d.line([(W * 0.05, H * (0.35 + 0.2 * k)), (W * 0.95, H * (0.35 + 0.2 * k))], fill=rgba(PAL["wood_dark"]), width=2 * s)
        for k, col in enumerate((PAL["pink"], (250, 220, 200), PAL["sun"])):
            x = W * (0.22 + 0.28 * k)
            d.pieslice([x - W * 0.14, H * 0.05, x + W * 0.14, H * 0.6], 180, 360, fill=rgba(col), outline=INK, width=2 * s)
    return P._scaled(w, h, draw, 2)


def planter(w, h):
    def draw(d, W, H, s):
        r = rng("planter", w, h)
        for k in range(9):
            x = W * (0.08 + 0.105 * k)
            top = H * r.uniform(0.0, 0.25)
            d.line([(x, H * 0.6), (x + W * 0.03, top)], fill=rgba(PAL["leaf_dark"]), width=5 * s)
            d.ellipse([x - W * 0.03, top - H * 0.05, x + W * 0.07, top + H * 0.12], fill=rgba([PAL["pink"], PAL["sun"], PAL["coral"]][k % 3]), outline=INK, width=s)
        d.rounded_rectangle([W * 0.02, H * 0.55, W * 0.98, H * 0.97], int(H * 0.08), fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
        d.line([(W * 0.04, H * 0.7), (W * 0.96, H * 0.7)], fill=rgba(PAL["wood_dark"]), width=2 * s)
    return P._scaled(w, h, draw, 2)


def waste_bin(w, h):
    """The shop's waste bin: a round painted tin, a little wider at the rim,
    open at the top, with a crumpled paper and a fish's bones sticking out.
    It stands left of the middle of its cell, which leaves the right side to
    the shadow it casts away from the light."""
    def draw(d, W, H, s):
        body, band, paper, crease = (78, 150, 128), (52, 108, 96), (242, 238, 224), (186, 180, 164)
        cx = W * 0.42
        top_w, foot_w = W * 0.36, W * 0.29     # half widths at the rim and the foot
        rim_y, foot_y = H * 0.36, H * 0.93
        rim_h, foot_h = H * 0.1, H * 0.06      # half heights of the rim's and the foot's ellipses
        side = [(cx - top_w, rim_y), (cx + top_w, rim_y), (cx + foot_w, foot_y), (cx - foot_w, foot_y)]
        d.ellipse([cx - foot_w, foot_y - foot_h, cx + foot_w, foot_y + foot_h], fill=rgba(body), outline=INK, width=2 * s)
        d.polygon(side, fill=rgba(body))
        d.line(side[:1] + side[3:], fill=INK, width=2 * s)
        d.line(side[1:3], fill=INK, width=2 * s)
        # two pressed bands round it, curved with its roundness
        for f in (0.36, 0.72):
            y = rim_y + (foot_y - rim_y) * f
            hw = top_w + (foot_w - top_w) * f
            hh = rim_h + (foot_h - rim_h) * f
            d.arc([cx - hw, y - hh, cx + hw, y + hh], 0, 180, fill=rgba(band), width=3 * s)
        # the rim: a rolled metal ring round the dark opening
        rw, rh = W * 0.04, H * 0.035
        d.ellipse([cx - top_w - rw, rim_y - rim_h - rh, cx + top_w + rw, rim_y + rim_h + rh],
                  fill=rgba(shade(PAL["stone"], 1.15)), outline=INK, width=2 * s)
        d.ellipse([cx - top_w + rw, rim_y - rim_h + rh, cx + top_w - rw, rim_y + rim_h - rh],
                  fill=rgba((40, 48, 56)), outline=INK, width=s)
        # a fish's bones leaning out to the right: spine, ribs, head
        x0, y0, x1, y1 = cx + W * 0.04, rim_y + H * 0.02, cx + W * 0.32, H * 0.1
        ux, uy = x1 - x0, y1 - y0
        n = (ux * ux + uy * uy) ** 0.5
        ux, uy = ux / n, uy / n
        ribs = []
        for k in range(4):
            t = n * (0.3 + 0.15 * k)
            px, py = x0 + ux * t, y0 + uy * t
            ln = W * (0.1 - 0.012 * k)
            for sd in (-1, 1):
                # swept back towards the tail, like a fish's ribs
                ribs.append([(px, py), (px + (-uy * sd - ux * 0.5) * ln, py + (ux * sd - uy * 0.5) * ln)])
        for col, wd in ((INK, 5 * s), (rgba(PAL["white"]), 2 * s)):
            d.line([(x0, y0), (x1, y1)], fill=col, width=wd)
            for rib in ribs:
                d.line(rib, fill=col, width=wd)
        hw, hl = W * 0.07, W * 0.13
        d.polygon([(x1 - uy * hw, y1 + ux * hw), (x1 + ux * hl, y1 + uy * hl), (x1 + uy * hw, y1 - ux * hw)],
                  fill=rgba(PAL["white"]), outline=INK, width=2 * s)
        ex, ey = x1 + ux * hl * 0.4 - uy * hw * 0.2, y1 + uy * hl * 0.4 + ux * hw * 0.2
        d.ellipse([ex - 1.5 * s, ey - 1.5 * s, ex + 1.5 * s, ey + 1.5 * s], fill=INK)
        # a crumpled paper ball rising out of the opening on the left
        d.polygon([(cx - W * 0.28, rim_y + H * 0.02), (cx - W * 0.31, H * 0.22), (cx - W * 0.22, H * 0.11), (cx - W * 0.1, H * 0.14),
                   (cx - W * 0.03, H * 0.22), (cx - W * 0.01, rim_y + H * 0.02)], fill=rgba(paper), outline=INK, width=2 * s)
        d.line([(cx - W * 0.25, H * 0.17), (cx - W * 0.18, H * 0.26), (cx - W * 0.1, H * 0.21)], fill=rgba(crease), width=2 * s)
        d.line([(cx - W * 0.18, H * 0.26), (cx - W * 0.16, rim_y)], fill=rgba(crease), width=2 * s)
    return P._scaled(w, h, draw, 3)


def barrel_plant(w, h):
    def draw(d, W, H, s):
        r = rng("barrel", w, h)
        for k in range(10):
            x, y = r.uniform(W * 0.2, W * 0.8), r.uniform(H * 0.08, H * 0.42)
            rr = W * r.uniform(0.1, 0.18)
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(shade(PAL["leaf"], r.uniform(0.8, 1.1))), outline=rgba(PAL["leaf_dark"]), width=2 * s)
        d.rounded_rectangle([W * 0.1, H * 0.4, W * 0.9, H * 0.98], int(W * 0.12), fill=rgba(PAL["wood"]), outline=INK, width=2 * s)
        for y in (0.52, 0.85):
            d.line([(W * 0.1, H * y), (W * 0.9, H * y)], fill=rgba(PAL["stone_dark"]), width=4 * s)
    return P._scaled(w, h, draw, 2)


def net_swag(w, h):
    """A fishing net hung up to dry from a nail: gathered at the nail and
    at its tail, open between, with cork floats on its edge rope and a
    starfish caught in its mesh."""
    def draw(d, W, H, s):
        nx, ny = W * 0.5, H * 0.07

        def at(t, u):
            # t across the net (0 left, 1 right), u down from the nail (0) to
            # where it gathers again at its tail (1); it sways to the right
            half = W * 0.42 * math.sin(math.pi * u) ** 0.7
            return nx + (t - 0.5) * 2 * half + W * 0.08 * u * u, ny + u * H * 0.88
        cord = rgba(PAL["sand_dark"])
        us = [j / 30 for j in range(31)]
        # a diamond mesh: cords running down across the net both ways
        for k in range(-4, 9):
            for sd in (1, -1):
                pts = [at(k / 6 + sd * u * 0.9, u) for u in us if 0 <= k / 6 + sd * u * 0.9 <= 1]
                if len(pts) > 1:
                    d.line(pts, fill=cord, width=max(2, int(1.2 * s)))
        # the head rope running down each edge from the nail
        for t in (0, 1):
            side = [at(t, u) for u in us]
            d.line(side, fill=INK, width=4 * s)
            d.line(side, fill=rgba((214, 190, 132)), width=2 * s)
        d.ellipse([nx - 3 * s, ny - 3 * s, nx + 3 * s, ny + 3 * s], fill=rgba(PAL["stone_dark"]), outline=INK, width=s)
        # the catch
        cx, cy = at(0.45, 0.68)
        ro, ri = W * 0.2, W * 0.08
        d.polygon([(cx + math.cos(-math.pi / 2 + k * math.pi / 5) * (ro if k % 2 == 0 else ri),
                    cy + math.sin(-math.pi / 2 + k * math.pi / 5) * (ro if k % 2 == 0 else ri)) for k in range(10)],
                  fill=rgba(PAL["orange"]), outline=INK, width=s)
        # cork floats on the head rope, a red one at the hem
        for t, u, col in ((0, 0.3, (200, 154, 98)), (1, 0.4, (200, 154, 98)), (0, 0.62, (200, 154, 98)), (0.5, 0.97, PAL["red"])):
            x, y = at(t, u)
            d.ellipse([x - W * 0.08, y - H * 0.06, x + W * 0.08, y + H * 0.06], fill=rgba(col), outline=INK, width=s)
    return P._scaled(w, h, draw, 3)


def oar_buoy(w, h):
    """A mooring post standing on the floor, a rope wound round its head, a
    life ring hung on its peg and an oar leaning on it from behind."""
    def draw(d, W, H, s):
        wood, dark = rgba(PAL["wood"]), rgba(shade(PAL["wood"], 0.75))
        # the oar behind the post: its loom from the floor, its blade up right
        d.line([(W * 0.18, H * 0.95), (W * 0.74, H * 0.24)], fill=INK, width=int(W * 0.16))
        d.line([(W * 0.18, H * 0.95), (W * 0.74, H * 0.24)], fill=wood, width=int(W * 0.16) - 4 * s)
        blade = [(W * 0.62, H * 0.27), (W * 0.7, H * 0.02), (W * 0.98, H * 0.04), (W * 0.86, H * 0.3)]
        d.polygon(blade, fill=wood, outline=INK, width=2 * s)
        # the post on its flat foot, capped
        l, r = W * 0.36, W * 0.64
        d.ellipse([l - W * 0.06, H * 0.92, r + W * 0.06, H * 0.99], fill=dark, outline=INK, width=2 * s)
        d.rectangle([l, H * 0.1, r, H * 0.955], fill=wood, outline=INK, width=2 * s)
        d.ellipse([l, H * 0.07, r, H * 0.13], fill=rgba(shade(PAL["wood"], 1.15)), outline=INK, width=2 * s)
        for y in (0.45, 0.7):
            d.line([(l + 3 * s, H * y), (r - 3 * s, H * y + H * 0.02)], fill=dark, width=s)
        # the rope's turns round the post's head
        for k in range(3):
            y = H * (0.16 + 0.03 * k)
            d.rounded_rectangle([l - W * 0.04, y, r + W * 0.04, y + H * 0.028], int(H * 0.014),
                                fill=rgba((214, 190, 132)), outline=INK, width=s)
        # the life ring on its peg
        r0 = W * 0.34
        cx, cy = W * 0.5, H * 0.27 + r0
        d.rectangle([cx - W * 0.03, H * 0.26, cx + W * 0.03, H * 0.3], fill=INK)
        d.ellipse([cx - r0, cy - r0, cx + r0, cy + r0], fill=rgba(PAL["red"]), outline=INK, width=2 * s)
        for k in range(4):
            d.pieslice([cx - r0, cy - r0, cx + r0, cy + r0], k * 90 + 20, k * 90 + 50, fill=rgba(PAL["white"]))
        ri = r0 * 0.5
        d.ellipse([cx - ri, cy - ri, cx + ri, cy + ri], fill=wood, outline=INK, width=2 * s)
    return P._scaled(w, h, draw, 2)


def ship_clock(w, h):
    """A round ship's clock in a brass case bolted round its rim, drawn
    as large as its box allows."""
    def draw(d, W, H, s):
        brass, ink = rgba((214, 172, 74)), INK
        r = min(W, H) * 0.48
        cx, cy = W / 2, H - r - H * 0.01
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=brass, outline=ink, width=2 * s)
        for k in range(8):
            a = k * math.pi / 4 + math.pi / 8
            bx, by = cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86
            d.ellipse([bx - r * 0.07, by - r * 0.07, bx + r * 0.07, by + r * 0.07], fill=rgba((150, 112, 40)))
        rf = r * 0.7
        d.ellipse([cx - rf, cy - rf, cx + rf, cy + rf], fill=rgba((250, 246, 232)), outline=ink, width=s)
        for k in range(12):
            a = k * math.pi / 6
            ro, ri = rf * 0.9, rf * (0.68 if k % 3 == 0 else 0.78)
            d.line([(cx + math.cos(a) * ri, cy + math.sin(a) * ri), (cx + math.cos(a) * ro, cy + math.sin(a) * ro)],
                   fill=ink, width=2 * s if k % 3 == 0 else s)
        d.line([(cx, cy), (cx + rf * 0.35, cy - rf * 0.35)], fill=ink, width=3 * s)
        d.line([(cx, cy), (cx - rf * 0.1, cy - rf * 0.75)], fill=ink, width=2 * s)
        d.ellipse([cx - 2 * s, cy - 2 * s, cx + 2 * s, cy + 2 * s], fill=rgba(PAL["red"]))
    return P._scaled(w, h, draw, 4)


def certificate(w, h):
    """A framed certificate on a nail: a gilt frame, the ruled lines of its
    text under a blue heading and a gold seal with two ribbons."""
    def draw(d, W, H, s):
        gold, cream = rgba((206, 160, 66)), rgba((250, 244, 224))
        top = H * 0.1
        # the nail and the cord up to it
        d.line([(W * 0.22, top + H * 0.02), (W * 0.5, H * 0.02), (W * 0.78, top + H * 0.02)], fill=INK, width=s)
        d.ellipse([W * 0.5 - 2.5 * s, H * 0.0, W * 0.5 + 2.5 * s, 5 * s], fill=rgba(PAL["stone_dark"]), outline=INK)
        d.rectangle([W * 0.02, top, W * 0.98, H * 0.99], fill=gold, outline=INK, width=2 * s)
        m = W * 0.12
        d.rectangle([m, top + m, W - m, H * 0.99 - m], fill=cream, outline=INK, width=s)
        ix0, ix1 = m + W * 0.08, W - m - W * 0.08
        d.rectangle([ix0 + W * 0.08, top + m + H * 0.06, ix1 - W * 0.08, top + m + H * 0.11], fill=rgba(PAL["sea"]))
        y = top + m + H * 0.19
        for k in range(5):
            d.line([(ix0, y), (ix1 - (W * 0.12 if k == 4 else 0), y)], fill=rgba((150, 146, 136)), width=s)
            y += H * 0.07
        sx, sy, sr = W - m - W * 0.2, H * 0.99 - m - H * 0.1, W * 0.11
        for dx in (-1, 1):
            d.polygon([(sx, sy), (sx + dx * sr * 0.9, sy + sr * 1.9), (sx + dx * sr * 0.2, sy + sr * 1.5)],
                      fill=rgba(PAL["red"]), outline=INK)
        d.ellipse([sx - sr, sy - sr, sx + sr, sy + sr], fill=rgba((236, 190, 60)), outline=INK, width=s)
    return P._scaled(w, h, draw, 4)


def pennants(w, h):
    """A string of coloured pennants sagging across the picture."""
    def draw(d, W, H, s):
        pts = [(W * k / 20, H * 0.1 + math.sin(k / 20 * math.pi) * H * 0.3) for k in range(21)]
        d.line(pts, fill=INK, width=2 * s)
        cols = [PAL["coral"], PAL["sun"], PAL["sea"], PAL["leaf"]]
        for k in range(1, 20, 2):
            (x0, y0), (x1, y1) = pts[k - 1], pts[k + 1]
            d.polygon([(x0, y0), (x1, y1), ((x0 + x1) / 2, max(y0, y1) + H * 0.5)], fill=rgba(cols[k // 2 % 4]), outline=INK, width=s)
    return P._scaled(w, h, draw, 2)


def poster(kind, title):
    def paint(w, h):
        img = new(w, h)
        d = ImageDraw.Draw(img)
        d.rectangle([1, 1, w - 2, h - 2], fill=(250, 246, 230, 255), outline=INK, width=2)
        d.rectangle([6, 6, w - 7, h * 0.72], fill=rgba(PAL["sea"]))
        img.alpha_composite(fit(P.fish(kind, 100, 130, -1, 0.3), w - 14, int(h * 0.72) - 8), (7, 8))
        f = font(max(9, int(w * 0.16)), True)
        d.text((w / 2, h * 0.85), title, font=f, fill=rgba(PAL["deep"]), anchor="mm")
        return img
    return paint


def hedge_trough(w, h):
    """A low trough of clipped box hedge with a few flowers in it, standing
    on the floor."""
    def draw(d, W, H, s):
        r = rng("hedge", w, h)
        lip, foot = H * 0.52, H * 0.97
        deep, edge = (30, 100, 58), rgba((20, 70, 42))
        # the clipped hedge: a flat-topped block of small leaves over the trough
        d.rounded_rectangle([W * 0.05, H * 0.06, W * 0.95, lip + H * 0.05], int(H * 0.16), fill=rgba(deep), outline=INK, width=2 * s)
        ln, wd = H * 0.09 + 2 * s, H * 0.035 + s
        for k in range(int(W / H * 70)):
            x, y = r.uniform(W * 0.07, W * 0.93), r.uniform(H * 0.1, lip)
            light = (lip - y) / (lip - H * 0.1) - 0.5 + r.uniform(-0.35, 0.35)
            col = shade(PAL["leaf"], 1.2) if light > 0.25 else PAL["leaf"] if light > -0.2 else PAL["leaf_dark"]
            leaf(d, x, y, r.uniform(0, 2 * math.pi), ln * r.uniform(0.8, 1.1), wd, rgba(col), edge, s)
        for k in range(7):
            x, y = W * (0.14 + 0.12 * k) + r.uniform(-1, 1) * W * 0.02, H * r.uniform(0.14, 0.3)
            rr = H * 0.055
            col = (PAL["pink"], PAL["white"], PAL["sun"])[k % 3]
            for j in range(5):
                a = j * 2 * math.pi / 5
                d.ellipse([x + math.cos(a) * rr - rr, y + math.sin(a) * rr - rr, x + math.cos(a) * rr + rr, y + math.sin(a) * rr + rr],
                          fill=rgba(col), outline=edge)
            d.ellipse([x - rr * 0.6, y - rr * 0.6, x + rr * 0.6, y + rr * 0.6], fill=rgba(PAL["orange"]))
        # the trough: grey stone, a rim, a plinth
        stone = (196, 192, 186)
        d.rectangle([W * 0.04, lip, W * 0.96, foot], fill=rgba(stone), outline=INK, width=2 * s)
        d.rectangle([W * 0.02, lip - H * 0.02, W * 0.98, lip + H * 0.1], fill=rgba(shade(stone, 1.12)), outline=INK, width=2 * s)
        for k in range(1, 4):
            x = W * (0.04 + 0.23 * k)
            d.line([(x, lip + H * 0.16), (x, foot - H * 0.08)], fill=rgba(shade(stone, 0.8)), width=s)
    return P._scaled(w, h, draw, 3)


# The beach's shells: each painter draws one shell in a box SHELL_H design
# pixels high, through pt, which turns design pixels into the drawing's.
SHELL_H = 23
SHELL_CREAM, SHELL_BAND = (250, 230, 204), (206, 164, 120)


def _conch(d, pt, s):
    """Lying on its side, the spire to the left, its flared lip rising at
    the right round the pink mouth."""
    d.polygon([pt(x, y) for x, y in ((1, 15), (5, 12), (9, 11), (12, 8), (16, 8), (19, 5), (24, 5), (30, 1), (38, 1),
                                     (40, 7), (38, 14), (40, 21), (30, 22), (12, 22), (5, 19))],
              fill=rgba(SHELL_CREAM), outline=INK, width=2 * s)
    for x0, y0, x1, y1 in ((6, 12, 7, 19), (10, 11, 11, 20), (15, 8, 16, 21)):
        d.line([pt(x0, y0), pt(x1, y1)], fill=rgba(SHELL_BAND), width=2 * s)
    d.polygon([pt(x, y) for x, y in ((21, 10), (31, 4), (37, 5), (36, 12), (33, 18), (25, 19), (20, 15))],
              fill=rgba((246, 150, 150)), outline=INK, width=s)
    d.line([pt(25, 16), pt(32, 8)], fill=rgba((252, 206, 200)), width=2 * s)


def _scallop(d, pt, s):
    """Standing on its hinge: a ribbed fan with a wavy edge, the hinge's two
    ears below."""
    cx, cy = 13, 21
    fan = [(cx, cy)]
    for k in range(13):
        a = math.radians(200 + 140 * k / 12)
        r = 1.0 if k % 2 == 0 else 0.93
        fan.append((cx + math.cos(a) * 13 * r, cy + math.sin(a) * 20 * r))
    d.polygon([pt(x, y) for x, y in fan], fill=rgba(PAL["coral"]), outline=INK, width=2 * s)
    for k in range(1, 6):
        a = math.radians(200 + 140 * k / 6)
        d.line([pt(cx, cy), pt(cx + math.cos(a) * 11, cy + math.sin(a) * 17)], fill=rgba(PAL["coral_dark"]), width=s)
    d.polygon([pt(cx - 6, 22), pt(cx - 5, 18), pt(cx + 5, 18), pt(cx + 6, 22)],
              fill=rgba(shade(PAL["coral"], 1.15)), outline=INK, width=2 * s)


def _spiral(d, pt, s):
    """Standing on its mouth, its whorls narrowing up to the point."""
    cx = 8
    d.polygon([pt(cx - 7, 22), pt(cx - 7, 17), pt(cx - 1.5, 1), pt(cx + 1.5, 1), pt(cx + 7, 17), pt(cx + 6, 22)],
              fill=rgba(SHELL_CREAM), outline=INK, width=2 * s)
    for y, half in ((6, 3), (11, 4.5), (16, 6)):
        d.line([pt(cx - half, y + 2), pt(cx + half, y - 1)], fill=rgba(SHELL_BAND), width=2 * s)
    d.ellipse([pt(cx - 5, 17), pt(cx, 22)], fill=rgba((214, 120, 110)), outline=INK, width=s)


def _starfish(d, pt, s):
    """Leaning back on two of its arms, its face to the room."""
    cx, cy, ro = 12.5, 11.8, 12
    star = []
    for k in range(10):
        a = -math.pi / 2 + math.radians(8) + k * math.pi / 5
        r = ro if k % 2 == 0 else ro * 0.42
        star.append((cx + math.cos(a) * r, cy + math.sin(a) * r * 0.92))
    d.polygon([pt(x, y) for x, y in star], fill=rgba(PAL["orange"]), outline=INK, width=2 * s)
    d.ellipse([pt(cx - 2.2, cy - 2), pt(cx + 2.2, cy + 2)], fill=rgba(shade(PAL["orange"], 1.3)))
    for k in range(0, 10, 2):
        a = -math.pi / 2 + math.radians(8) + k * math.pi / 5
        x, y = cx + math.cos(a) * ro * 0.5, cy + math.sin(a) * ro * 0.5 * 0.92
        d.ellipse([pt(x - 0.9, y - 0.9), pt(x + 0.9, y + 0.9)], fill=rgba(PAL["coral_dark"]))


def beach_shells(w, h):
    """Large seashells laid out in a row on the floor, SHELL_H rows from row
    2 of the picture: a conch, a scallop, a spiral shell and a starfish,
    each casting its own shadow."""
    row = [(4, 41, _conch), (47, 26, _scallop), (75, 16, _spiral), (93, 25, _starfish)]
    img = new(w, h)
    top, pad = 2, 3
    for x, bw, draw in row:
        def shell(sw, sh, draw=draw, bw=bw):
            def paint(d, W, H, s):
                f = W / float(bw)
                draw(d, lambda px, py: (px * f, py * H / float(SHELL_H)), s)
            out = new(sw, sh)
            out.alpha_composite(P._scaled(bw, SHELL_H, paint, 4), (pad, top))
            return out
        # room for the shadow to the right and below
        img.alpha_composite(L.grounded(shell)(bw + pad + bw // 3 + 6, top + SHELL_H + 9), (x - pad, 0))
    return img


def sand_pail(w, h):
    """A child's red sand pail on the floor, heaped with sand, a spade stuck
    in the heap and the pail's handle fallen over its front. Drawn for
    about 54 x 58."""
    def draw(d, W, H, s):
        fx, fy = W / 54.0, H / 58.0

        def pt(x, y):
            return (x * fx, y * fy)
        red, rim = PAL["red"], shade(PAL["red"], 1.25)
        # the spade's handle behind the heap, leaning out to the right
        d.line([pt(30, 18), pt(44, 3)], fill=INK, width=int(5 * fx))
        d.line([pt(30, 18), pt(44, 3)], fill=rgba(PAL["blue"]), width=int(3 * fx))
        d.line([pt(40.5, 0.5), pt(47.5, 6.5)], fill=INK, width=int(5 * fx))
        d.line([pt(40.5, 0.5), pt(47.5, 6.5)], fill=rgba(PAL["blue"]), width=int(3 * fx))
        # the heap of sand over the rim, lumpy
        heap = [(9, 28), (10, 23), (14, 19), (19, 17), (24, 15), (29, 16), (34, 18), (38, 22), (39, 28)]
        d.polygon([pt(x, y) for x, y in heap], fill=rgba(PAL["sand"]), outline=INK, width=2 * s)
        for x, y in ((14, 23), (19, 20), (27, 19), (33, 23), (22, 25)):
            d.ellipse([pt(x - 0.9, y - 0.7), pt(x + 0.9, y + 0.7)], fill=rgba(PAL["sand_dark"]))
        # the spade's blade, half sunk in the heap
        d.polygon([pt(23, 25), pt(25, 15), pt(33, 16), pt(34, 25)], fill=rgba(shade(PAL["blue"], 1.15)), outline=INK, width=2 * s)
        d.polygon([pt(21, 25), pt(23, 22), pt(35, 22), pt(37, 25)], fill=rgba(PAL["sand"]))
        # the body, wider at the rim
        d.polygon([pt(8, 28), pt(40, 28), pt(36, 56), pt(12, 56)], fill=rgba(red), outline=INK, width=2 * s)
        d.chord([pt(12, 53), pt(36, 58)], 0, 180, fill=rgba(red), outline=INK, width=2 * s)
        d.line([pt(12.5, 55), pt(35.5, 55)], fill=rgba(red), width=2 * s)
        # a yellow star on its side
        cx, cy, ro, ri = 24, 46.5, 5.5, 2.4
        star = [(cx + math.cos(-math.pi / 2 + k * math.pi / 5) * (ro if k % 2 == 0 else ri),
                 cy + math.sin(-math.pi / 2 + k * math.pi / 5) * (ro if k % 2 == 0 else ri)) for k in range(10)]
        d.polygon([pt(x, y) for x, y in star], fill=rgba(PAL["yellow"]), outline=INK, width=s)
        # the rim's rolled edge
        d.rounded_rectangle([pt(6, 25), pt(42, 31)], int(2 * fx), fill=rgba(rim), outline=INK, width=2 * s)
        # the handle, hinged at the rim's ends, fallen over the front
        for col, wd in ((INK, 5), (rgba(PAL["yellow"]), 2.5)):
            d.arc([pt(8, 18), pt(40, 40)], 15, 165, fill=col, width=int(wd * fx))
        for x in (9, 39):
            d.ellipse([pt(x - 2, 27), pt(x + 2, 31)], fill=rgba(PAL["yellow"]), outline=INK, width=s)
    return P._scaled(w, h, draw, 4)


def pillar_plant(w, h):
    def draw(d, W, H, s):
        d.rectangle([W * 0.25, H * 0.35, W * 0.75, H * 0.97], fill=rgba((235, 230, 220)), outline=INK, width=2 * s)
        for k in range(1, 4):
            x = W * (0.25 + 0.125 * k)
            d.line([(x, H * 0.38), (x, H * 0.94)], fill=rgba((200, 195, 185)), width=2 * s)
        d.rectangle([W * 0.18, H * 0.3, W * 0.82, H * 0.36], fill=rgba((245, 240, 230)), outline=INK, width=2 * s)
        d.rectangle([W * 0.18, H * 0.94, W * 0.82, H * 0.99], fill=rgba((245, 240, 230)), outline=INK, width=2 * s)
        for k in range(6):
            a = math.pi * (0.1 + 0.8 * k / 5)
            d.line([(W * 0.5, H * 0.3), (W * 0.5 + math.cos(a) * W * 0.48, H * 0.3 - math.sin(a) * H * 0.28)], fill=rgba(PAL["leaf"]), width=int(W * 0.08))
    return P._scaled(w, h, draw, 2)


def clock(w, h):
    def draw(d, W, H, s):
        r = min(W, H) * 0.45
        cx, cy = W / 2, H / 2
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(PAL["white"]), outline=rgba(PAL["wood"]), width=6 * s)
        d.line([(cx, cy), (cx, cy - r * 0.6)], fill=INK, width=3 * s)
        d.line([(cx, cy), (cx + r * 0.4, cy + r * 0.2)], fill=INK, width=3 * s)
    return P._scaled(w, h, draw, 2)


def piece_regions(sheet):
    """The decoration pieces of LOCATION_UPDATES_1 (sheet 1) and _2 (sheet 2),
    each at the rectangle the room cuts out."""
    if sheet == 1:
        return [
            # the cabinet, the egg crate and the beach's shells keep out from under
            # the tanks that the shop offers see-through at (370, 300), (640, 340)
            # and (300, 280): a prop would show through them
            (745, 886, 29, 100, L.grounded(L.modelled(inset(within(shell_shelf, (44, 0, None, None)))))),  # location 1, level 2
            (563, 647, 18, 100, L.grounded(L.modelled(potted_plant("bush")))),          # location 1, level 4
            (648, 740, 25, 100, L.grounded(L.modelled(inset(within(crate, (12, 0, None, None)))))),  # location 1, level 3
            (887, 1009, 15, 99, L.modelled(inset(within(beach_shells, (0, 1, None, 36))))),  # location 2, level 3; each shell grounds itself
            # a low hedge between the tanks offered at (200, 280) and
            # (610, 280), above where the pet's wish card opens
            (0, 562, 0, 100, L.grounded(L.modelled(within(hedge_trough, (205, 0, 361, 40))))),  # location 3, level 4
        ]
    return [
        # location 1: a low barrel of greens on the rug, its leaves below the sea
        # window's flower box, its pot above the audio stands
        (0, 148, 0, 315, L.grounded(L.modelled(inset(within(barrel_plant, (42, 149, 102, 219)))))),
        # high on the wall left of the pet's wish card, over the pet's bowl
        # and beside the bare wall laid over the high wave
        (150, 318, 0, 255, L.hung(L.modelled(inset(within(net_swag, (0, 0, 36, 46)))))),
        # right of the tank at (690, 500), which stands behind it
        (0, 130, 592, 854, L.grounded(L.modelled(within(potted_plant("bush"), (44, 0, None, None))))),
        (213, 288, 434, 608, L.grounded(L.modelled(inset(within(oar_buoy, (16, 0, None, None)))))),  # clear of the crate
        (320, 486, 0, 250, L.hung(L.modelled(inset(hanging_plant)))),                   # location 2
        # the planter keeps above the tank bought at (585, 340), in front of it
        (149, 344, 257, 344, L.grounded(L.modelled(inset(within(planter, (0, 0, None, 66)))))),
        (418, 510, 556, 701, L.grounded(L.modelled(inset(barrel_plant)))),
        # a sand pail on the floor at the wall's foot, behind the row of shells
        (282, 347, 655, 742, L.grounded(L.modelled(inset(within(sand_pail, (6, 18, 60, 76)))))),
        # right of the tank at (650, 510), which stands behind it
        (348, 512, 703, 955, L.grounded(L.modelled(within(potted_plant("palm"), (40, 0, None, None))))),
        (291, 418, 556, 653, L.hung(L.modelled(inset(hanging_lamp)))),
        # location 3: the HUD and the machine leave each wall piece only a
        # corner of its cell (shelf.room_pieces), a ship's clock left of
        # the shelves and a certificate above the poster
        (291, 497, 446, 554, L.hung(L.modelled(inset(within(ship_clock, (0, 0, 25, 25)))), offset=(2, 2), blur=1)),
        (347, 508, 252, 445, L.grounded(L.modelled(potted_plant("bush")))),
        (131, 234, 609, 740, L.hung(L.modelled(inset(framed("ANGLER_FISH"))))),
        (113, 345, 344, 432, L.hung(L.modelled(inset(within(certificate, (0, 0, 42, 49)))))),
        (111, 194, 433, 583, L.hung(L.modelled(inset(poster("JELLY_FISH_2", "Jelly!"))))),
        (210, 308, 742, 836, L.hung(L.modelled(inset(hanging_lamp)))),
        # the room shows the floor lamp's cell inside the pillar plant's:
        # the pillar stands in the right of its cell, the lamp at the left
        # of its own, beside it
        (0, 111, 316, 591, L.grounded(L.modelled(inset(within(pillar_plant, (50, 0, None, None)))))),
        (130, 209, 742, 859, L.grounded(L.modelled(inset(within(lamp_stand, (1, 0, 35, 112)))))),
    ]


# --- the brushes where the shop keeps them -----------------------------------

# The brushes themselves are painters.scrub_brush, the same two she carries
# and a fish's wish shows.


def hung_brush(n):
    """A brush hung from a hook on the wall by the hole in its handle, its
    bristles down."""
    def paint(w, h):
        img = new(w, h)
        top = int(h * 0.1)
        img.alpha_composite(P.scrub_brush(n, w, h - top, head_up=False), (0, top))

        def hook(d, W, H, s):
            cx = W / 2
            d.rounded_rectangle([cx - W * 0.16, 0, cx + W * 0.16, H * 0.07], 2 * s, fill=rgba(PAL["wood_dark"]), outline=INK, width=2 * s)
            d.ellipse([cx - 2 * s, H * 0.025, cx + 2 * s, H * 0.045], fill=rgba(PAL["stone"]))
            # the hook runs down through the handle's hole and turns up
            d.line([(cx, H * 0.06), (cx, H * 0.15)], fill=INK, width=4 * s)
            d.line([(cx, H * 0.06), (cx, H * 0.15)], fill=rgba(PAL["stone"]), width=2 * s)
        img.alpha_composite(P._scaled(w, h, hook, 4))
        return img
    return paint


def bucket_brush(n):
    """A brush stood head up in a metal pail on the floor, leaning on its
    rim."""
    def paint(w, h):
        tin = PAL["stone"]

        def bail(d, W, H, s):
            d.arc([W * 0.1, H * 0.36, W * 0.9, H * 0.9], 180, 360, fill=INK, width=4 * s)
            d.arc([W * 0.1, H * 0.36, W * 0.9, H * 0.9], 180, 360, fill=rgba(PAL["stone_dark"]), width=2 * s)
        img = P._scaled(w, h, bail, 4)
        bw, bh = int(w * 0.78), int(h * 0.84)
        up = P.scrub_brush(n, bw, bh).rotate(-8 if n == 1 else 8, resample=Image.BICUBIC, expand=True)
        img.alpha_composite(up, ((w - up.width) // 2, 0))

        def pail(d, W, H, s):
            d.polygon([(W * 0.1, H * 0.64), (W * 0.9, H * 0.64), (W * 0.8, H * 0.99), (W * 0.2, H * 0.99)],
                      fill=rgba(tin), outline=INK, width=2 * s)
            d.rounded_rectangle([W * 0.06, H * 0.61, W * 0.94, H * 0.68], int(H * 0.02), fill=rgba(shade(tin, 1.2)),
                                outline=INK, width=2 * s)
            for yy in (H * 0.78, H * 0.89):
                d.line([(W * 0.16, yy), (W * 0.84, yy)], fill=rgba(PAL["stone_dark"]), width=2 * s)
        img.alpha_composite(P.shaded(P._scaled(w, h, pail, 4)))
        return img
    return paint


# --- window frames over the sea waves --------------------------------------

def window_mask(w, h, fancy):
    """Frame over the low sea window of location 1: glass at the top, sill
    below; fancy adds the flower box of the better rooms."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    wood, dark = rgba(PAL["wood"]), rgba(PAL["wood_dark"])
    # The glazing bar stands over the columns the wave leaves clear (x
    # 60-62); the frame covers the wave's last column, clear where the
    # frames of its sheet meet (94).
    d.rectangle([0, 0, w - 1, 52], outline=dark, width=8)
    d.line([(50, 0), (50, 50)], fill=dark, width=5)
    d.rectangle([0, 0, w - 1, 52], outline=INK, width=1)
    d.rounded_rectangle([-4, 48, w + 3, 58], 3, fill=wood, outline=INK, width=2)
    if fancy:
        d.rounded_rectangle([10, 58, w - 11, 76], 4, fill=rgba(PAL["coral_dark"]), outline=INK, width=2)
        for k in range(6):
            x = 16 + k * (w - 32) / 5
            d.ellipse([x - 6, 48, x + 6, 60], fill=rgba([PAL["pink"], PAL["sun"], PAL["red"]][k % 3]), outline=INK)
    return img
