"""Light and surface texture for painted rooms: seeded value noise, a light
that falls from the upper left, soft shadows and daylight patches. Every
function is deterministic, so the pictures regenerate byte for byte.

Textures here are kept smooth on purpose: a grain that changes every pixel
makes a room's PNG many times larger, and with it the loading time."""

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from common import rng


def noise(w, h, cell_w, cell_h, *seed):
    """Value noise in -1..1 over w x h, one random value every cell_w x
    cell_h pixels, smoothly interpolated between them. An elongated cell
    gives streaks: wood grain along the long side."""
    gw, gh = w // cell_w + 2, h // cell_h + 2
    r = rng("noise", w, h, cell_w, cell_h, *seed)
    grid = np.array([[r.uniform(-1, 1) for _ in range(gw)] for _ in range(gh)], dtype=np.float64)
    xs, ys = np.arange(w) / cell_w, np.arange(h) / cell_h
    x0, y0 = xs.astype(int), ys.astype(int)
    fx, fy = xs - x0, ys - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = grid[y0][:, x0] * (1 - fx) + grid[y0][:, x0 + 1] * fx
    bottom = grid[y0 + 1][:, x0] * (1 - fx) + grid[y0 + 1][:, x0 + 1] * fx
    return top * (1 - fy)[:, None] + bottom * fy[:, None]


def lit(rgb, factor):
    """rgb (h, w, 3) scaled by a brightness factor (h, w): above 1 moves
    towards white, below 1 towards black."""
    f = factor[..., None]
    out = np.where(f >= 1, rgb + (255 - rgb) * np.minimum(f - 1, 1), rgb * f)
    return out


