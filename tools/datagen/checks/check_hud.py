"""The data check's rules for the play HUD. The game places its texts at
fixed points, some above the screen's top edge, so font 1's cells must hold
their letters low enough to show and high enough to stay on the panel behind
them; the left panel holds its texts on its body, clear of its rim and of
the goal bar, shows no rim at the window's left edge, and its goal bar
stopped at the need mark ends round; the top-right corner shows the pause
sign at rest, inside the screen; the closed sign and the buttons' captions
stand out from their pictures and lie on the time frame's track, inside its
rim, with the full time bar, where the game's source places them; the
buttons are the menu's green in hue and brightness; the pieces at the
screen's top, left and right edges run on past them, with no frame line or
rounded corner cut by an edge. check_data.py runs them; check_hud_test.py
tries them on a font whose letters fill their cells, on a left panel that
starts at the window's edge and a goal bar across its cell, on a corner
frame that covers the sign, on a see-through time frame, on a button
with a hole under its caption, on time frames too short or too narrow for
their sign and bar, on buttons of other greens and on pieces whose rims
meet the edges."""

import colorsys
import os
import struct
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageDraw

import gamereaders
import scene_text

# text id (None: the digits of a number), top-left y, glyph scale, and the
# rows its letters must keep to: the screen's top edge and the bottom of the
# picture behind the text (the left panel ends at 99, the time frame at 32).
HUD_TEXTS = [
    (None, 41, 1.0, 99),            # the cash
    (None, 32, 1.0, 99),            # the story level
    ("CASH", 75, 0.7, 99),
    ("LEVEL", 63, 0.7, 99),
    ("MENU_NORMAL", -6, 0.7, 99),
    ("MENU_EXPERT", -6, 0.7, 99),
    ("CLOSED", -8, 1.0, 32),
]


