"""The data check's rule that the menu backdrop keeps its decoration off the
buttons: no coral, plant, clam or chest of the backdrop stands behind a
control a player clicks (a button, an arrow, a check box, a slider) on a
page where it shows. A thing half hidden behind a button sticks out round
it, like a post under the button or a branch growing into an arrow.

The sea, the one still picture that fills the screen, is the ground every
page stands on and is left out, as is a strip of ground across the whole
width at the foot of the screen, and a board a control stands on whole. A swaying thing counts where its sway takes
it, a frame animation with all of its frames.

Nor does the decoration stand in the rows of a text the page draws straight
onto the backdrop (an option's label, the greeting): a coral tip touching a
label's letters. And a still picture of the backdrop other than the sea ends
inside the screen, its rim whole: a board cut off by the foot of the screen
reads as running off it.

check_data.py runs it; check_menu_decor_test.py tries it on small fixtures."""

import math

import numpy as np

import check_backdrop
import check_menu
import gamereaders

# Pixels at least this opaque are the thing; its shadow is fainter.
SOLID = 128
# The room kept clear round every control, design pixels.
MARGIN = 4
SCREEN = (1024, 768)


def _int(attrs, name):
    got = gamereaders.parse_int(attrs.get(name, ""))
    return 0 if got is None else got[1]


def _float(attrs, name):
    got = gamereaders.parse_float(attrs.get(name, ""))
    return 0.0 if got is None else got[1]


def solid_mask(attrs, animation, alpha):
    """(left, top, mask) of where a thing of the scene may stand: a boolean
    mask of the design space cut to its box; None for what is not
    decoration (drifting fish, scrolling light, the ground)."""
    kind = _int(attrs, "type")
    rect = [_int(attrs, k) for k in ("r_left", "r_top", "r_right", "r_bottom")]
    if rect[2] == 0:
        rect = [0, 0, alpha.shape[1], alpha.shape[0]]
    x, y = int(_float(attrs, "x")), int(_float(attrs, "y"))
    cell = alpha[rect[1]:rect[3], rect[0]:rect[2]] >= SOLID
    if kind == 0:
        if x <= 0 and x + cell.shape[1] >= SCREEN[0] and y + cell.shape[0] >= SCREEN[1] and cell.all():
            return None   # the ground: the sea, or a strip across the foot
        return x, y, cell
    if kind == 4 and animation is not None:
        a = {k: _int(animation, k) for k in ("max_frame_x", "max_frame_y", "cut_left", "cut_top",
                                             "cut_right", "cut_bottom")}
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        union = None
        for row in range(max(1, a["max_frame_y"])):
            for col in range(max(1, a["max_frame_x"])):
                l, t = rect[0] + col * w + a["cut_left"], rect[1] + row * h + a["cut_top"]
                frame = alpha[t:t + h - a["cut_top"] + a["cut_bottom"], l:l + w - a["cut_left"] + a["cut_right"]]
                frame = frame >= SOLID
                if union is None:
                    union = np.zeros(frame.shape, bool)
                hh, ww = min(union.shape[0], frame.shape[0]), min(union.shape[1], frame.shape[1])
                union[:hh, :ww] |= frame[:hh, :ww]
        return (x + a["cut_left"], y + a["cut_top"], union) if union is not None else None
    if kind == 2:
        box = check_backdrop.solid_box(alpha[rect[1]:rect[3], rect[0]:rect[2]])
        if box is None:
            return None
        cx, cy = _float(attrs, "r_c_x"), _float(attrs, "r_c_y")
        lo, hi = sorted((_float(attrs, "min_angle"), _float(attrs, "max_angle")))
        if _float(attrs, "speed_r") == 0:
            lo = hi = _float(attrs, "r")
        xs, ys = [], []
        for k in range(int((hi - lo) * 4) + 1):
            a = math.radians(lo + k * 0.25)
            for px, py in ((box[0], box[1]), (box[2], box[1]), (box[0], box[3]), (box[2], box[3])):
                dx, dy = px - cx, py - cy
                xs.append(cx + dx * math.cos(a) - dy * math.sin(a))
                ys.append(cy + dx * math.sin(a) + dy * math.cos(a))
        l, t = int(math.floor(min(xs))), int(math.floor(min(ys)))
        return x + l, y + t, np.ones((int(math.ceil(max(ys))) - t, int(math.ceil(max(xs))) - l), bool)
    return None


