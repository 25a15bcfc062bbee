"""Instrument cells of the shop: the tools, markers and carried pictures of
the instruments atlas, with the compressor and lamp switches the tanks' bodies
carry. Also the small helpers the other prop painters share (column, inset,
within, turned). Every painter returns an RGBA picture of the asked size, like
the ones in painters.py."""

import math

from PIL import Image, ImageDraw, ImageFilter

import carried
import lighting as L
import painters as P
from common import PAL, rgba, shade, new, fit

INK = rgba(PAL["ink"])


def column(l, r, t, b, n, paint):
    """n pictures stacked top to bottom in one atlas column: cell k spans
    t + k*(b-t)//n .. t + (k+1)*(b-t)//n. The game cuts the same cells."""
    out = []
    for k in range(n):
        top, bot = t + k * (b - t) // n, t + (k + 1) * (b - t) // n
        out.append((l, r, top, bot, lambda w, h, k=k: paint(w, h, k)))
    return out


def darken(img, f):
    """Same picture with its colours scaled by f (alpha kept): the far side of a turned object."""
    if f >= 0.999:
        return img
    r, g, b, a = img.split()
    r, g, b = (c.point(lambda v: int(v * f)) for c in (r, g, b))
    return Image.merge("RGBA", (r, g, b, a))


