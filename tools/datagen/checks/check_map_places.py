"""The map's places as the game is built with them: the points and marks' cells
read from the game's source, a dot under every point, and check_map, which
runs every map rule."""

import math
import os

import numpy as np
from PIL import Image

import gamereaders
from common import PAL
import map_screen
import map_art as MA
from check_map_marks import (check_map_current, check_map_edges, check_map_layout, check_map_levels,
                             check_map_marker_foot, check_map_marker_ground, check_map_marks, check_map_played,
                             check_map_ring,
                             check_map_ring_pulse, map_dots_seen, mark_centre,
                             marker_frames)
from check_map_routes import (check_map_foot, check_map_harbour, check_map_inland, check_map_lands, check_map_routes,
                              check_map_strands)


# --- the map's places as the game is built with them ---------------------------

# The game's source whose tables place the map's marks: one point per story
# level, the marks' cells in ITEMS and the ring's cell on the marker's sheet;
# and the one that draws the ring, with the radius it reads its picture at.
GUI_SOURCE = os.path.join("game", "game_session_gui.cpp")
HUD_SOURCE = os.path.join("game", "game_session_hud.cpp")
MAP_LEVELS = 45
LOCATION_FIRSTS = (0, 15, 30)


def game_map(repository=None):
    """The map's tables read from the game's source in `repository`
    (default: the one this check belongs to): the (x, y) of every level's
    point, and the small and the large mark's cells in ITEMS as (left, top,
    right, bottom). ValueError when a table is missing or not as the map
    needs it."""
    source = gamereaders.game_source(GUI_SOURCE, repository)
    points = gamereaders.read_table(source, "MAP_POINTS")
    if not points or len(points) != MAP_LEVELS or not all(
            isinstance(p, list) and len(p) == 2 and all(isinstance(v, (int, float)) for v in p) for p in points):
        raise ValueError("MAP_POINTS must hold %d points (x, y)" % MAP_LEVELS)
    cells = {row[0]: row[1:] for row in gamereaders.read_table(source, "IMAGES") or []
             if isinstance(row, list) and row}
    marks = []
    for name in ("IMG_MAP_MARK", "IMG_MAP_MARK_LARGE"):
        row = cells.get(name)
        if not row or row[0] != "ITEMS" or len(row) < 5:
            raise ValueError("IMAGES must cut %s from ITEMS" % name)
        left, right, top, bottom = row[1:5]
        marks.append((left, top, right, bottom))
    return [tuple(p) for p in points], marks[0], marks[1]


def game_map_ring(repository=None):
    """The ring's cell on the marker's sheet as (left, top, right, bottom)
    and the radius the game reads its stroke at, from the game's source in
    `repository`. ValueError when either is missing."""
    cells = {row[0]: row[1:] for row in gamereaders.read_table(gamereaders.game_source(GUI_SOURCE, repository),
                                                               "IMAGES") or [] if isinstance(row, list) and row}
    row = cells.get("IMG_MAP_RING")
    if not row or row[0] != "PELKA_MAP" or len(row) < 5:
        raise ValueError("IMAGES must cut IMG_MAP_RING from PELKA_MAP")
    hud = gamereaders.game_source(HUD_SOURCE, repository)
    radius = gamereaders.read_constant(hud, "RING_PICTURE_RADIUS")
    if not isinstance(radius, (int, float)) or radius <= 0:
        raise ValueError("RING_PICTURE_RADIUS must be a radius")
    pulse = [gamereaders.read_constant(hud, name) for name in ("RING_FIRST_RADIUS", "RING_LAST_ALPHA")]
    if not all(isinstance(v, (int, float)) for v in pulse):
        raise ValueError("RING_FIRST_RADIUS and RING_LAST_ALPHA must be numbers")
    left, right, top, bottom = row[1:5]
    return (left, top, right, bottom), radius, pulse


