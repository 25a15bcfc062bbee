"""The data check's rules on resources.xml: every resource declared once, in the
game's positions, its files there with exact names, and its pictures, frames,
additive light, fonts and sounds as the game reads them."""

import os
import struct
import wave

import gamereaders
from data_faults import HERE, IMAGES, SAMPLE_FILES, exists_exact, fault, parse, png_size, read_bytes
from check_figures import check_fish_in_water, check_wish_pictures


KINDS = ["FISH_1", "FISH_2", "THORN_FISH", "CAT_FISH", "JELLY_FISH_1", "JELLY_FISH_2",
         "CRAMP_FISH", "GOLD_FISH_1", "GOLD_FISH_2", "SAW_FISH", "SHARK_1", "SHARK_2",
         "ANGLER_FISH", "SHOAL_FISHES", "OCTOPUS", "CRAB", "SHELL"]
RESOURCE_KINDS = ["Image", "Mesh", "Sample", "Stream", "Music", "Font", "FontFi",
                  "Animation2D", "Animation3D", "Shape"]
SAMPLE_POSITIONS = 60      # the game plays samples 0-59
STREAM_POSITIONS = 7       # streams 0-6
INTERIOR_GROUP = {"SAND": 1, "STONE": 1, "ROCK": 1, "GREEN_GRASS": 2, "BLUE_GRASS": 2,
                  "RED_GRASS": 2, "CASTLE": 3, "CHEST": 3, "SEA_SHELL": 3,
                  "RED_CORAL": 4, "BLUE_CORAL": 4, "YELLOW_CORAL": 4}

# The sound the game plays at each position, by id (the positions are fixed
# by the game: 0 button hover, 4 fish dies, 31 machine works, 38 unused ...).
# A swap in the generator's lists moves an id off its position.
SAMPLE_IDS = [
    "SND_BUTTON_HOVER", "SND_BUTTON_CLICK", "SND_HINT_OPEN", "SND_FISH_IN", "SND_FISH_DIES",
    "SND_WARNING", "SND_FISH_GROWS", "SND_FISH_SHRINKS", "SND_FISH_GROWN", "SND_COMPRESSOR",
    "SND_LAMP", "SND_WISH_BRUSH", "SND_WISH", "SND_WISH_EXPIRED", "SND_WISH_MET",
    "SND_WISH_MET_FAST", "SND_CHAIN_1", "SND_CHAIN_2", "SND_CHAIN_3", "SND_COMPUTER_CALL",
    "SND_COMPUTER_TAKEN", "SND_ORDER_ARRIVES", "SND_DISCARD", "SND_PICK_UP", "SND_REFUSED",
    "SND_SHOP_SELECT", "SND_LEVEL_FAILED", "SND_LEVEL_WON", "SND_GOAL_REACHED", "SND_EXPERT_REACHED",
    "SND_CASH", "SND_MACHINE_WORKS", "SND_MACHINE_DONE", "SND_INGREDIENT", "SND_AUDIO_READY",
    "SND_AUDIO_MUSIC_1", "SND_AUDIO_MUSIC_2", "SND_AUDIO_MUSIC_3", "SND_SPARE", "SND_PET_HAPPY",
    "SND_PET_SAD", "SND_PET_ABILITY", "SND_TICK", "SND_LINE", "SND_BRUSH_DONE",
    "SND_ORDER_SOFT", "SND_GULL_HIT", "SND_TURTLE_CLICK", "SND_GULL_FLAP", "SND_GULL_SQUAWK",
    "SND_GULL_DIVE", "SND_TURTLE_LOST", "SND_TURTLE_SAVED", "SND_GULL_CATCH", "SND_TURTLE_LANDS",
    "SND_LEVEL_START", "SND_AMBIENT_1", "SND_AMBIENT_2", "SND_AMBIENT_3", "SND_TIME_UP",
]
# 0 menu, 1 credits, 2-5 the story levels in turn, 6 the bonus levels.
STREAM_IDS = ["MUSIC_MENU", "MUSIC_CREDITS", "MUSIC_LEVEL_1", "MUSIC_LEVEL_2", "MUSIC_LEVEL_3",
              "MUSIC_LEVEL_4", "MUSIC_BONUS"]
# Pictures the game draws additively, whole or in one cell (left, top,
# right, bottom). Such a draw adds the colour in full and ignores the alpha,
# so their light lives in the colour: every pixel opaque, or transparent
# black (what the colour key makes of pure black).
ADDITIVE = {"GLOW": None, "LOCATION_1_GLOW": None, "LOCATION_2_GLOW": None,
            "LOCATION_3_GLOW": None, "LIGHT_ADD": None, "CAUSTIC": None, "MACHINE_GLOW": None,
            "INSTRUMENTS": (0, 452, 78, 500)}  # the tray highlight


