"""The heroine as the game composes her from the shipped data: the layers of
a standing clip or a walking direction, her footwear of a level and what her
hands hold, each at the offsets the game draws them with, laid on one
picture of her box. The data check's rules on her hands and her walk use it.

    compose(data, level, pose) -> RGBA picture, CANVAS big; her box's
    top-left corner lies at ORIGIN in it."""

import os
import xml.etree.ElementTree as ET

from PIL import Image

import carried
import footwear as fw
import gamereaders

CANVAS = (300, 320)
ORIGIN = (110, 30)

# The standing clips of her main layer: Animation2D id, frames, offset,
# mirrored; and the footwear still drawn under it (None for none).
STANDING = {
    0: ("A_PELKA_PART_6", 0, 29, (-108, -30), False),
    1: ("A_PELKA_PART_7", 0, 39, (-108, -30), False),
    2: ("A_PELKA_PART_3", 56, 75, (-111, -25), False),
    3: ("A_PELKA_PART_3", 36, 55, (-111, -25), False),
    4: ("A_PELKA_PART_3", 36, 55, (-107, -25), True),
    5: ("A_PELKA_PART_2", 20, 39, (-109, -23), False),
    6: ("A_PELKA_PART_2", 40, 59, (-114, -25), False),
    7: ("A_PELKA_PART_2", 20, 39, (-106, -23), True),
    8: ("A_PELKA_PART_2", 40, 59, (-104, -25), True),
    9: ("A_PELKA_PART_1", 0, 19, (-105, -25), False),
    10: ("A_PELKA_PART_2", 0, 19, (-105, -25), False),
    11: ("A_PELKA_PART_1", 0, 19, (-107, -25), True),
    12: ("A_PELKA_PART_2", 0, 19, (-107, -25), True),
    13: ("A_PELKA_PART_3", 0, 35, (-109, -27), False),
    14: ("A_PELKA_PART_5", 0, 44, (-109, -27), False),
}

# Walking: the offset of every layer by direction, and the offsets of the
# straight-down and straight-up frames when a clip shows them mirrored.
WALK_OFFSETS = [(-112, -25), (-114, -26), (-115, -25), (-112, -23), (-111, -21), (-105, -23), (-106, -24),
                (-108, -25)]
MIRRORED_DOWN, MIRRORED_UP = (-108, -25), (-107, -21)
RUNS = [(0, 14), (15, 29), (30, 44), (45, 59), (60, 74)]


def _body_run(d, second_only):
    """The run of the walking body (and rear) layer in direction d and
    whether it is mirrored."""
    if d <= 4:
        return RUNS[d], second_only and d in (0, 4)
    return RUNS[8 - d], True


def _arms_run(d, hands):
    """The walking arms' Animation2D id, run and mirroring for direction d
    with hands (first full, second full)."""
    first, second = hands
    if first and second:
        if d <= 4:
            return "A_PELKA_PART_6", (30 + 15 * d, 44 + 15 * d), False
        return "A_PELKA_PART_6", (30 + 15 * (8 - d), 44 + 15 * (8 - d)), True
    if first or second:
        if d == 0:
            return "A_PELKA_PART_9", (0, 14), second
        run = (20 + 15 * (d - 1), 34 + 15 * (d - 1)) if first else (20 + 15 * (7 - d), 34 + 15 * (7 - d))
        return "A_PELKA_PART_1", run, second
    if d <= 4:
        return "A_PELKA_PART_4", (36 + 15 * d, 50 + 15 * d), False
    return "A_PELKA_PART_4", (36 + 15 * (8 - d), 50 + 15 * (8 - d)), True


