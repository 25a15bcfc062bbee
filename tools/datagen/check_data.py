#!/usr/bin/python3
"""Checks the shipped data set in Resources/Data against what the game
expects of it. Exit status 0 when everything holds, 1 with a list of faults.

    /usr/bin/python3 tools/datagen/check_data.py [--root REPO] [--source REPO] [--no-regen | --regen-only]

--no-regen skips the slowest check: that re-running the generator gives the
same files byte for byte; --regen-only runs that one alone. --source names
the game's source tree whose tables the data must fit (where a click works a
tank's switches): by default --root when it holds the game's source, else the
repository this tool belongs to."""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)
import folders  # noqa: E402,F401

import check_menu  # noqa: E402
import data_faults  # noqa: E402
import check_bonus  # noqa: E402
import check_scenes  # noqa: E402
import check_words  # noqa: E402
import check_hud  # noqa: E402
import check_credits  # noqa: E402
import check_hints  # noqa: E402
import check_overlays  # noqa: E402
import check_claims  # noqa: E402
import check_panel  # noqa: E402
import check_floor  # noqa: E402
import check_switches  # noqa: E402
import check_atlas  # noqa: E402
import check_packing  # noqa: E402
import check_bubble  # noqa: E402
import check_order_card  # noqa: E402
import check_tank_light  # noqa: E402
import check_backdrop  # noqa: E402
import check_menu_decor  # noqa: E402
import check_readable  # noqa: E402
import check_clear  # noqa: E402
import check_arrows  # noqa: E402
import comics  # noqa: E402
import rooms  # noqa: E402
from check_resource_list import check_resources  # noqa: E402
from data_faults import IMAGES, exists_exact, fault, faults  # noqa: E402
from check_figures import animations, check_heroine_figure, check_pet_figures  # noqa: E402
from check_device_cells import DEVICE_RECTS, animation_cells, check_device_rects  # noqa: E402
from check_footwear_sheets import check_footwear  # noqa: E402
from check_game_tables import check_fishes, check_levels, check_numbers, check_texts, check_upgrades  # noqa: E402
from check_menu_objects import check_menu_scene  # noqa: E402


def check_regeneration(root, data):
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), "--out", tmp],
                       check=True, stdout=subprocess.DEVNULL)
        mine = set()
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), tmp)
                mine.add(rel)
                shipped = os.path.join(data, rel)
                if not os.path.isfile(shipped):
                    fault("Resources/Data/%s is not in the repository; run the generator" % rel)
                elif not filecmp.cmp(shipped, os.path.join(tmp, rel), shallow=False):
                    fault("Resources/Data/%s differs from what the generator makes" % rel)
        for dirpath, _, files in os.walk(data):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), data)
                if rel not in mine and not rel.startswith("Menu/"):
                    fault("Resources/Data/%s is not made by the generator" % rel)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(HERE, "..", ".."))
    ap.add_argument("--source")
    only = ap.add_mutually_exclusive_group()
    only.add_argument("--no-regen", action="store_true")
    only.add_argument("--regen-only", action="store_true")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    data = os.path.join(root, "Resources", "Data")
    source = args.source or (root if os.path.isfile(os.path.join(root, check_switches.AQUARIUM_SOURCE)) else None)
    if args.regen_only:
        check_regeneration(root, data)
        return report()
    check_resources(root, data)
    check_device_rects(root)
    check_footwear(root)
    texts = check_texts(data)
    fishes = check_fishes(data)
    check_levels(data, fishes, texts)
    check_words.check_statistics(data, texts, fault)
    check_words.check_rank_gap(data, fault)
    check_words.check_briefing_goal(texts, fault)
    check_words.check_money(texts, fault)
    check_words.check_menu_lines(data, texts, fault)
    check_words.check_names(texts, [("COMICS_%d panel %d" % (page, k), text)
                                    for page, panels in sorted(comics.COMIC_PANELS.items())
                                    for k, (text, _, _, _) in enumerate(panels)], fault)
    if "UPGRADES" in IMAGES and exists_exact(root, IMAGES["UPGRADES"][1]):
        check_words.check_hint_arrow(os.path.join(root, IMAGES["UPGRADES"][1]), fault)
        if source and "ITEMS" in IMAGES and exists_exact(root, IMAGES["ITEMS"][1]):
            check_arrows.check(check_arrows.image_paths(root, IMAGES), fault, source)
    check_bonus.check(data, fault, source)
    check_scenes.check(data, fault, source)
    check_hud.check(data, texts, fault)
    check_panel.check(data, rooms.ROOM_FEATURES, fault)
    check_readable.check(data, texts, rooms.ROOM_FEATURES, fault)
    check_floor.check(data, fault)
    check_clear.check(data, fault, source, rooms.ROOM_FEATURES)
    check_switches.check(data, fault, source)
    check_atlas.check(data, fault, [DEVICE_RECTS, {rid: [src for src, _ in rects] for rid, rects in check_panel.cut_rects().items()}],
                      animation_cells(root, data))
    check_atlas.check_waves(data, fault)
    check_packing.check_filled(data, fault)
    check_atlas.check_room_windows(data, fault)
    check_upgrades(data)
    check_hints.check(data, texts, fault)
    check_overlays.check(data, texts, fault)
    check_claims.check(data, texts, fault)
    check_bubble.check(data, fault)
    check_order_card.check(data, fault, source)
    check_tank_light.check(data, fault)
    check_credits.check(texts, fault)
    check_credits.check_panel(data, fault, source, texts)
    check_numbers(data)
    check_menu.check(root, data, texts, data_faults)
    check_menu_scene(root, data)
    check_backdrop.check(data, fault)
    check_menu_decor.check(data, fault)
    anims = animations(data)
    if anims is not None:
        check_heroine_figure(root, anims)
        check_pet_figures(root, anims)
    if not args.no_regen:
        check_regeneration(root, data)
    return report()


def report():
    for f in faults:
        print("FAULT:", f)
    print("data check: %d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
