"""The data check's rule for the heroine's figure: each kind of clip the game
plays on her (resting, glancing, holding, the quick reach, serving the pet,
the long work, the cheer, walking in each direction) shows pictures of its
own, so that no two of them look alike; and her silhouette stands out from
every floor she walks on; walking sideways with two jars she shows both.
check_data.py runs them; check_heroine_test.py
tries them on a sheet whose clips share a picture and on a figure without
its outline."""

import hashlib
import os

import numpy as np
from PIL import Image

import carried
import heroine_scene

# name: Animation2D id, first and last frame; a clip that the game plays
# mirrored, or whose frames another clip already shows, is left out.
CLIPS = {
    "rest": ("A_PELKA_PART_6", 0, 29),
    "glance": ("A_PELKA_PART_7", 0, 39),
    "holding both": ("A_PELKA_PART_3", 56, 75),
    "holding the first": ("A_PELKA_PART_3", 36, 55),
    "quick reach, other hand empty": ("A_PELKA_PART_2", 20, 39),
    "quick reach, other hand full": ("A_PELKA_PART_2", 40, 59),
    "serving, other hand empty": ("A_PELKA_PART_1", 0, 19),
    "serving, other hand full": ("A_PELKA_PART_2", 0, 19),
    "long work": ("A_PELKA_PART_3", 0, 35),
    "cheer": ("A_PELKA_PART_5", 0, 44),
    "walking down": ("A_PELKA_PART_8", 0, 14),
    "walking down-right": ("A_PELKA_PART_8", 15, 29),
    "walking right": ("A_PELKA_PART_8", 30, 44),
    "walking up-right": ("A_PELKA_PART_8", 45, 59),
    "walking up": ("A_PELKA_PART_8", 60, 74),
}


def pictures(root, anims, images, frame_rects, anim):
    """The frames' pictures of one animation, each as a digest of its
    pixels; None when the animation or its sheet is missing."""
    if anim not in anims:
        return None
    el, pre = anims[anim]
    sheet = images.get(el.get("image_id"))
    if sheet is None or not os.path.isfile(os.path.join(root, sheet[1])):
        return None
    pixels = np.asarray(Image.open(os.path.join(root, sheet[1])).convert("RGBA"))
    return [hashlib.sha1(np.ascontiguousarray(pixels[t:b, l:r]).tobytes() + bytes(str((r - l, b - t)), "ascii")).digest()
            for l, r, t, b, _, _ in frame_rects(root, el, pre)]


def check(root, anims, images, frame_rects, fault):
    """anims: Animation2D id -> (element, path prefix); images: Image id ->
    (element, path below root)."""
    sheets = {}
    shown = {}
    for name, (anim, first, last) in CLIPS.items():
        if anim not in sheets:
            sheets[anim] = pictures(root, anims, images, frame_rects, anim)
        frames = sheets[anim]
        if frames is None:
            continue  # reported with the resources
        shown[name] = (anim, set(frames[first:last + 1]))
    names = list(shown)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if shown[a][1] & shown[b][1]:
                fault("%s and %s: the heroine's clips \"%s\" and \"%s\" show the same picture"
                      % (shown[a][0], shown[b][0], a, b))


# The aquarium bodies (left, right, top, bottom of the picture) and their
# glass: the heroine serving a tank stands behind it, her legs at the height
# of the water, so the glass must hide what lies behind it.
TANK_BODIES = {"AQUARIUM_1": (0, 242, 0, 158), "AQUARIUM_2": (0, 242, 0, 158),
               "AQUARIUM_3": (0, 242, 0, 158), "AQUARIUM_ADD": (0, 240, 0, 156)}
GLASS = (12, 22, 230, 138)  # left, top, right, bottom inside the body


