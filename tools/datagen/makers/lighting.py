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


# ---------------------------------------------------------------------------
# Figures: fish, creatures and the objects a player handles.

INK_RGB = np.array((22, 34, 58), dtype=np.float64)   # the palette's ink


def _blurred(plane, radius):
    """A 0..1 plane softened by a Gaussian blur."""
    m = Image.fromarray(np.clip(plane * 255 + 0.5, 0, 255).astype(np.uint8), "L")
    return np.asarray(m.filter(ImageFilter.GaussianBlur(radius)), dtype=np.float64) / 255.0


def _shrunk(mask, n):
    """mask (bool) eroded by n pixels."""
    m = Image.fromarray(mask.astype(np.uint8) * 255, "L").filter(ImageFilter.MinFilter(2 * n + 1))
    return np.asarray(m) >= 128


def _facing(alpha, radius):
    """How much the silhouette's edge near each pixel faces the light from
    the upper left: 1 where it does, -1 where it faces the lower right, 0
    inside and where the edge runs along the light."""
    gy, gx = np.gradient(_blurred(alpha, radius))
    return np.clip((gx + gy) * radius * 2.5, -1, 1)


def _crescent(alpha, d, ss=2):
    """0..1: the part of the silhouette that the silhouette moved d pixels
    towards the upper left leaves uncovered. Worked out at ss times the size,
    for edges with a few steps of antialiasing (more steps cost PNG bytes)."""
    h, w = alpha.shape
    big = Image.fromarray(np.clip(alpha * 255 + 0.5, 0, 255).astype(np.uint8), "L").resize((w * ss, h * ss), Image.BILINEAR)
    m = np.asarray(big) >= 128
    k = max(1, int(round(d * ss)))
    moved = np.zeros_like(m)
    moved[:-k, :-k] = m[k:, k:]
    cut = Image.fromarray((m & ~moved).astype(np.uint8) * 255, "L").resize((w, h), Image.BOX)
    return np.asarray(cut, dtype=np.float64) / 255.0


def _grown(mask, n):
    """mask (bool) dilated by n pixels."""
    m = Image.fromarray(mask.astype(np.uint8) * 255, "L").filter(ImageFilter.MaxFilter(2 * n + 1))
    return np.asarray(m) >= 128


def modelled(img, form=0.22, rim=0.4, heavy=1, thin=0.5, reach=0.2):
    """A flat painted figure given form by the light from the upper left, in
    the flat tones of a cel: a shaded crescent along its lower-right side
    (what the figure, moved towards the light by `reach` of its height or
    width, whichever is smaller, leaves uncovered), a bright rim just inside
    its lit edge, and its ink outline `heavy` pixels heavier on the shaded
    side and `thin` fainter on the lit side. Only the parts wider than the line get the crescent, the rim and
    the heavier line: thin lines, legs and tentacles would turn to ink.
    Ink and dark lines keep their colour. Flat tones keep the PNG small,
    where a smooth shading would make it half as large again. The alpha
    plane keeps every pixel it covers, so the figure's box (and any hot
    spot made from it) stays."""
    a = np.asarray(img.convert("RGBA"), dtype=np.float64)
    rgb, alpha = a[..., :3], a[..., 3] / 255.0
    solid = alpha >= 0.5
    if not solid.any():
        return img
    ys, xs = np.nonzero(solid)
    size = min(xs.max() - xs.min(), ys.max() - ys.min()) + 1
    n = 4 + heavy      # parts narrower than 2 n pixels count as lines
    thick = _grown(_shrunk(solid, n), n)
    near = _facing(alpha, 1.5)
    lum = rgb @ np.array((0.3, 0.59, 0.11))
    paint = (lum > 70).astype(np.float64)        # ink and dark lines stay
    dark = _crescent(_grown(thick, 1) * alpha, max(2.0, size * reach))
    out = rgb + (lit(rgb, 1 - form * dark) - rgb) * paint[..., None]
    # the bright rim a little inside the lit edge, inside the ink line
    band = thick & _shrunk(solid, 2) & ~_shrunk(solid, 4) & (near > 0.4)
    out = out + (255 - out) * (rim * band * paint)[..., None]
    # the heavier ink on the shaded side: the line grows inwards
    if heavy:
        edge = thick & ~_shrunk(solid, 2 + heavy) & (near < -0.4)
        out = np.where(edge[..., None], INK_RGB, out)
    # the lighter line on the lit side: its outer pixels fade, none go clear
    ring = (alpha > 0) & ~_shrunk(solid, 1) & (near > 0.4)
    new_alpha = np.where(ring, np.maximum(alpha * (1 - thin), 1 / 255.0), alpha)
    res = np.dstack([np.clip(out + 0.5, 0, 255), np.clip(new_alpha * 255 + 0.5, 0, 255)]).astype(np.uint8)
    return Image.fromarray(res, "RGBA")


def gleam(img, box, strength=170):
    """A soft white highlight in the ellipse box (left, top, right, bottom),
    kept to the figure's own pixels."""
    w, h = img.size
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse(box, fill=strength)
    m = m.filter(ImageFilter.GaussianBlur(max(0.6, (box[3] - box[1]) * 0.25)))
    m = ImageChops.multiply(m, img.getchannel("A"))
    white = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    white.putalpha(m)
    out = img.copy()
    base_alpha = img.getchannel("A")
    out.alpha_composite(white)
    out.putalpha(base_alpha)
    return out
