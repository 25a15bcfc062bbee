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
        return under(piece, m.filter(ImageFilter.GaussianBlur(blur)))
    return wrap


def _blurred(mask, radius):
    img = Image.fromarray((mask * 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(radius))
    return np.asarray(img, dtype=np.float64) / 255.0


def modelled(paint, relief=0.28, side=0.22, gleam=0.45, radius=2.5, outline=125):
    """Wraps a painter of a piece drawn in flat colours and dark outlines:
    every patch between the outlines gets a lit edge towards the upper left
    and a shaded one towards the lower right, the strongest lit edges a
    highlight, and the whole piece a lit and a shaded side. outline: the
    brightest channel an outline pixel has. The shading is smooth and goes
    in steps of a thirty-second of brightness, so the patches stay cheap in
    the PNG."""
    def wrap(w, h, *a):
        piece = paint(w, h, *a)
        px = np.asarray(piece, dtype=np.float64)
        rgb, alpha = px[..., :3], px[..., 3]
        solid = alpha >= 128
        if not solid.any():
            return piece
        # the patches: opaque pixels lighter than the outlines (no channel
        # above `outline`), which part them
        patch = solid & (rgb.max(axis=2) > outline)
        height = _blurred(patch.astype(np.float64), radius)
        d = max(1, int(round(radius)))
        ahead = np.pad(height, d, mode="edge")[2 * d:, 2 * d:]
        behind = np.pad(height, d, mode="edge")[:-2 * d, :-2 * d]
        bevel = np.clip((ahead - behind) * 1.6, -1, 1)
        ys, xs = np.nonzero(solid)
        l, r, t, b = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
        across = ((xx - l) / max(1, r - l) + (yy - t) / max(1, b - t)) / 2
        factor = 1 + side * (0.45 - across) + relief * bevel
        factor = np.where(patch, factor, 1.0)
        factor = np.round(factor * 32) / 32
        out = lit(rgb, factor)
        shine = np.clip((bevel - 0.55) / 0.45, 0, 1) * gleam * patch
        out = out + (255 - out) * np.round(shine * 8)[..., None] / 8
        res = np.dstack([np.clip(out + 0.5, 0, 255), alpha]).astype(np.uint8)
        return Image.fromarray(res, "RGBA")
    return wrap


def hung(paint, offset=(3, 4), blur=2, alpha=80):
    """Wraps a painter of a piece that hangs on the wall: the piece is
    painted smaller by the offset and casts a soft shadow down and to the
    right onto the wall, inside the cell, whose ring stays clear."""
    def wrap(w, h, *a):
        dx, dy = offset
        if w <= dx + 4 or h <= dy + 4:
            return paint(w, h, *a)
        piece = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        piece.alpha_composite(paint(w - dx, h - dy, *a), (0, 0))
        m = Image.new("L", (w, h), 0)
        m.paste(piece.getchannel("A").point(lambda v: alpha if v >= 128 else 0), (dx, dy))
        return under(piece, m.filter(ImageFilter.GaussianBlur(blur)))
    return wrap


def under(piece, shadow_alpha):
    """The piece over a shadow of the given alpha (an "L" picture), which
    stays a pixel inside the cell: the ring round a cell must stay clear."""
    w, h = piece.size
    keep = Image.new("L", (w, h), 0)
    ImageDraw.Draw(keep).rectangle([1, 1, w - 2, h - 2], fill=255)
    shadow = Image.new("RGBA", (w, h), (22, 20, 30, 0))
    shadow.putalpha(ImageChops.multiply(shadow_alpha, keep))
    shadow.alpha_composite(piece)
    return shadow

def light_ramp(w, h, hi=1.12, lo=0.82, down=0.5):
    """Brightness over a w x h body lit from the upper left: hi at its upper
    left corner, lo at its lower right; down weighs how much of the fall
    runs downwards rather than to the right."""
    xs = np.linspace(0.0, 1.0, max(w, 1))[None, :]
    ys = np.linspace(0.0, 1.0, max(h, 1))[:, None]
    return hi + (lo - hi) * ((1 - down) * xs + down * ys)


def relit(layer, hi=1.12, lo=0.82, down=0.5, box=None):
    """The RGBA layer with its colours scaled by light_ramp over box (left,
    top, right, bottom; the layer's painted part when None); alpha kept,
    colours in steps of QUANTUM."""
    box = box or layer.getchannel("A").getbbox()
    if not box:
        return layer
    l, t, r, b = box
    a = np.asarray(layer, dtype=np.float64).copy()
    a[t:b, l:r, :3] = lit(a[t:b, l:r, :3], light_ramp(r - l, b - t, hi, lo, down))
    return quantised(Image.fromarray(np.clip(a + 0.5, 0, 255).astype(np.uint8), "RGBA"))


# Shading falls in steps of this much per channel: too fine to see, and a
# smooth ramp in steps packs into a PNG far tighter than one that changes
# at every pixel.
QUANTUM = 4


def quantised(img, step=QUANTUM):
    """The RGBA picture with its colours rounded to steps of `step`; alpha kept."""
    a = np.asarray(img).astype(np.int32)
    a[..., :3] = np.clip((a[..., :3] + step // 2) // step * step, 0, 255 // step * step)
    return Image.fromarray(a.astype(np.uint8), "RGBA")


def gleam(w, h, bands, colour=(255, 255, 255), blur=2):
    """Soft white streaks on glass or metal: bands are (polygon, alpha)."""
    img = Image.new("RGBA", (w, h), colour + (0,))
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    for pts, alpha in bands:
        d.polygon(pts, fill=alpha)
    if blur:
        m = m.filter(ImageFilter.GaussianBlur(blur))
    img.putalpha(m)
    return img


# --- whole-screen scenes ------------------------------------------------------

def blurred(mask, radius):
    """A 0..1 float copy of a boolean or 0..1 mask, softened by a Gaussian blur."""
    img = Image.fromarray(np.clip(np.asarray(mask, dtype=np.float64) * 255 + 0.5, 0, 255).astype(np.uint8))
    if radius:
        img = img.filter(ImageFilter.GaussianBlur(radius))
    return np.asarray(img, dtype=np.float64) / 255.0


def relief(height, strength):
    """The brightness factor (about 1) of a height field lit from the upper
    left: slopes that face the light are lighter, those that face away darker."""
    gy, gx = np.gradient(np.asarray(height, dtype=np.float64))
    return 1 + strength * (gx + gy)


def cast_shadow(rgb, alpha, offset=(3, 4), blur=2.0, strength=0.3):
    """rgb (h, w, 3) darkened where the shape alpha (0..1, h x w), moved
    away from the upper-left light by offset and softened, falls."""
    dx, dy = offset
    moved = np.zeros_like(np.asarray(alpha, dtype=np.float64))
    h, w = moved.shape
    moved[dy:, dx:] = np.asarray(alpha, dtype=np.float64)[:h - dy, :w - dx]
    return rgb * (1 - strength * blurred(moved, blur))[..., None]


def layer_shadow(img, layer, offset=(3, 4), blur=2.0, strength=0.3):
    """Darkens the RGBA picture img under the soft shadow of an RGBA layer
    of the same size, then lays the layer on it."""
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64)
    alpha = np.asarray(layer.getchannel("A"), dtype=np.float64) / 255.0
    shadow = cast_shadow(np.ones(alpha.shape + (1,)), alpha, offset, blur, strength)
    out = to_image(rgb * steps(shadow, 0.05))
    out.alpha_composite(layer)
    return out


def vignette(w, h, strength, reach=0.5):
    """A brightness factor over w x h: 1 in the lit upper left, falling
    smoothly by up to `strength` into the corners away from it."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    d = np.hypot((xs / w - 0.3) / reach, (ys / h - 0.25) / reach)
    return 1 - strength * np.clip(d - 0.6, 0, 1) ** 1.5



def steps(factor, step):
    """A smooth brightness factor rounded to steps: steps smaller than a
    shade do not show, and the even runs between them keep a PNG small."""
    return np.round(np.asarray(factor) / step) * step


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


# ---------------------------------------------------------------------------
# Figures: fish, creatures and the objects a player handles.

INK_RGB = np.array((22, 34, 58), dtype=np.float64)   # the palette's ink


def _shrunk(mask, n):
    """mask (bool) eroded by n pixels."""
    m = Image.fromarray(mask.astype(np.uint8) * 255, "L").filter(ImageFilter.MinFilter(2 * n + 1))
    return np.asarray(m) >= 128


def _facing(alpha, radius):
    """How much the silhouette's edge near each pixel faces the light from
    the upper left: 1 where it does, -1 where it faces the lower right, 0
    inside and where the edge runs along the light."""
    gy, gx = np.gradient(blurred(alpha, radius))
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


def cel_modelled(img, form=0.22, rim=0.4, heavy=1, thin=0.5, reach=0.2):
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


def cel_gleam(img, box, strength=170):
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


def relit_by(img, factor):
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
    return relit_by(img, light_factor(mask, int(rows[0]), int(rows[-1]), top, bottom, light, dark, edge))
