"""The data check's rules for things the game draws over what a player must
see: the audio system's level meter stands beside its stand, not over the
dial and knobs, and the heroine, at the places where the game starts her
and at the machine, stands clear of the shop's name board and, at the
machine, of the ingredients and their markers, and no window or painting
behind her frames her; the cloud of her long work
at a tank stays in the tank's water, off her skirt and the tank's rim; the
machine stands on something that reaches the floor, not on the bare wall;
wherever she stands still in a shop, her shoes stand on its floor; and the
wall behind the pet's wish card is bare, at every decoration level.
check_data.py runs them; check_clear_test.py tries each on a broken fixture.

What they know of the game: the stand and meter tables of its audio
system, her start places, her box and the station points of the machine,
the tools, the pet and the audio system, the place of the pet's wish card,
read from its source. What they read from the data: the pictures, her figure
composed as the game lays its layers."""

import os
import re

import numpy as np

import gamereaders
import heroine_scene as HS
from check_panel import Pictures, blank, first_pixel, floor_line, from_game_source, panel_things, stamp
from shop_tags import TANK_LOOKS
from shelf import INGREDIENTS, MACHINE_LEVELS, MACHINE_OFFSET, ROOM_PIECES

AUDIO_SOURCE = os.path.join("heroine", "audio_system.cpp")
# The meter's case and its lamps, both in ICONS, drawn at the same place.
METER_CELLS = [("ICONS", (298, 343, 204, 322)), ("ICONS", (253, 298, 205, 323))]


def audio_meters(repository=None):
    """[(level, stand cut (left, right, top, bottom), meter offset (x, y))]
    from the game's source: the meter is drawn at the stand's corner plus
    the offset."""
    source = gamereaders.game_source(AUDIO_SOURCE, repository)
    stands = [tuple(cut) for cut, _, _ in gamereaders.read_table(source, "STANDS")]
    places = [tuple(at) for at in gamereaders.read_table(source, "METER_PLACES")]
    return [(level, cut, at) for level, (cut, at) in enumerate(zip(stands, places), 1)]


def check_meters(pics, meters, fault):
    """At every level the meter's case and lamps cover no visible pixel of
    the stand they stand beside."""
    for level, cut, (mx, my) in meters:
        stand = blank()
        # a corner well inside the screen, so nothing of either is cut off
        x, y = 300, 300
        stamp(stand, pics, "UPGRADES", cut, (x, y))
        meter = blank()
        for image, src in METER_CELLS:
            stamp(meter, pics, image, src, (x + mx, y + my))
        if (stand & meter).any():
            px, py = first_pixel(stand & meter)
            fault("the audio stand of level %d: its level meter covers %d of its pixels, first at (%d, %d) of the stand"
                  % (level, int((stand & meter).sum()), px - x, py - y))


HEROINE_SOURCE = os.path.join("heroine", "heroine.cpp")
FIGURE_SOURCE = os.path.join("heroine", "heroine_figure.cpp")
MACHINE_SOURCE = os.path.join("heroine", "machine.cpp")
# Her standing clips at those places: standing still and the machine's work.
STANDING_CLIPS = (0, 13)
_VEC2 = r"Vec2\{\s*(%s)\s*,\s*(%s)\s*\}" % (gamereaders._NUMBER, gamereaders._NUMBER)


def _vec2s(text):
    return [(gamereaders._number(x), gamereaders._number(y)) for x, y in re.findall(_VEC2, text)]


def her_box(repository=None):
    """(width, height) of her box, read from the game's source."""
    box = re.search(r"box = backend::Rect\{\s*0\s*,\s*0\s*,\s*(\d+)\s*,\s*(\d+)\s*\}",
                    gamereaders.game_source(FIGURE_SOURCE, repository))
    return int(box.group(1)), int(box.group(2))


def at_station(point, box):
    """The top-left corner of her box when she stands at a station point:
    she walks to it with her box's foot centred on it."""
    (x, y), (width, height) = point, box
    return (x - width / 2.0, y - height)


