"""Texts on the session screens: the title font as the game draws it, the
contrast of a text with what lies behind it and whether it stays on its picture,
and whether two boxes overlap or one lies inside the other."""

import os
import re
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import fonts


SCREEN = (1024, 768)
MIN_CONTRAST = 4.5
WHITE, BLACK = (255, 255, 255), (0, 0, 0)

# Sample values, as wide as a level can make them, for the numbers the
# overlays draw next to their labels.
CASH, TIME, COUNT = "$88888", "88:88", "888"


# --- text boxes -------------------------------------------------------------

class Font:
    """Advances of the text font (font 0) as the game lays a line out: each
    glyph's width plus the font's interval and the letter spacing, a space a
    share of the third glyph's advance."""

    SPACE_SHARE = 0.7

    def __init__(self, widths, height, interval, margin=0, ink=None):
        self.widths, self.height, self.interval = widths, height, interval
        # empty rows above and below the letters of every cell
        self.margin = margin
        # per glyph, the first and last row of its cell that its letter inks
        self.ink = ink or {}

    @classmethod
    def load(cls, data):
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(e for e in root.iter("Font"))
        with open(os.path.join(data, el.get("data_path")), encoding="utf-8") as f:
            text = f.read()
        chars = re.findall(r"^'(.)',?$", text.split("Define WidthList")[0], re.M)
        widths = [int(v) for v in re.findall(r"-?\d+", text.split("Define WidthList")[1].split("Define")[0])]
        rects = [tuple(int(v) for v in r) for r in
                 re.findall(r"\((\d+), (\d+), (\d+), (\d+)\)", text.split("Define RectList")[1].split("Define")[0])]
        alpha = np.asarray(Image.open(os.path.join(data, el.get("path"))).convert("RGBA"))[..., 3]
        ink = {}
        for c, (x, y, w, h) in zip(chars, rects):
            rows = np.nonzero((alpha[y:y + h, x:x + w] >= 128).any(axis=1))[0]
            if len(rows):
                ink[c] = (int(rows[0]), int(rows[-1]))
        return cls(dict(zip(chars, widths)), rects[0][3], float(el.get("interval", "0")), ink=ink)

    @classmethod
    def load_title(cls, data):
        """The title font (font 1): its symbols, and a word per symbol whose
        upper half is the glyph's width."""
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(e for e in root.iter("FontFi"))
        with open(os.path.join(data, el.get("symbols_path")), encoding="utf-8-sig") as f:
            chars = f.read()
        with open(os.path.join(data, el.get("data_path")), "rb") as f:
            words = np.frombuffer(f.read(), dtype="<u4")
        return cls(dict(zip(chars, (int(w) >> 16 for w in words))), int(el.get("height")),
                   float(el.get("interval", "0")), fonts.TITLE_MARGIN)

    def width(self, line, size, spacing=0.0):
        extra = self.interval + spacing
        space = (list(self.widths.values())[2] + extra) * self.SPACE_SHARE
        return size * sum(space if c == " " else self.widths.get(c, 0) + extra for c in line)

    def boxes(self, text, x, y, size, align="left", line_spacing=0.0, spacing=0.0, ink=False):
        """(left, top, right, bottom) of every line of `text` drawn at (x, y);
        align "left", "centre" (each line's middle on x) or "right" (ends on
        x). ink: each box from the first to the last row its letters ink,
        not its whole cell."""
        out = []
        for k, line in enumerate(text.split("\n")):
            w = self.width(line, size, spacing)
            left = {"left": x, "centre": x - w / 2, "right": x - w}[align]
            top = y + k * int((self.height + line_spacing) * size)
            rows = [self.ink[c] for c in line if c in self.ink]
            if ink and rows:
                out.append((left, top + min(t for t, _ in rows) * size, left + w,
                            top + (max(b for _, b in rows) + 1) * size))
            elif line.strip() and not ink:
                out.append((left, top + self.margin * size, left + w,
                            top + (self.height - self.margin) * size))
        return out


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_fault(img, origin, colour, box, outline=None):
    """Why a line box drawn over the picture at `origin` is not readable, or
    None. An outlined text reads where its letters or their outline stand
    out from the picture: white letters on a dark face, or their dark ring
    on a bright one; a face between the two loses both."""
    px = img.load()
    ox, oy = origin
    l, t, r, b = box
    if l < 0 or t < 0 or r > SCREEN[0] or b > SCREEN[1]:
        return "runs off the screen (%d, %d, %d, %d)" % box
    worst = None
    for y in range(int(t), int(b) + 1, 2):
        for x in range(int(l), int(r) + 1, 2):
            cx, cy = x - ox, y - oy
            if not (0 <= cx < img.size[0] and 0 <= cy < img.size[1]) or px[cx, cy][3] < 255:
                return "at (%d, %d) is not on an opaque part of the picture behind it" % (x, y)
            c = contrast(colour, px[cx, cy])
            if outline is not None:
                c = max(c, contrast(outline, px[cx, cy]))
            if worst is None or c < worst[0]:
                worst = (c, x, y)
    if worst and worst[0] < MIN_CONTRAST:
        return "has a contrast of %.2f:1 with the picture at (%d, %d), below %.1f:1" % (worst + (MIN_CONTRAST,))
    return None


def check_text_on(picture, where, origin, texts, fault, outline=None):
    """Every line box of `texts` ((name, colour, boxes) in screen pixels)
    lies on the screen and on opaque pixels of the picture drawn at `origin`
    that contrast by MIN_CONTRAST or more with the text's colour (or, for a
    font with an `outline` colour, with that). One fault per text."""
    img = picture.convert("RGBA")
    for name, colour, boxes in texts:
        for box in boxes:
            why = text_fault(img, origin, colour, box, outline)
            if why:
                fault("%s: %s %s" % (where, name, why))
                break


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]