# The colours the map picture draws a level's dot in: its fill, and the rim
# round it.
DOT_FILLS = [PAL["white"], PAL["coral"]]
DOT_RIMS = [MA.DOT_RIM]
DOT_TOLERANCE = 40
# Of sixteen rays from a dot's middle, at least this many meet its rim
# within DOT_REACH pixels (a path leaving the dot hides a few).
DOT_RAYS, DOT_REACH = 8, 7


def dot_drawn(px, centre):
    """Whether the map picture (an RGB array) draws a level's dot at
    `centre`: a light fill there with its dark rim around it."""
    h, w = px.shape[:2]
    cx, cy = centre

    def near(p, colours):
        return min(np.abs(p - np.array(c)).max() for c in colours) <= DOT_TOLERANCE
    x, y = int(round(cx)), int(round(cy))
    if not (0 <= x < w and 0 <= y < h) or not near(px[y, x], DOT_FILLS):
        return False
    hits = 0
    for k in range(16):
        a = k * math.pi / 8
        for r in range(1, DOT_REACH + 1):
            x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
            if 0 <= x < w and 0 <= y < h and near(px[y, x], DOT_RIMS):
                hits += 1
                break
    return hits >= DOT_RAYS


def check_map_points(picture, points, small, fault):
    """Every level's mark lands on a dot of the map picture: where the game
    lays a passed level's small mark, the picture draws that level's dot
    under the mark's middle."""
    px = np.asarray(picture.convert("RGB")).astype(int)
    ox, oy = mark_centre(small)
    for k, (x, y) in enumerate(points, 1):
        if not dot_drawn(px, (x + ox, y + oy)):
            fault("MAP: the game marks level %d at (%d, %d), where the map picture draws no dot"
                  % (k, x + ox, y + oy))


def check_map(data, fault, repository=None):
    """The map's rules on the shipped pictures, at the places the game's
    tables give (`repository`: the game's source tree, default the one this
    check belongs to)."""
    try:
        points, mark_cell, large_cell = game_map(repository)
        ring_cell, ring_radius, ring_pulse = game_map_ring(repository)
    except (OSError, ValueError) as e:
        fault("%s: cannot read the map's points, marks and ring (%s)" % (GUI_SOURCE, e))
        return
    pictures = {}
    for name in ("map.png", "items.png", "pelka_map.png"):
        try:
            pictures[name] = Image.open(os.path.join(data, "Images", name))
            pictures[name].load()
        except OSError as e:
            fault("MAP: cannot read Images/%s (%s): the map is not checked" % (name, e.strerror or e))
    if len(pictures) < 3:
        return
    picture = pictures["map.png"]
    items = pictures["items.png"].convert("RGBA")
    small, large = items.crop(mark_cell), items.crop(large_cell)
    frames = marker_frames(pictures["pelka_map.png"].convert("RGBA"))
    check_map_points(picture, points, small, fault)
    dots = map_dots_seen(picture, points, small)
    check_map_layout(dots, map_screen.map_label_boxes(), fault)
    check_map_edges(picture, fault)
    check_map_lands(picture, dots, fault)
    check_map_marks(small, large, points, LOCATION_FIRSTS, fault)
    check_map_current(small, large, points, LOCATION_FIRSTS, fault)
    check_map_played(picture, small, large, points, LOCATION_FIRSTS, fault)
    check_map_levels(picture, small, large, frames, points, LOCATION_FIRSTS, fault)
    check_map_marker_ground(picture, frames, points, fault)
    check_map_ring(pictures["pelka_map.png"].convert("RGBA"), ring_cell, ring_radius, fault)
    check_map_ring_pulse(ring_pulse[0], ring_pulse[1], fault)
    check_map_marker_foot(picture, small, large, frames, dots, fault)
    check_map_strands(picture, dots, fault)
    check_map_routes(picture, dots, fault)
    check_map_inland(picture, dots, fault)
    check_map_foot(picture, dots, fault)
    check_map_harbour(picture, fault)
