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


def _shifted(mask, dx, dy):
    """An L mask moved by dx, dy, empty where it moved away from."""
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def form_light(img, reach=2, light=0.2, shade=0.26, ink=(22, 34, 58), steps=6):
    """Rounds the flat parts of an inked figure under the light from the
    upper left: each part between ink lines gets a lit rim on its upper left
    edge and a shaded rim on its lower right one. The brightness is
    quantised to `steps` per unit so that the shading stays in a few flat
    bands: a figure drawn in many frames would otherwise swell its sheet."""
    a = np.asarray(img, dtype=np.float64)
    rgb, alpha = a[..., :3], a[..., 3]
    part = (alpha >= 128) & (np.abs(rgb - np.array(ink, dtype=np.float64)).sum(axis=2) > 90)
    m = Image.fromarray((part * 255).astype(np.uint8), "L")
    blur = max(1.0, reach / 2)

    def beside(dx, dy):
        # how much of the part lies dx, dy away from each pixel, softly
        moved = _shifted(m, -dx, -dy)
        return np.asarray(moved.filter(ImageFilter.GaussianBlur(blur)), dtype=np.float64) / 255.0

    shaded = 1 - beside(reach, reach)
    lit_rim = 1 - beside(-reach, -reach)
    factor = 1 + light * lit_rim - shade * shaded
    factor = np.round(factor * steps) / steps
    out = np.where(part[..., None], lit(rgb, factor), rgb)
    res = np.dstack([np.clip(out + 0.5, 0, 255), alpha]).astype(np.uint8)
    return Image.fromarray(res, "RGBA")


def weighted_outline(img, ink, light_side=2, dark_side=3):
    """The picture on an ink silhouette grown by light_side pixels towards
    the upper left and dark_side towards the lower right, within its own
    size: the line is heavier on the side away from the light."""
    a = img.getchannel("A")
    ring = a.filter(ImageFilter.MaxFilter(2 * light_side + 1))
    extra = dark_side - light_side
    if extra > 0:
        ring = ImageChops.lighter(ring, _shifted(ring, extra, extra))
    out = Image.new("RGBA", img.size, tuple(ink[:3]) + (0,))
    out.putalpha(ring)
    out.alpha_composite(img)
    return out