def heroine_places(repository=None):
    """{location: [(what, (x, y))]}: the top-left corner of her box where
    the game starts her in each location (any mode) and where she stands at
    the machine, read from its source."""
    source = gamereaders.game_source(HEROINE_SOURCE, repository)
    body = re.search(r"void CHeroine::Reset\(.*?\n\}", source, re.S).group(0)
    places = {}
    for case in re.finditer(r"case (\d+):(.*?)break;", body, re.S):
        loc = int(case.group(1))
        places[loc] = [("start", at) for at in _vec2s(case.group(2))]
    box = her_box(repository)
    machine = gamereaders.game_source(MACHINE_SOURCE, repository)
    (sx, sy), = _vec2s(re.search(r"m_stationPoint = (Vec2\{[^}]*\})", machine).group(1))
    for loc, (ox, oy) in enumerate(gamereaders.read_table(machine, "LOCATION_OFFSETS"), 1):
        places.setdefault(loc, []).append(("machine", at_station((sx + ox, sy + oy), box)))
    if not places or any(not p for p in places.values()):
        raise ValueError("no start places read")
    return places


TOOLS_SOURCE = os.path.join("heroine", "instrument_places.cpp")
PET_SOURCE = os.path.join("shopfloor", "pet.cpp")


def standing_places(repository=None):
    """{location: [(what, (x, y))]}: every place where she stands still in
    a shop, as the top-left corner of her box: where the game starts her, at
    the machine, and at the stations of the tools, the pet and the audio
    system, read from its source. (The tanks' stations lie far out on the
    floor.)"""
    places = heroine_places(repository)
    box = her_box(repository)
    tools = gamereaders.read_table(gamereaders.game_source(TOOLS_SOURCE, repository), "TOOL_PLACES")
    pets, = gamereaders.read_table(gamereaders.game_source(PET_SOURCE, repository), "PLACEMENTS")
    audio = gamereaders.read_table(gamereaders.game_source(AUDIO_SOURCE, repository), "LAYOUTS")
    for loc, (row, pet, layout) in enumerate(zip(tools, pets, audio), 1):
        stations = [(item[0], item[2]) for item in row] + [("pet", pet[1]), ("audio system", layout[0])]
        places.setdefault(loc, []).extend((what, at_station(point, box)) for what, point in stations)
    return places


# Her soles lie at least this many rows below the row where a room's floor
# starts: standing higher, her shoes stand on the skirting or the wall.
FOOT_ROOM = 2


def check_feet_on_floor(shape, places, floors, fault):
    """At every place where she stands still (`places`), the lowest row of
    her figure (`shape`, a mask of her canvas) lies FOOT_ROOM rows or more
    below the first row of the floor of that location's room (`floors`:
    location -> row, as floor_line finds it in the shipped picture)."""
    rows = np.nonzero(shape.any(axis=1))[0]
    if not len(rows):
        return
    sole = int(rows[-1]) - HS.ORIGIN[1]
    for loc, spots in sorted(places.items()):
        if loc not in floors:
            continue
        for what, (x, y) in spots:
            if y + sole < floors[loc] + FOOT_ROOM:
                fault("location %d: at her %s place (%d, %d) her soles (row %d) stand above the floor, which starts "
                      "at row %d" % (loc, what, x, y, y + sole, floors[loc]))


def figure(data, clips=STANDING_CLIPS):
    """What shows of her standing clips, laid on one mask of her canvas."""
    mask = np.zeros((HS.CANVAS[1], HS.CANVAS[0]), dtype=bool)
    for clip in clips:
        _, first, last, _, _ = HS.STANDING[clip]
        for frame in range(last - first + 1):
            mask |= np.asarray(HS.compose(data, 1, ("stand", clip), frame).getchannel("A")) >= 128
    return mask


