"""Pictures: screens, backdrops and the atlases whose cells the game cuts out.
The list of what the data set holds; the pictures are drawn by their modules."""

from PIL import ImageDraw, ImageFilter

from common import PAL, rgba, new, save_png
import creature_sheets
import lighting as L
import bonus_sprites as B
import atlas_layout
from atlas_layout import clear_overlaps, clear_rings
from map_screen import map_screen, pelka_map
from screens import PROGRESS_AT, cursor, intro_screen, pets_screen, progress_bar, splash_team, splash_title
from rooms import location, location_updates_1, location_updates_2, pet_stand, sea_wave_mask
from bonus_beach import bonus_location
from comics import comic
from gui_atlases import gui_atlas, icons_atlas, items_atlas
from hud import left_menu, time_bar
from message_panel import message
from aquariums import aquarium_animation, aquarium_shadow, aquarium_sheet, interiors, lamp_glow
from effects import caustic, sea_wave, volume_light, work_cloud
from shoe_sheets import footwear, shadow_part
from shop_devices import GLOW_SHEETS, brush_sheet, hover_glows, instruments, machine_glow, upgrades


def build(out_dir):
    """Writes every picture; returns (id, rel path, coverage, extra attrs) in declaration order."""
    from common import fit
    decl = []

    def put(img_id, img, coverage, rel=None, opaque=False, light=False, **attrs):
        rel = rel or "Images/%s.png" % img_id.lower().lstrip("_")
        clear_rings(clear_overlaps(img))
        save_png(img, "%s/%s" % (out_dir, rel), opaque=opaque, light=light)
        decl.append((img_id, rel, coverage, attrs))

    put("SPLASH_1", splash_team(), "-2", opaque=True, only_intro=1)
    put("SPLASH_2", splash_title(), "-2", opaque=True, only_intro=1)
    put("INTRO_SCREEN", intro_screen(), "-2,0", opaque=True)
    put("INTRO_PROGRESS", progress_bar(), "-2,0", x=PROGRESS_AT[0], y=PROGRESS_AT[1])
    put("CURSOR", cursor(), "0")
    put("GUI", gui_atlas(), "0")
    put("COMICS_1", comic(1), "0", opaque=True)
    put("COMICS_2", comic(2), "0", opaque=True)
    put("MENU_PETS", pets_screen(), "0", opaque=True)
    put("COMICS_3", comic(3), "5", opaque=True)
    put("COMICS_4", comic(4), "5", opaque=True)
    put("COMICS_5", comic(5), "5", opaque=True)
    put("LEFT_MENU", left_menu(), "1,2,3")
    put("ICONS", icons_atlas(), "1,2,3,4")
    put("MESSAGE", message(), "1,2,3,4")
    put("MAP", map_screen(), "1,2,3", opaque=True)
    put("PELKA_MAP", pelka_map(), "1,2,3")
    put("ITEMS", items_atlas(), "1,2,3")
    put("UPGRADES", upgrades(), "1,2,3")
    put("AQUARIUM_INTERIORS", interiors(), "1,2,3")
    put("AQUARIUM_ANIMATION", aquarium_animation(), "1,2,3")
    put("AQUARIUM_SHADOW", aquarium_shadow(), "1,2,3")
    put("AQUARIUM_1", aquarium_sheet(0, 507), "1")
    put("AQUARIUM_2", aquarium_sheet(1, 499), "2")
    put("AQUARIUM_3", aquarium_sheet(2, 505), "3")
    put("AQUARIUM_ADD", aquarium_sheet(3, 505), "1,2,3")
    for gid in GLOW_SHEETS:
        put(gid, hover_glows(gid), "1,2,3" if gid == "GLOW" else gid[9],
            light=True)
    put("LIGHT_ADD", lamp_glow(), "1,2,3", light=True)
    put("INSTRUMENTS", instruments(), "1,2,3")
    put("WORK_CLOUD", work_cloud(), "1,2,3")
    put("CAUSTIC", caustic(), "1,2,3", light=True)
    put("VOLUME_LIGHT", volume_light(), "1,2,3")
    put("LOCATION_1", location(1), "1", opaque=True)
    put("LOCATION_2", location(2), "2", opaque=True)
    put("LOCATION_3", location(3), "3", opaque=True)
    put("LOCATION_UPDATES_1", location_updates_1(), "1,2,3")
    put("LOCATION_UPDATES_2", location_updates_2(), "1,2,3")
    put("LOCATION_UPDATES_3", L.modelled(pet_stand)(137, 157), "3")
    put("BONUS_GAME_LOCATION", bonus_location(), "4", opaque=True)
    put("SEA_WAVE", sea_wave(), "1,2")
    put("SEA_WAVE_MASK", sea_wave_mask(), "1,2")
    for lvl, name in ((1, "SLIPPERS"), (2, "SANDALS"), (3, "BOOTS")):
        put("%s_1" % name, footwear(364, 504, lvl, False), "1,2,3")
        put("%s_2" % name, footwear(848 if lvl == 3 else 844, 1023 if lvl == 3 else 1021, lvl, True), "1,2,3")
    put("_SHADOW_PART_2", shadow_part(), "1,2,3", rel="Images/shadow_stills.png")
    put("TIME_BAR", time_bar(), "1,2,3")
    put("BRUSH", brush_sheet(), "1,2,3")
    put("MACHINE_GLOW", machine_glow(), "1,2,3", light=True)
    mbar = new(109, 446)
    md = ImageDraw.Draw(mbar)
    # opaque: the gulls fly behind the bar and must not show through it
    md.rounded_rectangle([3, B.BAR_FRAME_TOP, 86, 445], 30, fill=rgba(PAL["deep"]), outline=rgba(PAL["sun"]), width=5)
    B.paint_bar_cover(md)
    B.paint_bar_fill(md)
    B.paint_bar_labels(mbar, creature_sheets.turtle_pic)
    put("MINIGAME_BAR", mbar, "4")
    put("_TURTLE_BODY", B.carried_turtle(creature_sheets.turtle_pic), "4", rel="Images/turtle_body.png")
    return decl


