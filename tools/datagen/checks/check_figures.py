"""The data check's rules on figures: fish frames in the water, the wish
bubble's pictures, the heroine's clips and the pets' figures inside their tank,
and the frames an animation's frame file cuts."""

import os

import check_carried
import check_heroine
import gamereaders
from data_faults import IMAGES, fault, parse


def frame_rects(root, el, pre):
    """The frames of an Animation2D resource as the game cuts them: left,
    right, top, bottom on its sheet and the hot spot."""
    W, H = int(el.get("width", 0)), int(el.get("height", 0))
    rects = []
    path = os.path.join(root, pre + el.get("path", ""))
    if not os.path.isfile(path):
        return rects
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8").splitlines(keepends=True)
    for line in lines:
        vals = gamereaders.read_frame_line(line)
        if vals is not None:
            rects.append(gamereaders.frame_rect(vals, W, H))
    return rects


# The frames of a fish resource that the young and the adult draw.
def fish_stage_frames(kind, count):
    if kind == "SHELL":
        return {0: range(97, 145), 2: range(0, 49)}
    if kind == "SHOAL_FISHES":
        return {2: range(0, 48)}
    block = {"JELLY_FISH_1": 32, "JELLY_FISH_2": 32, "OCTOPUS": 48, "CRAB": 50}.get(kind, 76)
    return {0: range(2 * block, 3 * block), 2: range(0, block)}


def check_fish_in_water(root, records):
    """Every frame of a fish's young and adult clips, drawn at either end of
    its swimming area, keeps its visible pixels inside the aquarium's water."""
    from PIL import Image
    import fish_sheets
    wl, wr, wt, wb = fish_sheets.WATER_BOX
    images = {e.get("id"): p + e.get("path", "") for t, e, p in records if t == "Image"}
    for tag, el, pre in records:
        rid = el.get("id", "")
        if tag != "Animation2D" or not rid.startswith("A_"):
            continue
        kind = rid[2:]
        if kind.startswith("SHOAL_FISHES"):
            kind = "SHOAL_FISHES"
        if kind not in fish_sheets.FISH_AREAS:
            continue
        sheet_path = os.path.join(root, images.get(el.get("image_id"), ""))
        if not os.path.isfile(sheet_path):
            continue
        with Image.open(sheet_path) as sheet:
            alpha = sheet.convert("RGBA").getchannel("A")
        rects = frame_rects(root, el, pre)
        left, top, right, bottom = fish_sheets.FISH_AREAS[kind]
        boxes = {}
        for stage, frames in fish_stage_frames(kind, len(rects)).items():
            ox, oy = fish_sheets.FISH_STAGE_OFFSETS[kind][stage]
            for n in frames:
                if n >= len(rects):
                    break
                l, r, t, b, hx, hy = rects[n]
                if (l, r, t, b) not in boxes:
                    boxes[(l, r, t, b)] = alpha.crop((l, t, r, b)).getbbox()
                box = boxes[(l, r, t, b)]
                if box is None:
                    continue
                x0, x1 = left + ox + hx + box[0], right + ox + hx + box[2]
                y0, y1 = top + oy + hy + box[1], bottom + oy + hy + box[3]
                if x0 < wl or x1 > wr or y0 < wt or y1 > wb:
                    fault("%s: frame %d leaves the water (%d..%d x %d..%d, the water is %d..%d x %d..%d)"
                          % (rid, n, x0, x1, y0, y1, wl, wr, wt, wb))
                    break


# Below this share of visible pixels a picture's place counts as empty.
MIN_VISIBLE = 0.10