def check_tank_glass(root, images, fault):
    for rid, (l, r, t, b) in TANK_BODIES.items():
        if rid not in images or not os.path.isfile(os.path.join(root, images[rid][1])):
            continue  # reported with the resources
        alpha = np.asarray(Image.open(os.path.join(root, images[rid][1])).convert("RGBA"))[t:b, l:r, 3]
        gl, gt, gr, gb = GLASS
        clear = np.count_nonzero(alpha[gt:gb, gl:gr] < 255)
        if clear:
            fault("%s: %d pixels of the aquarium's glass let what stands behind it show"
                  % (images[rid][1], clear))


# Her figure's sheets: the layers of her body and the footwear of each level.
FIGURE_SHEETS = ["PELKA_PART_%d" % n for n in range(1, 10)] + [
    "SLIPPERS_1", "SLIPPERS_2", "SANDALS_1", "SANDALS_2", "BOOTS_1", "BOOTS_2"]
# The floors she walks on (left, right, top, bottom of the picture): the
# three rooms and the better floor of location 1's higher decoration levels.
FLOORS = {"location 1": ("LOCATION_1", 0, 1024, 262, 768),
          "location 1 renovated": ("LOCATION_UPDATES_1", 0, 1024, 454, 960),
          "location 2": ("LOCATION_2", 0, 1024, 262, 768),
          "location 3": ("LOCATION_3", 0, 1024, 262, 768)}
FLOOR_SHARE = 0.03  # a colour covering less of a floor is a detail, not the floor
FLOOR_TONES = 16    # a floor's shades within this step count as one colour
EDGE_ALPHA = 192    # pixels at least this opaque make her silhouette
MIN_CONTRAST = 3.0


