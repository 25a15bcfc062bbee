"""Shop devices: brushes, the hover glow sheets and the instruments and
upgrades atlases."""

import painters as P
import instrument_props as IP
import upgrade_props as UP
import shelf as S
from common import new, additive
from atlas_layout import atlas, atlas_onto, note_cells
from aquariums import glow_sheet


# Each view turns the brush by 45 degrees more, but for these. Walking
# up-right the first brush is carried head first, its handle low where her
# hand is. Walking down-right the first hand carries either brush lying
# level or nearly so, its head across her skirt, and the second hand the
# second brush level, its head out to her side (the mirrored view of
# walking down-left): neither picture covers the hand that holds what the
# other hand carries.
BRUSH_TURNS = {(1, 1): -90, (1, 3): 135, (2, 1): -70, (2, 7): 270}


def brush_turn(n, k):
    """How far view k of brush n is turned, counterclockwise in degrees,
    from bristles down."""
    return BRUSH_TURNS.get((n, k), k * 45 - 90)


def brush_sheet():
    """Eight views of each brush, one atlas column each, cut by the carried
    picture rule like every other carried item."""
    img = new(99, 462)
    turns = lambda n: [brush_turn(n, k) for k in range(8)]
    views = lambda n: IP.inset(IP.held_view(lambda w, h, k: P.brush(n, w, h, turns(n)[k], turns(n)), "brush %d" % n))
    return atlas_onto(img, IP.column(0, 46, 0, 462, 8, views(1)) + IP.column(47, 99, 0, 414, 8, views(2)))


# Hover glows of the shop devices on GLOW besides the tools' in `build`: the
# twelve ingredients, the brushes of locations 2 and 3 and two music stands.
DEVICE_GLOWS = [
    (369, 421, 239, 275), (367, 420, 283, 323), (421, 463, 298, 338), (378, 422, 342, 377),
    (463, 505, 298, 339), (140, 187, 298, 340), (265, 308, 296, 343), (459, 508, 0, 52),
    (261, 299, 148, 190), (455, 508, 62, 112), (188, 243, 318, 363), (308, 359, 242, 289),
    (183, 245, 167, 240), (67, 134, 267, 341), (313, 363, 314, 392), (106, 175, 196, 267),
    (124, 234, 355, 471), (0, 126, 337, 471)]


# The hover glow sheets: size and the glows each holds.
GLOW_SHEETS = {
    "LOCATION_1_GLOW": (247, 314, [(5, 247, 12, 173), (0, 160, 292, 314), (180, 240, 183, 231), (117, 165, 183, 233),
                                   (178, 233, 252, 301), (5, 105, 179, 279)]),
    "LOCATION_2_GLOW": (255, 311, [(1, 255, 1, 167), (0, 170, 272, 311), (105, 177, 168, 221), (177, 252, 167, 219),
                                   (177, 248, 229, 285), (2, 102, 168, 263)]),
    "LOCATION_3_GLOW": (255, 399, [(1, 255, 1, 172), (0, 172, 362, 399), (128, 200, 300, 351), (128, 197, 245, 301),
                                   (128, 201, 171, 225), (9, 129, 172, 362)]),
    "GLOW": (510, 473, [(1, 255, 1, 166), (0, 180, 166, 194), (401, 451, 0, 50), (255, 400, 0, 145),
                        (310, 387, 150, 233), (57, 102, 198, 260), (265, 296, 198, 250), (245, 300, 349, 393),
                        (238, 302, 400, 468), (421, 479, 237, 298), (197, 252, 245, 304), (447, 500, 405, 473),
                        (448, 507, 340, 403), (401, 510, 133, 236), (183, 243, 169, 240), (4, 64, 267, 333)]
             + DEVICE_GLOWS),
}


def discard_glow(loc):
    """The discard spot's glow: round its waste bin only, the rest of the
    spot's cell left dark."""
    def paint(w, h):
        img = new(w, h)
        hl, ht, _, _ = S.discard_bin(loc)
        sl, st, _, _ = S.discard_spot(loc)
        img.paste(P.glow(*S.DISCARD_GLOW_SIZE), (hl - sl - S.DISCARD_GLOW_BIN[0], ht - st - S.DISCARD_GLOW_BIN[1]))
        return img
    return paint


def hover_glows(gid):
    """The hover glow sheet gid."""
    w, h, rects = GLOW_SHEETS[gid]
    painters = {cell: discard_glow(loc) for loc, (image, cell, _) in S.DISCARD_GLOW.items() if image == gid}
    return glow_sheet(w, h, rects, "GLOW" if gid == "GLOW" else None, painters)


def machine_glow():
    """The machine's body glows of levels 1 to 3 and its door glow."""
    return glow_sheet(258, 255, [(135, 258, 0, 128), (121, 255, 128, 255), (0, 128, 0, 148), (34, 120, 150, 235)], "MACHINE_GLOW")


def instruments():
    """Compressor switches, switch-wish icons, order time bar, markers, the
    vitamins on the shelf and the carried pictures (see instrument_props.py)."""
    img = atlas(481, 500, S.confine("INSTRUMENTS", IP.instruments_regions(), {S.CHARGE_SIGN[1]: S.CHARGE_BOX}))
    return note_cells(additive(img, IP.TRAY_HIGHLIGHT_BOX), img.cells)  # drawn additively over the tray


def upgrades():
    """Pet tanks and their front glass, machine bodies, shutters and progress
    bars, music stands and the hint arrow (see upgrade_props.py)."""
    return atlas(513, 490, S.confine("UPGRADES", UP.upgrades_regions()))