def placed(shape, x, y):
    """Her figure (a mask of her canvas) on a screen mask, her box's
    top-left corner at (x, y)."""
    h, w = shape.shape
    her = blank()
    x0, y0 = int(round(x)) - HS.ORIGIN[0], int(round(y)) - HS.ORIGIN[1]
    l, t = max(0, x0), max(0, y0)
    part = shape[t - y0:min(h, 768 - y0), l - x0:min(w, 1024 - x0)]
    her[t:t + part.shape[0], l:l + part.shape[1]] = part
    return her


# Her standing clips while she waits at the machine: still and idle.
WAITING_CLIPS = (0, 1)


def check_ingredients_in_view(pics, shape, places, fault):
    """Standing at the machine (`shape`: her waiting clips on a mask of her
    canvas) she covers no pixel of an ingredient as the panel draws it in
    any state: its picture, its glow, its selection and charge signs and
    its charge clock."""
    ingredients = {name for name, *_ in INGREDIENTS}
    for loc, spots in sorted(places.items()):
        for what, (x, y) in spots:
            if what != "machine":
                continue
            her = placed(shape, x, y)
            for name, m in panel_things(pics, loc, 1):
                over = her & m
                if name in ingredients and over.any():
                    px, py = first_pixel(over)
                    fault("location %d: at the machine (%d, %d) the heroine covers %d pixels of the %s ingredient or "
                          "its markers, first at (%d, %d)" % (loc, x, y, int(over.sum()), name, px, py))


def check_name_boards(shape, places, features, fault):
    """At every place where the game starts her or stands her at the
    machine, her figure (`shape`, a mask of her canvas) covers no pixel of
    the board with the shop's name (`features`: location -> [(name, box)]
    painted into the room)."""
    for loc, spots in sorted(places.items()):
        boards = [box for name, box in features.get(loc, []) if name == "name board"]
        for what, (x, y) in spots:
            her = placed(shape, x, y)
            for bl, bt, br, bb in boards:
                over = her[bt:bb, bl:br]
                if over.any():
                    fault("location %d: at her %s place (%d, %d) the heroine covers %d pixels of the shop's name "
                          "board at %d, %d - %d, %d" % (loc, what, x, y, int(over.sum()), bl, bt, br, bb))


def framed(kind):
    """Whether a feature of the room is a framed opening or picture: a
    window or a painting (named after the fish it shows)."""
    return kind == "window" or kind.isupper()


def check_not_framed(shape, places, features, fault):
    """At every place where the game starts her or stands her at the
    machine, her figure does not lie between the sides of a window or
    painting behind her (`features`: location -> [(kind, box)]): framed
    that way she reads as a portrait on the wall, not a person in the
    room."""
    for loc, spots in sorted(places.items()):
        frames = [box for kind, box in features.get(loc, []) if framed(kind)]
        for what, (x, y) in spots:
            ys, xs = np.nonzero(placed(shape, x, y))
            if not len(xs):
                continue
            for fl, ft, fr, fb in frames:
                if fl <= xs.min() and xs.max() < fr and ys.min() < fb and ys.max() >= ft:
                    fault("location %d: at her %s place (%d, %d) the heroine stands framed by the window or painting "
                          "at %d, %d - %d, %d" % (loc, what, x, y, fl, ft, fr, fb))
                elif ((xs >= fl) & (xs < fr) & (ys >= ft) & (ys < fb)).any():
                    # half hidden by her, its frame pokes out beside her
                    fault("location %d: at her %s place (%d, %d) the heroine hides part of the window or painting "
                          "at %d, %d - %d, %d" % (loc, what, x, y, fl, ft, fr, fb))


# The cells of the stone and rock grounds in AQUARIUM_INTERIORS (left,
# right, top, bottom), two looks each; an ink pixel is darker than INK_MAX
# in every channel and belongs to the mound's outline only within
# OUTLINE_ROOM pixels of where the picture ends.
GROUND_CELLS = {"STONE": [(285, 512, 145, 219), (285, 512, 216, 290)],
                "ROCK": [(285, 512, 287, 360), (285, 512, 359, 432)]}