def luminance(rgb):
    """Relative luminance of sRGB colours (..., 3) in 0-255."""
    c = np.asarray(rgb, dtype=np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c @ np.array([0.2126, 0.7152, 0.0722])


def floor_colours(pixels):
    """The colours that cover a fair share of a floor's picture. A grained
    or lit floor has few pixels of any one colour: its near shades are
    counted together, as their mean."""
    rgb = pixels[..., :3].reshape(-1, 3).astype(np.int64)
    q = rgb // FLOOR_TONES
    packed = (q[:, 0] << 16) | (q[:, 1] << 8) | q[:, 2]
    values, inverse, counts = np.unique(packed, return_inverse=True, return_counts=True)
    sums = np.zeros((len(values), 3))
    np.add.at(sums, inverse.ravel(), rgb)
    keep = counts >= FLOOR_SHARE * packed.size
    return [tuple(int(round(c)) for c in s) for s in sums[keep] / counts[keep][:, None]]


def edge_pixels(pixels):
    """Colour and opacity of the pixels on the rim of the figures: opaque
    enough to count, with a 4-neighbour that is not."""
    solid = np.pad(pixels[..., 3] >= EDGE_ALPHA, 1)
    inner = solid[1:-1, 1:-1]
    rim = inner & ~(solid[:-2, 1:-1] & solid[2:, 1:-1] & solid[1:-1, :-2] & solid[1:-1, 2:])
    return pixels[rim][:, :3].astype(np.float64), pixels[rim][:, 3:4] / 255.0


def check_outline(root, images, fault):
    """Her silhouette stands out from every floor she walks on by at least
    MIN_CONTRAST (WCAG contrast of the rim pixel laid on the floor)."""
    def load(rid):
        if rid not in images or not os.path.isfile(os.path.join(root, images[rid][1])):
            return None  # reported with the resources
        return np.asarray(Image.open(os.path.join(root, images[rid][1])).convert("RGBA"))
    floors = []
    for name, (rid, l, r, t, b) in FLOORS.items():
        pixels = load(rid)
        if pixels is not None:
            floors += [(name, c) for c in floor_colours(pixels[t:b, l:r])]
    for rid in FIGURE_SHEETS:
        pixels = load(rid)
        if pixels is None:
            continue
        rgb, alpha = edge_pixels(pixels)
        worst = None
        for name, colour in floors:
            floor = np.array(colour, dtype=np.float64)
            lum, back = luminance(rgb * alpha + floor * (1 - alpha)), luminance(floor)
            ratio = (np.maximum(lum, back) + 0.05) / (np.minimum(lum, back) + 0.05)
            low = np.count_nonzero(ratio < MIN_CONTRAST)
            if low and (worst is None or low > worst[0]):
                worst = (low, name, colour, ratio.min())
        if worst:
            fault("%s: %d of %d pixels on the heroine's outline stand out from the floor of %s %s by less "
                  "than %.0f:1 (lowest %.2f:1)" % ((images[rid][1], worst[0], len(rgb)) + worst[1:3]
                                                   + (MIN_CONTRAST, worst[3])))


# What her hands carry, composed over her as the game lays it: every
# carried picture drawn in front of her touches one of her hands: the end of
# an arm, away from her shoulders; an arm that only passes a picture does
# not hold it. With both hands full, a hand that shows only where the
# picture drawn over its own one meets it holds neither: the picture
# underneath needs a hand of its own on it away from the one on top.
SHOULDER_Y = 80     # her shoulders' row in her box: her arms reach out from it
HEAD_Y = 40         # skin in her box's rows above this is her face, and so is all skin joined to it
TOUCH = 5           # her skin lies this far within her hand's ink line
HAND_SIZE = 10      # how far a hand reaches back from the end of her arm
BESIDE = 3          # skin this near the other hand's picture lies where the two meet
BOX_MIDDLE = 41     # her shoulders' middle across her box


# Every frame of a walking run, as the game plays them: the shipped frame
# lists, not the stride they were painted from, say what each one shows.
WALK_FRAMES = range(15)
# Her footwear levels: the shoes change what shows of her legs.
LEVELS = (1, 2, 3)


def carrying_poses():
    """(what, pose, frame, hands, level) of every way she shows what she
    carries, hands being (first full, second full): the standing clips that
    hold, reach into a tank or serve the pet with a hand full, and every
    frame of the walk in each direction with one hand full, the other, and
    both, in each footwear."""
    out = [("standing clip %d" % clip, ("stand", clip), 0, hands, 1)
           for clip, hands in ((2, (True, True)), (3, (True, False)), (4, (False, True)), (6, (False, True)),
                               (8, (True, False)), (10, (False, True)), (12, (True, False)))]
    for level in LEVELS:
        for d in range(8):
            for frame in WALK_FRAMES:
                for hands in ((True, False), (False, True), (True, True)):
                    out.append(("walking in direction %d with footwear %d" % (d, level), ("walk", d), frame,
                                hands, level))
    return out


def tray_poses():
    """(what, pose, frame, level) of every way she shows the machine's
    tray."""
    return [("standing clip 2", ("stand", 2), 0, 1)] + [
        ("walking in direction %d with footwear %d" % (d, level), ("walk", d), frame, level)
        for level in LEVELS for d in range(8) for frame in WALK_FRAMES]


def skin(rgb):
    """Pixels of her skin's tone, in any of its lit or shaded bands."""
    r, g, b = (rgb[..., k].astype(np.float64) for k in range(3))
    r = np.maximum(r, 1.0)
    return (r >= 140) & (g / r >= 0.72) & (g / r <= 0.92) & (b / r >= 0.55) & (b / r <= 0.8)


def _grow(mask, steps):
    for _ in range(steps):
        m = np.pad(mask, 1)
        mask = m[1:-1, 1:-1] | m[:-2, 1:-1] | m[2:, 1:-1] | m[1:-1, :-2] | m[1:-1, 2:] | \
            m[:-2, :-2] | m[:-2, 2:] | m[2:, :-2] | m[2:, 2:]
    return mask


def patches(mask):
    """The 8-connected patches of a mask, each as (rows, columns)."""
    seen = np.zeros(mask.shape, bool)
    out = []
    for y, x in zip(*np.nonzero(mask)):
        if seen[y, x]:
            continue
        seen[y, x] = True
        stack, rows, cols = [(y, x)], [], []
        while stack:
            cy, cx = stack.pop()
            rows.append(cy)
            cols.append(cx)
            for ny in (cy - 1, cy, cy + 1):
                for nx in (cx - 1, cx, cx + 1):
                    if 0 <= ny < mask.shape[0] and 0 <= nx < mask.shape[1] and mask[ny, nx] and not seen[ny, nx]:
                        seen[ny, nx] = True
                        stack.append((ny, nx))
        out.append((np.array(rows), np.array(cols)))
    return out


def hands_of(figure):
    """Her hands in a composed figure: in every patch of skin but her face
    and neck, the end farthest from her shoulders. A hand raised to hold a
    jar at her chest counts."""
    skin_of = (figure[..., 3] >= EDGE_ALPHA) & skin(figure)
    top = heroine_scene.ORIGIN[1] + SHOULDER_Y
    head = heroine_scene.ORIGIN[1] + HEAD_Y
    middle = heroine_scene.ORIGIN[0] + BOX_MIDDLE
    hands = np.zeros(skin_of.shape, bool)
    for rows, cols in patches(skin_of):
        if rows.min() < head:
            continue  # her face, and the neck below it
        reach = np.hypot(rows - top, cols - middle)
        end = reach >= reach.max() - HAND_SIZE
        hands[rows[end], cols[end]] = True
    return hands


def _cover(shape, picture, left, top):
    """Where a picture laid at (left, top) on the canvas is opaque."""
    mask = np.zeros(shape, bool)
    alpha = np.asarray(picture.getchannel("A"))[:max(0, shape[0] - top), :max(0, shape[1] - left)]
    mask[top:top + alpha.shape[0], left:left + alpha.shape[1]] = alpha >= 128
    return mask


def held_apart(data, pose, frame, items, level=1):
    """The items of `items` whose carried picture, drawn in front of her,
    touches none of her hands where they show."""
    shown = []
    figure = np.asarray(heroine_scene.compose(data, level, pose, frame, items, shown))
    placed = [(item, _cover(figure.shape[:2], picture, left, top))
              for hand, item, picture, left, top, front in shown if front]  # else held by a hidden hand
    hands = hands_of(figure)
    for _, mask in placed:
        hands &= ~mask
    return [item for item, mask in placed if not np.any(_grow(mask, TOUCH) & hands)]


def items_apart(data, pose, frame, hands, care, pictures=None, level=1):
    """With hands (first full, second full) in pose, each hand that is full
    holding any of the `care` items: {(first item, second item), None for an
    empty hand: the hands (0, 1) whose item, drawn in front of her, touches
    none of her hands where they show, nor, where the other hand's picture
    is drawn over it, away from that picture}. Her figure is the same
    whatever the hands hold, so it is composed once, each hand's picture
    once (kept in `pictures` across calls), and the items and pairs only
    try masks."""
    shown = []
    held = tuple(care[0] if full else None for full in hands)
    figure = np.asarray(heroine_scene.compose(data, level, pose, frame, held, shown))
    front = {hand: is_front for hand, _, _, _, _, is_front in shown}
    # the hand whose picture the other one is drawn over: the later one in
    # front of her covers the earlier
    order = [hand for hand, _, _, _, _, is_front in shown if is_front]
    under = order[0] if len(order) == 2 else None
    _, d = heroine_scene.pose_state(pose)
    pictures = {} if pictures is None else pictures
    mine = hands_of(figure)
    covers, nears, besides, reaches = ({}, {}), ({}, {}), ({}, {}), ({}, {})
    for hand in (0, 1):
        if not hands[hand] or not front.get(hand):
            continue  # an empty hand, or one her body hides
        for item in care:
            if (item, hand, d) not in pictures:
                mask = _cover(figure.shape[:2], *heroine_scene.placed(data, item, hand, d))
                pictures[item, hand, d] = (mask, _grow(mask, TOUCH), _grow(mask, BESIDE))
            covers[hand][item], nears[hand][item], besides[hand][item] = pictures[item, hand, d]
            reaches[hand][item] = nears[hand][item] & mine & ~covers[hand][item]
    none = np.zeros(figure.shape[:2], bool)
    out = {}
    for a in care if hands[0] else [None]:
        for b in care if hands[1] else [None]:
            items = (a, b)
            # a hand only where the picture drawn over its own one meets it
            # holds neither
            apart = [hand for hand in (0, 1) if items[hand] in reaches[hand] and not np.any(
                reaches[hand][items[hand]] & ~(besides if hand == under else covers)[1 - hand].get(
                    items[1 - hand], none))]
            if apart:
                out[items] = apart
    return out


def check_hands(root, fault):
    """Every picture she carries, in every pose that shows it and beside
    whatever the other hand holds, touches one of her hands; one fault per
    pose and hand."""
    data = heroine_scene.Data(root)
    care = list(carried.CARE_ITEMS)
    pictures = {}
    single, both = {}, {}
    try:
        for what, pose, frame, hands, level in carrying_poses():
            for items, apart in items_apart(data, pose, frame, hands, care, pictures, level).items():
                for hand in apart:
                    if all(hands):
                        both.setdefault((what, hand), {}).setdefault(items[hand], set()).add(items[1 - hand])
                    else:
                        single.setdefault((what, hand), set()).add(items[hand])
        for what, pose, frame, level in tray_poses():
            if held_apart(data, pose, frame, ("tray", None), level):
                single.setdefault((what, 0), set()).add("tray")
    except (KeyError, OSError):
        return  # a missing resource is reported with the resources
    for (what, hand), apart in single.items():
        fault("the heroine %s: what the %s hand carries (%s) floats apart from her hands"
              % (what, ("first", "second")[hand], ", ".join(sorted(apart))))
    for (what, hand), apart in both.items():
        fault("the heroine %s with both hands full: what the %s hand carries floats apart from her hands (%s)"
              % (what, ("first", "second")[hand], "; ".join(
                  "%s beside %s" % (item, ", ".join(sorted(others))) for item, others in sorted(apart.items()))))


# Walking sideways she holds the second jar just above the first; the one
# drawn first shows at least this share of itself past the other.
JAR_SHOWN = 0.6
SIDEWAYS = (2, 6)


def jars_hidden(data, d):
    """[(first hand's item, second hand's, share shown)] of the pairs of foods she
    carries walking in direction d whose picture drawn first shows less
    than JAR_SHOWN of itself past the one drawn over it."""
    foods = [item for item in carried.CARE_ITEMS if item.startswith("food")]
    out = []
    for a in foods:
        for b in foods:
            shown = []
            figure = np.asarray(heroine_scene.compose(data, 1, ("walk", d), 0, (a, b), shown))
            masks = [_cover(figure.shape[:2], picture, left, top) for _, _, picture, left, top, _ in shown]
            if len(masks) != 2 or not masks[0].any():
                continue
            share = float((masks[0] & ~masks[1]).sum()) / masks[0].sum()
            if share < JAR_SHOWN:
                out.append((a, b, share))
    return out


def check_jars(root, fault):
    """Walking sideways with a jar in each hand, neither jar hides most of
    the other."""
    data = heroine_scene.Data(root)
    try:
        for d in SIDEWAYS:
            hidden = jars_hidden(data, d)
            if hidden:
                fault("the heroine walking in direction %d with two jars: the jar drawn first shows less than %d%% of "
                      "itself (%s)" % (d, JAR_SHOWN * 100, "; ".join("%s and %s: %d%%" % (a, b, share * 100)
                                                                  for a, b, share in hidden)))
    except (KeyError, OSError):
        return  # a missing resource is reported with the resources


# Her walk, composed from the shipped body frames and shoe cells as the game
# lays them: every run of 15 frames moves; in every frame one shoe at least
# stands on the floor; and each leg ends the same height above its shoe
# whether the shoe stands or lifts.
SHOE_AREA = 20   # a patch of a shoe cell this big is a shoe, not a speck
ANKLE_SLACK = 3  # how far a leg's end may move against its shoe, in pixels


def walk_faults(data, level, d, second_only):
    """The faults of one walking run: a list of texts."""
    frames = [[np.asarray(layer) for layer in heroine_scene.walk_layers(data, level, d, k, second_only)]
              for k in range(15)]
    out = []
    for name, index in (("her body shows", 1), ("her shoes show", 0)):
        if all(np.array_equal(frames[0][index], f[index]) for f in frames[1:]):
            out.append("%s one picture in all 15 frames" % name)
    lows, gaps = [], []
    for k, (shoes, body) in enumerate(frames):
        solid = shoes[..., 3] >= 128
        rows = np.nonzero(solid.any(axis=1))[0]
        lows.append(rows.max() if len(rows) else None)
        feet = [p for p in patches(solid) if len(p[0]) >= SHOE_AREA]
        spans = sorted((cols.min(), cols.max(), rows.max()) for rows, cols in feet)
        if len(spans) != 2 or spans[0][1] >= spans[1][0]:
            continue  # the feet overlap: whose leg ends where cannot be told
        legs = body[..., 3] >= 128
        for left, right, sole in spans:
            third = max(1, (right - left) // 3)
            column = legs[:, left + third:right - third + 1].any(axis=1)
            ends = np.nonzero(column[:sole + 1])[0]
            if len(ends):
                gaps.append((k, sole - ends.max()))
    floor = max(low for low in lows if low is not None) if any(low is not None for low in lows) else 0
    lifted = [k for k, low in enumerate(lows) if low is not None and low < floor - 1]
    if lifted:
        out.append("both shoes leave the floor in frames %s" % ", ".join(map(str, lifted)))
    if gaps:
        usual = sorted(g for _, g in gaps)[len(gaps) // 2]
        off = sorted({k for k, g in gaps if abs(g - usual) > ANKLE_SLACK})
        if off:
            out.append("a leg ends away from its shoe in frames %s" % ", ".join(map(str, off)))
    return out


def check_walk(root, fault):
    """Every walking run, at every footwear level, moves its body and its
    shoes, keeps a shoe on the floor and its legs on its shoes."""
    data = heroine_scene.Data(root)
    for level in (1, 2, 3):
        for second_only in (False, True):
            for d in range(8):
                try:
                    faults = walk_faults(data, level, d, second_only)
                except (KeyError, OSError, IndexError):
                    return  # a missing resource or frame is reported with the resources
                for text in faults:
                    fault("the heroine walking in direction %d%s with footwear %d: %s"
                          % (d, " (the second hand full)" if second_only else "", level, text))


# The quick reach after a delivery tips what she brought over the tank she
# stands behind: her hands stay below her shoulders, where a fist raised
# over her head reads as a wave. Measured against her rest: the skin that
# shows above her shoulders (her face, her neck) may not grow by more than
# a few pixels.
REACH_CLIPS = (5, 6, 7, 8)
RAISED_SKIN = 20


def skin_above_shoulders(figure):
    top = heroine_scene.ORIGIN[1] + SHOULDER_Y
    return int(np.count_nonzero(((figure[..., 3] >= EDGE_ALPHA) & skin(figure))[:top]))


def check_reach(root, fault):
    data = heroine_scene.Data(root)
    try:
        rest = skin_above_shoulders(np.asarray(heroine_scene.compose(data, 1, ("stand", 0))))
        for clip in REACH_CLIPS:
            _, first, last, _, _ = heroine_scene.STANDING[clip]
            raised = [frame for frame in range(last - first + 1) if skin_above_shoulders(
                np.asarray(heroine_scene.compose(data, 1, ("stand", clip), frame))) > rest + RAISED_SKIN]
            if raised:
                fault("the heroine's standing clip %d (the reach into a tank): a hand raised over her shoulders "
                      "in frames %s" % (clip, ", ".join(map(str, raised))))
    except (KeyError, OSError, IndexError):
        return  # a missing resource is reported with the resources
