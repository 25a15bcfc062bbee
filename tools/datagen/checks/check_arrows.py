"""The data check's rule for the training's arrows over the ingredient shelf:
laid where the game lays them for every tip (the tip table and the shelf's
places read from the game's source), bobbing along their direction, the
arrows leave every ingredient picture mostly in view, the one they name and
the ones they pass over on the way to it.

check_data.py runs it; check_arrows_test.py tries it on a planted fault and
on the shipped pictures."""

import os

import numpy as np
from PIL import Image

import gamereaders

ARROW_IMAGE = "UPGRADES"
SHELF_IMAGE = "ITEMS"
# The arrow's cell (left, top, right, bottom) and its bob along its
# direction, both ways, in the game's source.
HINT_SOURCE = "game/hint_manager.cpp"
TIPS_SOURCE = "game/training_script.cpp"
PLACES_SOURCE = "heroine/instrument_places.cpp"
DIRECTIONS = {"RIGHT": (1, 0), "LEFT": (-1, 0), "DOWN": (0, 1), "UP": (0, -1)}
# The training's steps from this one on play in location 2 (TIPS index).
SECOND_TRAINING_FROM = 26
# At most this share of an ingredient's opaque pixels may lie under an arrow
# (at any point of its bob): a player must still see what it is.
MAX_COVERED = 0.5


def arrow_cell(source):
    return tuple(gamereaders.read_constant(source, n) for n in ("ARROW_LEFT", "ARROW_TOP", "ARROW_RIGHT",
                                                                  "ARROW_BOTTOM"))


def laid_arrow(alpha, point, direction):
    """The arrow's opaque plane turned as the game turns it, and its top-left
    corner on the screen: the picture points left, the middle of its left
    edge is the tip. An arrow right of its point lies unturned left of it,
    one left of it is turned half round; one below its point is turned a
    quarter clockwise and lies under it, one above it a quarter the other
    way."""
    h, w = alpha.shape
    x, y = point
    if direction == (1, 0):
        return alpha, (x - w, y - h / 2)
    if direction == (-1, 0):
        return alpha[::-1, ::-1], (x, y - h / 2)
    if direction == (0, 1):
        return np.rot90(alpha, -1), (x - h / 2, y)
    return np.rot90(alpha, 1), (x - h / 2, y - w)


def covered_shares(arrow_alpha, tips, places, offsets, shelf, bob):
    """[(tip, ingredient, share of its opaque pixels under the arrow at the
    worst point of the bob)] for every arrow of every tip over the shelf."""
    out = []
    for index, (tip, arrows) in enumerate(tips):
        dx, dy = offsets[1 if index >= SECOND_TRAINING_FROM else 0]
        for point, direction in arrows:
            plane, (ax, ay) = laid_arrow(arrow_alpha, point, direction)
            for kind, (l, r, t, b), (px, py) in places:
                item = shelf[t:b, l:r] > 128
                if not item.any():
                    continue
                worst = 0.0
                for step in range(-bob, bob + 1):
                    # the arrow's plane in the ingredient's picture
                    ox = int(round(ax + step * direction[0] - (px + dx)))
                    oy = int(round(ay + step * direction[1] - (py + dy)))
                    under = np.zeros(item.shape, bool)
                    y0, y1 = max(0, oy), min(item.shape[0], oy + plane.shape[0])
                    x0, x1 = max(0, ox), min(item.shape[1], ox + plane.shape[1])
                    if y0 < y1 and x0 < x1:
                        under[y0:y1, x0:x1] = plane[y0 - oy:y1 - oy, x0 - ox:x1 - ox] > 128
                    worst = max(worst, float((under & item).sum()) / item.sum())
                if worst > 0:
                    out.append((tip, kind, worst))
    return out


def read_game(repository=None):
    """The arrow's cell and bob, the tips' arrows and the shelf's places and
    offsets by location, from the game's source."""
    hint = gamereaders.game_source(HINT_SOURCE, repository)
    tips = []
    for row in gamereaders.read_table(gamereaders.game_source(TIPS_SOURCE, repository), "TIPS"):
        arrows = [(tuple(row[k]), DIRECTIONS[row[k + 1]]) for k in (1, 3) if row[k + 1] in DIRECTIONS]
        tips.append((row[0], arrows))
    places_source = gamereaders.game_source(PLACES_SOURCE, repository)
    places = [(row[0], tuple(row[5]), tuple(row[6]))
              for row in gamereaders.read_table(places_source, "INGREDIENT_PLACES")]
    offsets = [tuple(o) for o in gamereaders.read_table(places_source, "INGREDIENT_OFFSETS")]
    return arrow_cell(hint), int(gamereaders.read_constant(hint, "ARROW_BOB")), tips, places, offsets


def check(images, fault, repository=None):
    """`images`: {image id: path of its picture}."""
    try:
        cell, bob, tips, places, offsets = read_game(repository)
    except (OSError, ValueError, TypeError, IndexError) as e:
        fault("%s: cannot read the hint arrows and the ingredient shelf (%s)" % (HINT_SOURCE, e))
        return
    l, t, r, b = cell
    arrow = np.asarray(Image.open(images[ARROW_IMAGE]).convert("RGBA"))[t:b, l:r, 3]
    shelf = np.asarray(Image.open(images[SHELF_IMAGE]).convert("RGBA"))[..., 3]
    for tip, kind, share in covered_shares(arrow, tips, places, offsets, shelf, bob):
        if share > MAX_COVERED:
            fault("%s: the arrow of %s covers %.0f%% of %s on the ingredient shelf (at most %.0f%%): "
                  "it hides what it points past or at" % (ARROW_IMAGE, tip, share * 100, kind, MAX_COVERED * 100))


def image_paths(root, images):
    return {k: os.path.join(root, images[k][1]) for k in (ARROW_IMAGE, SHELF_IMAGE)}
