"""Procedural pictures of the game's objects. Every painter returns an RGBA
picture of the asked size; callers place it in atlases or frame sheets."""

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import lighting as L
from common import PAL, rgba, mix, shade, new, font, rng
from lighting import cel_gleam, cel_modelled

INK = rgba(PAL["ink"])

# Look of each fish kind: body colour, fin colour, shape, pattern.
FISH_LOOK = {
    "FISH_1": ((255, 196, 60), (250, 120, 60), "round", "stripes"),
    "FISH_2": ((70, 140, 240), (230, 70, 90), "slim", "band"),
    "THORN_FISH": ((170, 120, 220), (110, 70, 170), "round", "spikes"),
    "CAT_FISH": ((150, 130, 100), (110, 90, 70), "long", "whiskers"),
    "JELLY_FISH_1": ((170, 220, 255), (120, 170, 240), "jelly", ""),
    "JELLY_FISH_2": ((255, 170, 210), (230, 110, 170), "jelly", ""),
    "CRAMP_FISH": ((110, 190, 200), (60, 130, 150), "ray", "dots"),
    "GOLD_FISH_1": ((255, 150, 40), (255, 210, 90), "round", "tail"),
    "GOLD_FISH_2": ((255, 220, 80), (255, 120, 50), "round", "fan"),
    "SAW_FISH": ((150, 170, 180), (100, 120, 140), "saw", ""),
    "SHARK_1": ((130, 160, 190), (90, 120, 150), "shark", ""),
    "SHARK_2": ((160, 150, 110), (110, 100, 70), "shark", "stripes"),
    "ANGLER_FISH": ((90, 80, 130), (60, 50, 100), "angler", ""),
    "SHOAL_FISHES": ((60, 210, 230), (240, 70, 80), "slim", "neon"),
    "OCTOPUS": ((240, 110, 90), (200, 70, 60), "octopus", ""),
    "CRAB": ((240, 90, 60), (200, 60, 40), "crab", ""),
    "SHELL": ((250, 220, 230), (220, 170, 190), "shell", ""),
}


def _scaled(w, h, draw_fn, ss=3):
    """Draw at a larger size and shrink, for soft edges."""
    big = new(w * ss, h * ss)
    draw_fn(ImageDraw.Draw(big), w * ss, h * ss, ss)
    return big.resize((w, h), Image.LANCZOS)


def _figure(w, h, draw_fn, ss=3, **light):
    """_scaled, then modelled by the light from the upper left."""
    return shaded(_scaled(w, h, draw_fn, ss), **light)


# Set while an unlit painter runs.
_UNLIT = []


def shaded(img, **light):
    """modelled by the light from the upper left, unless painted unlit."""
    return img if _UNLIT else cel_modelled(img, **light)


def highlight(img, box):
    """gleam, unless painted unlit."""
    return img if _UNLIT else cel_gleam(img, box)


def unlit(paint):
    """A painter of figures whose pictures keep their flat colours: for icons
    told apart by their colour alone, where a shade would only blur them."""
    def wrap(*a):
        _UNLIT.append(True)
        try:
            return paint(*a)
        finally:
            _UNLIT.pop()
    return wrap


def _body_size(shape, w, h, squash):
    """Half the width and half the height of a fish's body in a w x h picture."""
    bw = w * (0.36 if shape == "round" else 0.42 if shape != "long" else 0.45) * squash
    bh = h * {"round": 0.34, "slim": 0.2, "long": 0.2, "ray": 0.3, "saw": 0.14, "shark": 0.2, "angler": 0.3}[shape]
    return bw, bh


