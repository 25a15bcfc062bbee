"""The data check's rules on the cells the shop devices and the animations cut
from their atlases."""

import os
from check_resource_list import ADDITIVE
from data_faults import IMAGES, exists_exact, fault, parse
from check_figures import frame_rects
from check_footwear_sheets import FOOTWEAR_SHEETS


def cells(left, right, top, bottom, n):
    """n pictures stacked in one column, cut as the game cuts carried items."""
    return [(left, right, top + k * (bottom - top) // n, top + (k + 1) * (bottom - top) // n) for k in range(n)]


def grid(origin_x, origin_y, w, h, columns, rows):
    return [(origin_x + c * w, origin_x + (c + 1) * w, origin_y + r * h, origin_y + (r + 1) * h)
            for c in range(columns) for r in range(rows)]


# The rectangles the shop devices cut (left, right, top, bottom): the
# instrument panel's pictures, glows, markers and charge clocks, the machine,
# the carried pictures and the audio system. Each must show something.
DEVICE_RECTS = {
    "ITEMS": [(140, 205, 47, 82), (171, 231, 0, 42), (154, 228, 79, 115), (70, 108, 11, 41),
              (99, 139, 60, 97), (157, 196, 129, 164), (59, 97, 52, 100), (117, 173, 0, 49),
              (112, 154, 104, 147), (102, 157, 193, 242), (57, 114, 104, 150), (94, 144, 148, 195),
              (155, 183, 179, 228), (56, 95, 148, 206), (57, 96, 148, 206), (203, 254, 42, 80),
              (0, 59, 0, 62), (56, 104, 204, 256), (0, 50, 117, 175), (200, 253, 118, 178)],
    "GLOW": [(369, 421, 239, 275), (367, 420, 283, 323), (421, 463, 298, 338), (378, 422, 342, 377),
             (463, 505, 298, 339), (140, 187, 298, 340), (265, 308, 296, 343), (459, 508, 0, 52),
             (261, 299, 148, 190), (455, 508, 62, 112), (188, 243, 318, 363), (308, 359, 242, 289),
             (310, 387, 150, 233), (183, 243, 169, 240), (4, 64, 267, 333), (183, 245, 167, 240),
             (67, 134, 267, 341), (313, 363, 314, 392), (106, 175, 196, 267), (265, 296, 198, 250),
             (57, 102, 198, 260), (447, 500, 405, 473), (448, 507, 340, 403), (245, 300, 349, 393),
             (238, 302, 400, 468), (421, 479, 237, 298), (197, 252, 245, 304),
             (124, 234, 355, 471), (401, 510, 133, 236), (0, 126, 337, 471)],
    "LOCATION_1_GLOW": [(5, 105, 179, 279)],
    "LOCATION_2_GLOW": [(2, 102, 168, 263)],
    "LOCATION_3_GLOW": [(9, 129, 172, 362)],
    "LOCATION_UPDATES_2": [(0, 49, 855, 920), (51, 101, 857, 914), (101, 156, 859, 922),
                           (158, 209, 860, 918), (211, 249, 836, 892), (249, 302, 836, 891)],
    "ICONS": [(340, 410, 0, 77), (319, 420, 145, 204), (383, 491, 262, 323), (253, 298, 205, 323),
              (298, 343, 204, 322)],
    "INSTRUMENTS": [(292, 332, 432, 487), (244, 291, 433, 482), (332, 384, 432, 484),
                    (379, 422, 180, 222), (379, 422, 264, 306), (0, 78, 452, 500)]
    + cells(299, 378, 180, 368, 4)
    + [c for col in ((219, 247, 2, 107), (276, 303, 0, 106), (248, 276, 2, 107), (101, 136, 187, 437),
                     (144, 189, 183, 448), (68, 100, 212, 437), (189, 228, 139, 349), (229, 264, 140, 345),
                     (263, 299, 144, 334), (345, 381, 7, 177), (303, 345, 0, 179), (381, 416, 7, 177),
                     (124, 154, 3, 183), (154, 182, 4, 154), (47, 85, 2, 207), (182, 219, 3, 138))
       for c in cells(*col, 5)]
    + cells(33, 67, 228, 452, 8) + cells(0, 33, 229, 452, 8),
    "TIME_BAR": grid(0, 0, 24, 24, 5, 10) + cells(153, 187, 0, 224, 8) + cells(119, 153, 0, 224, 8),
    "BRUSH": cells(0, 46, 0, 462, 8) + cells(47, 99, 0, 414, 8),
    "GUI": grid(494, 0, 18, 20, 1, 12)
    + [(236, 260, 87, 124), (261, 299, 86, 128), (300, 326, 75, 109), (235, 256, 125, 162), (256, 276, 128, 163)]
    # the hint windows' tiles: header, then body
    + [(110, 138, 325, 353), (110, 138, 376, 404), (84, 112, 351, 379), (136, 164, 351, 379),
       (111, 139, 352, 380), (84, 112, 325, 353), (136, 164, 325, 353), (84, 112, 376, 404),
       (136, 164, 376, 404)]
    + [(28, 56, 325, 367), (28, 56, 391, 433), (0, 28, 365, 393), (54, 82, 365, 393),
       (28, 56, 365, 393), (0, 28, 325, 367), (54, 82, 325, 367), (0, 28, 391, 433),
       (54, 82, 391, 433)],
    "UPGRADES": [(392, 511, 141, 263), (385, 513, 263, 384), (393, 513, 0, 142), (112, 190, 261, 339),
                 (190, 268, 261, 338), (112, 190, 338, 416), (190, 240, 338, 346), (190, 240, 346, 354),
                 (190, 240, 355, 363), (0, 112, 263, 377), (0, 112, 375, 478), (268, 386, 262, 391)],
    "MACHINE_GLOW": [(135, 258, 0, 128), (121, 255, 128, 255), (0, 128, 0, 148), (34, 120, 150, 235)],
    "AQUARIUM_ANIMATION": grid(307, 0, 36, 77, 2, 6),
    # the heroine's standing shadows and work cloud cells (the footwear
    # stills lie under her soles and are left empty: check_footwear_stills)
    "_SHADOW_PART_2": [(759, 864, 251, 335), (759, 864, 335, 419), (427, 534, 650, 732)],
    "WORK_CLOUD": grid(0, 0, 100, 80, 2, 12) + grid(200, 0, 100, 80, 1, 8),
}


def check_device_rects(root):
    """Every rectangle a device cuts shows something: an opaque pixel, or on a
    picture drawn additively a pixel of light."""
    from PIL import Image
    import numpy as np
    for rid, rects in DEVICE_RECTS.items():
        if rid not in IMAGES or not exists_exact(root, IMAGES[rid][1]):
            continue  # reported as missing by check_resources
        rel = IMAGES[rid][1]
        a = np.asarray(Image.open(os.path.join(root, rel)).convert("RGBA"), dtype=np.int32)
        box = ADDITIVE.get(rid, False)
        for l, r, t, b in rects:
            part = a[t:b, l:r]
            light = rid in ADDITIVE and (box is None or (box[0] <= l and r <= box[2] and box[1] <= t and b <= box[3]))
            shows = part.size and (part[:, :, :3].max() >= 40 if light else part[:, :, 3].max() > 0)
            if not shows:
                fault("%s: the rectangle %d-%d x %d-%d that the game cuts is %s"
                      % (rel, l, r, t, b, "dark" if light else "transparent"))



def animation_cells(root, data):
    """{Image id: [(left, right, top, bottom)]}: the frames every animation
    cuts from its sheet (fish, pets, the heroine, the bonus level's
    creatures) and the cells of the footwear clips, each clip in order."""
    import footwear as fw
    res = parse(os.path.join(data, "resources.xml"))
    out = {}
    if res is None:
        return out
    prefix = ""
    for el in res.iter():
        if el.tag == "SetDefaults":
            prefix = el.get("path", "")
        elif el.tag == "Animation2D":
            out.setdefault(el.get("image_id"), []).append([rc[:4] for rc in frame_rects(root, el, prefix)])
    for level, ids in FOOTWEAR_SHEETS.items():
        for c in fw.clips(level):
            out.setdefault(ids[c["sheet"] - 1], []).append([fw.cut(c, cell) for cell in fw.visited(c)])
    return out
