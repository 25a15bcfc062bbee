"""The data check's list of faults and what every rule shares: exact file names,
the game's XML subset and PNG sizes, and the Image records check_resources fills."""

import os
import re
import struct
import xml.etree.ElementTree as ET

import gamereaders

# The tool's folder, tools/datagen.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

faults = []
SAMPLE_FILES = []  # sample positions in order, filled by check_resources
IMAGES = {}        # Image id -> (element, path below the root), filled by check_resources


def fault(msg):
    faults.append(msg)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def exists_exact(root, rel):
    """True when rel exists below root with exactly this case in every part."""
    cur = root
    for part in rel.split("/"):
        if not os.path.isdir(cur) or part not in os.listdir(cur):
            return False
        cur = os.path.join(cur, part)
    return os.path.isfile(cur)


def check_subset(path):
    """The engine's XML reader has no CDATA, no character references and only
    a handful of entities."""
    text = read_bytes(path).decode("utf-8")
    if "<![CDATA[" in text:
        fault("%s: CDATA is not read by the game" % path)
    for ent in re.findall(r"&([^;\s]*);", text):
        if ent not in ("lt", "amp", "gt", "quot", "apos", "nbsp", "cr"):
            fault("%s: unknown entity &%s;" % (path, ent))
    if text.startswith("\ufeff"):
        fault("%s: starts with a byte-order mark" % path)


def parse(path):
    check_subset(path)
    raw = read_bytes(path)
    text = raw.decode("utf-8").replace("&cr;", "&#10;").replace("&nbsp;", " ")
    try:
        tree = ET.fromstring(text)
    except ET.ParseError as e:
        fault("%s: %s" % (path, e))
        return None
    # The game reads the file with its own lenient reader: it must see the
    # same elements and attribute values as a standard parser does (single
    # quotes, a '>' in text, a comment without a space after "<!--" or a
    # value ending in '/' before '>' all read differently there).
    game, error = gamereaders.start_elements(raw)
    if error:
        fault("%s: the game's reader stops with \"%s\" after %d elements" % (path, error, len(game)))
    standard = [(el.tag, dict(el.attrib)) for el in tree.iter()]
    for i, (mine, theirs) in enumerate(zip([(n, a) for _, n, a in game], standard)):
        if mine != theirs:
            fault("%s: element %d reads as %s in the game, not %s" % (path, i + 1, mine, theirs))
            break
    else:
        if not error and len(game) != len(standard):
            fault("%s: the game reads %d elements, not %d" % (path, len(game), len(standard)))
    return tree


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])