def check_resources(root, data):
    res = parse(os.path.join(data, "resources.xml"))
    if res is None:
        return {}
    prefix = ""
    records = []
    for el in res.iter():
        if el.tag == "SetDefaults":
            prefix = el.get("path", "")
        elif el.tag in RESOURCE_KINDS:
            records.append((el.tag, el, prefix))
    ids = {}
    images = {}
    kind_lists = {}
    for tag, el, pre in records:
        rid = el.get("id", "")
        kind = "Font" if tag == "FontFi" else tag
        kind_lists.setdefault(kind, []).append(el)
        if not rid:
            fault("resources.xml: a %s without id" % tag)
        elif rid in ids:
            fault("resources.xml: id %s is used by a %s and a %s" % (rid, ids[rid], tag))
        else:
            ids[rid] = tag
        for attr in ("path", "alpha", "data_path", "symbols_path"):
            v = el.get(attr)
            if v is None or (attr == "alpha" and v == ""):
                continue
            rel = pre + v
            if "\\" in rel:
                fault("resources.xml: %s %s: use '/' in paths (%s)" % (tag, rid, rel))
            if not exists_exact(root, rel):
                fault("resources.xml: %s %s: file %s is missing (names must match in case)" % (tag, rid, rel))
        cov = el.get("coverage")
        if cov is not None and " " in cov:
            fault("resources.xml: %s %s: coverage '%s' has a space" % (tag, rid, cov))
        if tag == "Animation2D":
            # Looked up among the images declared so far; a miss would go on
            # into the other kinds' lists and hand out a wrong index.
            if el.get("image_id") not in images or images[el.get("image_id")][0].tag != "Image":
                fault("resources.xml: Animation2D %s: its image %s is not declared before it" % (rid, el.get("image_id")))
        if tag in ("Image", "Font", "FontFi"):
            images[rid] = (el, pre + el.get("path", ""))
        if tag == "Image":
            IMAGES.setdefault(rid, (el, pre + el.get("path", "")))

    # Pictures whose names make the loader take them for another picture's alpha.
    pictures = {os.path.normpath(p) for _, p in images.values()}
    for rid, (el, rel) in images.items():
        d, name = os.path.split(rel)
        base = os.path.splitext(name)[0]
        for ext in (".tga", ".png"):
            comp = os.path.join(d, "_" + base + ext)
            if os.path.exists(os.path.join(root, comp)):
                if os.path.normpath(comp) in pictures:
                    fault("resources.xml: %s is a picture of its own and also the alpha of %s" % (comp, rid))
                else:
                    fault("resources.xml: %s would be loaded as the alpha of %s" % (comp, rid))
    for dirpath, _, files in os.walk(data):
        for f in files:
            if f.startswith("_"):
                fault("%s: a file with a leading underscore is taken for an alpha picture"
                      % os.path.relpath(os.path.join(dirpath, f), root))

    # Positions.
    if len(kind_lists.get("Sample", [])) < SAMPLE_POSITIONS:
        fault("resources.xml: %d samples, the game plays positions 0-%d"
              % (len(kind_lists.get("Sample", [])), SAMPLE_POSITIONS - 1))
    if len(kind_lists.get("Stream", [])) < STREAM_POSITIONS:
        fault("resources.xml: %d streams, the game plays positions 0-%d"
              % (len(kind_lists.get("Stream", [])), STREAM_POSITIONS - 1))
    for kind, expected in (("Sample", SAMPLE_IDS), ("Stream", STREAM_IDS)):
        have = [e.get("id", "") for e in kind_lists.get(kind, [])]
        for pos, (mine, want) in enumerate(zip(have, expected)):
            if mine != want:
                fault("resources.xml: %s position %d is %s, the game plays %s there" % (kind, pos, mine, want))
    paths = [os.path.normpath(p + e.get("path", "")) for t, e, p in records if t == "Sample"]
    SAMPLE_FILES[:] = [os.path.join(root, x) for x in paths]
    if len(set(paths)) != len(paths):
        fault("resources.xml: two sample positions share one sound file")
    fonts = kind_lists.get("Font", [])
    if len(fonts) < 2:
        fault("resources.xml: fonts 0 and 1 are needed")

    # Required ids and sizes.
    for line in open(os.path.join(HERE, "checks", "required_resources.txt")):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        kind, rid, *nums = line.split()
        if ids.get(rid) != kind:
            fault("resources.xml: %s %s is missing" % (kind, rid))
            continue
        if kind == "Image":
            el, rel = images[rid]
            size = png_size(os.path.join(root, rel)) if exists_exact(root, rel) else None
            if size and (size[0] < int(nums[0]) or size[1] < int(nums[1])):
                fault("%s: %dx%d, the game draws up to %sx%s" % (rel, size[0], size[1], nums[0], nums[1]))
        else:
            el = [e for t, e, p in records if t == "Animation2D" and e.get("id") == rid][0]
            pre = [p for t, e, p in records if e is el][0]
            check_frames(root, pre + el.get("path"), el, int(nums[0]), images)
    check_fish_in_water(root, records)
    check_wish_pictures(root, records)
    for rid, box in ADDITIVE.items():
        if rid in images and exists_exact(root, images[rid][1]):
            check_light(images[rid][1], os.path.join(root, images[rid][1]), box)
        else:
            fault("resources.xml: Image %s, drawn additively, is missing" % rid)
    for t, e, p in records:
        if t in ("Font", "FontFi"):
            check_font(root, t, e, p)
        if t == "Sample":
            check_sound(root, p + e.get("path"), "wav")
        if t == "Stream":
            check_sound(root, p + e.get("path"), None)
        if t == "Music":
            check_sound(root, p + e.get("path"), "mod")
    return ids


