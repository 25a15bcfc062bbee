#!/usr/bin/python3
"""The data check's rules for the packed animation sheets. The generator cuts
every frame down to what it shows and packs the pieces tightly; the game
draws a frame from its rectangle at its hot spot, or flipped about the
animation's frame size. So:

- filled: no animation sheet is more than half empty: at least half of it
  lies in the boxes round what its frames show (check_data.py runs it);
- drawn alike: every frame drawn from the shipped sheet, plainly and
  flipped either way, shows the same pixels at the same places as the frame
  drawn from its whole painted cell, which the generator writes when told
  not to pack (its rectangle holds everything the frame shows, and nothing
  of its neighbours); and a frame the game draws with a crop of its own
  shows everything its painted cell shows, the crop cutting only empty
  room. Run on its own, as it regenerates every sheet:

    /usr/bin/python3 tools/datagen/checks/check_packing.py --root REPO

check_packing_test.py tries both on small sheets of its own."""

import os
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import gamereaders

# The least share of a sheet inside the boxes of what its frames show.
MIN_FILLED = 0.5


class Animation:
    """An Animation2D resource of a data folder: its frames as (left, right,
    top, bottom, hot x, hot y), frame size, and its sheet's pixels."""

    def __init__(self, data, el, images):
        self.id = el.get("id")
        self.path = el.get("path", "")
        self.f_size = int(el.get("f_width", 0)), int(el.get("f_height", 0))
        self.sheet_path = images.get(el.get("image_id"), "")
        W, H = int(el.get("width", 0)), int(el.get("height", 0))
        self.frames = []
        try:
            with open(os.path.join(data, self.path), "rb") as f:
                lines = f.read().decode("utf-8", "replace").splitlines(keepends=True)
        except OSError:
            lines = []
        for line in lines:
            v = gamereaders.read_frame_line(line)
            if v is not None:
                self.frames.append(gamereaders.frame_rect(v, W, H))
        self.pixels = None
        sheet = os.path.join(data, self.sheet_path)
        if self.sheet_path and os.path.isfile(sheet):
            with Image.open(sheet) as img:
                self.pixels = np.asarray(img.convert("RGBA"))


def animations(data):
    """{id: Animation} of a data folder's resources.xml ({} without one)."""
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return {}
    images = {el.get("id"): el.get("path", "") for el in root.iter("Image")}
    return {el.get("id"): Animation(data, el, images) for el in root.iter("Animation2D")}


def shown(pixels):
    """The box (left, top, right, bottom) of the pixels that show, None for
    none."""
    ys, xs = np.nonzero(pixels[:, :, 3])
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1


def check_filled(data, fault):
    sheets = {}
    for anim in animations(data).values():
        if anim.pixels is not None:
            sheets.setdefault(anim.sheet_path, (anim.pixels, set()))[1].update(anim.frames)
    for path, (pixels, frames) in sorted(sheets.items()):
        h, w = pixels.shape[:2]
        covered = np.zeros((h, w), dtype=bool)
        for l, r, t, b, _, _ in frames:
            # the box is found within the frame's own rectangle (the part
            # on the sheet) and laid back where that rectangle lies
            l, t = max(0, l), max(0, t)
            piece = pixels[t:b, l:r]
            box = shown(piece) if piece.size else None
            if box is not None:
                covered[t + box[1]:t + box[3], l + box[0]:l + box[2]] = True
        share = covered.sum() / float(w * h)
        if share < MIN_FILLED:
            fault("%s: %dx%d, only %.0f %% of it in the boxes of what its frames show: cut the frames "
                  "to what they show and pack them" % (path, w, h, 100 * share))


def drawn(anim, n, flip, crop=(0, 0, 0, 0), size=None):
    """Frame n drawn as the game draws it, flip being "", "x" or "y" (a
    negative scale along that axis) and crop the pixels its clip cuts off
    the rectangle's left, top, right and bottom: (left, top, pixels) of what
    shows, from the point the animation is placed at; None when nothing
    shows. A flipped frame is drawn about size (the animation's frame size
    unless given)."""
    l, r, t, b, hx, hy = anim.frames[n]
    f_size = anim.f_size if size is None else size
    cl, ct, cr, cb = crop
    h, w = anim.pixels.shape[:2]
    # the part of the cropped rectangle that lies on the sheet
    piece = anim.pixels[max(0, t + ct):min(b - cb, h), max(0, l + cl):min(r - cr, w)]
    # the crop's left and top move the picture; flipped, it lies on the
    # other side of that point
    x, y = hx + cl, hy + ct
    if flip == "x":
        piece = piece[:, ::-1]
        x = f_size[0] - hx + cl - piece.shape[1]
    elif flip == "y":
        piece = piece[::-1]
        y = f_size[1] - hy + ct - piece.shape[0]
    box = shown(piece) if piece.size else None
    if box is None:
        return None
    part = piece[box[1]:box[3], box[0]:box[2]].copy()
    part[part[:, :, 3] == 0] = 0  # a transparent pixel's colour does not show
    return x + box[0], y + box[1], part