# The atlases whose cells the game cuts, by Image id, with their builders.
ATLASES = {
    "GUI": lambda: gui_atlas(), "LEFT_MENU": lambda: left_menu(), "ICONS": lambda: icons_atlas(),
    "MESSAGE": lambda: message(), "ITEMS": lambda: items_atlas(), "UPGRADES": lambda: upgrades(),
    "AQUARIUM_INTERIORS": lambda: interiors(), "INSTRUMENTS": lambda: instruments(),
    "WORK_CLOUD": lambda: work_cloud(), "CAUSTIC": lambda: caustic(), "VOLUME_LIGHT": lambda: volume_light(),
    "LOCATION_UPDATES_1": lambda: location_updates_1(), "LOCATION_UPDATES_2": lambda: location_updates_2(),
    "SEA_WAVE": lambda: sea_wave(), "SEA_WAVE_MASK": lambda: sea_wave_mask(), "TIME_BAR": lambda: time_bar(),
    "BRUSH": lambda: brush_sheet(), "AQUARIUM_ANIMATION": lambda: aquarium_animation(), "MACHINE_GLOW": lambda: machine_glow(), "PELKA_MAP": lambda: pelka_map(),
}
ATLASES.update({gid: (lambda gid=gid: hover_glows(gid)) for gid in GLOW_SHEETS})


def atlas_cells():
    """{Image id: [(left, right, top, bottom)]}: every cell painted into an
    atlas, read without painting it."""
    atlas_layout.CELLS_ONLY = True
    try:
        return {rid: list(build().cells) for rid, build in ATLASES.items()}
    finally:
        atlas_layout.CELLS_ONLY = False
