"""What the comic panels show besides the rooms and the heroine: the people
of the story, dust and cobwebs, packing boxes, the big hall's tanks, the
party. comics.comic_scene lays these over the room of its scene."""

import math

from PIL import Image, ImageChops, ImageDraw

import numpy as np

import heroine_figure
import heroine_limbs
import lighting as L
import painters as P
import rooms
import shelf
import upgrade_props as UP
from common import PAL, rgba, shade, new, font, text_center
from gamedata import KINDS
from footwear import FIGURE_SOLE as FW_SOLE

INK = rgba(PAL["ink"])
# The shop's name in a caption in the panel's corner: its size, the room
# round it (across, up and down) inside the box, the frame's ink over the
# box's outer sides, and its fill, pale like the story's captions.
PLACE_SIZE, PLACE_PAD, PLACE_FRAME, PLACE_FILL = 13, (10, 6), 5, (255, 246, 214, 255)
# Whatever stands in the room stands above the panel's bottom band, where
# the caption with the shop's name lies.
MAT_BAND = 48
PERSON_H = 184
# How much darker the room's far corners are than its lit upper left.
ROOM_SHADE = 0.22
# The steps a soft shadow falls off in: too fine to see, few enough to
# keep a page small.
SHADOW_STEP = 0.05
# How far a pixel at a thing's edge (EDGE_WIDTH pixels deep) differs from
# the floor under it once the thing covers it wholly (the three channels'
# differences added): fainter edge pixels take the shadow in proportion.
SOLID_CHANGE, EDGE_WIDTH = 96, 3


def room(picture, mat_top, w, h):
    """A room picture shrunk into a panel of w x h, down to the top of the
    game's doormat, which the panel's frame would cut."""
    img = picture.crop((0, 0, picture.size[0], mat_top)).resize((w, h), Image.LANCZOS)
    # daylight from the upper left, the far corners in shade: a smooth light
    # in fine steps, which a comic page's PNG carries cheaply
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64)
    return L.to_image(L.lit(rgb, L.steps(L.vignette(w, h, ROOM_SHADE, 0.55), 0.03)))


def shadows_under(base, img, offset=(6, 5), blur=4, strength=0.3):
    """img: base with things drawn on it. Each thing casts a soft shadow on
    base, down and right, away from the light: the picture with the shadows.
    The shadow falls on the faint edge of a thing as on the floor round it:
    left bright, that edge would ring the thing in a light rim."""
    a = np.asarray(base.convert("RGB"), dtype=np.int16)
    b = np.asarray(img.convert("RGB"), dtype=np.int16)
    change = np.abs(a - b).sum(axis=2)
    shadow = L.steps(L.cast_shadow(np.ones(change.shape + (1,)), change > 0, offset, blur, strength), SHADOW_STEP)
    inner = change > 0
    for _ in range(EDGE_WIDTH):
        inner = inner & np.roll(inner, 1, 0) & np.roll(inner, -1, 0) & np.roll(inner, 1, 1) & np.roll(inner, -1, 1)
    cover = np.where(inner, 1.0, np.clip(change / SOLID_CHANGE, 0, 1))[..., None]
    return L.to_image(b * (shadow + (1 - shadow) * cover))


def place_box(name, w, h):
    """The caption with the shop's name in a panel of w x h: a box in the
    panel's lower left corner, its left and bottom sides on the frame,
    below everyone's feet: (left, top, right, bottom) in the panel."""
    tw = font(PLACE_SIZE, True).getlength(name)
    return 0, h - PLACE_FRAME - 2 * PLACE_PAD[1] - PLACE_SIZE, PLACE_FRAME + 2 * PLACE_PAD[0] + int(tw), h


def place_caption(d, name, box):
    """The shop's name in its corner caption at box (see place_box), in the
    story captions' colours; the panel's frame, drawn over it, closes it."""
    l, t, r, b = box
    d.rectangle([l, t, r, b], fill=PLACE_FILL, outline=INK, width=2)
    d.text(((l + PLACE_FRAME + r) / 2, (t + b - PLACE_FRAME) / 2), name, font=font(PLACE_SIZE, True), fill=INK,
           anchor="mm")


# The room's right-hand wall in the panels with the shop's door: where it
# meets the back wall (a share of the panel's width), and the rows above
# the panel's bottom where its foot reaches the panel's right side.
SIDE_WALL_AT, SIDE_WALL_FOOT = 0.71, 20
# Where the door stands in that wall (shares of the wall's width at the
# foot) and the row of its top nearer the back wall (a share of the
# panel's height, below a caption of two lines).
SIDE_DOOR = (0.2, 0.86, 0.25)


def homography(src, dst):
    """The eight coefficients of the perspective that carries the four
    points src onto the four points dst, as Image.transform takes them."""
    rows, rhs = [], []
    for (x, y), (u, v) in zip(src, dst):
        rows += [[x, y, 1, 0, 0, 0, -u * x, -u * y], [0, 0, 0, x, y, 1, -v * x, -v * y]]
        rhs += [u, v]
    return tuple(np.linalg.solve(np.array(rows, dtype=float), np.array(rhs, dtype=float)))


def carried(c, x, y):
    """The point (x, y) carried by the perspective with coefficients c."""
    q = c[6] * x + c[7] * y + 1
    return (c[0] * x + c[1] * y + c[2]) / q, (c[3] * x + c[4] * y + c[5]) / q