def check_wish_pictures(root, records):
    """The wish bubble's icons, its small rising bubble and its water."""
    from PIL import Image
    import wish_bubble
    paths = {e.get("id"): p + e.get("path", "") for t, e, p in records if t == "Image"}
    places = {
        "AQUARIUM_INTERIORS": [r[:4] for r in wish_bubble.WISH_SINGLE_ICONS + wish_bubble.WISH_INTERIOR_ICONS],
        "AQUARIUM_ANIMATION": [(123, 175, 436, 486), (0, 116, 423, 485)],
    }
    for rid, rects in places.items():
        path = os.path.join(root, paths.get(rid, ""))
        if not os.path.isfile(path):
            continue
        with Image.open(path) as picture:
            alpha = picture.convert("RGBA").getchannel("A")
        for l, r, t, b in rects:
            visible = sum(1 for a in alpha.crop((l, t, r, b)).getdata() if a > 0)
            if visible < MIN_VISIBLE * (r - l) * (b - t):
                fault("%s: the wish bubble's picture at %d..%d x %d..%d is empty" % (rid, l, r, t, b))
# What the game plays of the pet's animations: the figure's place from the
# tank's base point by kind, and per clip the animation, its frames and the
# clip's drawing offset. The figure must stay inside the tank picture.
PET_TANK = (130, 131)
PET_FIGURES = {
    "pet fish": ((27, 32), [("A_PET_FISH_1", 60, 119, -114, -106), ("A_PET_FISH_1", 0, 59, -112, -109),
                            ("A_PET_FISH_3", 0, 39, -112, -109), ("A_PET_FISH_2", 0, 39, -111, -108),
                            ("A_PET_FISH_1", 120, 219, -108, -109)]),
    "pet turtle": ((22, 46), [("A_PET_TURTLE_1", 50, 139, 4, -4), ("A_PET_TURTLE_1", 0, 49, 2, 10),
                              ("A_PET_TURTLE_3", 0, 39, -2, -33), ("A_PET_TURTLE_1", 140, 209, 0, 0),
                              ("A_PET_TURTLE_2", 0, 49, 1, 1)]),
}


def animations(data):
    """{Animation2D id: (element, path prefix)} as resources.xml declares
    them, or None when it cannot be read."""
    res = parse(os.path.join(data, "resources.xml"))
    if res is None:
        return None
    prefix = ""
    anims = {}
    for el in res.iter():
        if el.tag == "SetDefaults":
            prefix = el.get("path", "")
        elif el.tag == "Animation2D":
            anims[el.get("id")] = (el, prefix)
    return anims


def check_heroine_figure(root, anims):
    """The heroine's clips: each kind shows pictures of its own, the tank's
    glass hides her legs, her outline holds, her hands touch what she
    carries, what the game mirrors reads either way round and her walk moves
    her body and shoes."""
    check_heroine.check(root, anims, IMAGES, frame_rects, fault)
    check_heroine.check_tank_glass(root, IMAGES, fault)
    check_heroine.check_outline(root, IMAGES, fault)
    check_heroine.check_hands(root, fault)
    check_heroine.check_jars(root, fault)
    check_carried.check(root, fault)
    check_heroine.check_reach(root, fault)
    check_heroine.check_walk(root, fault)


def check_pet_figures(root, anims):
    """Every frame of every pet clip lies inside the pet's tank picture, in
    every location (the figure is placed from the tank's base point)."""
    for kind, (place, clips) in PET_FIGURES.items():
        for clip, (anim, first, last, dx, dy) in enumerate(clips):
            if anim not in anims:
                continue  # a missing animation is reported with the resources
            el, pre = anims[anim]
            rel = pre + el.get("path", "")
            rects = frame_rects(root, el, pre)
            for f in range(first, min(last, len(rects) - 1) + 1):
                l, r, t, b, hx, hy = rects[f]
                w, h = r - l, b - t
                x, y = place[0] + dx + hx, place[1] + dy + hy
                if x < 0 or y < 0 or x + w > PET_TANK[0] or y + h > PET_TANK[1]:
                    fault("%s: frame %d of the %s's clip %d lies at (%d, %d)-(%d, %d) of its tank, "
                          "outside 0-%d x 0-%d" % (rel, f, kind, clip, x, y, x + w, y + h, PET_TANK[0], PET_TANK[1]))
                    break
