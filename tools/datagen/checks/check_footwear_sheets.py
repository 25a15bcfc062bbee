"""The data check's rules on the footwear sheets: every cell a clip cuts shows
shoes that land under the heroine's feet."""

import os
from data_faults import IMAGES, exists_exact, fault


FOOTWEAR_SHEETS = {1: ("SLIPPERS_1", "SLIPPERS_2"), 2: ("SANDALS_1", "SANDALS_2"), 3: ("BOOTS_1", "BOOTS_2")}


def check_footwear(root):
    """Every cell a footwear clip cuts lies on its sheet and shows shoes whose
    soles, at the clip's offset, land under the heroine's feet: on her soles'
    band and centred under her figure as the matching figure clip draws it."""
    from PIL import Image
    import numpy as np
    import footwear as fw
    for level, ids in FOOTWEAR_SHEETS.items():
        sheets = {}
        for n, rid in enumerate(ids, 1):
            if rid in IMAGES and exists_exact(root, IMAGES[rid][1]):
                sheets[n] = (IMAGES[rid][1], np.asarray(Image.open(os.path.join(root, IMAGES[rid][1]))
                                                         .convert("RGBA"))[:, :, 3])
        for number, c in enumerate(fw.clips(level)):
            if c["sheet"] not in sheets:
                continue  # reported as missing by check_resources
            rel, alpha = sheets[c["sheet"]]
            for cell in fw.visited(c):
                l, r, t, b = fw.cut(c, cell)
                where = "%s: footwear clip %d of level %d, cell %d-%d x %d-%d" % (rel, number, level, l, r, t, b)
                if l < 0 or t < 0 or r > alpha.shape[1] or b > alpha.shape[0]:
                    fault("%s lies off the sheet" % where)
                    continue
                ys, xs = np.nonzero(alpha[t:b, l:r] > 0)
                if not len(ys):
                    fault("%s is transparent" % where)
                    continue
                sole = fw.to_box(c, 0, int(ys.max()))[1]
                middle = fw.to_box(c, (int(xs.min()) + int(xs.max())) / 2.0, 0)[0]
                feet = fw.feet_middle(number)
                if not (fw.FEET_Y[0] <= sole <= fw.FEET_Y[1] and abs(middle - feet) <= fw.FEET_SLACK):
                    fault("%s puts the shoes at x %d, soles at y %d of her box, not under her feet at x %d"
                          % (where, middle, sole, feet))
        if 2 in sheets:
            check_footwear_stills(level, *sheets[2])


def check_footwear_stills(level, rel, alpha):
    """The stills are drawn from just under her soles down: whatever they
    show hangs below her feet, so nothing may be painted in them below the
    sole line (taken at the highest of the five places they are drawn)."""
    import numpy as np
    import footwear as fw
    l, r, t, b = fw.STILL
    below = max(0, fw.SOLE_Y - min(fw.STILL_TOPS[level]) + 1)
    if np.count_nonzero(alpha[t + below:b, l:r] > 0):
        fault("%s: the footwear still of level %d (%d-%d x %d-%d) is painted below her soles"
              % (rel, level, l, r, t, b))