def side_wall_door(img, floor, door, glass, inset, clip, grow=1.0):
    """The room's right-hand wall running from the back wall's corner
    towards the front of the panel, and door (a picture seen face on)
    standing in it, its foot on the wall's foot. inset: what shows in the
    door's glass (left, top, right, bottom in door), turned to the viewer
    so that it reads, clipped to the glass if clip, grow times the
    glass's height at its middle against its height face on."""
    w, h = img.size
    xb = round(w * SIDE_WALL_AT)
    slope = (h - SIDE_WALL_FOOT - floor) / (w - xb)
    foot = lambda x: floor + (x - xb) * slope
    back = img.getpixel((xb - 8, floor // 2))[:3]
    skirt = img.getpixel((xb - 8, floor - 3))[:3]
    d = ImageDraw.Draw(img)
    d.polygon([(xb, 0), (xb, floor), (w, foot(w)), (w, 0)], fill=rgba(shade(back, 0.86)))
    d.polygon([(xb, floor - 5), (w, foot(w) - 12), (w, foot(w)), (xb, floor)], fill=rgba(shade(skirt, 0.86)))
    d.line([(xb, 0), (xb, floor)], fill=rgba(shade(back, 0.6)), width=2)
    d.line([(xb, floor), (w, foot(w))], fill=rgba(shade(skirt, 0.5)), width=2)
    left, right, top = SIDE_DOOR
    xl, xr = xb + (w - xb) * left, xb + (w - xb) * right
    # its top edge runs down towards the front less steeply than its foot:
    # the wall's lines meet far above the room
    tl = h * top
    quad = [(xl, tl), (xr, tl + (xr - xl) * slope * 0.45), (xr, foot(xr)), (xl, foot(xl))]
    dw, dh = door.size
    flat = [(0, 0), (dw, 0), (dw, dh), (0, dh)]
    img.alpha_composite(door.transform((w, h), Image.PERSPECTIVE, homography(quad, flat), Image.BICUBIC))
    gl, gt, gr, gb = glass
    c = homography(flat, quad)
    cx, cy = carried(c, (gl + gr) / 2, (gt + gb) / 2)
    scale = grow * (carried(c, (gl + gr) / 2, gb)[1] - carried(c, (gl + gr) / 2, gt)[1]) / (gb - gt)
    turned = inset.resize((max(1, round(inset.width * scale)), max(1, round(inset.height * scale))), Image.LANCZOS)
    layer = new(w, h)
    layer.alpha_composite(turned, (round(cx - turned.width / 2), round(cy - turned.height / 2)))
    if clip:
        pane = new(dw, dh)
        ImageDraw.Draw(pane).rectangle([gl + 2, gt + 2, gr - 2, gb - 2], fill=(255, 255, 255, 255))
        mask = pane.transform((w, h), Image.PERSPECTIVE, homography(quad, flat), Image.BILINEAR).getchannel("A")
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    img.alpha_composite(layer)


def cobweb(d, x, y, r, sx, sy):
    """A cobweb in a corner at (x, y), spreading r pixels towards (sx, sy)."""
    grey = (235, 235, 230, 220)
    for k in range(5):
        a = k * math.pi / 8
        d.line([(x, y), (x + sx * r * math.cos(a), y + sy * r * math.sin(a))], fill=grey, width=1)
    for ring in (0.35, 0.6, 0.85):
        pts = [(x + sx * r * ring * math.cos(k * math.pi / 8), y + sy * r * ring * math.sin(k * math.pi / 8))
               for k in range(5)]
        d.line(pts, fill=grey, width=1)


def dust_tank(img, tank, x, y, seed):
    """A tank left for years: grey film on the glass, specks and cobwebs."""
    tw, th = tank.size
    film = new(tw, th)
    fd = ImageDraw.Draw(film)
    fd.rectangle([int(tw * 0.05), int(th * 0.14), int(tw * 0.95), int(th * 0.87)], fill=(150, 135, 110, 170))
    for k in range(40):
        px, py = (seed * 37 + k * 53) % (tw - 16) + 8, (seed * 11 + k * 29) % (th - 30) + 20
        fd.ellipse([px, py, px + 3, py + 2], fill=(110, 95, 75, 220))
    img.alpha_composite(tank, (x, y))
    img.alpha_composite(film, (x, y))
    d = ImageDraw.Draw(img)
    cobweb(d, x + 6, y + int(th * 0.15), 30, 1, 1)
    cobweb(d, x + tw - 6, y + int(th * 0.15), 24, -1, 1)


def sparkle(d, x, y, r):
    """A glint on clean glass."""
    d.polygon([(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25),
               (x, y + r), (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)],
              fill=rgba(PAL["white"]), outline=INK)


def bucket(d, x, y):
    """A bucket of soapy water standing at (x, bottom y)."""
    d.polygon([(x, y - 46), (x + 52, y - 46), (x + 46, y), (x + 6, y)], fill=rgba(PAL["sea"]), outline=INK, width=2)
    for k in range(5):
        bx = x + 4 + k * 11
        d.ellipse([bx, y - 58 + (k % 2) * 4, bx + 14, y - 44], fill=rgba(PAL["foam"]), outline=INK)
    d.arc([x + 4, y - 72, x + 48, y - 24], 200, 340, fill=INK, width=2)


def box(w, h, open_top):
    """A cardboard moving box, taped shut or open with its flaps up."""
    card = (196, 150, 100)

    def paint(d, W, H, s):
        top = H * (0.3 if open_top else 0.12)
        if open_top:
            d.polygon([(W * 0.04, top), (0, H * 0.05), (W * 0.3, H * 0.1), (W * 0.3, top)], fill=rgba(shade(card, 0.85)), outline=INK, width=s)
            d.polygon([(W * 0.96, top), (W, H * 0.05), (W * 0.7, H * 0.1), (W * 0.7, top)], fill=rgba(shade(card, 0.85)), outline=INK, width=s)
        d.rectangle([W * 0.04, top, W * 0.96, H * 0.98], fill=rgba(card), outline=INK, width=2 * s)
        if not open_top:
            d.rectangle([W * 0.44, top, W * 0.56, H * 0.5], fill=rgba((230, 200, 140)), outline=INK, width=s)
            # "glass inside" mark: a stemmed glass
            gx, gy = W * 0.5, H * 0.72
            d.polygon([(gx - W * 0.1, gy - H * 0.14), (gx + W * 0.1, gy - H * 0.14), (gx, gy)], outline=INK, width=2 * s)
            d.line([(gx, gy), (gx, gy + H * 0.12)], fill=INK, width=2 * s)
            d.line([(gx - W * 0.06, gy + H * 0.12), (gx + W * 0.06, gy + H * 0.12)], fill=INK, width=2 * s)
    return P._scaled(w, h, paint, 2)


SPEECH_SIZE = 14


def speech_box(x, y, text, side, size=SPEECH_SIZE):
    """The box of a speech bubble whose tail points at (x, y) from above
    and to the right of it (side +1), to the left (side -1) or straight
    above (side 0)."""
    tw = font(size, True).getlength(text)
    b = y - 10
    l = {1: x + 4, 0: x - tw / 2 - 8, -1: x - 4 - tw - 16}[side]
    return (l, b - size - 16, l + tw + 16, b)


def speech(d, x, y, text, side, size=SPEECH_SIZE):
    """A small speech bubble (see speech_box), its tail pointing down at
    (x, y), the one who speaks."""
    f = font(size, True)
    l, t, r, b = speech_box(x, y, text, side, size)
    root = {1: l + 12, 0: x, -1: r - 12}[side]
    d.polygon([(root - 6, b - 1), (root + 6, b - 1), (x, y)], fill=rgba(PAL["white"]), outline=INK)
    d.rounded_rectangle([l, t, r, b], 8, fill=rgba(PAL["white"]), outline=INK, width=2)
    d.polygon([(root - 5, b - 2), (root + 5, b - 2), (x + (root - x) * 0.2, y - 8)], fill=rgba(PAL["white"]))
    d.text(((l + r) / 2, (t + b) / 2), text, font=f, fill=INK, anchor="mm")


def heart(d, x, y, r):
    d.ellipse([x - r, y - r, x, y], fill=rgba(PAL["red"]), outline=INK)
    d.ellipse([x, y - r, x + r, y], fill=rgba(PAL["red"]), outline=INK)
    d.polygon([(x - r + 1, y - r / 2 + 1), (x + r - 1, y - r / 2 + 1), (x, y + r)], fill=rgba(PAL["red"]))
    d.line([(x - r, y - r / 2), (x, y + r), (x + r, y - r / 2)], fill=INK)


# The other people of the story, drawn with the heroine's figure too. A man's
# look: short hair, a shirt over trousers, no ribbon, sash or lashes.
MAN = dict(short=True, bow=False, lashes=False, belt="belt", collar="shirt", sleeve="long")
# The customers, drawn with the heroine's figure: other hair, clothes and
# builds (see heroine_figure.heroine's look). The first two look into the tanks, seen
# from behind; the last is the first customer of all, whose face shows at
# the shop's door, so it is nothing like hers: a man with dark hair, a
# moustache and darker skin.
CUSTOMERS = [dict(hair=PAL["wood_dark"], short=True, top=PAL["violet"], trousers=(70, 80, 120), build=1.15, bow=False),
             dict(hair=PAL["sun"], top=PAL["coral"], bow=False),
             dict(MAN, hair=(40, 30, 30), moustache=(40, 30, 30), skin=(196, 140, 104), top=PAL["leaf"],
                  shirt=(240, 240, 230), trousers=(70, 80, 120), build=1.12)]


def customer(look, height, view, shod):
    """A customer `height` pixels tall from hair to soles, seen from the
    front (view 0) or the back (view 2); shod puts shoes on the figure."""
    figure = shod(heroine_figure.heroine("stand", 0.0, view, look=look), view)
    figure = figure.crop(figure.getbbox())
    return figure.resize((max(1, round(figure.width * height / figure.height)), height), Image.LANCZOS)


# Grandpa: bald with grey tufts, glasses and a moustache, a cardigan.
GRANDPA = dict(MAN, hair=(208, 208, 204), bald=True, glasses=True, moustache=(226, 226, 222), collar="cardigan",
               top=(150, 104, 72), shirt=(214, 230, 240), trousers=(104, 104, 118), belt=None, hem=140.0, stoop=7.0,
               build=1.08)
# The visitors at the city aquarium: a woman with her hair up, and a boy.
VISITORS = [dict(hair=(120, 70, 40), short=True, bun=True, bow=False, top=PAL["violet"], glasses=True, sleeve="short",
                 belt="belt", collar="round"),
            dict(MAN, hair=PAL["sun"], top=PAL["orange"], trousers=(70, 90, 150), collar="round", sleeve="short",
                 build=1.05)]
# Mira's friends at the party: two young men and a girl, each in a party hat.
FRIENDS = [dict(MAN, hair=(40, 30, 30), top=PAL["leaf"], trousers=(70, 80, 120), collar="round", sleeve="short",
                build=1.1, hat=PAL["coral"]),
           dict(hair=PAL["sun"], top=PAL["coral"], bow=False, sleeve="short", hat=PAL["violet"]),
           dict(MAN, hair=(34, 26, 26), skin=(178, 122, 88), top=(230, 200, 90), trousers=(90, 70, 60),
                hat=PAL["green"])]

# Where a held thing sits in a hand, in pixels of the figure's cell (before
# the build widens it): the key held out towards her, the cane at his side,
# the balloon's string in a raised fist, a glass and a bag held out from the
# body, so that the fist closes over each.
KEY_GRIP, CANE_GRIP = (6, 121), (85, 130)
BALLOON_GRIP, GLASS_GRIP, BAG_GRIP = (92, 44), (16, 104), (88, 134)


def _ink_line(d, pts, width, colour):
    d.line(pts, fill=INK, width=int(width + 4), joint="curve")
    for x, y in (pts[0], pts[-1]):
        d.ellipse([x - width / 2 - 2, y - width / 2 - 2, x + width / 2 + 2, y + width / 2 + 2], fill=INK)
    d.line(pts, fill=colour, width=int(width), joint="curve")


def key(d, at, s):
    """The shop's key, its bow in the fist at `at` and its bit pointing left."""
    x, y = at
    gold, dark = rgba(PAL["sun"]), rgba(shade(PAL["sun"], 0.7))
    d.ellipse([x - 6 * s, y - 6 * s, x + 6 * s, y + 6 * s], fill=gold, outline=INK, width=s)
    _ink_line(d, [(x - 5 * s, y + s), (x - 25 * s, y + 5 * s)], 3 * s, gold)
    for t in (0.75, 0.95):
        tx, ty = x - 5 * s - 20 * s * t, y + s + 4 * s * t
        _ink_line(d, [(tx, ty + s), (tx + s, ty + 6 * s)], 2.4 * s, gold)
    d.line([(x - 23 * s, y + 3.6 * s), (x - 7 * s, y + 0.4 * s)], fill=dark, width=max(1, s // 2))


def cane(d, at, s, sole):
    """A walking stick with its crook in the fist at `at`, its tip on the floor at row sole."""
    x, y = at
    wood = rgba(PAL["wood_dark"])
    _ink_line(d, [(x, y - 3 * s), (x + 4 * s, sole - 1 * s)], 2.6 * s, wood)
    d.arc([x - 9 * s, y - 8 * s, x + 1 * s, y + 1 * s], 180, 360, fill=INK, width=int(4.6 * s))
    d.arc([x - 8 * s, y - 7 * s, x, y], 180, 360, fill=wood, width=int(2.6 * s))
    d.line([(x + 0.6 * s, y + 4 * s), (x + 3.2 * s, sole - 6 * s)], fill=rgba(shade(PAL["wood_dark"], 1.4)), width=max(1, s // 2))


def balloon(d, at, s, colour=PAL["pink"]):
    """A balloon on a string held up in the fist at `at`."""
    x, y = at
    bx, by = x + 12 * s, y - 56 * s
    # (a string as thick as the outlines: the comics show people at some
    # three quarters of the figure's cell, where a thin one vanishes)
    d.line([(x, y), (x + 3 * s, y - 14 * s), (x + 9 * s, y - 26 * s), (bx, by + 22 * s)], fill=INK,
           width=int(2.6 * s), joint="curve")
    d.ellipse([bx - 19 * s, by - 23 * s, bx + 19 * s, by + 23 * s], fill=rgba(colour), outline=INK, width=int(2 * s))
    d.polygon([(bx - 3 * s, by + 26 * s), (bx + 3 * s, by + 26 * s), (bx, by + 21 * s)], fill=rgba(colour), outline=INK)
    d.arc([bx - 14 * s, by - 18 * s, bx + 6 * s, by + 8 * s], 190, 250, fill=rgba(shade(colour, 1.6)), width=int(3 * s))


def glass(d, at, s):
    """A glass of juice with a straw, held by the fist at `at`."""
    x, y = at[0] - 3 * s, at[1] - 2 * s
    d.line([(x + 1 * s, y - 13 * s), (x + 7 * s, y - 24 * s)], fill=INK, width=int(3 * s))
    d.line([(x + 1 * s, y - 13 * s), (x + 7 * s, y - 24 * s)], fill=rgba(PAL["red"]), width=int(1.4 * s))
    d.polygon([(x - 7 * s, y - 15 * s), (x + 7 * s, y - 15 * s), (x + 5.5 * s, y + 12 * s), (x - 5.5 * s, y + 12 * s)],
              fill=rgba(PAL["orange"]), outline=INK, width=int(1.5 * s))
    d.rectangle([x - 5.5 * s, y - 13.5 * s, x + 5.5 * s, y - 11 * s], fill=rgba(shade(PAL["orange"], 1.35)))
    d.line([(x - 4 * s, y - 10 * s), (x - 3.5 * s, y + 9 * s)], fill=rgba((255, 236, 200)), width=max(1, s))


def handbag(d, at, s):
    """A handbag hanging by its strap from the fist at `at`."""
    x, y = at
    bag = (120, 70, 90)
    d.arc([x - 7 * s, y - 3 * s, x + 7 * s, y + 20 * s], 180, 360, fill=INK, width=int(2.8 * s))
    d.arc([x - 6 * s, y - 2 * s, x + 6 * s, y + 19 * s], 180, 360, fill=rgba(shade(bag, 0.8)), width=int(1.2 * s))
    d.rounded_rectangle([x - 11 * s, y + 8 * s, x + 11 * s, y + 26 * s], int(3 * s), fill=rgba(bag), outline=INK,
                        width=int(1.5 * s))
    d.line([(x - 11 * s, y + 14 * s), (x + 11 * s, y + 14 * s)], fill=rgba(shade(bag, 0.7)), width=max(1, s))
    d.rectangle([x - 2 * s, y + 12 * s, x + 2 * s, y + 16 * s], fill=rgba(PAL["sun"]), outline=INK)
    d.line([(x - 8 * s, y + 11 * s), (x - 8 * s, y + 22 * s)], fill=rgba(shade(bag, 1.4)), width=max(1, s))


# Room round the figure's cell for what a hand holds out or up.
HELD_PAD = 90


def walking_stick(d, at, s):
    """The cane standing on the floor of person()'s canvas."""
    cane(d, at, s, (HELD_PAD + FW_SOLE) * s)


# The people of each scene: their look, shoes (level of shoe_sheets.shoe and
# colour: slippers with a bobble, or boots), size against the scene's
# grown-ups and what their hands hold (see person()).
CAST = {
    "grandpa": [dict(look=GRANDPA, shoes=(3, (92, 62, 44)), size=0.96,
                     held=[(0, KEY_GRIP, key), (1, CANE_GRIP, walking_stick)])],
    "talk": [dict(look=VISITORS[0], shoes=(1, (150, 60, 90)), size=1.0, held=[(1, BAG_GRIP, handbag)]),
             dict(look=VISITORS[1], shoes=(3, (220, 220, 226)), size=0.74, held=[])],
    "party": [dict(look=FRIENDS[0], shoes=(3, (60, 60, 70)), size=1.0, held=[(1, BALLOON_GRIP, balloon)]),
              dict(look=FRIENDS[1], shoes=(1, (120, 180, 230)), size=0.95, held=[(0, GLASS_GRIP, glass)]),
              dict(look=FRIENDS[2], shoes=(3, (150, 100, 60)), size=1.03, held=[])],
}


def grip_place(look, grip):
    """Where a hand that closes at grip (in pixels of the figure's cell)
    shows on person()'s canvas, once the build has widened the figure."""
    mid = heroine_limbs.HERO_W / 2
    return HELD_PAD + mid + (grip[0] - mid) * look.get("build", 1.0), HELD_PAD + grip[1]


def held_layers(look, shod, shoes, held):
    """The figure in look and shoes, and the things its hands hold (see
    person()), each on a canvas of the cell's scale with HELD_PAD pixels of
    room round the cell but under it."""
    grips = {hand: grip for hand, grip, _ in held}
    figure = heroine_figure.heroine("stand", 0.0, 0, hands=(0 in grips, 1 in grips), grips=grips or None, look=look)
    figure = shod(figure, 0, *shoes)
    s, pad = 2, HELD_PAD
    W, H = figure.width + 2 * pad, figure.height + pad
    things = new(W * s, H * s)
    d = ImageDraw.Draw(things)
    for _, grip, paint in held:
        x, y = grip_place(look, grip)
        paint(d, (x * s, y * s), s)
    body = new(W, H)
    body.alpha_composite(figure, (pad, pad))
    return body, things.resize((W, H), Image.LANCZOS)


def person(look, height, shod, shoes, held=()):
    """Someone drawn with the heroine's figure in `look`, facing the viewer,
    `height` pixels from hair to soles, in shoes (level, colour).
    held: (hand, grip, paint) for each hand that holds something: the hand
    (0 the one on the picture's left) closes at grip, in pixels of the
    figure's cell, and paint(d, (x, y), s) draws the thing behind the hand
    at twice the cell's scale (s = 2). The picture and the middle of the
    soles in it."""
    body, img = held_layers(look, shod, shoes, held)
    img.alpha_composite(body)
    l, t, r, b = body.getbbox()
    scale = height / (b - t)
    img = img.resize((round(img.width * scale), round(img.height * scale)), Image.LANCZOS)
    box = img.getbbox()
    sole = ((l + r) / 2 * scale - box[0], b * scale - box[1])
    return img.crop(box), sole


def cast(scene, height, shod):
    """The people of a scene as person() draws them, grown-ups `height` tall."""
    return [person(p["look"], round(height * p["size"]), shod, p["shoes"], p["held"]) for p in CAST[scene]]


def hall_tank_box(w, h, floor):
    """The glass of the hall's big tank in a panel of w x h: below the caption."""
    return int(w * 0.06), int(h * 0.25), int(w * 0.94), floor + 40


# The width of the stone posts between the panes of the hall's big tank.
HALL_POST = 5


def hall_panes(w, h, floor):
    """The three panes of the hall's big tank, left to right, between its posts."""
    l, t, r, b = hall_tank_box(w, h, floor)
    cuts = [l + (r - l) * k / 3 for k in range(4)]
    return [(round(cuts[k] + (HALL_POST / 2 if k else 0)), t, round(cuts[k + 1] - (HALL_POST / 2 if k < 2 else 0)), b)
            for k in range(3)]


# The rare fish of the hall's big tank: their pane, kind, facing and box as
# shares of the pane (left, top, width, height); each whole behind its own
# pane, clear of the others.
HALL_FISH = [(0, "SHARK_1", -1, (0.06, 0.08, 0.8, 0.44)), (0, "ANGLER_FISH", 1, (0.45, 0.52, 0.45, 0.46)),
             (1, "JELLY_FISH_1", -1, (0.06, 0.06, 0.26, 0.56)),
             (2, "SAW_FISH", 1, (0.22, 0.06, 0.72, 0.38)), (2, "OCTOPUS", -1, (0.3, 0.52, 0.34, 0.44))]


def share_box(box, share):
    """The part (left, top, width, height as shares) of box, in whole pixels."""
    l, t, r, b = box
    fx, fy, fw, fh = share
    x, y = round(l + (r - l) * fx), round(t + (b - t) * fy)
    return x, y, x + round((r - l) * fw), y + round((b - t) * fh)


def hall_fish(w, h, floor):
    """(kind, facing, box in the panel) of each fish in the hall's big tank."""
    panes = hall_panes(w, h, floor)
    return [(kind, facing, share_box(panes[pane], share)) for pane, kind, facing, share in HALL_FISH]


def big_hall(img, floor, front):
    """Location 3 as a hall: a tank that fills the back wall, rare fish in
    it, and a row of tall tanks along the sides."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    l, t, r, b = hall_tank_box(w, h, floor)
    d.rectangle([l - 6, t - 6, r + 6, b + 6], fill=rgba(PAL["stone_dark"]), outline=INK, width=3)
    glass = Image.new("RGBA", (r - l, b - t))
    glass.paste(rgba(PAL["sea"]), (0, 0, r - l, b - t))
    gd = ImageDraw.Draw(glass)
    for k in range(6):
        gd.line([(k * 80, 0), (k * 80 + 120, b - t)], fill=(255, 255, 255, 40), width=18)
    gd.chord([-40, (b - t) * 0.75, r - l + 40, (b - t) * 1.5], 180, 360, fill=rgba(PAL["sand"]))
    for kind, facing, (fl, ft, fr, fb) in hall_fish(w, h, floor):
        glass.alpha_composite(P.fish(kind, fr - fl, fb - ft, facing, 0.3), (fl - l, ft - t))
    img.alpha_composite(glass, (l, t))
    for pl, _, pr, _ in hall_panes(w, h, floor)[1:]:
        d.line([(pl - HALL_POST / 2, t), (pl - HALL_POST / 2, b)], fill=rgba(PAL["stone_dark"]), width=HALL_POST)
    # tall tanks on stands, left and right in front
    for k, (x, tt, tr, tb) in enumerate(side_tanks(w, floor, front)):
        d.rectangle([x, tt, tr, tb], fill=rgba(PAL["water"]), outline=INK, width=3)
        fl, ft, fr, fb = side_tank_fish(x, tt, tr, tb)
        img.alpha_composite(P.fish(KINDS[9 + k], fr - fl, fb - ft, -1, 0.3), (fl, ft))
        d.rectangle([x - 4, tb, tr + 4, tb + 12], fill=rgba(PAL["stone_dark"]), outline=INK, width=2)


def side_tanks(w, floor, front):
    """The glass of the hall's tall tanks on stands, left and right in front."""
    return [(x, floor + 20, x + int(w * 0.17), front - 12) for x in (int(w * 0.02), int(w * 0.8))]


def side_tank_fish(l, t, r, b):
    """The box of the fish in one of the hall's tall tanks."""
    return l + 8, t + 30, r - 10, t + 70


# The water of the big tank in the panels about the fish: a few plants at
# its ends, clear of the fish (x as a share of the width, kind).
TANK_PLANTS = [(0.01, "GREEN_GRASS"), (0.89, "BLUE_GRASS")]


def tank_water(w, h, seed):
    """The water behind the glass of a big comic tank, w x h: light falling
    in, sand, a few plants and bubbles at its ends, the middle left free
    for the fish."""
    img = Image.new("RGBA", (w, h))
    top, bottom = np.array(PAL["water"], float), np.array(PAL["deep"], float)
    rows = np.linspace(0, 1, h)[:, None, None]
    img = Image.fromarray(np.broadcast_to(top + (bottom - top) * rows, (h, w, 3)).astype(np.uint8)).convert("RGBA")
    rays = new(w, h)
    for k in range(3):
        x = w * (0.12 + 0.3 * k)
        ImageDraw.Draw(rays).polygon([(x, 0), (x + 26, 0), (x + 70, h), (x + 30, h)], fill=(255, 255, 255, 26))
    img.alpha_composite(rays)
    d = ImageDraw.Draw(img)
    d.chord([-w * 0.2, h * 0.84, w * 1.2, h * 1.5], 180, 360, fill=rgba(PAL["sand"]))
    ph = int(h * 0.4)
    for x, kind in TANK_PLANTS:
        if kind.endswith("CORAL"):
            img.alpha_composite(P.coral(kind, int(ph * 0.8), int(ph * 0.6), 1), (int(w * x), int(h * 0.9) - int(ph * 0.6)))
        else:
            img.alpha_composite(P.grass(kind, int(w * 0.1), ph, 1), (int(w * x), int(h * 0.9) - ph))
    for k in range(6):
        bx, by, br = w * (0.03 + 0.015 * k) + 10 * (k % 2), h * (0.6 - 0.1 * k), 2 + k % 3
        d.ellipse([bx - br, by - br, bx + br, by + br], outline=(255, 255, 255, 170), width=1)
    return img


def party_table(img, x, feet):
    """A table with a cake and glasses of juice, its feet at y feet."""
    d = ImageDraw.Draw(img)
    top = feet - 70
    d.rectangle([x, top, x + 120, top + 10], fill=rgba(PAL["white"]), outline=INK, width=2)
    for lx in (x + 10, x + 104):
        d.rectangle([lx, top + 10, lx + 6, feet], fill=rgba(PAL["wood"]), outline=INK)
    d.rectangle([x + 30, top - 34, x + 90, top], fill=rgba(PAL["pink"]), outline=INK, width=2)
    d.rectangle([x + 30, top - 34, x + 90, top - 26], fill=rgba(PAL["white"]), outline=INK)
    for k in range(3):
        cx = x + 44 + k * 16
        d.rectangle([cx, top - 50, cx + 4, top - 34], fill=rgba(PAL["sun"]), outline=INK)
        d.ellipse([cx - 1, top - 60, cx + 5, top - 50], fill=rgba(PAL["orange"]))
    for gx in (x + 6, x + 98):
        d.rectangle([gx, top - 18, gx + 14, top], fill=rgba(PAL["orange"]), outline=INK)


# The interior machine as the shop shows it at location 1, in pixels of the
# game's room: the body's picture and place, its shutter lowered while it
# works, the progress bar's slot; the ingredients hang on the wall beside it
# (see shelf.SHELF_GRID, whose left column starts at INGREDIENTS_LEFT).
MACHINE_BODY, MACHINE_AT = (119, 122), (453, 19)
MACHINE_SHUTTER, SHUTTER_AT = (78, 78), (482, 129)
MACHINE_BAR, BAR_AT = (50, 8), (494, 82)
INGREDIENTS_LEFT = 576


def ingredient(kind, w, h):
    """One ingredient of the machine as it hangs on the wall."""
    if kind.endswith("GRASS"):
        return P.grass(kind, w, h, 2)
    if kind.endswith("CORAL"):
        return P.coral(kind, w, h, 2)
    if kind in ("SAND", "STONE", "ROCK"):
        return P.ground(kind, w, h, 3)
    pic = P.house(kind, 44, 40)
    s = min(w / 44, h / 40)
    pic = pic.resize((max(1, round(44 * s)), max(1, round(40 * s))), Image.LANCZOS)
    out = new(w, h)
    out.alpha_composite(pic, ((w - pic.width) // 2, h - pic.height))
    return out


def interior_machine(scale, progress=0.55):
    """The interior machine at work, as the shop shows it, and its
    ingredients on the wooden rack at its right, as the shop shows them,
    all `scale` times the game's size."""
    grid = shelf.SHELF_GRID
    ox, oy = MACHINE_AT
    h = SHUTTER_AT[1] + MACHINE_SHUTTER[1] - oy
    rows = [(min(grid[n][0] for n in row) - ox, max(grid[n][2] for n in row) - ox, max(grid[n][3] for n in row) - oy)
            for row in shelf.INGREDIENT_ROWS]
    top = min(grid[n][1] for n in shelf.INGREDIENT_ROWS[0]) - oy - 4
    # the rack's lowest board stands a cupboard's height off the floor,
    # and the machine beside it on the floor too
    foot = max(h, max(b for _, _, b in rows) + shelf.SHELF_BOARD + 16)
    frame = rooms.rack(rows, top, foot)
    w = max(r for _, (_, _, r, _), _ in frame) + 1
    img = new(w, foot)
    rooms.paint_shapes(img, frame)
    machine = new(w, foot)
    oy -= foot - h
    machine.alpha_composite(UP.machine_door(1)(*MACHINE_SHUTTER), (SHUTTER_AT[0] - ox, SHUTTER_AT[1] - oy))
    machine.alpha_composite(UP.machine_body(1)(*MACHINE_BODY), (0, -oy + MACHINE_AT[1]))
    bw, bh = MACHINE_BAR
    machine.alpha_composite(P.bar(max(bh, round(bw * progress)), bh, PAL["green"]), (BAR_AT[0] - ox, BAR_AT[1] - oy))
    for kind, (l, t, r, b) in grid.items():
        img.alpha_composite(ingredient(kind, r - l, b - t), (l - ox, t - MACHINE_AT[1]))
    img.alpha_composite(machine)
    return img.resize((round(w * scale), round(foot * scale)), Image.LANCZOS)


def letter(d, at, s, place):
    """A letter held by its top left corner in the fist at `at`: lines of
    writing over a sketch of the place it is about ("beach" a shop on the
    sand by the sea, "city" a row of tall houses), all `s` times the size
    of the figure's cell."""
    x, y = at
    w, h = 40 * s, 52 * s
    # held by a corner, the sheet hangs a little askew
    sheet = [(x - 8 * s, y - 7 * s), (x - 8 * s + w, y - 4 * s), (x - 11 * s + w, y - 4 * s + h), (x - 11 * s, y - 7 * s + h)]
    d.polygon(sheet, fill=rgba(PAL["white"]), outline=INK, width=int(1.5 * s))
    for k in range(3):
        ly = y + (1 + 5 * k) * s
        d.line([(x + 1 * s, ly), (x + (29 - 6 * (k == 2)) * s, ly + 0.6 * s)], fill=rgba(PAL["stone_dark"]), width=max(1, s))
    sx, sy = x - 1 * s, y + 19 * s
    if place == "beach":
        d.rectangle([sx, sy, sx + 30 * s, sy + 14 * s], fill=rgba(PAL["water"]))
        d.rectangle([sx, sy + 14 * s, sx + 30 * s, sy + 22 * s], fill=rgba(PAL["sand"]))
        d.rectangle([sx + 9 * s, sy + 8 * s, sx + 21 * s, sy + 18 * s], fill=rgba((250, 215, 170)), outline=INK, width=max(1, s))
        d.polygon([(sx + 7 * s, sy + 9 * s), (sx + 15 * s, sy + 3 * s), (sx + 23 * s, sy + 9 * s)], fill=rgba(PAL["coral"]),
                  outline=INK)
    else:
        for k, (bw, bh) in enumerate(((6, 14), (8, 20), (7, 11), (8, 17))):
            bx = sx + 1 * s + 7.5 * k * s
            d.rectangle([bx, sy + (22 - bh) * s, bx + bw * s, sy + 22 * s], fill=rgba((190, 180, 230)), outline=INK,
                        width=max(1, s))


def open_sign(d, x, y):
    """An OPEN sign hanging at (x, y) from its nail."""
    d.line([(x - 28, y), (x, y - 20), (x + 28, y)], fill=INK, width=2)
    d.rounded_rectangle([x - 36, y, x + 36, y + 28], 5, fill=rgba(PAL["leaf"]), outline=INK, width=2)
    d.text((x, y + 14), "OPEN", font=font(16, True), fill=rgba(PAL["white"]), anchor="mm")


def care(img, food_box, castle_box):
    """Homes and food for the fish: a castle on the sand, a tin of flakes
    and the flakes sinking from it, a heart for the fish that is cared for."""
    l, t, r, b = castle_box
    img.alpha_composite(P.house("CASTLE", r - l, b - t), (l, t))
    l, t, r, b = food_box
    img.alpha_composite(P.food(1, r - l, b - t), (l, t))
    d = ImageDraw.Draw(img)
    for k in range(6):
        fx, fy = l - 14 + (k * 17) % (r - l + 10), b + 4 + (k * 7) % 14
        d.rectangle([fx, fy, fx + 4, fy + 3], fill=rgba(PAL["orange"]), outline=INK)


def display_tank(img, water, box):
    """A big tank against the back wall: the water picture behind its glass
    (left, top, right, bottom), a wooden rim and a cabinet under it."""
    l, t, r, b = box
    d = ImageDraw.Draw(img)
    d.rectangle([l - 6, t - 6, r + 6, b + 6], fill=rgba(PAL["wood_dark"]), outline=INK, width=3)
    img.alpha_composite(water, (l, t))
    glare = new(r - l, b - t)
    for k in range(3):
        x = (r - l) * (0.15 + 0.3 * k)
        ImageDraw.Draw(glare).polygon([(x, 0), (x + 22, 0), (x - 30, b - t), (x - 52, b - t)], fill=(255, 255, 255, 34))
    img.alpha_composite(glare, (l, t))
    d.rectangle([l, t, r, b], outline=INK, width=2)
    d.rectangle([l + 10, b + 6, r - 10, b + 30], fill=rgba(PAL["wood"]), outline=INK, width=3)
    for x in range(l + (r - l) // 4, r - 20, (r - l) // 4):
        d.line([(x, b + 10), (x, b + 26)], fill=rgba(PAL["wood_dark"]), width=3)


def packing(img, tank, front):
    """Aquariums going into moving boxes: one lowered into an open box, two
    boxes already taped shut beside it."""
    w, h = img.size
    small = tank.resize((int(tank.size[0] * 0.8), int(tank.size[1] * 0.8)), Image.LANCZOS)
    bx, by = int(w * 0.36), front - 110
    img.alpha_composite(small, (bx + 80 - small.size[0] // 2, by - small.size[1] // 2 + 6))
    img.alpha_composite(box(160, 110, True), (bx, by))
    for k, y in enumerate((front - 70, front - 136)):
        img.alpha_composite(box(100, 70, False), (int(w * 0.06) + k * 8, y))


def party(img, front):
    """Balloons, pennants and a table with a cake for the friends in party
    hats (see CAST) who stand round it."""
    w, h = img.size
    d = ImageDraw.Draw(img)
    img.alpha_composite(__import__("room_props").pennants(w, 60), (0, 100))
    # a balloon tied to the table top between the glass and the cake, clear
    # of the painting on the wall, its string in ink so that it shows
    # against the wall (another balloon is in a friend's hand)
    tx = int(w * 0.38)
    party_table(img, tx, front)
    bx, by = tx + 31, h * 0.42
    knot = (tx + 24, front - 71)
    d.line([(bx, by + 4), (bx - 2, by + 30), knot], fill=INK, width=2, joint="curve")
    d.ellipse([knot[0] - 3, knot[1] - 2, knot[0] + 3, knot[1] + 2], fill=INK)
    d.ellipse([bx - 20, by - 50, bx + 20, by], fill=rgba(PAL["violet"]), outline=INK, width=2)
    d.polygon([(bx - 3, by + 4), (bx + 3, by + 4), (bx, by - 1)], fill=rgba(PAL["violet"]), outline=INK)