def within(placed, box):
    """Whether all of a placed mask's pixels lie inside the box (left, top,
    right, bottom; bounds inclusive)."""
    x, y, mask = placed
    l, t = max(int(box[0]) - x, 0), max(int(box[1]) - y, 0)
    r, b = max(int(box[2]) - x + 1, 0), max(int(box[3]) - y + 1, 0)
    return int(mask[t:b, l:r].sum()) == int(mask.sum())


def touches(placed, box):
    """Whether a placed mask (left, top, mask) has a pixel inside the box
    (left, top, right, bottom; bounds inclusive) widened by MARGIN."""
    x, y, mask = placed
    l, t = int(math.floor(box[0] - MARGIN)) - x, int(math.floor(box[1] - MARGIN)) - y
    r, b = int(math.ceil(box[2] + MARGIN)) - x + 1, int(math.ceil(box[3] + MARGIN)) - y + 1
    l, t = max(l, 0), max(t, 0)
    r, b = min(r, mask.shape[1]), min(b, mask.shape[0])
    return l < r and t < b and bool(mask[t:b, l:r].any())


def stands_on(placed, box):
    """Whether the control's box widened by MARGIN lies wholly on the solid
    picture: a tray under a button is its ground, nothing sticks out."""
    x, y, mask = placed
    l, t = int(math.floor(box[0] - MARGIN)) - x, int(math.floor(box[1] - MARGIN)) - y
    r, b = int(math.ceil(box[2] + MARGIN)) - x + 1, int(math.ceil(box[3] + MARGIN)) - y + 1
    return 0 <= l < r <= mask.shape[1] and 0 <= t < b <= mask.shape[0] and bool(mask[t:b, l:r].all())


def check(data, fault):
    sources = check_backdrop.menu_sources(data)
    if sources is None:
        return  # the main check reports missing or broken files
    menu, objects, alpha_of = sources
    texts = check_backdrop.page_texts(menu, check_backdrop.read_fonts(data), alpha_of)
    controls = {path: [(el.get("id", "?"), box) for el in items for box in check_menu.hit_boxes(el)]
                for path, items in check_backdrop.pages(menu).items()}
    for attrs, animation, rules, shown in objects:
        alpha = alpha_of(attrs.get("image", ""))
        if alpha is None:
            continue
        placed = solid_mask(attrs, animation, alpha)
        if placed is None:
            continue
        where = "%s: %s at (%s, %s)" % (check_backdrop.SCENE, attrs.get("image", ""), attrs.get("x", "0"),
                                        attrs.get("y", "0"))
        if _int(attrs, "type") == 0 and not within(placed, (1, 1, SCREEN[0] - 2, SCREEN[1] - 2)):
            fault("%s runs off the screen (%d x %d): its rim is cut by the screen's edge" % ((where,) + SCREEN))
        for path, rows in sorted(texts.items()):
            if not check_backdrop.visible(rules, shown, path):
                continue
            for what, top, bottom, box in rows:
                if box is None and touches(placed, (-SCREEN[0], top, 2 * SCREEN[0], bottom - 1)):
                    fault("%s stands in the rows %d-%d of %s on %s, a text on the backdrop"
                          % (where, top, bottom, what, "the page " + path if path else "the root page"))
        for path, boxes in sorted(controls.items()):
            if not check_backdrop.visible(rules, shown, path):
                continue
            for item_id, box in boxes:
                if touches(placed, box) and not stands_on(placed, box):
                    fault("%s: %s at (%s, %s) stands behind %s on %s: keep it %d clear of the control"
                          % (check_backdrop.SCENE, attrs.get("image", ""), attrs.get("x", "0"), attrs.get("y", "0"),
                             item_id, "the page " + path if path else "the root page", MARGIN))