# The ways a frame is compared: flipped or not, whole and with a pixel
# cropped off every edge, as the game crops some frames against bleed at
# scaled draws.
WAYS = [(flip, crop) for crop in ((0, 0, 0, 0), (1, 1, 1, 1)) for flip in ("", "x", "y")]
# Frames the game draws with a wider crop of their own: walking up and to
# either side with the machine's set in both hands, it draws her arms a
# second time in front of the set with 15 pixels cut off their right edge
# (walking up-left mirrored). Animation id -> (first frame, last frame,
# crop, flips).
CLIP_CROPS = {"A_PELKA_PART_6": [(75, 89, (0, 0, 15, 0), ("", "x"))]}


def ways(rid, n):
    """The ways frame n of animation rid is compared."""
    out = list(WAYS)
    for first, last, crop, flips in CLIP_CROPS.get(rid, ()):
        if first <= n <= last:
            out += [(flip, crop) for flip in flips]
    return out


def painted_size(anim):
    """The frame size that the game flips an animation's frames about so
    that its first frame, drawn flipped, lies where it lies unflipped: twice
    the hot spot plus the cell, along each axis. Read from the cell as
    painted, not from the size the generator declares, so that a size the
    generator gets wrong is found in the data it writes."""
    l, r, t, b, hx, hy = anim.frames[0]
    return 2 * hx + r - l, 2 * hy + b - t


def painted_cut(anim, n, crop):
    """How many pixels that show in frame n of a whole painted animation a
    crop of the frame's rectangle cuts off."""
    l, r, t, b, _, _ = anim.frames[n]
    cl, ct, cr, cb = crop
    h, w = anim.pixels.shape[:2]
    alpha = anim.pixels[max(0, t):min(b, h), max(0, l):min(r, w), 3] > 0
    kept = alpha[ct:alpha.shape[0] - cb, cl:alpha.shape[1] - cr]
    return int(alpha.sum()) - int(kept.sum())


def check_drawn_alike(data, whole_data, fault):
    """data: the shipped folder; whole_data: the same animations written
    with their cells whole. Frames are compared by number; the painted
    frames are flipped about their painted_size, the shipped ones about the
    frame size the game reads. A clip's own crop may only cut the painted
    cells' empty room: what it cuts off a cell's picture no packing brings
    back."""
    shipped, whole = animations(data), animations(whole_data)
    for rid in sorted(whole):
        old = whole[rid]
        if old.pixels is not None:
            for first, last, crop, _ in CLIP_CROPS.get(rid, ()):
                cut = {n: painted_cut(old, n, crop) for n in range(first, min(last, len(old.frames) - 1) + 1)}
                cut = {n: c for n, c in cut.items() if c}
                if cut:
                    fault("%s: the game's crop of %d, %d, %d, %d cuts the painted picture of frames %s (%d pixels "
                          "in frame %d)" % ((old.path,) + crop + (", ".join(map(str, sorted(cut))),)
                                             + max((c, n) for n, c in cut.items())))
        new = shipped.get(rid)
        if new is None or new.pixels is None or old.pixels is None:
            continue  # a missing animation or sheet is the main check's fault
        if len(new.frames) != len(old.frames):
            fault("%s: %d frames, painted %d" % (new.path, len(new.frames), len(old.frames)))
            continue
        painted = painted_size(old) if old.frames else old.f_size
        if new.f_size != painted:
            fault("%s: frame size %dx%d, painted %dx%d: flipped frames move"
                  % ((new.path,) + new.f_size + painted))
        for n in range(len(old.frames)):
            for flip, crop in ways(rid, n):
                a, b = drawn(old, n, flip, crop, painted), drawn(new, n, flip, crop)
                same = (a is None and b is None) or (
                    a is not None and b is not None and a[:2] == b[:2] and a[2].shape == b[2].shape
                    and (a[2] == b[2]).all())
                if not same:
                    how = (" flipped along %s" % flip if flip else "") + (
                        " cropped by %d, %d, %d, %d" % crop if any(crop) else "")
                    fault("%s: frame %d drawn%s from the sheet differs from its painted cell: %s, painted %s"
                          % (new.path, n, how, describe(b), describe(a)))
                    break
            else:
                continue
            break  # one fault an animation


def describe(d):
    if d is None:
        return "nothing"
    x, y, part = d
    return "%dx%d at (%d, %d)" % (part.shape[1], part.shape[0], x, y)


def write_whole(out, data):
    """Writes every animation sheet and frame file unpacked into out, with a
    resources.xml that declares them; her hands are fitted to the carried
    pictures of the data set in data."""
    import anims
    import frame_sheet
    import generate
    frame_sheet.Sheet.packed = False
    try:
        decl = anims.build(out, data)
    finally:
        frame_sheet.Sheet.packed = True
    with open(os.path.join(out, "resources.xml"), "w") as f:
        f.write(generate.resources_xml([], decl, [], [], [], []))


def main():
    import argparse
    import tempfile
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True, help="the repository (or a copy) whose Resources/Data is checked")
    ap.add_argument("--whole", help="a folder that already holds the unpacked animations (written if empty)")
    args = ap.parse_args()
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        whole = args.whole or tmp
        data = os.path.join(args.root, "Resources", "Data")
        if not os.path.isfile(os.path.join(whole, "resources.xml")):
            write_whole(whole, data)
        check_drawn_alike(data, whole, faults.append)
    for f in faults:
        print("FAULT:", f)
    print("packed sheets: %d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    HERE = os.path.dirname(os.path.abspath(__file__))
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(HERE))
    import folders  # noqa: F401
    sys.exit(main())
