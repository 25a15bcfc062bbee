"""What the heroine's hands carry, as the game draws it: the picture of each
care item and of the machine's tray by hand and facing direction, where in
her box it goes, and whether it is drawn behind her or in front. The
painter of her arms puts her hands on these pictures, and the data check
composes them over her."""

# Atlas column (image id, left, right, top, bottom, pictures) of each care
# item, and its places in her box by direction 0 (down) .. 7 (down-left) in
# the first and the second hand. A mirrored picture's place is its right
# edge.
CARE_ITEMS = {
    "food 1": (("INSTRUMENTS", 124, 154, 3, 183, 5),
               [(4, 90), (37, 91), (56, 80), (63, 66), (43, 61), (48, 51), (22, 58), (12, 74)],
               [(42, 90), (65, 76), (57, 58), (38, 55), (10, 61), (21, 66), (22, 80), (39, 91)]),
    "food 2": (("INSTRUMENTS", 154, 182, 4, 154, 5),
               [(7, 96), (38, 94), (59, 86), (66, 71), (44, 62), (43, 54), (20, 64), (9, 79)],
               [(44, 96), (67, 80), (59, 65), (41, 59), (12, 62), (17, 71), (20, 86), (38, 95)]),
    "food 3": (("INSTRUMENTS", 47, 85, 2, 207, 5),
               [(2, 85), (34, 83), (56, 73), (62, 59), (40, 48), (46, 49), (21, 51), (16, 68)],
               [(41, 85), (58, 69), (56, 52), (35, 49), (6, 49), (21, 59), (21, 73), (44, 83)]),
    "food 4": (("INSTRUMENTS", 182, 219, 3, 138, 5),
               [(3, 97), (34, 97), (59, 87), (64, 72), (41, 65), (44, 59), (19, 65), (15, 81)],
               [(40, 97), (62, 82), (59, 65), (35, 61), (4, 64), (20, 72), (19, 87), (42, 97)]),
    "growth vitamin": (("TIME_BAR", 153, 187, 0, 224, 8),
                       [(4, 102), (37, 102), (56, 91), (63, 77), (41, 66), (11, 61), (-16, 69), (-20, 88)],
                       [(75, 102), (97, 88), (95, 70), (66, 62), (40, 66), (20, 77), (22, 93), (41, 103)]),
    "cost vitamin": (("TIME_BAR", 119, 153, 0, 224, 8),
                     [(2, 102), (35, 102), (54, 91), (61, 77), (39, 66), (9, 61), (-18, 69), (-22, 88)],
                     [(77, 102), (99, 88), (97, 70), (68, 62), (42, 66), (22, 77), (24, 93), (43, 103)]),
    "medicine 2": (("INSTRUMENTS", 33, 67, 228, 452, 8),
                   [(4, 102), (37, 102), (56, 93), (63, 77), (41, 66), (11, 61), (-16, 69), (-20, 88)],
                   [(75, 102), (97, 88), (95, 70), (66, 62), (40, 66), (20, 77), (22, 93), (41, 103)]),
    "medicine 1": (("INSTRUMENTS", 0, 33, 229, 452, 8),
                   [(3, 103), (36, 102), (55, 93), (62, 77), (40, 66), (10, 61), (-17, 69), (-21, 89)],
                   [(76, 103), (98, 89), (96, 70), (67, 62), (41, 66), (21, 77), (23, 93), (42, 103)]),
    "brush 1": (("BRUSH", 0, 46, 0, 462, 8),
                [(7, 77), (36, 73), (55, 60), (62, 43), (50, 35), (2, 33), (-15, 48), (-19, 66)],
                [(73, 77), (97, 66), (95, 47), (80, 39), (33, 35), (23, 46), (24, 60), (42, 73)]),
    "brush 2": (("BRUSH", 47, 99, 0, 414, 8),
                [(8, 78), (35, 82), (58, 75), (51, 60), (38, 51), (9, 38), (-24, 49), (-16, 65)],
                [(73, 78), (94, 65), (104, 49), (79, 39), (44, 51), (32, 60), (21, 75), (43, 82)]),
}
# The machine's tray, carried in both hands: four pictures, never mirrored.
TRAY = (("INSTRUMENTS", 299, 378, 180, 368, 4),
        [(1, 100), (32, 92), (48, 72), (32, 56), (1, 53), (-32, 56), (-49, 72), (-34, 92)])

# The heroine's state value of each walking direction; standing, using a
# tank and serving the pet draw what she carries facing down, down and up.
WALK_STATES = [0x100, 0x900, 0x800, 0xA00, 0x200, 0x600, 0x400, 0x500]
STANDING, USING, SERVING_PET = 0x10, 0x1080, 0x2080


def direction(state):
    """The facing direction (0 down .. 7 down-left) a state draws."""
    if state in WALK_STATES:
        return WALK_STATES.index(state)
    return 4 if state == SERVING_PET else 0


def view_index(item, hand, d):
    """(index of the view in its column, mirrored) of item in hand 0 or 1
    facing direction d."""
    if item == "tray":
        return d % 4, False
    views = CARE_ITEMS[item][0][5]
    if views != 8:
        return (d, False) if d <= 4 else (8 - d, True)
    if hand == 0:
        return d, False
    return (8 - d) % 8, True


def view(item, hand, d):
    """The picture of item (a CARE_ITEMS name or "tray") in hand 0 or 1
    facing direction d: (image id, (left, top, right, bottom) in the atlas,
    x, y in her box, mirrored)."""
    column, first, second = (TRAY[0], TRAY[1], None) if item == "tray" else CARE_ITEMS[item]
    index, mirrored = view_index(item, hand, d)
    place = first[d] if item == "tray" else (first, second)[hand][d]
    rid, l, r, t, b, views = column
    span = b - t
    rect = (l, t + index * span // views, r, t + (index + 1) * span // views)
    return rid, rect, place[0], place[1], mirrored


def mirrored_views(item):
    """The views of item (their index in its column) that the game draws
    mirrored in some hand and direction: these must read the same either
    way round, so they carry no digit or letter."""
    return {index for hand in (0, 1) for d in range(8) for index, mirrored in [view_index(item, hand, d)] if mirrored}


def behind(item, hand, state):
    """Whether the picture is drawn behind her: facing away on its side, and
    while she serves the pet."""
    if item == "tray":
        return bool(state & 0x200)
    return state in ((0x200, 0x600, SERVING_PET) if hand == 0 else (0x200, 0xA00, SERVING_PET))


def left_edge(x, width, mirrored):
    """The left edge in her box of a picture placed at x."""
    return x - width if mirrored else x