def turned(front, w, h, view):
    """One of five views of an object held on a tray or in a hand: 0 front,
    1 three-quarter, 2 side, 3 three-quarter from behind, 4 back. The object
    narrows as it turns and darkens as its back comes round (never mirrored,
    so that labels stay readable)."""
    sx = [1.0, 0.86, 0.7, 0.86, 1.0][view]
    img = front(w, h)
    nw = max(1, int(w * sx))
    img = img.resize((nw, h), Image.LANCZOS)
    out = new(w, h)
    out.alpha_composite(img, ((w - nw) // 2, 0))
    return darken(out, [1.0, 0.96, 0.9, 0.84, 0.8][view])


def within(paint, box):
    """Paints only into the part box (left, top, right, bottom; None for the
    cell's edge) of its cell: a piece that the room shows beside another
    keeps clear of it."""
    def wrap(w, h, *a):
        l, t, r, b = box
        r, b = w if r is None else r, h if b is None else b
        out = new(w, h)
        out.alpha_composite(paint(r - l, b - t, *a), (l, t))
        return out
    return wrap


def inset(paint, m=1):
    """Keeps a margin round a cell so that neighbouring cells never touch."""
    def wrap(w, h, *a):
        out = new(w, h)
        if w > 2 * m and h > 2 * m:
            out.alpha_composite(paint(w - 2 * m, h - 2 * m, *a), (m, m))
        return out
    return wrap


# --- instruments: tools, markers and carried pictures -----------------------

def tray(w, h, view):
    """The machine's wooden tray seen from four directions (turned by 45 degrees)."""
    def paint(d, W, H, s):
        cx, cy = W / 2, H * 0.42
        a = view * math.pi / 4
        hw, hd = W * 0.44, W * 0.3
        pts = []
        for ux, uy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            x = ux * hw * math.cos(a) - uy * hd * math.sin(a)
            y = ux * hw * math.sin(a) + uy * hd * math.cos(a)
            pts.append((cx + x * 0.9, cy + y * 0.42))
        side = [(x, y + H * 0.16) for x, y in pts]
        for i in range(4):
            j = (i + 1) % 4
            quad = [pts[i], pts[j], side[j], side[i]]
            # a side turned towards the light on the left is the lighter
            facing = ((pts[i][0] + pts[j][0]) / 2 - cx) / hw
            d.polygon(quad, fill=rgba(shade(PAL["wood_dark"], 1.0 - 0.3 * facing)), outline=INK, width=s * 2)
        d.polygon(pts, fill=rgba(PAL["wood"]), outline=INK, width=s * 2)
        inner = [(cx + (x - cx) * 0.8, cy + (y - cy) * 0.8) for x, y in pts]
        d.polygon(inner, fill=rgba(shade(PAL["wood"], 1.25)))
    return L.relit(P._scaled(w, h, paint), 1.1, 0.85, 0.4)


def stone_heap(w, h):
    """The stones on the shelf: a heap with one big stone at its right end,
    so that the heap fills its share of the shelf out to the rock."""
    img = P.ground("STONE", w, h, 1)
    d = ImageDraw.Draw(img)
    r = h * 0.3
    cx, cy = w - r - 1, h * 0.58
    d.ellipse([cx - r, cy - r * 0.8, cx + r, cy + r * 0.8], fill=rgba(shade(PAL["stone"], 1.1)), outline=INK, width=2)
    return img


def ground_piece(kind):
    return lambda w, h, k: turned(lambda ww, hh: P.ground(kind, ww, hh, 3), w, h, k)


def grass_piece(kind):
    return lambda w, h, k: turned(lambda ww, hh: P.grass(kind, ww, hh, 2), w, h, k)


def house_piece(kind):
    return lambda w, h, k: turned(lambda ww, hh: fit(P.house(kind, 44, 40), ww, hh), w, h, k)


def coral_piece(kind):
    return lambda w, h, k: turned(lambda ww, hh: P.coral(kind, ww, hh, 2), w, h, k)


# A few views sit off their cell's middle so that the hand that holds them
# meets them: (item, view) -> (dx, dy). One view serves both hands, and a
# mirrored direction too, so each shift is the one all those hands agree on
# (the arms are fitted to the shifted pictures afterwards).
HELD_SHIFTS = {("food 3", 0): (-4, 0), ("food 4", 2): (-3, 0), ("brush 2", 6): (3, 0), ("brush 1", 3): (0, 5)}


def held_view(paint, item):
    """paint(w, h, view) with the view moved by its HELD_SHIFTS entry."""
    def wrap(w, h, k):
        img = paint(w, h, k)
        dx, dy = HELD_SHIFTS.get((item, k), (0, 0))
        if not (dx or dy):
            return img
        out = new(w, h)
        out.paste(img, (dx, dy))
        return out
    return wrap


# A jar seen from the side is drawn this much lower, standing on its cell's
# foot: walking sideways she holds the second jar just above the first, and
# the full height would hide most of the one behind.
SIDE_JAR = 0.78


def food_piece(n):
    """Carried, every food is a tin (the hands' grips are fitted to the
    tins). The views the game also shows mirrored show its label turned
    away, blank: her first hand tells the tins apart by their colours there,
    and the front and back views keep their number."""
    digit_views = set(range(5)) - carried.mirrored_views("food %d" % n)

    def paint(w, h, k):
        tall = int(round(h * SIDE_JAR)) if k == 2 else h
        out = new(w, h)
        tin = lambda ww, hh: fit(P.food(n, 40, 48, tin=True, digit=k in digit_views), ww, hh)
        out.alpha_composite(turned(tin, w, tall, k), (0, h - tall))
        return out
    return paint


def medicine_piece(n):
    """A bottle held in the hand, tipped a little differently in each of the eight directions."""
    return tipped(lambda: P.medicine(n, 40, 64))


def vitamin_piece(kind):
    return tipped(lambda: P.vitamin(kind, 40, 56))


# How far a carried bottle leans in each view, counterclockwise from
# upright, in degrees.
TILTS = [62, 74, 90, 106, 118, 106, 90, 74]


def tipped(make):
    def paint(w, h, k):
        bottle = make()
        if k in (3, 4, 5):
            bottle = darken(bottle, 0.86)
        tilt = TILTS[k]
        return fit(bottle.rotate(tilt, resample=Image.BICUBIC, expand=True), w, h)
    return paint


# A switch's wish icon shows the device the player clicks on the tank, drawn
# as the tank carries it, at the icon's foot; above it, with a clear gap
# between, what it gives off: the pump's air or the lamp's light, in colour
# (on), or stopped, under a red cross (off): the air in grey, the light out.
ICON_GAP = 3
CROSS, CROSS_W = (220, 50, 50), 4
BUBBLE_FILL, BUBBLE_OFF = (166, 208, 242), (198, 208, 228)
BUBBLES = ((0.3, 0.74, 0.24), (0.68, 0.5, 0.28), (0.36, 0.2, 0.2))
RAY_COLOUR, RAY_OFF = (255, 222, 0), (44, 72, 128)


def switch_icon(w, h, device, dw, aspect, on, effect):
    """device(w, h): the switch's picture, drawn dw wide; aspect: its width
    over its height;
    effect(d, W, H, s, on): what the device gives off, drawn in the box
    above it, running or stopped."""
    img = new(w, h)
    dw = min(w - 2, dw)
    dh = int(round(dw / aspect))
    top = h - dh - 1
    img.alpha_composite(device(dw, dh), ((w - dw) // 2, top))

    def above(d, W, H, s):
        effect(d, W, H, s, on)
        if not on:
            m, cx, cy = min(W, H) * 0.46, W / 2, H / 2
            for sx in (-1, 1):
                d.line([(cx - m, cy - sx * m), (cx + m, cy + sx * m)], fill=rgba(CROSS), width=CROSS_W * s)
    img.alpha_composite(P._scaled(w, top - ICON_GAP, above), (0, 0))
    return img


def lamp_icon(w, h, on):
    """The lamp's wish: its switch plate under the light it gives."""
    def light(d, W, H, s, on):
        cx, cy = W * 0.44, H * 1.05
        for k in range(7):
            a = math.pi * (0.12 + 0.76 * k / 6)
            r0, r1 = H * 0.3, H * 0.92
            d.line([(cx - math.cos(a) * r0, cy - math.sin(a) * r0), (cx - math.cos(a) * r1, cy - math.sin(a) * r1)],
                   fill=rgba(RAY_COLOUR if on else RAY_OFF), width=6 * s)
    return switch_icon(w, h, inset(lamp_switch), 36 if on else 30, LAMP_ASPECT, on, light)


def pump_icon(w, h, on):
    """The air pump's wish: the pump on the tank's rim under the air it
    gives."""
    def air(d, W, H, s, on):
        for bx, by, br in BUBBLES:
            x, y, rr = W * bx, H * by, min(W, H) * br
            d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(BUBBLE_FILL if on else BUBBLE_OFF),
                      outline=rgba(PAL["sea"] if on else PAL["stone_dark"]), width=2 * s)
    return switch_icon(w, h, compressor_switch(), 40 if on else 34, PUMP_ASPECT, on, air)


# The air pump: one device on every tank, in the shop's orange, which stands
# apart from the water, the rails and the outlines of every tank look.
PUMP_BODY = PAL["orange"]
PUMP_ASPECT, PUMP_LINE = 59 / 48, 2 / 57


def compressor_switch(body=PUMP_BODY):
    """The air pump that hangs on an aquarium's rim: a box with a vent
    grille and three bubbles on its face, and its air hose running down out
    of it into the water to a stone (where the pump's bubbles rise); fitted
    into the cell at its own proportions and standing on the cell's foot."""
    def paint(w, h):
        pw, ph = min(w, int(round(h * PUMP_ASPECT))), min(h, int(round(w / PUMP_ASPECT)))

        def draw(d, W, H, s):
            # strokes keep their share of the pump at every size, so that a
            # small pump (in a wish icon) is the same picture as a large one
            line = max(s, int(round(W * PUMP_LINE)))
            # the hose: out of the box's side, over and down into the water
            # to its stone, where the pump's bubbles rise. Its outline goes
            # under the box and its green over it, so the hose and the box
            # make one shape.
            hw = max(3 * s, W * 0.1)
            hx = W * 0.86
            hose = [(W * 0.62, H * 0.24), (W * 0.8, H * 0.22), (hx, H * 0.3), (hx, H * 0.84)]
            d.line(hose, fill=INK, width=int(hw + 2 * line), joint="curve")
            d.rounded_rectangle([hx - W * 0.11, H * 0.78, hx + W * 0.11, H * 0.97], int(W * 0.04),
                                fill=rgba(PUMP_STONE), outline=INK, width=line)
            # the box
            d.rounded_rectangle([W * 0.03, H * 0.04, W * 0.76, H * 0.64], int(W * 0.08), fill=rgba(body),
                                outline=INK, width=line)
            d.line(hose[:-1] + [(hx, H * 0.8)], fill=rgba(PUMP_HOSE), width=int(hw), joint="curve")
            # the vent grille on its left half
            for k in range(3):
                y = H * (0.18 + 0.13 * k)
                d.line([(W * 0.17, y), (W * 0.34, y)], fill=INK, width=line)
            # three bubbles on its right: the air it gives
            for bx, by, br in PUMP_MARK:
                x, y, r = W * bx, H * by, W * br
                d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(BUBBLE_FILL), outline=INK, width=max(1, line * 2 // 3))
            # a gleam on the housing's lit shoulder
            d.arc([W * 0.1, H * 0.08, W * 0.5, H * 0.5], 195, 245, fill=(255, 255, 255, 150), width=line)
        out = new(w, h)
        out.alpha_composite(L.relit(P._scaled(pw, ph, draw), 1.15, 0.8, 0.5), ((w - pw) // 2, h - ph))
        return out
    return inset(paint)


# The hose's and its stone's colours (apart from the water and every
# lid), and the bubble mark on the pump's face: (x, y, radius)
# as shares of its width and height (the radius of its width).
PUMP_HOSE, PUMP_STONE = PAL["leaf"], PAL["leaf_dark"]
PUMP_MARK = ((0.5, 0.46, 0.07), (0.6, 0.34, 0.06), (0.5, 0.2, 0.055))


def lamp_switch(w, h):
    """The lamp on a tank's lid: a big yellow bulb standing in a slate
    socket, so it reads as the tank's light on every rail. The socket is
    darker than the shaded end of any lid; the light the game adds while
    the lamp is on gathers round the bulb."""
    def paint(d, W, H, s):
        line = 2 * s
        cx, cy, r = W * LAMP_BULB[0], H * LAMP_BULB[1], H * LAMP_BULB[2]
        # the socket on the lid, and the bulb's ribbed screw base in it
        d.rounded_rectangle([W * 0.16, H * 0.84, W * 0.84, H - 1], int(H * 0.08), fill=rgba(LAMP_PLATE),
                            outline=INK, width=line)
        bw = r * 0.6
        d.rectangle([cx - bw, cy + r * 0.55, cx + bw, H * 0.88], fill=rgba(PAL["stone"]), outline=INK, width=line)
        for k in (0.76, 0.84):
            d.line([(cx - bw, H * k), (cx + bw, H * k)], fill=INK, width=s)
        # the glass: a round top narrowing to its neck, drawn with a thin
        # outline so that its yellow fills most of the lamp
        rx, thin = r * LAMP_BULB[3], max(1, s * 3 // 2)
        d.polygon([(cx - rx * 0.8, cy + r * 0.3), (cx + rx * 0.8, cy + r * 0.3), (cx + bw, cy + r * 0.8),
                   (cx - bw, cy + r * 0.8)], fill=rgba(PAL["yellow"]), outline=INK, width=thin)
        d.ellipse([cx - rx, cy - r, cx + rx, cy + r], fill=rgba(PAL["yellow"]), outline=INK, width=thin)
        d.polygon([(cx - rx * 0.8 + thin, cy + r * 0.3), (cx + rx * 0.8 - thin, cy + r * 0.3),
                   (cx + bw - thin, cy + r * 0.8 - thin), (cx - bw + thin, cy + r * 0.8 - thin)],
                  fill=rgba(PAL["yellow"]))
        # the glint, and the filament's loop
        d.ellipse([cx - r * 0.6, cy - r * 0.65, cx - r * 0.15, cy - r * 0.2], fill=(255, 255, 240, 235))
        d.arc([cx - r * 0.35, cy - r * 0.25, cx + r * 0.35, cy + r * 0.45], 180, 360, fill=rgba(PAL["orange"]), width=s * 2)
    return L.relit(P._scaled(w, h, paint), 1.06, 0.9, 0.6)


# The lamp's bulb: the centre of its round glass (shares of the lamp's
# width and height), its radius (a share of its height) and how much wider
# than tall it is.
LAMP_BULB = (0.5, 0.38, 0.37, 1.2)
LAMP_PLATE = (64, 70, 84)
LAMP_ASPECT = 29 / 20     # the lamp on a tank's lid


def mark_sign(w, h, kind):
    """Marker over a tool: a green tick (selected) or a small clock (charging)."""
    def paint(d, W, H, s):
        r = min(W, H) * 0.45
        cx, cy = W / 2, H / 2
        if kind == "select":
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(PAL["green"]), outline=INK, width=2 * s)
            d.line([(cx - r * 0.5, cy), (cx - r * 0.1, cy + r * 0.4), (cx + r * 0.55, cy - r * 0.45)], fill=rgba(PAL["white"]), width=5 * s, joint="curve")
        else:
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(PAL["white"]), outline=INK, width=2 * s)
            d.pieslice([cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8], -90, 30, fill=rgba(PAL["orange"]))
            d.line([(cx, cy), (cx, cy - r * 0.65)], fill=INK, width=2 * s)
            d.line([(cx, cy), (cx + r * 0.45, cy + r * 0.2)], fill=INK, width=2 * s)
    return P._scaled(w, h, paint)


def vitamin_backdrop(w, h):
    """Round plate behind a vitamin's charge clock; its centre sits under the clock."""
    def paint(d, W, H, s):
        cx, cy, r = W * 0.46, H * 0.56, min(W, H) * 0.42
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(PAL["panel"], 210), outline=rgba(PAL["sun"]), width=3 * s)
    return P._scaled(w, h, paint)


# The tray highlight's cell (left, top, right, bottom): it is drawn additively.
TRAY_HIGHLIGHT_BOX = (0, 452, 78, 500)


def tray_highlight(w, h):
    img = new(w, h)
    ImageDraw.Draw(img).ellipse([4, 6, w - 4, h - 6], fill=(255, 250, 190, 170))
    return img.filter(ImageFilter.GaussianBlur(4))


def instruments_regions():
    R = []
    # the pump on the tanks of the first three looks, by look, then build:
    # one device in every cell
    for rc in ((421, 480, 3, 51), (419, 466, 99, 146), (420, 474, 51, 99),
               (420, 475, 147, 193), (420, 479, 192, 238), (420, 476, 238, 289),
               (420, 481, 287, 334), (420, 477, 333, 385), (420, 479, 385, 432)):
        R.append(rc + (compressor_switch(),))
    # wish-bubble icons of the switch wishes
    R.append((190, 248, 369, 432, lambda w, h: lamp_icon(w, h, True)))
    R.append((249, 308, 369, 432, lambda w, h: lamp_icon(w, h, False)))
    R.append((308, 350, 369, 432, lambda w, h: pump_icon(w, h, True)))
    R.append((350, 410, 369, 432, lambda w, h: pump_icon(w, h, False)))
    # order card time bar: fill above, its frame below
    R.append((189, 265, 349, 359, lambda w, h: P.bar(w, h, PAL["green"])))
    R.append((189, 265, 359, 369, lambda w, h: P.bar(w, h, None, frame=True)))
    # markers and the vitamins standing on the shelf
    R.append((332, 384, 432, 484, vitamin_backdrop))
    R.append((379, 422, 180, 222, lambda w, h: mark_sign(w, h, "select")))
    R.append((379, 422, 264, 306, lambda w, h: mark_sign(w, h, "charge")))
    R.append((292, 332, 432, 487, lambda w, h: P.vitamin("cost", w, h)))
    R.append((244, 291, 433, 482, lambda w, h: P.vitamin("growth", w, h)))
    R.append((0, 78, 452, 500, tray_highlight))  # the cell of TRAY_HIGHLIGHT_BOX
    # carried pictures: one column per item, one cell per view
    R += column(299, 378, 180, 368, 4, inset(tray))
    for kind, (l, r, t, b) in (("STONE", (219, 247, 2, 107)), ("ROCK", (276, 303, 0, 106)), ("SAND", (248, 276, 2, 107))):
        R += column(l, r, t, b, 5, inset(ground_piece(kind)))
    for kind, (l, r, t, b) in (("GREEN_GRASS", (101, 136, 187, 437)), ("BLUE_GRASS", (144, 189, 183, 448)),
                               ("RED_GRASS", (68, 100, 212, 437))):
        R += column(l, r, t, b, 5, inset(grass_piece(kind)))
    for kind, (l, r, t, b) in (("CASTLE", (189, 228, 139, 349)), ("CHEST", (229, 264, 140, 345)),
                               ("SEA_SHELL", (263, 299, 144, 334))):
        R += column(l, r, t, b, 5, inset(house_piece(kind)))
    for kind, (l, r, t, b) in (("RED_CORAL", (345, 381, 7, 177)), ("BLUE_CORAL", (303, 345, 0, 179)),
                               ("YELLOW_CORAL", (381, 416, 7, 177))):
        R += column(l, r, t, b, 5, inset(coral_piece(kind)))
    for n, (l, r, t, b) in ((1, (124, 154, 3, 183)), (2, (154, 182, 4, 154)), (3, (47, 85, 2, 207)), (4, (182, 219, 3, 138))):
        R += column(l, r, t, b, 5, inset(held_view(food_piece(n), "food %d" % n)))
    R += column(33, 67, 228, 452, 8, inset(medicine_piece(2)))
    R += column(0, 33, 229, 452, 8, inset(medicine_piece(1)))
    return R
