"""The data check's rules for things the game draws over what a player must
see: the audio system's level meter stands beside its stand, not over the
dial and knobs. check_data.py runs them; check_clear_test.py tries each on
a broken fixture.

What they know of the game: the stand and meter tables of its audio system,
read from its source. What they read from the data: the pictures."""

import os

import gamereaders
from check_panel import Pictures, blank, first_pixel, from_game_source, stamp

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


def check(data, fault, repository=None):
    try:
        pics = Pictures(data)
    except OSError:
        return  # the main check reports an unreadable file
    if not {"UPGRADES", "ICONS"} <= set(pics.paths):
        return  # reported as missing by the main check
    meters = from_game_source(fault, lambda: audio_meters(repository), AUDIO_SOURCE, "the audio meters' places")
    if meters is not None:
        check_meters(pics, meters, fault)