INK_MAX, OUTLINE_ROOM = 70, 3


def check_ground_outlines(pics, fault):
    """A stone or rock ground shows one outline, round its mound: no ink
    line crosses the pile inside it."""
    from PIL import Image
    rgba = np.asarray(Image.open(pics.paths["AQUARIUM_INTERIORS"]).convert("RGBA")).astype(int)
    for kind, cells in GROUND_CELLS.items():
        for l, r, t, b in cells:
            cell = rgba[t:b, l:r]
            solid = cell[..., 3] >= 128
            # pixels more than OUTLINE_ROOM from any clear pixel or the cell's edge
            inner = np.pad(solid, OUTLINE_ROOM, constant_values=False)
            for _ in range(OUTLINE_ROOM):
                inner = inner[1:-1, 1:-1] & inner[:-2, 1:-1] & inner[2:, 1:-1] & inner[1:-1, :-2] & inner[1:-1, 2:]
                inner = np.pad(inner, 1, constant_values=False)
            inner = inner[OUTLINE_ROOM:-OUTLINE_ROOM, OUTLINE_ROOM:-OUTLINE_ROOM]
            ink = inner & (cell[..., :3].max(axis=-1) < INK_MAX)
            if ink.any():
                ys, xs = np.nonzero(ink)
                fault("AQUARIUM_INTERIORS: the %s ground at %d-%d x %d-%d has %d ink pixels inside its mound, "
                      "first at (%d, %d)" % (kind, l, r, t, b, int(ink.sum()), xs[0] + l, ys[0] + t))


# A room pixel this far (summed over the channels) from the middle colour of
# its row is something painted on the wall, not the wall; the machine's
# support is looked for within SUPPORT_REACH columns of a column this many
# columns inside the body's sides.
WALL_APART, SUPPORT_INSET, SUPPORT_REACH = 60, 4, 6


def check_machine_stands(pics, fault):
    """Under the machine's body, at every level and location, the room
    picture shows something from the body's lowest row down to the wall's
    foot, at both of the body's sides: the machine stands, it does not hang
    on the bare wall."""
    from PIL import Image
    for loc, (ox, oy) in sorted(MACHINE_OFFSET.items()):
        image = "LOCATION_%d" % loc
        if image not in pics.paths:
            continue
        room = np.asarray(Image.open(pics.paths[image]).convert("RGB")).astype(int)
        wall = np.median(room, axis=1)
        painted = np.abs(room - wall[:, None, :]).sum(axis=2) > WALL_APART
        foot = floor_line(pics, loc)
        for level, (body, at, *_) in sorted(MACHINE_LEVELS.items()):
            m = blank()
            stamp(m, pics, "UPGRADES", body, (at[0] + ox, at[1] + oy))
            ys, xs = np.nonzero(m)
            bottom = int(ys.max())
            for side, x in (("left", int(xs.min()) + SUPPORT_INSET), ("right", int(xs.max()) - SUPPORT_INSET)):
                near = painted[:, x - SUPPORT_REACH:x + SUPPORT_REACH + 1].any(axis=1)
                bare = [y for y in range(bottom + 1, foot) if not near[y]]
                if bare:
                    fault("location %d: the machine of level %d hangs on the bare wall: under its %s side (x %d) "
                          "the room shows the wall in %d rows between its foot at y %d and the floor at %d, "
                          "first at y %d" % (loc, level, side, x, len(bare), bottom, foot, bare[0]))


BUBBLE_SOURCE = os.path.join("shopfloor", "request_bubble.cpp")
_OFFSET = r"\s*([-+]\s*[\d.]+)f?"


