"""The fish's and the shoals' frame sheets: sizes, stage offsets and where
they swim in the water."""

import painters as P
from frame_sheet import Sheet


FISH_STAGE_OFFSETS = {
    "FISH_1": [(-101, -132)] * 3, "FISH_2": [(-116, -117)] * 3,
    "THORN_FISH": [(-84, -138), (-84, -136), (-84, -133)], "CAT_FISH": [(-89, -137)] * 3,
    "CRAMP_FISH": [(-93, -113)] * 3,
    "GOLD_FISH_1": [(-101, -118), (-101, -116), (-100, -116)],
    "GOLD_FISH_2": [(-118, -136), (-118, -139), (-118, -139)],
    "SAW_FISH": [(-108, -119)] * 3, "SHARK_1": [(-82, -131)] * 3, "SHARK_2": [(-82, -131)] * 3,
    "ANGLER_FISH": [(-107, -108)] * 3,
    "JELLY_FISH_1": [(3, 10), (1, 8), (-3, 0)], "JELLY_FISH_2": [(3, 10), (1, 8), (-3, 0)],
    "SHOAL_FISHES": [(-123, -134)] * 3,
    "OCTOPUS": [(-109, -118), (-109, -123), (-109, -127)], "CRAB": [(-118, -122)] * 3,
    "SHELL": [(-116, -126)] * 3,
}
# Where the body of a kind goes in its aquarium: left, top, right, bottom from
# the aquarium's position.
FISH_AREAS = {
    "FISH_1": (5, 68, 140, 82), "FISH_2": (15, 69, 150, 81), "THORN_FISH": (-10, 66, 130, 78),
    "CAT_FISH": (0, 78, 120, 84), "JELLY_FISH_1": (5, 54, 160, 64), "JELLY_FISH_2": (5, 54, 160, 64),
    "CRAMP_FISH": (11, 75, 119, 75), "GOLD_FISH_1": (-3, 70, 145, 90), "GOLD_FISH_2": (12, 70, 160, 90),
    "SAW_FISH": (20, 68, 135, 86), "SHARK_1": (-5, 63, 108, 75), "SHARK_2": (-5, 63, 108, 75),
    "ANGLER_FISH": (15, 67, 140, 73), "SHOAL_FISHES": (15, 70, 175, 110), "OCTOPUS": (20, 71, 138, 71),
    "CRAB": (20, 89, 158, 89), "SHELL": (0, 95, 100, 95),
}
# The water of an aquarium: left, right, top, bottom from its position. Every
# frame stays inside it wherever in its area the fish swims.
WATER_BOX = (12, 230, 22, 144)
FISH_SIZE = {"FISH_1": (80, 56), "FISH_2": (88, 48), "THORN_FISH": (84, 64), "CAT_FISH": (100, 50),
             "CRAMP_FISH": (88, 56), "GOLD_FISH_1": (86, 60), "GOLD_FISH_2": (90, 62), "SAW_FISH": (112, 44),
             "SHARK_1": (110, 52), "SHARK_2": (116, 54), "ANGLER_FISH": (92, 70), "JELLY_FISH_1": (70, 90),
             "JELLY_FISH_2": (70, 90), "SHOAL_FISHES": (52, 30), "OCTOPUS": (80, 84), "CRAB": (84, 60),
             "SHELL": (72, 60)}


def fish_frame_size(kind, scale):
    bw, bh = FISH_SIZE[kind]
    return max(8, int(bw * scale)), max(8, int(bh * scale))


def place_in_water(kind, block, cells):
    """The hot spot of a stage block (0 adult .. 2 young) whose frames are
    `cells`: the union of their visible pixels, swum from one end of the area
    to the other, stands in the middle of the water. None when it is wider
    than the room the swimming leaves."""
    left, top, right, bottom = FISH_AREAS[kind]
    wl, wr, wt, wb = WATER_BOX
    boxes = [c.getchannel("A").getbbox() for c in cells]
    boxes = [bx for bx in boxes if bx]
    bl, bt = min(bx[0] for bx in boxes), min(bx[1] for bx in boxes)
    br, bb = max(bx[2] for bx in boxes), max(bx[3] for bx in boxes)
    room_x = (wr - wl) - (right - left)
    room_y = (wb - wt) - (bottom - top)
    if br - bl > room_x or bb - bt > room_y:
        return None
    off = FISH_STAGE_OFFSETS[kind][2 - block]
    fx = wl + (room_x - (br - bl)) // 2 - bl
    fy = wt + (room_y - (bb - bt)) // 2 - bt
    return fx - left - off[0], fy - top - off[1]


def fish_block(kind, block, scale, paint_block):
    """Paints a stage block narrower until it fits the water; returns the
    frames to add (cell key, picture maker) and their hot spot."""
    w, h = fish_frame_size(kind, scale)
    while True:
        frames = paint_block(w, h)
        cache = {}
        for key, make in frames:
            if key not in cache:
                cache[key] = make()
        hot = place_in_water(kind, block, list(cache.values()))
        if hot is not None or w <= 8:
            return [(key, cache[key]) for key, _ in frames], hot or (0, 0)
        w -= 2