def glyph_rows(data, el):
    """Per character of a FontFi font: the first and last row of its cell
    that hold any letter, or None for an empty cell."""
    height = int(el.get("height", "0"))
    width = int(el.get("max_length", "0"))
    with open(os.path.join(data, el.get("symbols_path", "")), "rb") as f:
        chars = f.read()[3:].decode("utf-8")
    with open(os.path.join(data, el.get("data_path", "")), "rb") as f:
        raw = f.read()
    words = struct.unpack("<%dI" % (len(raw) // 4), raw)
    alpha = np.asarray(Image.open(os.path.join(data, el.get("path", ""))).convert("RGBA"))[:, :, 3]
    rows = {}
    skip = 0
    for ch, word in zip(chars, words):
        w, strip_x = word >> 16, word & 0xFFFF
        # a glyph that would reach a row's end starts the next row
        if (strip_x + skip + w) // width > (strip_x + skip) // width:
            skip += width - ((strip_x + skip) % width)
        left = (strip_x + skip) % width
        top = height * ((strip_x + skip) // width)
        ys = np.nonzero(alpha[top:top + height, left:left + w].max(axis=1) > 0)[0]
        rows[ch] = (int(ys.min()), int(ys.max())) if len(ys) else None
    return rows


def outline_colour(data, el):
    """The colour of a FontFi font's outline: the commonest opaque colour of
    its picture that is not its letters' white; None for a font without
    one."""
    px = np.asarray(Image.open(os.path.join(data, el.get("path", ""))).convert("RGBA")).reshape(-1, 4)
    ring = px[(px[:, 3] == 255) & (px[:, :3].min(axis=1) < 200)][:, :3]
    if not len(ring):
        return None
    colours, counts = np.unique(ring, axis=0, return_counts=True)
    return tuple(int(c) for c in colours[counts.argmax()])


def check(data, texts, fault):
    try:
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
    except (OSError, ET.ParseError):
        return  # the main check reports an unreadable file
    images = {el.get("id"): el.get("path", "") for el in root.iter("Image")}
    check_corner(data, images, fault)
    check_readable(data, images, texts, fault)
    check_frame(data, images, texts, fault)
    check_button_greens(data, images, fault)
    check_left(data, images, texts, fault)
    check_edges(data, images, fault)
    fonts = [el for el in root.iter() if el.tag in ("Font", "FontFi")]
    if len(fonts) < 2 or fonts[1].tag != "FontFi":
        return  # the main check reports the font list
    try:
        rows = glyph_rows(data, fonts[1])
    except (OSError, ValueError, struct.error):
        fault("%s: font 1 cannot be read" % fonts[1].get("path"))
        return
    for tid, y, scale, bottom in HUD_TEXTS:
        text = "0123456789" if tid is None else texts.get(tid, "")
        spans = [rows[ch] for ch in text if rows.get(ch)]
        if not spans:
            continue
        top = y + scale * min(s[0] for s in spans)
        low = y + scale * (max(s[1] for s in spans) + 1)
        if top < 0 or low > bottom:
            fault("%s: the HUD text %s at y %d shows from y %.1f to %.1f, outside 0 to %d"
                  % (fonts[1].get("path"), tid or "of digits", y, top, low, bottom))


# The top-right corner of the HUD: the pause button has only a hover
# picture, so its sign at rest is the corner picture's, and the frame drawn
# over the corner must leave it in view. Atlas cells (left, right, top,
# bottom) and where the game draws them.
CORNER = ("GUI", (301, 408, 0, 74), (917, 0))
CORNER_FRAME = ("ICONS", (345, 475, 423, 511), (913, -15))
PAUSE_HOVER = (938, 0, 89, 70)  # x, y, width, height on the screen
SCREEN_WIDTH = 1024


def corner_layers(data, images):
    """The corner and its frame as alpha planes laid on the screen's top-right
    strip, x 900 to 1024 (None when a picture is missing)."""
    planes = []
    for rid, (l, r, t, b), (x, y) in (CORNER, CORNER_FRAME):
        if rid not in images or not os.path.isfile(os.path.join(data, images[rid])):
            return None
        cell = np.asarray(Image.open(os.path.join(data, images[rid])).convert("RGBA"))[t:b, l:r, 3]
        plane = np.zeros((120, 200), dtype=np.uint8)  # rows -30..89, columns 900..1099
        plane[y + 30:y + 30 + (b - t), x - 900:x - 900 + (r - l)] = cell
        planes.append(plane)
    return planes


def check_corner(data, images, fault):
    """images: Image id -> path below the data folder."""
    planes = corner_layers(data, images)
    if planes is None:
        return
    corner, frame = planes
    off = SCREEN_WIDTH - 900
    for name, plane in (("corner", corner), ("frame", frame)):
        if np.count_nonzero(plane[:, off:]):
            fault("the HUD %s picture is painted past the screen's right edge" % name)
    x, y, w, h = PAUSE_HOVER
    cx, cy = x - 900 + w // 2, y + 30 + h // 2
    sign = corner[cy - 10:cy + 10, cx - 10:cx + 10]
    if np.count_nonzero(sign) < sign.size or np.count_nonzero(frame[cy - 10:cy + 10, cx - 10:cx + 10]):
        fault("the pause sign does not show at rest: the HUD corner must show it at the middle of "
              "the pause button and the frame over it must leave it clear")


# Texts of font 1 drawn on "GUI" pictures, each with its colour: the closed
# sign on the time frame (drawn at (394, 0); the time bar has run empty when
# the sign shows), and the white captions of the session's buttons on their
# picture and its hover picture. A caption is centred on its button; the
# button is placed at (0, 0) here.
TIME_FRAME = ((92, 439, 475, 513), (394, 0))
CLOSED_SIGN = ("CLOSED", (255, 255, 136), 575, -8, 1.0)
BUTTON_CELLS = ((0, 235, 86, 151), (0, 235, 226, 294))
BUTTON_CAPTIONS = ("RESUME", "SAVE_AND_EXIT", "OK", "TRY_AGAIN", "FINISH", "BUY", "SKIP", "PLAY",
                   "FISH_PERSON", "TURTLE_PERSON")


def ink_box(font, rows, text, x, y, spacing):
    """The box of a centred line of font 1 at glyph scale 1, from its advances
    across and its letters' own rows down; None for a text without letters."""
    spans = [rows[ch] for ch in text if rows.get(ch)]
    if not spans:
        return None
    w = font.width(text, 1.0, spacing)
    return (x - w / 2, y + min(s[0] for s in spans), x + w / 2, y + max(s[1] for s in spans) + 1)


def check_readable(data, images, texts, fault):
    """The closed sign and the button captions lie on opaque pixels of their
    picture that contrast with them by 4.5:1 or more; a caption's letters
    are outlined, and on a bright button it is their outline that must stand
    out so."""
    try:
        gui = Image.open(os.path.join(data, images["GUI"])).convert("RGBA")
        font = scene_text.Font.load_title(data)
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(el for el in root.iter("FontFi"))
        rows = glyph_rows(data, el)
        outline = outline_colour(data, el)
    except (KeyError, OSError, ET.ParseError, StopIteration, TypeError, ValueError, struct.error):
        return  # the main check reports missing or unreadable files
    (l, r, t, b), at = TIME_FRAME
    tid, colour, x, y, size = CLOSED_SIGN
    box = ink_box(font, rows, texts.get(tid, ""), x, y, 1)
    if box:
        scene_text.check_text_on(gui.crop((l, t, r, b)), "GUI time frame", at, [(tid, colour, [box])], fault)
    for l, r, t, b in BUTTON_CELLS:
        top = (BUTTON_CELLS[0][3] - BUTTON_CELLS[0][2]) // 2 - font.height // 2
        boxes = [(tid, ink_box(font, rows, texts.get(tid, ""), (r - l) // 2, top, -1)) for tid in BUTTON_CAPTIONS]
        scene_text.check_text_on(gui.crop((l, t, r, b)), "GUI button %d..%d x %d..%d" % (l, r, t, b), (0, 0),
                        [(tid, scene_text.WHITE, [box]) for tid, box in boxes if box], fault, outline)


# The play screens' green buttons (the GUI cells, at rest and hovered) are
# the menu's buttons (the first two rows of MENU_BUTTON) in other sizes: the
# mean colour of each picture's opaque pixels stays within these of the
# menu's picture for the same state, in hue (degrees) and in HSV value.
MENU_BUTTON_ROWS = 3
GREEN_HUE_BAND, GREEN_VALUE_BAND = 8.0, 0.06


def mean_hue_value(img):
    """Hue (degrees) and value (0 to 1) of the mean colour of a picture's
    opaque pixels; None for a picture without any."""
    px = np.asarray(img.convert("RGBA"), dtype=np.float64).reshape(-1, 4)
    px = px[px[:, 3] == 255][:, :3]
    if not len(px):
        return None
    h, _, v = colorsys.rgb_to_hsv(*(px.mean(axis=0) / 255.0))
    return h * 360.0, v


def check_button_greens(data, images, fault):
    try:
        gui = Image.open(os.path.join(data, images["GUI"])).convert("RGBA")
        menu = Image.open(os.path.join(data, images["MENU_BUTTON"])).convert("RGBA")
    except (KeyError, OSError, ValueError):
        return  # the main check reports missing or unreadable files
    w, h = menu.size[0], menu.size[1] // MENU_BUTTON_ROWS
    for state, (l, r, t, b) in enumerate(BUTTON_CELLS):
        name = ("at rest", "hovered")[state]
        want = mean_hue_value(menu.crop((0, state * h, w, (state + 1) * h)))
        got = mean_hue_value(gui.crop((l, t, r, b)))
        if want is None or got is None:
            fault("GUI button %d..%d x %d..%d or the menu's button %s has no opaque pixels" % (l, r, t, b, name))
            continue
        hue = abs((got[0] - want[0] + 180.0) % 360.0 - 180.0)
        if hue > GREEN_HUE_BAND or abs(got[1] - want[1]) > GREEN_VALUE_BAND:
            fault("GUI button %d..%d x %d..%d %s: mean hue %.0f and value %.2f, not the menu's button "
                  "(hue %.0f, value %.2f, within %.0f degrees and %.2f)"
                  % (l, r, t, b, name, got[0], got[1], want[0], want[1], GREEN_HUE_BAND, GREEN_VALUE_BAND))



# The game's sources that place the closed sign and the time frame and bar.
HUD_SOURCE = os.path.join("game", "game_session_hud.cpp")
GUI_SOURCE = os.path.join("game", "game_session_gui.cpp")
SESSION_HEADER = os.path.join("game", "game_session.h")
# Rows and columns of track kept round the sign's letters and the bar; how
# far (summed over its channels) a pixel of the track may be from the
# track's colour at the middle of the frame's top row, which runs on past the
# screen's edge: the track's gentle shading is track, its lit edge is not.
FRAME_ROOM = 1
TRACK_TOLERANCE = 60


def frame_layout(repository=None):
    """What the game lays on the time frame, read from its source: the
    frame's cell (left, right, top, bottom) and place, the closed sign's
    point and letter spacing, and the full time bar's screen box (left, top,
    right, bottom)."""
    hud = gamereaders.game_source(HUD_SOURCE, repository)
    images = {row[0]: row[1:] for row in gamereaders.read_table(gamereaders.game_source(GUI_SOURCE, repository),
                                                                  "IMAGES")}
    width = gamereaders.read_constant(gamereaders.game_source(SESSION_HEADER, repository), "TIME_BAR_WIDTH")
    _, l, r, t, b, x, y = images["IMG_TIME_FRAME"]
    _, _, _, bt, bb, bx, by = images["IMG_TIME_BAR"]
    point = gamereaders.read_table(hud, "CLOSED_POINT")
    return {"frame": ((l, r, t, b), (x, y)), "closed": tuple(point), "spacing": 1,
            "bar": (bx, by, bx + width, by + bb - bt)}


def track_mask(cell):
    """The frame's track in its cell (RGBA picture): the opaque pixels of the
    colour at the middle of its top row, reached from there; None when that
    pixel is not opaque."""
    probe = (cell.width // 2, 0)
    if cell.getpixel(probe)[3] < 255:
        return None
    img = cell.convert("RGB")
    marker = (255, 0, 255) if img.getpixel(probe) != (255, 0, 255) else (0, 255, 0)
    ImageDraw.floodfill(img, probe, marker, thresh=TRACK_TOLERANCE)
    return np.all(np.asarray(img) == marker, axis=2) & (np.asarray(cell)[:, :, 3] == 255)


def check_frame_holds(gui, font, rows, texts, layout, fault):
    """The closed sign's letters, as the game places them, and the full time
    bar lie on the time frame's track, FRAME_ROOM inside its rim; above the
    screen's top edge nothing needs to be held."""
    (l, r, t, b), (x, y) = layout["frame"]
    track = track_mask(gui.crop((l, t, r, b)))
    if track is None:
        fault("HUD: the time frame shows no track at the middle of its top row")
        return
    things = [("the full time bar", layout["bar"])]
    cx, cy = layout["closed"]
    box = ink_box(font, rows, texts.get("CLOSED", ""), cx, cy, layout["spacing"])
    if box:
        things.append(("the closed sign", box))
    for what, (bl, bt, br, bb) in things:
        left, top = int(np.floor(bl)) - FRAME_ROOM - x, max(0, int(np.floor(bt)) - FRAME_ROOM) - y
        right, bottom = int(np.ceil(br)) + FRAME_ROOM - x, int(np.ceil(bb)) + FRAME_ROOM - y
        held = np.zeros((max(bottom, track.shape[0]) - min(top, 0), max(right, track.shape[1]) - min(left, 0)),
                        dtype=bool)
        ox, oy = -min(left, 0), -min(top, 0)
        held[oy:oy + track.shape[0], ox:ox + track.shape[1]] = track
        off = ~held[oy + top:oy + bottom, ox + left:ox + right]
        if off.any():
            ys, xs = np.nonzero(off)
            fault("HUD: %s at %d, %d - %d, %d is not held inside the time frame's rim: its rim or beyond at (%d, %d)"
                  % (what, bl, bt, br, bb, left + x + int(xs[0]), top + y + int(ys[0])))


def check_frame(data, images, texts, fault, repository=None):
    try:
        gui = Image.open(os.path.join(data, images["GUI"])).convert("RGBA")
        font = scene_text.Font.load_title(data)
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        rows = glyph_rows(data, next(el for el in root.iter("FontFi")))
    except (KeyError, OSError, ET.ParseError, StopIteration, TypeError, ValueError, struct.error):
        return  # the main check reports missing or unreadable files
    try:
        layout = frame_layout(repository)
    except (OSError, ValueError, TypeError, KeyError) as e:
        fault("%s: cannot read the time frame's layout (%s)" % (HUD_SOURCE, e))
        return
    check_frame_holds(gui, font, rows, texts, layout, fault)

# The left panel as the game draws it in play (and in the shop), with the
# goal bar full: (Image id, cell, where).
LEFT_LAYERS = [("ICONS", (142, 459, 325, 423), (-19, -13)), ("ICONS", (142, 162, 345, 423), (-19, 19)),
               ("LEFT_MENU", (0, 298, 0, 99), (0, 0)), ("LEFT_MENU", (8, 276, 109, 133), (8, 9))]
LEFT_SIZE = (320, 99)  # the screen's corner the layers cover, from (0, 0)
# The texts on it: text id (or sample digits), x, y, glyph scale, alignment,
# letter spacing.
LEFT_TEXTS = [("8888", 46, 41, 1.0, "centre", -1), ("88", 141, 32, 1.0, "centre", 0),
              ("CASH", 10, 75, 0.7, "left", 0), ("LEVEL", 105, 63, 0.7, "left", 0),
              ("MENU_NORMAL", 136, -6, 0.7, "centre", 0), ("MENU_EXPERT", 240, -6, 0.7, "centre", 0)]
# Room kept round a text's letters, and how far (in any channel) a pixel may
# be from the body's colour and still be body.
TEXT_ROOM = 2
BODY_TOLERANCE = 48
EDGE_COLUMNS = 3
# The goal bar stops at this column of its cell when the cash equals the need
# goal (and stays there in training, where there is no goal).
GOAL_NEED = 129


def left_corner(pictures):
    """The composed left panel (RGBA array, LEFT_SIZE) and its body colour,
    the most common opaque colour in it."""
    from PIL import Image as PILImage
    screen = PILImage.new("RGBA", LEFT_SIZE, (0, 0, 0, 0))
    for rid, (l, r, t, b), (x, y) in LEFT_LAYERS:
        cell = pictures[rid].crop((l, t, r, b))
        layer = PILImage.new("RGBA", LEFT_SIZE, (0, 0, 0, 0))
        layer.paste(cell, (x, y))
        screen.alpha_composite(layer)
    px = np.asarray(screen).astype(int)
    opaque = px[px[:, :, 3] == 255][:, :3]
    colours, counts = np.unique(opaque, axis=0, return_counts=True)
    return px, colours[counts.argmax()]


def check_left_panel(pictures, font, rows, texts, fault):
    """Every text of the left panel stands on its body, TEXT_ROOM clear of
    its rim, of the goal bar and of the picture's edge where it is not the
    screen's; the window's left edge shows the body only; the goal bar
    stopped at the need mark ends round, not cut square."""
    px, body = left_corner(pictures)
    is_body = (px[:, :, 3] == 255) & (np.abs(px[:, :, :3] - body).max(axis=2) <= BODY_TOLERANCE)
    for tid, x, y, scale, align, spacing in LEFT_TEXTS:
        text = texts.get(tid, "") if tid.isalpha() or "_" in tid else tid
        spans = [rows[ch] for ch in text if rows.get(ch)]
        if not spans:
            continue
        w = font.width(text, scale, spacing)
        left = {"left": x, "centre": x - w / 2}[align]
        top, low = y + scale * min(s[0] for s in spans), y + scale * (max(s[1] for s in spans) + 1)
        l, t = max(0, int(left) - TEXT_ROOM), max(0, int(top) - TEXT_ROOM)
        r, b = min(LEFT_SIZE[0], int(np.ceil(left + w)) + TEXT_ROOM), min(LEFT_SIZE[1], int(np.ceil(low)) + TEXT_ROOM)
        off = ~is_body[t:b, l:r]
        if off.any():
            ys, xs = np.nonzero(off)
            fault("HUD: the text %s at (%d, %d) is not on the left panel's body: %s at (%d, %d)"
                  % (tid, x, y, "rim, bar or another picture" if px[t + ys[0], l + xs[0], 3] else "nothing",
                     l + int(xs[0]), t + int(ys[0])))
    edge = (px[:, :EDGE_COLUMNS, 3] > 0) & ~is_body[:, :EDGE_COLUMNS]
    if edge.any():
        fault("HUD: the window's left edge shows a rim or another picture from y %d, not the panel's body"
              % int(np.nonzero(edge)[0][0]))
    end = square_end(pictures["LEFT_MENU"])
    if end is not None:
        fault("HUD: the goal bar stopped at its need mark (column %d) ends square at column %d: its need part "
              "must end round before the mark" % (GOAL_NEED, end))


def square_end(left_menu):
    """The column where the goal bar, stopped at its need mark, ends square:
    its last column that shows is as tall as the bar, wherever it lies (at
    the mark, where the game cuts the bar, or before it). None for a bar
    that ends round or shows nothing."""
    (l, r, t, b) = LEFT_LAYERS[3][1]
    heights = (np.asarray(left_menu.crop((l, t, l + GOAL_NEED, b)))[:, :, 3] > 0).sum(axis=0)
    shown = np.nonzero(heights)[0]
    if not len(shown):
        return None
    last = int(shown[-1])
    return last if heights[last] >= heights.max() else None


def check_left(data, images, texts, fault):
    """images: Image id -> path below the data folder."""
    try:
        pictures = {rid: Image.open(os.path.join(data, images[rid])).convert("RGBA") for rid in ("ICONS", "LEFT_MENU")}
        font = scene_text.Font.load_title(data)
        root = ET.parse(os.path.join(data, "resources.xml")).getroot()
        el = next(el for el in root.iter("FontFi"))
        rows = glyph_rows(data, el)
        outline = outline_colour(data, el)
    except (KeyError, OSError, ET.ParseError, StopIteration, TypeError, ValueError, struct.error):
        return  # the main check reports missing or unreadable files
    check_left_panel(pictures, font, rows, texts, fault)


# The HUD pictures drawn in play near the screen's top, left and right
# edges, in the order the game draws them: (Image id, cell, where). The time
# bar, which starts 3 rows down in its frame, is left out.
EDGE_LAYERS = [CORNER, CORNER_FRAME, ("ICONS", (1, 345, 423, 439), (394, -15)), ("GUI",) + TIME_FRAME] + LEFT_LAYERS
EDGE_STRIP = (SCREEN_WIDTH, 128)   # the screen's top rows the layers cover
# A piece fixed to a screen edge runs on past it: the edge's row (column)
# of pixels is the one EDGE_DEPTH further in, allowing for a slant of one
# pixel per pixel; a frame line along the edge or a rounded corner cut by
# it changes within those pixels. Tolerances: alpha, and each colour channel
# where both are painted.
EDGE_DEPTH = 3
EDGE_ALPHA_TOLERANCE = 40
EDGE_COLOUR_TOLERANCE = 40


def compose(pictures, layers, size):
    """The layers composed on a transparent screen of `size` (RGBA array)."""
    screen = Image.new("RGBA", size, (0, 0, 0, 0))
    for rid, (l, r, t, b), (x, y) in layers:
        layer = Image.new("RGBA", size, (0, 0, 0, 0))
        layer.paste(pictures[rid].crop((l, t, r, b)), (x, y))
        screen.alpha_composite(layer)
    return np.asarray(screen).astype(int)


def edge_cuts(edge, inner):
    """Positions along an edge (arrays of RGBA pixels, the edge's and the one
    EDGE_DEPTH further in) whose pixel matches none within EDGE_DEPTH of it
    further in."""
    d = EDGE_DEPTH
    n = len(edge)
    padded = np.concatenate([np.repeat(inner[:1], d, axis=0), inner, np.repeat(inner[-1:], d, axis=0)])
    ok = np.zeros(n, dtype=bool)
    for k in range(2 * d + 1):
        other = padded[k:k + n]
        alpha = np.abs(edge[:, 3] - other[:, 3]) <= EDGE_ALPHA_TOLERANCE
        colour = np.abs(edge[:, :3] - other[:, :3]).max(axis=1) <= EDGE_COLOUR_TOLERANCE
        faint = (edge[:, 3] < 16) & (other[:, 3] < 16)
        ok |= faint | (alpha & colour)
    return np.nonzero(~ok)[0]


def runs(positions):
    """Consecutive positions as (first, last) pairs."""
    out = []
    for p in positions:
        if out and p == out[-1][1] + 1:
            out[-1][1] = int(p)
        else:
            out.append([int(p), int(p)])
    return [tuple(r) for r in out]


def check_edge_pieces(pictures, fault):
    """pictures: Image id -> RGBA picture. The HUD's pieces at the screen's
    top, left and right edges run on past them: no frame line runs along an
    edge and no rounded corner is cut by one."""
    px = compose(pictures, EDGE_LAYERS, EDGE_STRIP)
    d = EDGE_DEPTH
    for name, edge, inner, across in (("top", px[0], px[d], "x"), ("left", px[:, 0], px[:, d], "y"),
                                      ("right", px[:, -1], px[:, -1 - d], "y")):
        cuts = runs(edge_cuts(edge, inner))
        if cuts:
            fault("HUD: the screen's %s edge cuts a frame line or rounded corner at %s %s: a piece at the edge "
                  "must run on past it" % (name, across, ", ".join("%d-%d" % r for r in cuts)))


def check_edges(data, images, fault):
    """images: Image id -> path below the data folder."""
    try:
        pictures = {rid: Image.open(os.path.join(data, images[rid])).convert("RGBA")
                    for rid in ("GUI", "ICONS", "LEFT_MENU")}
    except (KeyError, OSError):
        return  # the main check reports missing or unreadable files
    check_edge_pieces(pictures, fault)