def wish_cards(repository=None):
    """{location: (left, top, right, bottom)}: the screen box that the pet's
    wish card covers, at its full size, above the bowl of every level, read
    from the game's source: the bowl's place and each level's shift, the
    point the wish is raised at from the bowl's picture, and the card's body,
    drawn centred at its offset from that point."""
    pet = gamereaders.game_source(PET_SOURCE, repository)
    placements, = gamereaders.read_table(pet, "PLACEMENTS")
    pictures, = gamereaders.read_table(pet, "LEVEL_PICTURES")
    bases = [tuple(row[0]) for row in placements]
    shifts = [(row[4], row[5]) for row in pictures]
    raised = re.search(r"m_bubble\.SetRequest\([^;]*?picture\.x%s\s*,\s*picture\.y%s\s*\)" % (_OFFSET, _OFFSET), pet)
    if raised is None:
        raise ValueError("no place the wish is raised at")
    ax, ay = (gamereaders._number(v) for v in raised.groups())
    bubble = gamereaders.game_source(BUBBLE_SOURCE, repository)
    size = gamereaders.read_table(bubble, "SINGLE_SIZE")
    body_x, (l, t, r, b) = size[0], size[1]
    rise = re.search(r"RISE_TARGET\s*=\s*(%s)\s*;" % gamereaders._NUMBER, bubble)
    if rise is None:
        raise ValueError("no height the card opens at")
    rise = gamereaders._number(rise.group(1))
    cards = {}
    for loc, (bx, by) in enumerate(bases, 1):
        boxes = []
        for dx, dy in shifts:
            cx, cy = bx + dx + ax + body_x, by + dy + ay + rise
            boxes.append((cx - (r - l) / 2.0, cy - (b - t) / 2.0, cx + (r - l) / 2.0, cy + (b - t) / 2.0))
        cards[loc] = (int(np.floor(min(q[0] for q in boxes))), int(np.floor(min(q[1] for q in boxes))),
                      int(np.ceil(max(q[2] for q in boxes))), int(np.ceil(max(q[3] for q in boxes))))
    if not cards:
        raise ValueError("no pet places read")
    return cards


# The wall round the wish card stays bare this far past its box: a frame's
# edge right beside the card reads as the card's own.
CARD_MARGIN = 4
# The pictures of each room that the game draws whole or in wide strips
# (image, source (left, right, top, bottom), place): each is judged against
# the middle colour of its own rows. The smaller pieces (ROOM_PIECES, the
# masks over the waves among them) against the room's.
ROOM_LAYERS = {
    1: [("LOCATION_1", (0, 1024, 0, 768), (0, 0)), ("LOCATION_UPDATES_1", (0, 1024, 400, 960), (0, 208))],
    2: [("LOCATION_2", (0, 1024, 0, 768), (0, 0)), ("LOCATION_UPDATES_1", (0, 1024, 101, 358), (0, 0))],
    3: [("LOCATION_3", (0, 1024, 0, 768), (0, 0))],
}


def laid(pics, image, src, at):
    """An RGBA screen array with the cut `src` of `image` laid at `at`,
    clear elsewhere."""
    from PIL import Image
    l, r, t, b = src
    part = np.asarray(Image.open(pics.paths[image]).convert("RGBA")).astype(int)[t:b, l:r]
    out = np.zeros((768, 1024, 4), int)
    x, y = at
    h, w = part.shape[:2]
    x0, y0, x1, y1 = max(0, x), max(0, y), min(1024, x + w), min(768, y + h)
    if x0 < x1 and y0 < y1:
        out[y0:y1, x0:x1] = part[y0 - y:y1 - y, x0 - x:x1 - x]
    return out


# The seams between a wall's boards run down it two pixels wide: only a run
# of this many pixels apart from the wall along a row is a decoration.
DECORATION_RUN = 5


def wide_runs(apart):
    """The pixels of `apart` (a mask) that lie in a run of DECORATION_RUN
    or more along their row."""
    n = DECORATION_RUN
    starts = apart[:, :apart.shape[1] - n + 1].copy()
    for k in range(1, n):
        starts &= apart[:, k:apart.shape[1] - n + 1 + k]
    out = np.zeros_like(apart)
    for k in range(n):
        out[:, k:apart.shape[1] - n + 1 + k] |= starts
    return out


