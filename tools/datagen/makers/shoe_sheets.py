"""The heroine's shoes on her figure, the footwear sheets and the shadow part."""

from PIL import Image, ImageDraw

from common import PAL, rgba, shade, new
from atlas_layout import INK


def shoe(d, x, y, view, level, s=1, colour=None):
    """One shoe (with the foot in it) whose sole's middle stands at (x, y),
    seen in view 0 (from the front), 1 (from the side, toe to the right), 2
    (from behind), 3 (down and to the right) or 4 (up and to the right).
    Level 1 slippers, 2 sandals on the bare foot, 3 ankle boots; colour, if
    given, instead of the level's. The ankle above stays under the end of
    her leg."""
    col = colour or [(236, 120, 160), (170, 110, 60), (70, 90, 150)][level - 1]
    body, dark, light = rgba(col), rgba(shade(col, 0.7)), rgba(shade(col, 1.45))
    skin = rgba(PAL["skin"])
    sole = rgba((70, 50, 45)) if level != 1 else rgba((250, 236, 240))
    top = 16 if level == 3 else 13
    ink = INK
    P_ = lambda pts: [(px * s, py * s) for px, py in pts]
    if view in (1, 3, 4):
        # a profile: heel behind the ankle, the toe forward; turned views
        # shorten it
        toe = {1: 14.0, 3: 10.5, 4: 9.0}[view]
        heel = {1: -6.5, 3: -6.0, 4: -6.5}[view]
        rise = {1: 0.0, 3: 1.0, 4: -1.0}[view]
        outline = [(x + heel, y - 1), (x + heel - 0.5, y - top), (x + 4.0, y - top - 0.5), (x + 6.0, y - 6.5),
                   (x + toe - 3.0, y - 6.5 + rise), (x + toe, y - 3.5 + rise), (x + toe, y - 0.5), (x + heel + 1, y)]
        upper = body if level != 2 else skin
        d.polygon(P_(outline), fill=upper)
        d.line(P_([(x + heel + 1, y - 2.6), (x + toe - 1, y - 2.6)]), fill=sole, width=2 * s)
        if level == 2:
            # the sandal's straps over the bare foot and round the ankle
            d.line(P_([(x + heel, y - top + 1), (x + 2.5, y - top + 1)]), fill=body, width=2 * s)
            d.line(P_([(x + 4.5, y - 5), (x + toe - 3, y - 2)]), fill=body, width=2 * s)
        elif level == 1:
            d.ellipse(P_([(x + toe - 7.5, y - 6.2 + rise), (x + toe - 3.8, y - 3.2 + rise)]), fill=rgba((255, 250, 250)),
                      outline=ink, width=s)
        else:
            d.line(P_([(x + heel + 1, y - top + 2), (x + 3, y - top + 2)]), fill=dark, width=s)
        # the light from the upper left on the instep
        d.line(P_([(x + 0.5, y - top + 2.5), (x + 2.5, y - 8.5), (x + toe - 6, y - 5.2 + rise)]), fill=light, width=s)
        # the ink round it last, so that no strap or sole covers it
        d.line(P_(outline + outline[:1]), fill=ink, width=int(2.5 * s), joint="curve")
        return
    # from the front the toe comes at the viewer: a rounded toe box under
    # the ankle; from behind the heel's round
    half = 6.8 if view == 0 else 6.0
    box = [(x - half, y - top), (x + half, y)]
    d.rounded_rectangle(P_(box), int(3.5 * s), fill=body if level != 2 else skin)
    d.line(P_([(x - half + 2, y - 2.6), (x + half - 2, y - 2.6)]), fill=sole, width=2 * s)
    if level == 2:
        d.line(P_([(x - half + 1, y - 4.5), (x + half - 1, y - 4.5)]), fill=body, width=2 * s)
        d.line(P_([(x - half + 1, y - top + 1.5), (x + half - 1, y - top + 1.5)]), fill=body, width=2 * s)
    elif level == 1 and view == 0:
        d.ellipse(P_([(x - 2.5, y - 6), (x + 2.5, y - 2.2)]), fill=rgba((255, 250, 250)), outline=ink, width=s)
    elif level == 3:
        d.line(P_([(x - half + 1.5, y - top + 2.5), (x + half - 1.5, y - top + 2.5)]), fill=dark, width=s)
    d.line(P_([(x - half + 1.8, y - top + 2.0), (x - half + 1.8, y - 3)]), fill=light, width=s)
    d.rounded_rectangle(P_(box), int(3.5 * s), outline=ink, width=int(2.5 * s))


def shod(figure, view, level=1, colour=None):
    """Her figure standing in her shoes, for pictures that show her without
    the game's footwear layers (the comic panels); the comics' people in
    shoes of their own colour."""
    import footwear as fw
    s = 2
    shoes = new(figure.width * s, figure.height * s)
    d = ImageDraw.Draw(shoes)
    for dx, lift in fw.feet(0, 0):
        shoe(d, figure.width / 2 + dx, fw.FIGURE_SOLE - lift, view, level, s, colour)
    out = shoes.resize(figure.size, Image.LANCZOS)
    out.alpha_composite(figure)
    return out


def footwear(w, h, level, second):
    """A footwear sheet: a pair of shoes in just the cells the figure's clips
    cut, placed so that at each clip's offset they stand under her feet, as
    her legs stride and lift them."""
    import footwear as fw
    s = 2
    img = new(w * s, h * s)
    d = ImageDraw.Draw(img)
    places = fw.sole_places(level)
    done = set()
    for c in fw.clips(level):
        if c["sheet"] != (2 if second else 1):
            continue
        for cell in fw.visited(c):
            left, _, top, _ = rect = fw.cut(c, cell)
            if rect in done:
                continue
            done.add(rect)
            cx, sole, pair, view = places[(c["sheet"],) + rect]
            # the far foot first: from the side the one on the picture's left
            for foot, lift in pair:
                # the shoe keeps off the ring round its cell
                x = left + max(14, min(c["cell"][0] - 15, cx + foot))
                y = top + sole - max(0.0, min(lift, sole - (16 if level == 3 else 13) - 5))
                shoe(d, x, y, view, level, s)
    # The stills (left, right, top, bottom in fw.STILL) are drawn from just
    # below her soles down: they stay transparent, or a slab shows under her.
    return img.resize((w, h), Image.LANCZOS)


def shadow_part():
    img = new(864, 732)
    d = ImageDraw.Draw(img)
    for l, r, t, b in ((759, 864, 251, 335), (759, 864, 335, 419), (427, 534, 650, 732)):
        d.ellipse([l + 4, t + (b - t) // 2 - 14, r - 4, t + (b - t) // 2 + 14], fill=(20, 40, 70, 110))
    return img