class Data:
    """The shipped resources the figure is made of, read once."""

    def __init__(self, root):
        self.root = root
        tree = ET.parse(os.path.join(root, "Resources", "Data", "resources.xml"))
        prefix = ""
        self.images, self.anims = {}, {}
        for el in tree.getroot().iter():
            if el.tag == "SetDefaults":
                prefix = el.get("path", "")
            elif el.tag == "Image":
                self.images[el.get("id")] = prefix + el.get("path", "")
            elif el.tag == "Animation2D":
                self.anims[el.get("id")] = (el, prefix)
        self._pictures, self._frames = {}, {}

    def picture(self, rid):
        if rid not in self._pictures:
            self._pictures[rid] = Image.open(os.path.join(self.root, self.images[rid])).convert("RGBA")
        return self._pictures[rid]

    def rects(self, anim):
        """(left, right, top, bottom, hot x, hot y) of each frame on its sheet."""
        el, pre = self.anims[anim]
        W, H = int(el.get("width")), int(el.get("height"))
        out = []
        with open(os.path.join(self.root, pre + el.get("path")), "rb") as f:
            for line in f.read().decode("utf-8").splitlines(keepends=True):
                vals = gamereaders.read_frame_line(line)
                if vals is not None:
                    out.append(gamereaders.frame_rect(vals, W, H))
        return out

    def frames(self, anim):
        """(cut picture, hot x, hot y, frame width) of each frame."""
        if anim not in self._frames:
            el, _ = self.anims[anim]
            sheet = self.picture(el.get("image_id"))
            self._frames[anim] = [(sheet.crop((l, t, r, b)), hx, hy, int(el.get("f_width")))
                                  for l, r, t, b, hx, hy in self.rects(anim)]
        return self._frames[anim]


class Canvas:
    def __init__(self):
        self.img = Image.new("RGBA", CANVAS)

    def put(self, picture, x, y, mirrored=False, crop_right=0):
        """picture with its left edge (its right edge when mirrored) at box
        point (x, y)."""
        if crop_right:
            picture = picture.crop((0, 0, picture.width + crop_right, picture.height))
        if mirrored:
            picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
            x -= picture.width
        self.img.alpha_composite(picture, (ORIGIN[0] + int(x), ORIGIN[1] + int(y))) if (
            0 <= ORIGIN[0] + int(x) and 0 <= ORIGIN[1] + int(y)) else self._clipped(picture, x, y)

    def _clipped(self, picture, x, y):
        layer = Image.new("RGBA", CANVAS)
        layer.paste(picture, (ORIGIN[0] + int(x), ORIGIN[1] + int(y)))
        self.img.alpha_composite(layer)

    def frame(self, data, anim, number, offset, mirrored=False, crop_right=0):
        picture, hx, hy, fwidth = data.frames(anim)[number]
        if mirrored:
            # the game mirrors about the frame's hot spot within the frame width
            self.put(picture, offset[0] + fwidth - hx, offset[1] + hy, True, crop_right)
        else:
            self.put(picture, offset[0] + hx, offset[1] + hy, False, crop_right)

    def sheet_cell(self, data, clip, k, ids):
        rid = ids[clip["sheet"] - 1]
        cells = fw.visited(clip)
        l, r, t, b = fw.cut(clip, cells[k % len(cells)])
        self.put(data.picture(rid).crop((l, t, r, b)), clip["offset"][0], clip["offset"][1], clip["mirrored"])


FOOTWEAR_IDS = {1: ("SLIPPERS_1", "SLIPPERS_2"), 2: ("SANDALS_1", "SANDALS_2"), 3: ("BOOTS_1", "BOOTS_2")}
# The footwear clip (its place in footwear.clips) under each standing clip:
# the long work and the cheer stand on the rest's.
STANDING_FOOTWEAR = [0, 1, 2, 2, 3, 4, 4, 5, 6, 7, 7, 8, 8, 0, 0]


def item_picture(data, item, hand, d):
    """The picture of item (a carried.CARE_ITEMS name, or "tray") in hand 0
    or 1 facing direction d: (picture, x, y, mirrored) in her box."""
    rid, rect, x, y, mirrored = carried.view(item, hand, d)
    return data.picture(rid).crop(rect), x, y, mirrored


def placed(data, item, hand, d):
    """The picture of item in hand 0 or 1 facing direction d as the game
    shows it, mirrored where it is: (picture, left, top) in canvas pixels."""
    picture, x, y, mirrored = item_picture(data, item, hand, d)
    if mirrored:
        picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
    return picture, ORIGIN[0] + carried.left_edge(int(x), picture.width, mirrored), ORIGIN[1] + int(y)


def pose_state(pose):
    """The heroine's state value and facing direction in pose."""
    kind, which = pose
    if kind == "walk":
        return carried.WALK_STATES[which], which
    state = clip_state(which)
    return state, carried.direction(state)