def check_wish_cards(pics, cards, pieces, fault):
    """Behind the pet's wish card (`cards`, as wish_cards gives them) and
    CARD_MARGIN round it, every row of wall shows the bare wall, in the room
    picture, in its renovated strips and in every piece the room lays over
    them at any decoration level (`pieces`: location -> [(image, src, at)]):
    a window, painting or shelf behind it makes the card read as floating
    over it. A pixel differs from the wall by WALL_APART or more, as
    check_machine_stands tells them apart, in a run of DECORATION_RUN along
    its row; rows of the floor do not count."""
    for loc, (l, t, r, b) in sorted(cards.items()):
        layers = ROOM_LAYERS.get(loc, [])
        if not layers or any(image not in pics.paths for image, _, _ in layers):
            continue
        foot = floor_line(pics, loc)
        box = (slice(max(0, t - CARD_MARGIN), min(foot, b + CARD_MARGIN)), slice(max(0, l - CARD_MARGIN), min(1024, r + CARD_MARGIN)))
        room_wall = None
        things = []
        for image, src, at in layers:
            layer = laid(pics, image, src, at)
            shown = layer[..., 3] >= 128
            wall = np.zeros((768, 3))
            rows = shown.any(axis=1)
            wall[rows] = np.median(layer[rows][..., :3], axis=1)
            if room_wall is None:
                room_wall = wall
            things.append(("%s" % image, layer, shown, wall))
        for image, src, at in pieces.get(loc, []):
            if image not in pics.paths:
                continue
            layer = laid(pics, image, src, at)
            things.append(("piece %s %d-%d x %d-%d at (%d, %d)" % ((image,) + tuple(src) + tuple(at)), layer,
                           layer[..., 3] >= 128, room_wall))
        for name, layer, shown, wall in things:
            apart = wide_runs(np.abs(layer[..., :3] - wall[:, None, :]).sum(axis=2) >= WALL_APART)
            bad = np.zeros_like(shown)
            bad[box] = (shown & apart)[box]
            if bad.any():
                ys, xs = np.nonzero(bad)
                fault("location %d: %s shows %d pixels of a wall decoration behind the pet's wish card at %d, %d - "
                      "%d, %d, first at (%d, %d)" % (loc, name, int(bad.sum()), l, t, r, b, xs[0], ys[0]))


LOOK_SOURCE = os.path.join("shopfloor", "aquarium_look.cpp")
_INT = r"(-?\d+)"
_CLOUD_CLIP = (r'AddSheetClip\(workCloud, "WORK_CLOUD", %s, %s, \w+, \{%s, %s, %s, %s, \{%s, %s\}, \{%s, %s\}, %s, %s'
               % ((_INT,) * 12))


def work_cloud(repository=None):
    """(offset from her box, cell size, origin, last cell (column, row),
    rows) of the cloud of her long work, and the height of the tank station
    below the tank's corner and her box (width, height), from the game's
    source."""
    figure = gamereaders.game_source(FIGURE_SOURCE, repository)
    v = [int(n) for n in re.search(_CLOUD_CLIP, figure).groups()]
    box = re.search(r"box = backend::Rect\{\s*0\s*,\s*0\s*,\s*(\d+)\s*,\s*(\d+)\s*\}", figure)
    look = gamereaders.game_source(LOOK_SOURCE, repository)
    below = re.search(r"stationPoint = \{x \+ [^,]*/ 2\.0f, y \+ ([\d.]+)f?\}", look)
    return ((v[0], v[1]), (v[2], v[3]), (v[4], v[5]), (v[8], v[9]), v[11], float(below.group(1)),
            (int(box.group(1)), int(box.group(2))))