STAGE_SCALE = [1.0, 0.8, 0.62]


def fish_frames(kind, block, w, h):
    """The frames of one stage block in order: (cell key, picture maker)."""
    out = []

    def add(key, make, n=1):
        out.extend([((block,) + key, make)] * n)

    def swim(facing, ph):
        return ("swim", facing, ph), (lambda: P.fish(kind, w, h, facing, ph / 4.0))

    if kind.startswith("JELLY"):
        for f in range(32):
            ph = (f // 4) % 8
            add(("pulse", ph), lambda ph=ph: P.jelly(kind, w, h, ph / 8.0))
        return out
    if kind == "OCTOPUS":
        for f in range(48):
            ph = (f // 2) % 8 if f < 16 else (f // 4) % 4
            add(("o", ph), lambda ph=ph: P.octopus(w, h, ph / 8.0))
        return out
    if kind == "CRAB":
        for f in range(50):
            if f < 24:      # idles
                add(("c", 1.0, f // 6 % 2), lambda f=f: P.crab(w, h, (f // 6 % 2) * 0.1, 1.0))
            elif f < 30:    # stand up
                st = 0.3 + (f - 24) * 0.14
                add(("s", f), lambda st=st: P.crab(w, h, 0, st))
            elif f < 46:    # walk
                ph = (f - 30) // 2 % 4
                add(("w", ph), lambda ph=ph: P.crab(w, h, ph / 4.0, 1.0))
            else:
                add(("g", f), lambda f=f: P.crab(w, h, 0.25 * (f - 46), 1.0))
        return out
    if kind == "SHELL":
        # adult 0-31 open/close, 32-48 idle; half 49-80, 81-96; young 97-128, 129-144
        n_open, n_idle = [(32, 17), (32, 16), (32, 16)][block]
        for f in range(n_open):
            o = round(1 - abs(f - 16) / 16.0, 2)
            add(("open", o), lambda o=o: P.shell(w, h, o))
        for f in range(n_idle):
            o = 0.08 * (f // 4 % 2)
            add(("idle", o), lambda o=o: P.shell(w, h, o))
        return out
    for facing in (-1, 1):                       # 0-15 left, 16-31 right
        for f in range(16):
            add(*swim(facing, f // 2 % 4))
    turn = [(1, 1.0), (1, 0.7), (1, 0.45), (0, 0), (0, 0), (-1, 0.45), (-1, 0.7), (-1, 1.0)]
    for seqn in (turn, turn[::-1]):              # 32-39 to the left, 40-47 to the right
        for facing, sq in seqn:
            if facing == 0:
                add(("front",), lambda: P.fish(kind, w, h, -1, 0, 1.0, 0.8))
            else:
                add(("turn", facing, sq), lambda facing=facing, sq=sq: P.fish(kind, w, h, facing, 0, sq))
    for f in range(16):                          # 48-63 rest
        add(("rest", f // 8), lambda f=f: P.fish(kind, w, h, -1, 0.1 * (f // 8)))
    for facing in (-1, 1):                       # 64-69 / 70-75 into rest
        for f in range(6):
            add(*swim(facing, f % 4))
    return out


def fish_sheet(kind):
    s = Sheet(kind)
    for block in range(3):                       # frame block 0 adult .. 2 young
        frames, hot = fish_block(kind, block, STAGE_SCALE[block],
                                 lambda w, h, block=block: fish_frames(kind, block, w, h))
        for key, picture in frames:
            s.frame(s.cell(key, lambda picture=picture: picture), *hot)
    return s


def shoal_frames(w, h):
    kind = "SHOAL_FISHES"
    out = []
    for facing in (-1, 1):
        for f in range(16):
            ph = f // 2 % 4
            out.append((("s", facing, ph), lambda facing=facing, ph=ph: P.fish(kind, w, h, facing, ph / 4.0)))
    turn = [(1, 1.0), (1, 0.6), (0, 0), (0, 0), (-1, 0.6), (-1, 1.0), (-1, 1.0), (-1, 1.0)]
    for seqn in (turn, turn[::-1]):
        for facing, sq in seqn:
            out.append((("t", facing, sq), lambda facing=facing, sq=sq: P.fish(
                kind, w, h, facing if facing else -1, 0, sq if facing else 1.0, 0.0 if facing else 0.8)))
    return out


def shoal_sheet(variant):
    s = Sheet("shoal%d" % variant)
    frames, hot = fish_block("SHOAL_FISHES", 0, {1: 1.0, 2: 0.85, 3: 0.75}[variant], shoal_frames)
    for key, picture in frames:
        s.frame(s.cell(key, lambda picture=picture: picture), *hot)
    return s