def clip_state(clip):
    """The heroine's state value while standing clip `clip` plays: using a
    tank, serving the pet, the long work (which draws nothing she carries)
    or standing."""
    if 5 <= clip <= 8:
        return carried.USING
    if 9 <= clip <= 12:
        return carried.SERVING_PET
    return 0x80 if clip == 13 else carried.STANDING


def walk_layers(data, level, d, frame, second_only=False):
    """Her walking shoes and body facing direction d in frame `frame`
    (0-14), each alone on a canvas as the game lays it; second_only: the
    clips she walks with only the second hand full."""
    (first, _), mirrored = _body_run(d, second_only)
    offset = WALK_OFFSETS[d]
    if mirrored and d in (0, 4):
        offset = MIRRORED_DOWN if d == 0 else MIRRORED_UP
    shoes, body = Canvas(), Canvas()
    shoes.sheet_cell(data, fw.clips(level)[len(fw.STAND_BODY_X) + (8 if second_only else 0) + d], frame,
                     FOOTWEAR_IDS[level])
    body.frame(data, "A_PELKA_PART_8", first + frame, offset, mirrored)
    return shoes.img, body.img


def compose(data, level, pose, frame=0, items=(None, None), shown=None):
    """pose: ("stand", clip) or ("walk", direction); frame: the frame of the
    clip (walking: 0-14); items: what the first and second hand hold (a
    CARE_ITEMS name or None; "tray" in the first hand for the machine's set,
    which both hands carry).
    shown: None draws what the hands carry; a list leaves it out (her
    layers stay those of full hands) and gets each carried picture the game
    draws as (hand, item, picture, left, top, in front) in canvas pixels."""
    c = Canvas()
    ids = FOOTWEAR_IDS[level]
    hands = (items[0] is not None, items[1] is not None or items[0] == "tray")
    kind, which = pose
    state, d = pose_state(pose)

    def draw_items(front):
        if state == 0x80:
            return  # the long work draws nothing she carries
        pictures = [(hand, item) for hand, item in enumerate(items)
                    if item is not None and carried.behind(item, hand, state) != front]
        if front and state & 0x800:
            pictures.reverse()
        for hand, item in pictures:
            if shown is None:
                picture, x, y, mirrored = item_picture(data, item, hand, d)
                c.put(picture, x, y, mirrored)
            else:
                shown.append((hand, item) + placed(data, item, hand, d) + (front,))

    if items[0] == "tray" and state in (0x600, 0xA00):
        anim, (a0, _), arms_mirrored = _arms_run(d, hands)
        c.frame(data, anim, a0 + frame, WALK_OFFSETS[d], arms_mirrored)
    draw_items(front=False)
    if kind == "walk":
        second_only = hands == (False, True) and items[0] != "tray"
        base = 8 if second_only else 0
        (first, _), body_mirrored = _body_run(d, second_only)
        offset = WALK_OFFSETS[d]
        if body_mirrored and d in (0, 4):
            offset = MIRRORED_DOWN if d == 0 else MIRRORED_UP
        c.sheet_cell(data, fw.clips(level)[len(fw.STAND_BODY_X) + base + d], frame, ids)
        c.frame(data, "A_PELKA_PART_4", 111 + first + frame, offset, body_mirrored)
        anim, (a0, _), arms_mirrored = _arms_run(d, hands)
        arms_offset = WALK_OFFSETS[d]
        if arms_mirrored and d in (0, 4):
            arms_offset = MIRRORED_DOWN if d == 0 else MIRRORED_UP
        crop = -15 if items[0] == "tray" and state in (0x600, 0xA00) else (-1 if anim == "A_PELKA_PART_1" and d == 2 else 0)
        c.frame(data, anim, a0 + frame, arms_offset, arms_mirrored, crop)
        c.frame(data, "A_PELKA_PART_8", first + frame, offset, body_mirrored)
    else:
        anim, f0, f1, offset, mirrored = STANDING[which]
        c.sheet_cell(data, fw.clips(level)[STANDING_FOOTWEAR[which]], frame, ids)
        c.frame(data, anim, f0 + frame % (f1 - f0 + 1), offset, mirrored)
    draw_items(front=True)
    return c.img