def check_work_cloud(pics, cloud, looks, fault):
    """At every tank look, every frame of her long work's cloud, laid where
    the game draws it while she stands at the tank, shows only over the
    tank's glass below the ink line that closes its rim."""
    from PIL import Image
    (dx, dy), (cw, ch), (ox, oy), (last_col, last_row), rows, below, (bw, bh) = cloud
    frames = [(c, r) for c in range(last_col + 1) for r in range(rows) if (c, r) <= (last_col, last_row)]
    shows = pics.shows("WORK_CLOUD")
    for look, ((image, (l, r, t, b)), _, _) in sorted(looks.items()):
        tank = np.asarray(Image.open(pics.paths[image]).convert("RGBA")).astype(int)[t:b, l:r]
        solid = tank[..., 3] >= 128
        ink = solid & (tank[..., :3].max(axis=-1) < INK_MAX)
        # per column the first row of glass: below the first ink row under the tank's top
        glass = np.full(r - l, b - t)
        for x in range(r - l):
            tops = np.nonzero(solid[:, x])[0]
            if len(tops):
                lines = np.nonzero(ink[tops[0]:, x])[0]
                lines = lines[lines > 0]
                glass[x] = tops[0] + (lines[0] + 1 if len(lines) else 0)
        # her box stands on the station point: the tank's middle, `below` under its top
        x0 = int(round((r - l) / 2.0 - bw / 2.0)) + dx
        y0 = int(round(below - bh)) + dy
        bad = 0
        first = None
        for c, row in frames:
            part = shows[oy + row * ch:oy + row * ch + ch, ox + c * cw:ox + c * cw + cw]
            for y, x in zip(*np.nonzero(part)):
                tx, ty = x0 + x, y0 + y
                if not (0 <= tx < r - l and glass[tx] <= ty < b - t and solid[ty, tx]):
                    bad += 1
                    first = first or (c, row, x, y)
        if bad:
            fault("the work cloud at tank look %d (%s) shows %d pixels off the tank's glass, over her or the rim; "
                  "first in cell (%d, %d) at (%d, %d)" % ((look, image, bad) + first))


def check(data, fault, repository=None, features=None):
    try:
        pics = Pictures(data)
    except OSError:
        return  # the main check reports an unreadable file
    if not {"UPGRADES", "ICONS", "AQUARIUM_INTERIORS"} <= set(pics.paths):
        return  # reported as missing by the main check
    check_ground_outlines(pics, fault)
    check_machine_stands(pics, fault)
    if {"WORK_CLOUD"} <= set(pics.paths):
        cloud = from_game_source(fault, lambda: work_cloud(repository), FIGURE_SOURCE, "the work cloud's place")
        if cloud is not None:
            check_work_cloud(pics, cloud, TANK_LOOKS, fault)
    cards = from_game_source(fault, lambda: wish_cards(repository), PET_SOURCE, "the pet's wish card's place")
    if cards is not None:
        check_wish_cards(pics, cards, {loc: list(ROOM_PIECES[loc]) for loc in ROOM_PIECES}, fault)
    meters = from_game_source(fault, lambda: audio_meters(repository), AUDIO_SOURCE, "the audio meters' places")
    if meters is not None:
        check_meters(pics, meters, fault)
    if features is None:
        return
    places = from_game_source(fault, lambda: heroine_places(repository), HEROINE_SOURCE, "her places")
    if places is None:
        return
    root = os.path.dirname(os.path.dirname(os.path.abspath(data)))
    shape = figure(HS.Data(root))
    check_name_boards(shape, places, features, fault)
    check_not_framed(shape, places, features, fault)
    check_ingredients_in_view(pics, figure(HS.Data(root), WAITING_CLIPS), places, fault)
    standing = from_game_source(fault, lambda: standing_places(repository), TOOLS_SOURCE, "her stations")
    if standing is not None:
        floors = {loc: floor_line(pics, loc) for loc in standing if "LOCATION_%d" % loc in pics.paths}
        check_feet_on_floor(shape, standing, floors, fault)