def check_frames(root, rel, el, needed, images):
    path = os.path.join(root, rel)
    if not os.path.isfile(path):
        return
    W, H = int(el.get("width", 0)), int(el.get("height", 0))
    img = images.get(el.get("image_id"))
    if img:
        size = png_size(os.path.join(root, img[1]))
        if size and size != (W, H):
            fault("%s: width/height %dx%d differ from the sheet's %dx%d" % (rel, W, H, size[0], size[1]))
    frames = 0
    for line in read_bytes(path).decode("utf-8").splitlines(keepends=True):
        if line == "\n":
            continue
        if not (line.startswith('"') and line.rstrip("\n").endswith('"')):
            fault("%s: a frame line must be closed by quotes" % rel)
            continue
        # A line that makes no frame would shift every later frame number.
        vals = gamereaders.read_frame_line(line)
        if vals is None:
            fault("%s: a line that makes no frame: %s" % (rel, line.rstrip("\n")))
            continue
        l, r, t, b = [int(W * v + 0.5) if i < 2 else int(H * v + 0.5) for i, v in enumerate(vals[2:6])]
        if not (0 <= l < r <= W and 0 <= t < b <= H):
            fault("%s: frame %d lies outside its sheet" % (rel, frames))
        frames += 1
    if frames < needed:
        fault("%s: %d frames, the game plays up to frame %d" % (rel, frames, needed - 1))


def check_light(rel, path, box):
    """An additively drawn picture shows by its colour: a translucent pixel
    would add its whole colour, and a picture lit only through its alpha
    would add nothing visible."""
    from PIL import Image
    import numpy as np
    a = np.asarray(Image.open(path).convert("RGBA"), dtype=np.int32)
    if box is not None:
        left, top, right, bottom = box
        a = a[top:bottom, left:right]
    rgb, alpha = a[:, :, :3], a[:, :, 3]
    clear_black = (alpha == 0) & (rgb.max(axis=2) == 0)
    translucent = int(((alpha != 255) & ~clear_black).sum())
    if translucent:
        fault("%s: %d pixels are not opaque; it is drawn additively, its light must be its colour"
              % (rel, translucent))
    if a.size == 0 or rgb.max() < 40:
        fault("%s: drawn additively but its colour is too dark to show" % rel)


def check_font(root, tag, el, pre):
    data = os.path.join(root, pre + el.get("data_path", ""))
    if not os.path.isfile(data) or int(el.get("max_length", 0)) <= 0:
        fault("resources.xml: %s %s needs a data file and max_length" % (tag, el.get("id")))
        return
    if tag == "Font":
        lists = gamereaders.read_font_lists(read_bytes(data))
        n = {k: len(v) for k, v in lists.items()}
        if not (n["chars"] == n["widths"] == n["rects"] == n["offsets"]) or not n["chars"]:
            fault("%s: unequal character lists %s" % (data, n))
        if n["pairs"] != n["values"]:
            fault("%s: unequal kerning lists %s" % (data, n))
        adv = [r[2] for r in lists["rects"]]
    else:
        sym = read_bytes(os.path.join(root, pre + el.get("symbols_path", "")))
        if sym[:3] != b"\xef\xbb\xbf":
            fault("%s: the symbols file must start with the byte-order mark" % el.get("symbols_path"))
        chars = sym[3:].decode("utf-8")
        words = read_bytes(data)
        if len(words) % 4 or len(words) // 4 != len(chars):
            fault("%s: %d symbols but %d words" % (data, len(chars), len(words) // 4))
        adv = [w >> 16 for w in struct.unpack("<%dI" % (len(words) // 4), words)]
    if len(adv) >= 3 and adv[0] != adv[2]:
        fault("%s: the first and third glyphs should be equally wide" % data)


def check_sound(root, rel, kind):
    path = os.path.join(root, rel)
    if not os.path.isfile(path):
        return
    with open(path, "rb") as f:
        head = f.read(1084)
    if rel.endswith(".wav"):
        try:
            w = wave.open(path)
            if w.getnframes() == 0:
                fault("%s: empty sound" % rel)
        except wave.Error as e:
            fault("%s: %s" % (rel, e))
    elif rel.endswith(".ogg"):
        if head[:4] != b"OggS":
            fault("%s: not an Ogg stream" % rel)
    elif rel.endswith(".mod"):
        if head[1080:1084] != b"M.K.":
            fault("%s: not a four-channel module" % rel)