def soft_mask(w, h, shapes, blur):
    """A 0..1 mask of polygons (lists of points) softened by a Gaussian blur."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    for pts in shapes:
        d.polygon(pts, fill=255)
    if blur:
        m = m.filter(ImageFilter.GaussianBlur(blur))
    return np.asarray(m, dtype=np.float64) / 255.0


def drop_shadows(img, boxes, offset=(5, 6), blur=5, strength=0.35, radius=6):
    """Darken the wall under and right of each box (left, top, right,
    bottom) as the light from the upper left would: call before the boxes
    are painted, which then cover the shadow's own part."""
    w, h = img.size
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    dx, dy = offset
    for l, t, r, b in boxes:
        d.rounded_rectangle([l + dx, t + dy, r + dx - 1, b + dy - 1], radius, fill=255)
    m = m.filter(ImageFilter.GaussianBlur(blur))
    a = np.asarray(img.convert("RGB"), dtype=np.float64)
    k = 1 - strength * np.asarray(m, dtype=np.float64)[..., None] / 255.0
    out = Image.fromarray(np.clip(a * k + 0.5, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    img.paste(out, (0, 0))


def to_image(rgb):
    return Image.fromarray(np.clip(rgb + 0.5, 0, 255).astype(np.uint8), "RGB").convert("RGBA")


def grounded(paint, alpha=110):
    """Wraps a painter of a piece that stands on the floor: a soft shadow
    spreads from its foot, more to the right, away from the light. The
    shadow stays a pixel inside the cell, whose ring must stay clear."""
    def wrap(w, h, *a):
        piece = paint(w, h, *a)
        solid = np.asarray(piece.getchannel("A")) >= 128
        rows = np.nonzero(solid.any(axis=1))[0]
        if not len(rows):
            return piece
        bottom = int(rows[-1])
        foot = np.nonzero(solid[max(0, bottom - max(3, h // 30)):bottom + 1].any(axis=0))[0]
        left, right = int(foot[0]), int(foot[-1])
        span = right - left
        # the blur must fade out inside the cell, or the cell's edge cuts
        # the shadow off in a straight line
        blur = max(2, span // 14)
        low = min(bottom + max(3, h * 0.02), h - 2 - 2 * blur)
        m = Image.new("L", (w, h), 0)
        ImageDraw.Draw(m).ellipse([left - span * 0.08, min(low - 4, bottom - max(4, h * 0.04)), right + span * 0.3, low],
                                  fill=alpha)
        m = m.filter(ImageFilter.GaussianBlur(blur))
        keep = Image.new("L", (w, h), 0)
        ImageDraw.Draw(keep).rectangle([1, 1, w - 2, h - 2], fill=255)
        shadow = Image.new("RGBA", (w, h), (22, 20, 30, 0))
        shadow.putalpha(ImageChops.multiply(m, keep))
        shadow.alpha_composite(piece)
        return shadow
    return wrap


# --- raised and sunken boxes: panels, buttons, bars -------------------------

def _from_upper_left(mask, k):
    """mask moved k pixels down and right (negative: up and left); a shape
    that reaches the picture's edge runs on past it."""
    h, w = mask.shape
    p = np.pad(mask, abs(k), mode="edge")
    return p[abs(k) - k:abs(k) - k + h, abs(k) - k:abs(k) - k + w]


def rims(mask, width=2):
    """(upper left, lower right): 0..1 weights of a shape's pixels (mask
    0..1) along the rim the light falls on and the rim turned away from it,
    fading over `width` pixels inwards."""
    lit_rim, dark_rim = np.zeros_like(mask), np.zeros_like(mask)
    for k in range(1, width + 1):
        weight = (width + 1 - k) / width
        lit_rim = np.maximum(lit_rim, weight * mask * (1 - _from_upper_left(mask, k)))
        dark_rim = np.maximum(dark_rim, weight * mask * (1 - _from_upper_left(mask, -k)))
    return lit_rim, dark_rim


def light_factor(mask, t, b, top=1.1, bottom=0.9, light=0.3, dark=0.3, edge=2):
    """The brightness factor (h, w) that lights a shape (mask 0..1) from the
    upper left: `top` at row t, `bottom` at row b and below, its upper-left
    rim lighter by `light` and its lower-right rim darker by `dark`, over
    `edge` pixels; negative values sink it instead of raising it. It runs by
    rows, which keeps the PNG small."""
    h, w = mask.shape
    k = np.clip((np.arange(h, dtype=np.float64) - t) / max(1, b - t), 0, 1)
    factor = np.repeat((top + (bottom - top) * k)[:, None], w, axis=1)
    if edge:
        up, down = rims((mask > 0.5).astype(np.float64), edge)
        factor = factor + light * up - dark * down
    return factor


def lit_box(size, box, radius, colour, alpha=255, top=1.1, bottom=0.9, light=0.3, dark=0.3, edge=2):
    """A rounded box (left, top, right, bottom, inclusive) of one colour on a
    transparent picture of `size`, lit as `light_factor` says."""
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle(list(box), max(0, radius), fill=255)
    mask = np.asarray(m, dtype=np.float64) / 255.0
    factor = light_factor(mask, box[1], box[3], top, bottom, light, dark, edge)
    rgb = lit(np.broadcast_to(np.asarray(colour[:3], dtype=np.float64), mask.shape + (3,)), factor) * mask[..., None]
    return Image.fromarray(np.clip(np.dstack([rgb, mask * alpha]) + 0.5, 0, 255).astype(np.uint8), "RGBA")


def engraved(img, box, radius, colour, alpha=255, depth=0.75):
    """A thin line cut into a face (box inclusive): dark on its upper-left
    side, a light line under it one pixel down and right."""
    from common import rgba, shade
    d = ImageDraw.Draw(img)
    l, t, r, b = box
    d.rounded_rectangle([l + 1, t + 1, r + 1, b + 1], radius, outline=rgba(shade(colour, 2 - depth), alpha))
    d.rounded_rectangle([l, t, r, b], radius, outline=rgba(shade(colour, depth), alpha))


def relit(img, factor):
    """An RGBA picture's colours scaled by a brightness factor (h, w), as
    `lit` does; its alpha kept."""
    a = np.asarray(img.convert("RGBA"), dtype=np.float64)
    rgb = lit(a[..., :3], factor)
    return Image.fromarray(np.clip(np.dstack([rgb, a[..., 3]]) + 0.5, 0, 255).astype(np.uint8), "RGBA")


def shaded(img, top=1.1, bottom=0.9, light=0.3, dark=0.3, edge=2):
    """A picture of one shape lit as `light_factor` says, from the shape's
    first opaque row to its last."""
    mask = np.asarray(img.getchannel("A"), dtype=np.float64) / 255.0
    rows = np.nonzero(mask.any(axis=1))[0]
    if not len(rows):
        return img
    return relit(img, light_factor(mask, int(rows[0]), int(rows[-1]), top, bottom, light, dark, edge))