def fish(kind, w, h, facing=-1, phase=0.0, squash=1.0, front=0.0):
    """A fish of the kind facing left (-1) or right (+1). phase wiggles the
    tail; squash < 1 narrows the body for turning; front > 0 shows it head-on."""
    body, fin, shape, pattern = FISH_LOOK[kind]
    if shape == "jelly":
        return jelly(kind, w, h, phase)
    if shape == "octopus":
        return octopus(w, h, phase)
    if shape == "crab":
        return crab(w, h, phase)
    if shape == "shell":
        return shell(w, h, phase)

    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.52
        bw, bh = _body_size(shape, W, H, squash)
        wig = math.sin(phase * 2 * math.pi) * H * 0.08
        tail_x = cx + bw * 0.95
        # tail
        tl = W * (0.2 if pattern in ("tail", "fan") else 0.14) * max(0.4, squash)
        tl = min(tl, W * 0.97 - tail_x)  # a round body leaves less room: keep the tail in the picture
        th = bh * (1.3 if pattern in ("tail", "fan") else 0.9)
        d.polygon([(tail_x - 4 * s, cy), (tail_x + tl, cy - th + wig), (tail_x + tl * 0.7, cy + wig * 0.5),
                   (tail_x + tl, cy + th + wig)], fill=rgba(fin), outline=INK, width=s * 2)
        # fins
        d.polygon([(cx - bw * 0.2, cy - bh * 0.8), (cx + bw * 0.3, cy - bh * 1.45), (cx + bw * 0.5, cy - bh * 0.7)],
                  fill=rgba(fin), outline=INK, width=s * 2)
        if shape in ("shark",):
            d.polygon([(cx - bw * 0.1, cy - bh * 0.8), (cx + bw * 0.1, cy - bh * 2.0), (cx + bw * 0.45, cy - bh * 0.8)],
                      fill=rgba(fin), outline=INK, width=s * 2)
        # body
        if shape == "ray":
            d.ellipse([cx - bw, cy - bh, cx + bw, cy + bh], fill=rgba(body), outline=INK, width=s * 2)
        else:
            d.ellipse([cx - bw, cy - bh, cx + bw, cy + bh], fill=rgba(body), outline=INK, width=s * 2)
            # belly
            d.chord([cx - bw * 0.85, cy - bh * 0.2, cx + bw * 0.8, cy + bh * 0.95], 10, 170,
                    fill=rgba(shade(body, 1.35)))
        if shape == "saw":
            d.rectangle([cx - bw - W * 0.28, cy - bh * 0.25, cx - bw + 4 * s, cy + bh * 0.25],
                        fill=rgba(shade(body, 0.9)), outline=INK, width=s * 2)
            for k in range(6):
                x = cx - bw - W * 0.26 + k * W * 0.045
                d.polygon([(x, cy - bh * 0.25), (x + W * 0.015, cy - bh * 0.6), (x + W * 0.03, cy - bh * 0.25)],
                          fill=rgba((240, 240, 240)), outline=INK, width=s)
        if shape == "angler":
            d.line([(cx - bw * 0.4, cy - bh * 0.9), (cx - bw * 0.9, cy - bh * 1.8), (cx - bw * 1.25, cy - bh * 1.4)],
                   fill=INK, width=s * 2)
            r = bh * 0.28
            d.ellipse([cx - bw * 1.25 - r, cy - bh * 1.4 - r, cx - bw * 1.25 + r, cy - bh * 1.4 + r],
                      fill=rgba(PAL["sun"]), outline=INK, width=s)
            for k in range(4):
                x = cx - bw * 0.85 + k * bw * 0.12
                d.polygon([(x, cy + bh * 0.1), (x + bw * 0.05, cy + bh * 0.35), (x + bw * 0.1, cy + bh * 0.1)],
                          fill=rgba((255, 255, 255)))
        # patterns
        if pattern == "stripes":
            for k in (-0.2, 0.2):
                x = cx + bw * k
                d.line([(x, cy - bh * 0.85), (x, cy + bh * 0.85)], fill=rgba(shade(fin, 0.9)), width=int(bw * 0.12))
        elif pattern == "band":
            d.line([(cx - bw * 0.6, cy), (cx + bw * 0.8, cy)], fill=rgba(fin), width=int(bh * 0.4))
        elif pattern == "neon":
            d.line([(cx - bw * 0.7, cy - bh * 0.15), (cx + bw * 0.8, cy - bh * 0.15)], fill=rgba((60, 120, 255)), width=int(bh * 0.35))
            d.chord([cx - bw * 0.4, cy, cx + bw * 0.9, cy + bh * 0.95], 0, 180, fill=rgba(fin))
        elif pattern == "dots":
            for k in range(5):
                x = cx - bw * 0.5 + k * bw * 0.25
                d.ellipse([x - bh * 0.1, cy - bh * 0.3, x + bh * 0.1, cy - bh * 0.1], fill=rgba(PAL["sun"]))
        elif pattern == "spikes":
            for k in range(5):
                a = math.pi * (0.15 + 0.17 * k)
                x0, y0 = cx + math.cos(a) * bw * 0.9, cy - math.sin(a) * bh * 0.9
                x1, y1 = cx + math.cos(a) * bw * 1.3, cy - math.sin(a) * bh * 1.35
                d.line([(x0, y0), (x1, y1)], fill=INK, width=s * 3)
        elif pattern == "whiskers":
            for k in (-1, 1):
                d.line([(cx - bw * 0.85, cy + bh * 0.3), (cx - bw * 1.3, cy + bh * (0.3 + 0.5 * k))], fill=INK, width=s * 2)
        elif pattern == "fan":
            d.ellipse([cx - bw * 0.3, cy - bh * 0.6, cx + bw * 0.4, cy + bh * 0.2], fill=rgba(shade(body, 1.2)))
        # eye and mouth
        ex, ey = cx - bw * 0.55, cy - bh * 0.25
        er = max(2 * s, bh * 0.22)
        d.ellipse([ex - er, ey - er, ex + er, ey + er], fill=rgba((255, 255, 255)), outline=INK, width=s)
        d.ellipse([ex - er * 0.65, ey - er * 0.45, ex + er * 0.25, ey + er * 0.45], fill=INK)
        d.arc([cx - bw * 0.98, cy, cx - bw * 0.7, cy + bh * 0.4], 100, 200, fill=INK, width=s * 2)

    img = _scaled(w, h, paint)
    if facing > 0:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    if shape != "ray":
        # the body's gleam on its upper-left side, whichever way it faces
        bw, bh = _body_size(shape, w, h, squash)
        gx, gy = w * 0.5 - bw * 0.25, h * 0.52 - bh * 0.62
        img = highlight(img, [gx - bw * 0.2, gy - bh * 0.11, gx + bw * 0.12, gy + bh * 0.11])
    if front > 0:
        img = img.resize((max(1, int(w * (1 - 0.6 * front))), h), Image.LANCZOS)
        out = new(w, h)
        out.alpha_composite(img, ((w - img.size[0]) // 2, 0))
        img = out
    return shaded(img)


def jelly(kind, w, h, phase):
    body, fin, _, _ = FISH_LOOK[kind]
    p = 0.5 + 0.5 * math.sin(phase * 2 * math.pi)

    def paint(d, W, H, s):
        bw = W * (0.32 + 0.06 * p)
        bh = H * (0.3 - 0.05 * p)
        cx, cy = W * 0.5, H * 0.38
        for k in range(5):
            x = cx - bw * 0.7 + k * bw * 0.35
            pts = [(x + math.sin(phase * 6 + k + j * 0.8) * W * 0.03, cy + j * H * 0.09) for j in range(6)]
            d.line(pts, fill=rgba(fin, 220), width=s * 3)
        d.chord([cx - bw, cy - bh, cx + bw, cy + bh], 180, 360, fill=rgba(body, 210), outline=INK, width=s * 2)
        d.line([(cx - bw, cy), (cx + bw, cy)], fill=INK, width=s * 2)
        d.ellipse([cx - bw * 0.4, cy - bh * 0.7, cx + bw * 0.4, cy - bh * 0.2], fill=rgba(shade(body, 1.3), 200))
        for k in (-1, 1):
            d.ellipse([cx + k * bw * 0.3 - 3 * s, cy - bh * 0.35 - 3 * s, cx + k * bw * 0.3 + 3 * s, cy - bh * 0.35 + 3 * s], fill=INK)
    return _figure(w, h, paint)


def octopus(w, h, phase):
    body, fin, _, _ = FISH_LOOK["OCTOPUS"]

    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.35
        r = min(W, H) * 0.26
        for k in range(6):
            x0 = cx - r * 0.9 + k * r * 0.36
            pts = [(x0 + math.sin(phase * 6.28 + k + j) * W * 0.04, cy + r * 0.5 + j * H * 0.08) for j in range(6)]
            d.line(pts, fill=rgba(fin), width=int(r * 0.28))
        d.ellipse([cx - r, cy - r * 1.1, cx + r, cy + r * 0.8], fill=rgba(body), outline=INK, width=s * 2)
        for k in (-1, 1):
            d.ellipse([cx + k * r * 0.35 - r * 0.18, cy - r * 0.15, cx + k * r * 0.35 + r * 0.18, cy + r * 0.2], fill=rgba((255, 255, 255)), outline=INK, width=s)
            d.ellipse([cx + k * r * 0.35 - r * 0.08, cy - r * 0.02, cx + k * r * 0.35 + r * 0.08, cy + r * 0.14], fill=INK)
    cx, cy, r = w * 0.5, h * 0.35, min(w, h) * 0.26
    return shaded(highlight(_scaled(w, h, paint), [cx - r * 0.65, cy - r * 0.9, cx - r * 0.2, cy - r * 0.6]))


def crab(w, h, phase, stand=1.0):
    body, fin, _, _ = FISH_LOOK["CRAB"]

    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * (0.62 - 0.12 * stand)
        bw, bh = W * 0.3, H * 0.2
        for k in range(3):
            for side in (-1, 1):
                x = cx + side * bw * (0.4 + 0.25 * k)
                lift = math.sin(phase * 6.28 + k * 2 + side) * H * 0.04
                d.line([(x, cy), (x + side * W * 0.08, cy + H * 0.12 + lift), (x + side * W * 0.1, H * 0.95)],
                       fill=rgba(fin), width=s * 4)
        for side in (-1, 1):
            clx = cx + side * bw * 1.2
            cly = cy - bh * 1.1 + math.sin(phase * 6.28) * H * 0.03
            d.line([(cx + side * bw * 0.7, cy - bh * 0.3), (clx, cly + bh * 0.5)], fill=rgba(fin), width=s * 5)
            d.pieslice([clx - bw * 0.35, cly - bh * 0.6, clx + bw * 0.35, cly + bh * 0.6], 200 if side < 0 else -20, 160 if side < 0 else 340,
                       fill=rgba(body), outline=INK, width=s * 2)
        d.ellipse([cx - bw, cy - bh, cx + bw, cy + bh], fill=rgba(body), outline=INK, width=s * 2)
        for side in (-1, 1):
            d.line([(cx + side * bw * 0.25, cy - bh * 0.8), (cx + side * bw * 0.3, cy - bh * 1.5)], fill=INK, width=s * 2)
            d.ellipse([cx + side * bw * 0.3 - 4 * s, cy - bh * 1.5 - 4 * s, cx + side * bw * 0.3 + 4 * s, cy - bh * 1.5 + 4 * s], fill=rgba((255, 255, 255)), outline=INK, width=s)
    cx, cy, bw, bh = w * 0.5, h * (0.62 - 0.12 * stand), w * 0.3, h * 0.2
    return shaded(highlight(_scaled(w, h, paint), [cx - bw * 0.6, cy - bh * 0.72, cx - bw * 0.1, cy - bh * 0.38]))


def shell(w, h, opening):
    """opening 0 closed .. 1 wide open (shows the pearl)."""
    body, fin, _, _ = FISH_LOOK["SHELL"]

    def paint(d, W, H, s):
        cx, cy = W * 0.5, H * 0.7
        bw, bh = W * 0.4, H * 0.25
        d.chord([cx - bw, cy - bh * 0.4, cx + bw, cy + bh], 0, 180, fill=rgba(fin), outline=INK, width=s * 2)
        if opening > 0.05:
            d.ellipse([cx - bw * 0.6, cy - bh * 0.5 * opening, cx + bw * 0.6, cy + bh * 0.4], fill=rgba((200, 90, 120)))
            r = bh * 0.3 * opening
            d.ellipse([cx - r, cy - r * 0.5, cx + r, cy + r * 1.5], fill=rgba((250, 250, 255)), outline=INK, width=s)
        top = cy - bh * 0.4 - bh * 2.2 * opening
        lid = [cx - bw, top - bh, cx + bw, cy + bh * 0.2 - bh * 2.0 * opening + bh * 0.6]
        d.pieslice(lid, 180, 360, fill=rgba(body), outline=INK, width=s * 2)
        # the ribs fan out from the hinge at the middle of the lid's straight
        # edge and stop short of its rim
        rx, ry, hinge = bw, (lid[3] - lid[1]) / 2, (lid[1] + lid[3]) / 2
        for k in range(-3, 4):
            a = math.pi / 2 + k * math.pi / 8.5
            d.line([(cx, hinge - s * 2), (cx + math.cos(a) * rx * 0.8, hinge - math.sin(a) * ry * 0.8)],
                   fill=rgba(fin), width=s * 2)
    return _figure(w, h, paint)


def ground(kind, w, h, seed):
    r = rng("ground", kind, seed, w, h)
    img = new(w, h)
    d = ImageDraw.Draw(img)
    # a pale grey stone and a dark brown rock: apart in lightness as well as
    # hue, they stay apart under the wish bubble's water
    base = {"SAND": (242, 226, 184), "STONE": (184, 184, 178), "ROCK": (132, 84, 50)}[kind]
    d.chord([-w * 0.05, h * 0.25, w * 1.05, h * 1.7], 180, 360, fill=rgba(base), outline=INK, width=2)
    if kind == "SAND":
        for _ in range(w // 2):
            x, y = r.uniform(4, w - 4), r.uniform(h * 0.45, h - 3)
            d.point((x, y), fill=rgba(PAL["sand_dark"]))
        d.arc([w * 0.1, h * 0.5, w * 0.5, h * 0.9], 200, 340, fill=rgba(PAL["sand_dark"]), width=2)
    else:
        n = 9 if kind == "STONE" else 5
        pile = []
        for k in range(n):
            cw = r.uniform(w * 0.08, w * 0.16) * (1 if kind == "STONE" else 1.8)
            x = r.uniform(cw, w - cw)
            y = r.uniform(h * 0.45, h - cw * 0.5)
            pile.append(([x - cw, y - cw * 0.6, x + cw, y + cw * 0.6], shade(base, r.uniform(0.8, 1.2))))
        # the pile lies inside the mound's one outline, cut to it: no ink
        # crosses it, each stone stands out by its shade, the shadow it
        # casts on what lies under it and its lit crown
        stones = new(w, h)
        ds = ImageDraw.Draw(stones)
        for (x0, y0, x1, y1), c in pile:
            ds.ellipse([x0 + 1, y0 + 3, x1 + 1, y1 + 1], fill=rgba(shade(base, 0.7)))
            ds.ellipse([x0, y0, x1, y1 - 1], fill=rgba(c))
            cw, ch = (x1 - x0) / 2, (y1 - y0) / 2
            ds.ellipse([x0 + cw * 0.35, y0 + ch * 0.3, x0 + cw * 1.2, y0 + ch * 0.95], fill=rgba(shade(c, 1.12)))
        inside = Image.new("L", (w, h), 0)
        ImageDraw.Draw(inside).chord([-w * 0.05 + 2, h * 0.25 + 2, w * 1.05 - 2, h * 1.7 - 2], 180, 360, fill=255)
        stones.putalpha(ImageChops.multiply(stones.getchannel("A"), inside))
        img.alpha_composite(stones)
    return shaded(img)


def grass(kind, w, h, seed):
    col = {"GREEN_GRASS": PAL["leaf"], "BLUE_GRASS": (50, 90, 220), "RED_GRASS": (190, 40, 70)}[kind]
    r = rng("grass", kind, seed, w, h)

    def paint(d, W, H, s):
        for k in range(5):
            x = W * (0.2 + 0.15 * k)
            pts = []
            for j in range(7):
                y = H - j * H / 6.5
                pts.append((x + math.sin(j * 0.9 + k + seed) * W * 0.09, y))
            d.line(pts, fill=rgba(shade(col, 0.7)), width=int(W * 0.11) + 2 * s)
            d.line(pts, fill=rgba(shade(col, 1.0 + 0.08 * (k % 2))), width=int(W * 0.07))
    return _figure(w, h, paint, heavy=0)


# The chest's amber wood, lighter and yellower than the rock's brown.
CHEST_WOOD = (196, 128, 40)


def house(kind, w, h):
    def paint(d, W, H, s):
        if kind == "CASTLE":
            c = (190, 150, 230)
            d.rectangle([W * 0.15, H * 0.35, W * 0.85, H * 0.98], fill=rgba(c), outline=INK, width=2 * s)
            for x0 in (0.05, 0.65):
                d.rectangle([W * x0, H * 0.15, W * (x0 + 0.3), H * 0.98], fill=rgba(shade(c, 0.9)), outline=INK, width=2 * s)
                for k in range(3):
                    d.rectangle([W * (x0 + k * 0.11), H * 0.05, W * (x0 + k * 0.11 + 0.07), H * 0.16], fill=rgba(shade(c, 0.9)), outline=INK, width=s)
            d.chord([W * 0.38, H * 0.6, W * 0.62, H * 1.2], 180, 360, fill=rgba(PAL["deep"]), outline=INK, width=s)
            d.polygon([(W * 0.5, H * 0.0), (W * 0.5, H * 0.3), (W * 0.7, H * 0.1)], fill=rgba(PAL["coral"]))
        elif kind == "CHEST":
            d.rectangle([W * 0.05, H * 0.4, W * 0.95, H * 0.98], fill=rgba(CHEST_WOOD), outline=INK, width=2 * s)
            d.chord([W * 0.05, H * 0.05, W * 0.95, H * 0.75], 180, 360, fill=rgba(shade(CHEST_WOOD, 1.1)), outline=INK, width=2 * s)
            d.rectangle([W * 0.05, H * 0.38, W * 0.95, H * 0.46], fill=rgba(PAL["sun"]), outline=INK, width=s)
            d.rectangle([W * 0.42, H * 0.42, W * 0.58, H * 0.62], fill=rgba(PAL["sun"]), outline=INK, width=s)
            d.ellipse([W * 0.3, H * 0.2, W * 0.45, H * 0.32], fill=rgba((255, 240, 150)))
        else:
            d.pieslice([W * 0.02, H * 0.05, W * 0.98, H * 1.8], 180, 360, fill=rgba((252, 206, 226)), outline=INK, width=2 * s)
            for k in range(-3, 4):
                d.line([(W * 0.5, H * 0.95), (W * (0.5 + k * 0.14), H * 0.12)], fill=rgba((230, 150, 185)), width=2 * s)
            d.ellipse([W * 0.4, H * 0.8, W * 0.6, H * 1.0], fill=rgba((240, 170, 200)), outline=INK, width=s)
    return _figure(w, h, paint)


def coral(kind, w, h, seed):
    col = {"RED_CORAL": (245, 90, 60), "BLUE_CORAL": (20, 150, 250), "YELLOW_CORAL": (250, 200, 20)}[kind]

    def paint(d, W, H, s):
        def branch(x, y, ang, ln, wd, depth):
            x2, y2 = x + math.cos(ang) * ln, y - math.sin(ang) * ln
            d.line([(x, y), (x2, y2)], fill=rgba(shade(col, 0.75)), width=int(wd + 2 * s))
            d.line([(x, y), (x2, y2)], fill=rgba(col), width=int(wd))
            d.ellipse([x2 - wd / 2, y2 - wd / 2, x2 + wd / 2, y2 + wd / 2], fill=rgba(shade(col, 1.2)))
            if depth:
                branch(x2, y2, ang + 0.45 + 0.1 * (seed % 3), ln * 0.7, wd * 0.75, depth - 1)
                branch(x2, y2, ang - 0.45 - 0.1 * (seed % 2), ln * 0.7, wd * 0.75, depth - 1)
        branch(W * 0.5, H, math.pi / 2, H * 0.38, W * 0.12, 3)
    return _figure(w, h, paint)


# The labels of the food tins and vitamin jars: how far each is tinted from
# its tin's or jar's colour towards white, and how dark its number or sign
# is drawn. The wish bubble shows the same pictures, so these keep every
# tin's and jar's mean colour apart from the other wishes' icons.
FOOD_TINT = 0.35
DIGIT_SHADE = 0.3
LABEL_TINT = 0.45
SIGN_SHADE = 0.35


def food(n, w, h, tin=False, digit=True):
    """Food tins: 1 flakes, 2 pellets, 3 worms, 4 shrimps (a squat jar, or
    with `tin` a tin like the others); each its own colour. Without `digit`
    the label is seen edge on, as the tin turns: blank, with a gleam down
    its middle, the same either way round."""
    # The tin's colour names the food; its number stands large on a pale
    # label, so that it reads on the small shelf tins at 800 x 600 too.
    col = [(240, 110, 20), (90, 180, 50), (200, 35, 45), (140, 40, 180)][n - 1]
    if n == 4 and not tin:
        return shrimp_jar(col, w, h)

    def paint(d, W, H, s):
        d.rounded_rectangle([W * 0.12, H * 0.22, W * 0.88, H * 0.97], int(W * 0.12), fill=rgba(col), outline=INK, width=2 * s)
        d.rounded_rectangle([W * 0.08, H * 0.08, W * 0.92, H * 0.28], int(W * 0.06), fill=rgba(shade(col, 0.75)), outline=INK, width=2 * s)
        l, t, r, b = W * 0.26, H * 0.36, W * 0.74, H * 0.9
        # the label is a pale tint of the tin, so the tin keeps its hue
        d.rounded_rectangle([l, t, r, b], int(min(W, H) * 0.08), fill=rgba(mix(col, (255, 250, 235), FOOD_TINT)),
                            outline=INK, width=s)
        if digit:
            f = font(int(min(b - t, (r - l) * 1.2) * 0.98), True)
            d.text((W * 0.5, (t + b) / 2), str(n), font=f, fill=rgba(shade(col, DIGIT_SHADE)), anchor="mm")
    img = highlight(_scaled(w, h, paint), [w * 0.16, h * 0.34, w * 0.24, h * 0.86])
    if not digit:
        img = highlight(img, [w * 0.44, h * 0.42, w * 0.56, h * 0.84])
    return shaded(img)


# The shrimps come in a squat jar with a screw lid, wider than tall: a
# smaller thing than the tins of the other foods, on every shelf.
JAR_ASPECT = 1.35


def shrimp_jar(col, w, h):
    """The jar of food 4: as large as the cell allows, standing on its foot."""
    def paint(d, W, H, s):
        jw = min(W * 0.96, H * 0.98 * JAR_ASPECT)
        jh = jw / JAR_ASPECT
        x0, y0 = (W - jw) / 2, H * 0.99 - jh
        d.rounded_rectangle([x0, y0 + jh * 0.2, x0 + jw, y0 + jh], int(jh * 0.3), fill=rgba(col), outline=INK,
                            width=2 * s)
        d.rounded_rectangle([x0 + jw * 0.12, y0, x0 + jw * 0.88, y0 + jh * 0.28], int(jh * 0.08),
                            fill=rgba(shade(col, 0.7)), outline=INK, width=2 * s)
        for k in (1, 2, 3):     # the lid's grip
            x = x0 + jw * (0.12 + 0.76 * k / 4)
            d.line([(x, y0 + jh * 0.06), (x, y0 + jh * 0.22)], fill=rgba(shade(col, 0.5)), width=s)
        l, t, r, b = x0 + jw * 0.3, y0 + jh * 0.36, x0 + jw * 0.7, y0 + jh * 0.92
        d.rounded_rectangle([l, t, r, b], int(min(W, H) * 0.06), fill=rgba(mix(col, (255, 250, 235), FOOD_TINT)),
                            outline=INK, width=s)
        f = font(int(min(b - t, (r - l) * 1.2) * 0.98), True)
        d.text((W * 0.5, (t + b) / 2), "4", font=f, fill=rgba(shade(col, DIGIT_SHADE)), anchor="mm")
    jw = min(w * 0.96, h * 0.98 * JAR_ASPECT)
    jh = jw / JAR_ASPECT
    x0, y0 = (w - jw) / 2, h * 0.99 - jh
    return shaded(highlight(_scaled(w, h, paint), [x0 + jw * 0.06, y0 + jh * 0.3, x0 + jw * 0.22, y0 + jh * 0.9]))


def medicine(n, w, h):
    col = [(100, 190, 250), (235, 100, 200)][n - 1]

    def paint(d, W, H, s):
        d.rounded_rectangle([W * 0.2, H * 0.3, W * 0.8, H * 0.97], int(W * 0.15), fill=rgba(col), outline=INK, width=2 * s)
        d.rectangle([W * 0.35, H * 0.12, W * 0.65, H * 0.32], fill=rgba((245, 245, 250)), outline=INK, width=2 * s)
        d.rectangle([W * 0.3, H * 0.03, W * 0.7, H * 0.14], fill=rgba(PAL["red"]), outline=INK, width=2 * s)
        cx, cy, r = W * 0.5, H * 0.62, W * 0.16
        d.rectangle([cx - r, cy - r * 0.35, cx + r, cy + r * 0.35], fill=rgba((255, 255, 255)))
        d.rectangle([cx - r * 0.35, cy - r, cx + r * 0.35, cy + r], fill=rgba((255, 255, 255)))
    return shaded(highlight(_scaled(w, h, paint), [w * 0.24, h * 0.36, w * 0.32, h * 0.88]))


def vitamin(kind, w, h):
    col = (80, 210, 90) if kind == "growth" else (250, 200, 50)
    # the growth vitamin comes in a white bottle, the cost vitamin in a
    # yellow one
    bottle = (250, 250, 255) if kind == "growth" else mix(col, (250, 250, 255), 0.6)

    def paint(d, W, H, s):
        d.rounded_rectangle([W * 0.15, H * 0.25, W * 0.85, H * 0.95], int(W * 0.2), fill=rgba(bottle, 230), outline=INK, width=2 * s)
        d.rectangle([W * 0.15, H * 0.1, W * 0.85, H * 0.28], fill=rgba(shade(col, 0.8)), outline=INK, width=2 * s)
        # one large round label, a light tint of the vitamin's colour, carries
        # its sign, big enough to read on the shelf at 800 x 600
        cx, cy = W * 0.5, H * 0.61
        r = min(W * 0.3, H * 0.28)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(mix(col, (255, 255, 255), LABEL_TINT)), outline=INK, width=s)
        sign = rgba(shade(col, SIGN_SHADE))
        if kind == "growth":
            d.text((cx, cy), "+", font=font(int(r * 1.7), True), fill=sign, anchor="mm")
        else:
            # a capsule standing upright inside the label: its lower half
            # filled, the upper outlined; like the growth vitamin's cross it
            # reads the same mirrored, as the second hand carries it
            capsule(d, cx, cy, r * 0.64, r * 0.34, sign, max(1, int(r * 0.16)), 90)
    return _figure(w, h, paint)


def capsule(d, cx, cy, half, rad, colour, width, angle=45):
    """A pill lying at `angle` degrees (counterclockwise from level) round
    (cx, cy): `half` from its middle to each rounded end, `rad` its radius;
    the lower half filled, the upper outlined."""
    import math
    ux, uy = math.cos(math.radians(-angle)), math.sin(math.radians(-angle))
    nx, ny = -uy, ux

    def half_shape(sign):
        pts = [(cx + nx * rad, cy + ny * rad), (cx - nx * rad, cy - ny * rad)]
        ex, ey = cx + ux * half * sign, cy + uy * half * sign
        for k in range(13):
            a = math.pi * k / 12
            dx, dy = math.cos(a), math.sin(a)
            # from one side, round the end, to the other
            vx = -nx * dx + ux * sign * dy
            vy = -ny * dx + uy * sign * dy
            pts.append((ex + vx * rad, ey + vy * rad))
        return pts
    d.polygon(half_shape(-1), fill=colour)
    d.line(half_shape(1) + [half_shape(1)[0]], fill=colour, width=width, joint="curve")


# The two scrub brushes of the shop, the same wherever they show (on the
# walls, in her hand, in a fish's wish): the first of blue plastic with white
# nylon bristles on a straight head, the second of wood with a red head whose
# straw bristles fan out.
SCRUB_BRUSHES = {
    1: dict(handle=(20, 70, 180), block=(24, 90, 205), bristle=(250, 248, 236), fan=False),
    2: dict(handle=(132, 82, 44), block=(176, 40, 40), bristle=(210, 166, 76), fan=True),
}
# Width of each brush (across its head) to its length, where its picture is
# not a cell's shape.
BRUSH_ASPECT = {1: 0.8, 2: 0.9}


def _scrub_paint(n, head_up):
    """Draws scrub brush n filling the canvas: a long handle with a hole at
    its end, a metal band, the head's block and a thick tuft of bristles at
    the far end; head_up puts the bristles at the top."""
    look = SCRUB_BRUSHES[n]

    def paint(d, W, H, s):
        # laid out head up; rows are flipped below for a brush head down
        y = (lambda v: v) if head_up else (lambda v: H - 1 - v)
        box = lambda l, t, r, b: [l, min(y(t), y(b)), r, max(y(t), y(b))]
        cx = W / 2
        tuft, block, band = H * 0.27, H * 0.39, H * 0.45
        hw = max(W * 0.09, 3 * s)
        # the handle, its grip and the hole it hangs by
        d.rounded_rectangle(box(cx - hw, band - 2 * s, cx + hw, H - 1), int(hw), fill=rgba(look["handle"]), outline=INK, width=2 * s)
        d.rounded_rectangle(box(cx - hw, H * 0.72, cx + hw, H * 0.9), int(hw), fill=rgba(shade(look["handle"], 0.72)),
                            outline=INK, width=2 * s)
        hole = H * 0.95
        d.ellipse(box(cx - hw * 0.45, hole - hw * 0.45, cx + hw * 0.45, hole + hw * 0.45), fill=(0, 0, 0, 0), outline=INK, width=s)
        # the metal band between handle and head
        d.rectangle(box(cx - hw * 1.5, block - s, cx + hw * 1.5, band), fill=rgba(PAL["stone"]), outline=INK, width=2 * s)
        # the head's block
        bl = W * (0.12 if look["fan"] else 0.03)
        d.rounded_rectangle(box(bl, tuft - s, W - 1 - bl, block), int(H * (0.05 if look["fan"] else 0.02)),
                            fill=rgba(look["block"]), outline=INK, width=2 * s)
        # the bristles: a dense tuft, straight or fanned, ragged at its tips
        root_l, root_r = W * (0.2 if look["fan"] else 0.08), W * (0.8 if look["fan"] else 0.92)
        tip_l, tip_r = (W * 0.02, W * 0.98) if look["fan"] else (root_l, root_r)
        tips = 20
        edge = []
        for k in range(tips + 1):
            x = tip_l + (tip_r - tip_l) * k / tips
            edge.append((x, y(H * (0.0 if k % 2 else 0.04))))
        d.polygon([(root_l, y(tuft))] + edge + [(root_r, y(tuft))], fill=rgba(look["bristle"]), outline=INK)
        d.line([(root_l, y(tuft)), edge[0]], fill=INK, width=2 * s)
        d.line([(root_r, y(tuft)), edge[-1]], fill=INK, width=2 * s)
        for k in range(1, tips):
            t = k / tips
            d.line([(root_l + (root_r - root_l) * t, y(tuft)), (tip_l + (tip_r - tip_l) * t, y(H * 0.05))],
                   fill=rgba(shade(look["bristle"], 0.6)), width=s)
    return paint


def _handle_gleam(w, h, head_up):
    """The gleam along the handle of a w x h scrub brush."""
    return [w * 0.44, h * (0.5 if head_up else 0.15), w * 0.48, h * (0.85 if head_up else 0.5)]


def scrub_brush(n, w, h, head_up=True):
    """Scrub brush n filling w x h, its bristles at the top if head_up."""
    img = _scaled(w, h, _scrub_paint(n, head_up), 4)
    return shaded(highlight(img, _handle_gleam(w, h, head_up)))


def _turned_extent(n, angle):
    """(width, height) of scrub brush n one pixel long, turned by angle."""
    L = 200
    W = int(round(L * BRUSH_ASPECT[n]))
    flat = new(W, L)
    _scrub_paint(n, False)(ImageDraw.Draw(flat), W, L, 1)
    l, t, r, b = flat.rotate(angle, resample=Image.BICUBIC, expand=True).getchannel("A").point(
        lambda v: 255 if v >= 32 else 0).getbbox()
    return (r - l) / L, (b - t) / L


def brush(n, w, h, angle=0, sized_for=()):
    """Scrub brush n as large as it fits in w x h, its bristles down at
    angle 0 and turned counterclockwise by angle degrees, lit after the
    turn. sized_for: other turns whose pictures show it at the same size,
    so that it keeps one size as it turns."""
    length = min(min(w / ew, h / eh) for ew, eh in (_turned_extent(n, a) for a in {angle, *sized_for}))
    ss = 4
    W, H = max(1, int(length * BRUSH_ASPECT[n] * ss)), max(1, int(length * ss))
    big = new(W, H)
    _scrub_paint(n, False)(ImageDraw.Draw(big), W, H, ss)
    big = highlight(big, _handle_gleam(W, H, False))
    if angle:
        big = big.rotate(angle, resample=Image.BICUBIC, expand=True)
    box = big.getchannel("A").getbbox()
    if box:
        big = big.crop(box)
    small = big.resize((max(1, min(w, round(big.width / ss))), max(1, min(h, round(big.height / ss)))), Image.LANCZOS)
    img = new(w, h)
    img.alpha_composite(small, ((w - small.width) // 2, (h - small.height) // 2))
    return shaded(img)


def computer(w, h):
    def paint(d, W, H, s):
        d.rounded_rectangle([W * 0.08, H * 0.05, W * 0.92, H * 0.7], int(W * 0.06), fill=rgba((220, 225, 235)), outline=INK, width=2 * s)
        d.rectangle([W * 0.15, H * 0.12, W * 0.85, H * 0.6], fill=rgba(PAL["sea"]))
        d.ellipse([W * 0.35, H * 0.25, W * 0.65, H * 0.45], fill=rgba(PAL["sun"]))
        d.rectangle([W * 0.42, H * 0.7, W * 0.58, H * 0.82], fill=rgba((190, 195, 205)), outline=INK, width=s)
        d.rounded_rectangle([W * 0.2, H * 0.82, W * 0.8, H * 0.95], int(W * 0.04), fill=rgba((200, 205, 215)), outline=INK, width=2 * s)
    return _figure(w, h, paint)


# Room round a screen title's letters on its plate: columns, rows.
TITLE_PLATE_ROOM = (24, 10)


def title_plate_box(xy, text, size):
    """The plate (left, top, right, bottom) under a screen title of `size`
    centred on xy."""
    l, t, r, b = font(size, True).getbbox(text, anchor="mm", stroke_width=3)
    x, y = xy
    rx, ry = TITLE_PLATE_ROOM
    return (int(x + l - rx), int(y + t - ry), int(x + r + rx), int(y + b + ry))


def title_plate(img, xy, text, size):
    """A screen title as the menus show theirs: white letters in an ink
    outline on a deep-blue plate with a gold rim."""
    l, t, r, b = title_plate_box(xy, text, size)
    img.alpha_composite(panel(r - l, b - t, fill=PAL["deep"], border=PAL["sun"], radius=16, alpha=255), (l, t))
    d = ImageDraw.Draw(img)
    d.text(xy, text, font=font(size, True), fill=rgba(PAL["white"]), anchor="mm", stroke_width=3,
           stroke_fill=rgba(PAL["ink"]))


# The game's logo on the splash and loading screens: its name and a line
# under it on one plaque in the title plates' style. Room round the two lines
# (columns, rows), the rows between the name's letters and the line's, and
# the sizes of the two.
LOGO_PLATE_ROOM = (36, 20)
LOGO_LINE_GAP = 14
LOGO_SIZES = (110, 32)


def logo_lines(xy, name, line):
    """(text, size, centre, ink box) of the logo's name, centred on xy, and
    of the line under it."""
    out = []
    x, y = xy
    for text, size in zip((name, line), LOGO_SIZES):
        l, t, r, b = font(size, True).getbbox(text, anchor="mm", stroke_width=3)
        if out:   # the line's ink starts LOGO_LINE_GAP rows under the name's
            y = out[-1][3][3] + LOGO_LINE_GAP - t
        out.append((text, size, (x, y), (int(x + l), int(y + t), int(x + r), int(y + b))))
    return out


def logo_plate_box(xy, name, line):
    """The plaque (left, top, right, bottom) under the logo centred on xy."""
    boxes = [box for *_, box in logo_lines(xy, name, line)]
    rx, ry = LOGO_PLATE_ROOM
    return (min(b[0] for b in boxes) - rx, boxes[0][1] - ry, max(b[2] for b in boxes) + rx, boxes[-1][3] + ry)


def logo_plate(img, xy, name, line):
    """The logo: white letters in an ink outline on a deep-blue plaque with a
    gold rim, as the screen titles stand on theirs."""
    l, t, r, b = logo_plate_box(xy, name, line)
    img.alpha_composite(panel(r - l, b - t, fill=PAL["deep"], border=PAL["sun"], radius=22, alpha=255), (l, t))
    d = ImageDraw.Draw(img)
    for text, size, centre, _ in logo_lines(xy, name, line):
        d.text(centre, text, font=font(size, True), fill=rgba(PAL["white"]), anchor="mm", stroke_width=3,
               stroke_fill=rgba(PAL["ink"]))


def panel(w, h, fill=None, border=None, radius=14, alpha=235, gloss=True, open_top=False, soft_shine=False):
    """A rounded box with a border, lit from the upper left: the border's
    upper-left rim bright and its lower-right rim dark, the body sunk a
    little into it. Without gloss the fill is flat, so that a picture cut
    into tiles repeats without seams; with it the body pales towards its top
    and a line is cut round it inside, when it is large enough to carry one.
    An open top has no top border (the box runs on from above). A soft
    shine fades out towards the middle instead of ending on a line."""
    fill = fill or PAL["panel"]
    border = border or PAL["sun"]
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = min(radius, w // 3, h // 3)
    top = -2 * r if open_top else 0
    d.rounded_rectangle([0, top, w - 1, h - 1], r, fill=rgba(shade(border, 0.7)))
    img.alpha_composite(L.lit_box((w, h), (2, top + 2, w - 3, h - 3), r, border, top=1.05, bottom=0.88,
                                  light=0.55, dark=0.25))
    ramp = (1.08, 0.88) if gloss else (1.0, 1.0)
    body = L.lit_box((w, h), (5, top + 5, w - 6, h - 6), max(1, r - 3), fill, alpha, *ramp, light=-0.3, dark=-0.15)
    # the body replaces the border under it: a translucent body lets through
    # what lies behind the panel, not the border's colour
    img.paste(body, (0, 0), body.getchannel("A").point(lambda a: 255 if a else 0))
    if gloss:
        if min(w, h) >= 100:
            L.engraved(img, (11, 11, w - 13, h - 13), max(1, r - 8), fill, alpha)
        hl = new(w, h)
        ImageDraw.Draw(hl).rounded_rectangle([7, 7, w - 8, max(8, h // 2)], max(1, r - 4), fill=(255, 255, 255, 26))
        if soft_shine:
            fade = np.clip(1.0 - (np.arange(h) - h * 0.15) / (h * 0.35), 0, 1)
            a = np.asarray(hl.getchannel("A"), dtype=np.float64) * fade[:, None]
            hl.putalpha(Image.fromarray(np.round(a).astype(np.uint8), "L"))
        img.alpha_composite(hl)
    return img


# the green button's face while the pointer is on it (at rest: PAL["leaf"])
BUTTON_HOVER = (120, 226, 130)


def button(w, h, hover=False):
    """The one green button of the menus and the play screens: a rounded
    leaf-green face, a shade paler while hovered, on a darker lip below it.
    The face pales towards its lit top and the shine is laid over it (not cut
    into it), so the face stays opaque under a caption; the white captions
    read by their ink outline on this bright face."""
    base = PAL["leaf"] if not hover else BUTTON_HOVER
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = h // 2
    d.rounded_rectangle([1, 3, w - 2, h - 1], r, fill=rgba(shade(base, 0.6)))
    img.alpha_composite(L.lit_box((w, h), (1, 1, w - 2, h - 4), r, base, top=1.08, bottom=0.86, light=0.4,
                                  dark=0.3, edge=3))
    d.rounded_rectangle([1, 1, w - 2, h - 4], r, outline=INK, width=2)
    shine = new(w, h)
    ImageDraw.Draw(shine).rounded_rectangle([8, 5, w - 9, h // 2], r // 2, fill=(255, 255, 255, 60))
    img.alpha_composite(shine)
    return img


def ball_light(img, strength=0.35):
    """Shades a round picture as a ball lit from the upper left: brighter
    towards that side, darker towards the lower right."""
    w, h = img.size
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    u = ((w / 2 - xs) / w + (h / 2 - ys) / h)
    return L.relit_by(img, 1 + strength * u)


def rivet(img, x, y, r=6, colour=None):
    """A round rivet centred at (x, y), lit from the upper left."""
    dot = new(2 * r + 3, 2 * r + 3)
    ImageDraw.Draw(dot).ellipse([1, 1, 2 * r + 1, 2 * r + 1], fill=rgba(colour or PAL["panel_light"]), outline=INK)
    img.alpha_composite(ball_light(dot, 0.9), (x - r - 1, y - r - 1))


def arrow_button(w, h, direction, hover=False):
    base = PAL["sun"] if hover else PAL["orange"]

    def paint(d, W, H, s):
        d.ellipse([W * 0.05, H * 0.05, W * 0.95, H * 0.95], fill=rgba(base), outline=INK, width=3 * s)

    def sign(d, W, H, s):
        if direction > 0:
            pts = [(W * 0.35, H * 0.25), (W * 0.75, H * 0.5), (W * 0.35, H * 0.75)]
        else:
            pts = [(W * 0.65, H * 0.25), (W * 0.25, H * 0.5), (W * 0.65, H * 0.75)]
        d.polygon(pts, fill=rgba((255, 255, 255)), outline=INK, width=2 * s)
        d.ellipse([W * 0.2, H * 0.12, W * 0.42, H * 0.26], fill=(255, 255, 255, 90))
    img = ball_light(_scaled(w, h, paint))
    img.alpha_composite(_scaled(w, h, sign))
    return img


def bar(w, h, color, frame=False):
    """A filled bar, rounded and lit from above; a frame is a sunken track."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    if frame:
        img.alpha_composite(L.lit_box((w, h), (0, 0, w - 1, h - 1), h // 2, PAL["deep"], 200, 0.9, 1.1,
                                      light=-0.3, dark=-0.2))
        d.rounded_rectangle([0, 0, w - 1, h - 1], h // 2, outline=rgba(PAL["sun"]), width=3)
    else:
        img.alpha_composite(L.lit_box((w, h), (0, 0, w - 1, h - 1), max(1, h // 2), color, 255, 1.08, 0.85,
                                      light=0.2, dark=0.2, edge=1 if h > 6 else 0))
        d.rounded_rectangle([2, 1, w - 3, max(2, h // 2 - 1)], max(1, h // 4), fill=rgba(shade(color, 1.3)))
    return img


def glow(w, h, color=(255, 250, 180)):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    m = max(2, min(w, h) // 8)
    d.rounded_rectangle([m, m, w - m, h - m], m * 2, fill=rgba(color, 200))
    return img.filter(ImageFilter.GaussianBlur(m * 0.7))


def bubble_icon(w, h, content=None):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([1, 1, w - 2, h - 2], fill=(235, 248, 255, 230), outline=INK, width=2)
    d.ellipse([w * 0.2, h * 0.15, w * 0.4, h * 0.3], fill=(255, 255, 255, 255))
    if content is not None:
        img.alpha_composite(content.resize((int(w * 0.7), int(h * 0.7)), Image.LANCZOS), (int(w * 0.15), int(h * 0.15)))
    return shaded(img)


# The corner radius of the wish bubble's body: small enough that the water,
# a box that the game moves up and crops from its top, keeps inside it.
WISH_BODY_RADIUS = 5


def wish_body(w, h, right=None):
    """The wish bubble's body: a rounded box from column 1 to `right` (the
    picture's last but one by default) and from row 1 to the last row, with a
    gloss in its top-left corner. Its walls are 2 pixels thick at the sides
    and 3 at the top and the bottom, which the game's top and bottom edges
    (the picture's first 4 and last 3 rows) lay again over the water."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    right = w - 2 if right is None else right
    d.rounded_rectangle([1, 1, right, h - 1], WISH_BODY_RADIUS, fill=INK)
    d.rectangle([3, 4, right - 2, h - 4], fill=(235, 248, 255, 255))
    d.rounded_rectangle([7, 6, 7 + w // 5, 11], 3, fill=(255, 255, 255, 255))
    return img


def star(w, h, color=None, inner=0.45, outline=2):
    """A five-pointed star; inner: the depth of its notches as a share of
    its radius; outline: the width of its ink rim."""
    color = color or PAL["sun"]

    def paint(d, W, H, s):
        cx, cy, R = W / 2, H / 2, min(W, H) * 0.48
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = R if k % 2 == 0 else R * inner
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        d.polygon(pts, fill=rgba(color), outline=INK, width=outline * s)
    return _figure(w, h, paint)


def note_icon(w, h, double=False):
    def paint(d, W, H, s):
        d.ellipse([W * 0.05, H * 0.65, W * 0.5, H * 0.95], fill=rgba(PAL["violet"]), outline=INK, width=s * 2)
        d.line([(W * 0.47, H * 0.8), (W * 0.47, H * 0.08)], fill=INK, width=s * 3)
        d.polygon([(W * 0.47, H * 0.08), (W * 0.95, H * 0.22), (W * 0.47, H * 0.36)], fill=rgba(PAL["violet"]), outline=INK)
    return _figure(w, h, paint)


def label(w, h, text, color=None, size=None, fg=(255, 255, 255)):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    f = font(size or max(8, int(h * 0.6)), True)
    # a soft shadow down and right, away from the light
    d.text((w / 2 + 1, h / 2 + 1), text, font=f, fill=rgba(PAL["ink"], 110), anchor="mm", stroke_width=2,
           stroke_fill=rgba(PAL["ink"], 110))
    top = new(w, h)
    ImageDraw.Draw(top).text((w / 2, h / 2), text, font=f, fill=rgba(fg), anchor="mm", stroke_width=2, stroke_fill=INK)
    img.alpha_composite(top)
    return img
