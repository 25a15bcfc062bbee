"""Frame sheets and frame files of the Animation2D resources: the list of
what animations the data set holds, drawn by their modules."""

import bonus_sprites
import painters as P
from frame_sheet import Sheet
from fish_sheets import fish_sheet, shoal_sheet
from heroine_limbs import HERO_FW
from heroine_figure import heroine
import heroine_grips
from heroine_grips import hold_grips, serve_grips, walk_layer, work_grips
from heroine_sheets import hero_sheet, shadow_sheet, walk_plan
from creature_sheets import gull_pic, hand_pic, pet_sheet, pet_turtle_pic, simple_sheet, turtle_pic


def file_stem(resource_id):
    """The file name of a resource: its id in lower case, with the layers of a
    figure (the ids' PART_n) called layer_n."""
    return resource_id.lower().replace("_part_", "_layer_")


def build(out_dir, atlas_dir=None):
    """Returns a list of (image record, animation record) pairs to declare.
    The carried pictures her hands are fitted to are read from the atlases in
    atlas_dir, by default the data set being written."""
    heroine_grips.ATLAS_DIR = atlas_dir or out_dir
    out = []

    def emit(anim_id, img_id, sheet, coverage, fw=None):
        rel = "Animations/%s.png" % file_stem(img_id.lstrip("_"))
        frel = "Animations/%s.txt" % file_stem(anim_id)
        W, H = sheet.write(out_dir, rel, frel)
        cw = max(sheet.cells[c].size[0] for c, _, _ in sheet.frames)
        ch = max(sheet.cells[c].size[1] for c, _, _ in sheet.frames)
        hx = sheet.frames[0][1]
        hy = sheet.frames[0][2]
        out.append(dict(img=dict(id=img_id, path=rel, coverage=coverage),
                        anim=dict(id=anim_id, path=frel, image_id=img_id, width=W, height=H,
                                  f_width=fw if fw is not None else 2 * hx + cw,
                                  f_height=2 * hy + ch, coverage=coverage)))

    loc = "1,2,3"
    for kind in ["FISH_1", "FISH_2", "THORN_FISH", "CAT_FISH", "CRAMP_FISH", "GOLD_FISH_1",
                 "GOLD_FISH_2", "SAW_FISH", "SHARK_1", "SHARK_2", "ANGLER_FISH",
                 "JELLY_FISH_1", "JELLY_FISH_2", "OCTOPUS", "CRAB", "SHELL"]:
        emit("A_" + kind, "SHEET_" + kind, fish_sheet(kind), loc)
    for v in (1, 2, 3):
        emit("A_SHOAL_FISHES_%d" % v, "SHEET_SHOAL_FISHES_%d" % v, shoal_sheet(v), loc)

    # pets: sheets named PET_FISH_n / PET_TURTLE_n so the game can drop the unused kind
    def petfish(f, mood):
        ph = (f // 3) % 6
        return (mood, ph), (lambda: P.fish("GOLD_FISH_1", 80, 58, -1 if (f // 30) % 2 == 0 else 1, ph / 6.0))
    emit("A_PET_FISH_1", "PET_FISH_1", pet_sheet("pf1", 220, lambda f: petfish(f, "a"), "fish"), loc)
    emit("A_PET_FISH_2", "PET_FISH_2", pet_sheet("pf2", 40, lambda f: petfish(f, "b"), "fish"), loc)
    emit("A_PET_FISH_3", "PET_FISH_3", pet_sheet("pf3", 40,
         lambda f: (("h", f // 4 % 4), lambda: P.fish("GOLD_FISH_1", 80, 58, -1, (f // 4 % 4) / 4.0, 1.0, 0.3 * (f // 4 % 2))), "fish"), loc)
    def petturtle(f, sad=False, happy=False):
        ph = (f // 4) % 4
        return ("t", ph, sad, happy), (lambda: pet_turtle_pic(84, 60, ph / 4.0, happy, sad))
    emit("A_PET_TURTLE_1", "PET_TURTLE_1", pet_sheet("pt1", 210, lambda f: petturtle(f, sad=f < 50), "turtle"), loc)
    emit("A_PET_TURTLE_2", "PET_TURTLE_2", pet_sheet("pt2", 50, lambda f: petturtle(f), "turtle"), loc)
    emit("A_PET_TURTLE_3", "PET_TURTLE_3", pet_sheet("pt3", 40, lambda f: petturtle(f, happy=True), "turtle"), loc)

    # heroine layers
    stand = lambda f: (("stand", f // 10 % 2), lambda: heroine("stand", 0.05 * (f // 10 % 2)))
    first_arms = walk_layer("arms", lambda run: (True, False), 1)
    def part1(f):
        if f < 20:      # serving the pet, the other hand empty
            ph = f % 20 // 5
            return ("serve", ph), (lambda: heroine("serve", ph / 4.0, hands=(False, False)))
        return first_arms(f - 20)      # arms, first hand full, directions 1-7
    emit("A_PELKA_PART_1", "PELKA_PART_1", hero_sheet("p1", 125, part1), loc, HERO_FW)
    def part2(f):
        if f < 20:      # serving the pet, the other hand still full
            ph = f // 5
            return ("serve full", ph), (lambda: heroine("serve", ph / 4.0, hands=(True, False), grips=serve_grips()))
        if f < 60:      # the quick reach: the other hand empty (20-39) or full (40-59)
            ph, full = f % 20 // 5, f >= 40
            return ("work", ph, full), (lambda: heroine("work", ph / 4.0, hands=(False, full),
                                                        grips=work_grips() if full else None))
        return ("glance", f % 2), (lambda: heroine("glance", 0.25 * (f % 2)))
    emit("A_PELKA_PART_2", "PELKA_PART_2", hero_sheet("p2", 70, part2), loc, HERO_FW)
    def part3(f):
        if f < 36:      # the scrubbing arm is the front layer of sheet 4
            ph = f % 12 // 3
            return ("scrub", ph), (lambda: heroine("scrub", ph / 4.0, layer="nofront"))
        if f < 56:
            return ("hold1",), (lambda: heroine("hold", hands=(True, False), grips=hold_grips((True, False))))
        return ("hold",), (lambda: heroine("hold", grips=hold_grips((True, True))))
    emit("A_PELKA_PART_3", "PELKA_PART_3", hero_sheet("p3", 76, part3), loc, HERO_FW)
    empty_arms = walk_layer("arms")
    rear = walk_layer("back")
    def part4(f):
        if f < 36:      # scrubbing arm in front of the aquarium, frame by frame with sheet 3
            ph = f % 12 // 3
            return ("front", ph), (lambda: heroine("scrub", ph / 4.0, layer="front"))
        if f < 111:
            return empty_arms(f - 36)
        return rear(f - 111)
    emit("A_PELKA_PART_4", "PELKA_PART_4", hero_sheet("p4", 186, part4), loc, HERO_FW)
    emit("A_PELKA_PART_5", "PELKA_PART_5", hero_sheet("p5", 45, lambda f: (("cheer", f // 6 % 4), lambda: heroine("cheer", (f // 6 % 4) / 4.0))), loc, HERO_FW)
    both_arms = walk_layer("arms", lambda run: (True, True))
    def part6(f):
        if f < 30:
            return stand(f)
        return both_arms(f - 30)       # arms, both hands full, directions 0-4
    emit("A_PELKA_PART_6", "PELKA_PART_6", hero_sheet("p6", 105, part6), loc, HERO_FW)
    emit("A_PELKA_PART_7", "PELKA_PART_7", hero_sheet("p7", 40, lambda f: (("glance", f // 10 % 4), lambda: heroine("glance", (f // 10 % 4) / 4.0))), loc, HERO_FW)
    emit("A_PELKA_PART_8", "PELKA_PART_8", hero_sheet("p8", 75, walk_plan), loc, HERO_FW)
    emit("A_PELKA_PART_9", "PELKA_PART_9", hero_sheet("p9", 15, walk_layer("arms", lambda run: (True, False))), loc, HERO_FW)
    emit("A_SHADOW_PART_1", "SHADOW_PART_1", shadow_sheet("s1", 47), loc)
    emit("A_SHADOW_PART_2", "SHADOW_WALK", shadow_sheet("s2", 82), loc)

    # bonus level
    bonus = "4"
    hand_hot = (137, 100)
    emit("A_HAND_PART_1", "HAND_PART_1", simple_sheet("h1", 80, lambda f: (("h", f % 4), lambda: hand_pic(48, 60, (f % 4) / 3.0)), hand_hot), bonus)
    emit("A_HAND_PART_2", "HAND_PART_2", simple_sheet("h2", 24, lambda f: (("h", 0), lambda: hand_pic(48, 60, 0)), hand_hot), bonus)
    gull_1, gull_2 = bonus_sprites.gull_sheets(Sheet, gull_pic, bonus_sprites.carried_turtle(turtle_pic))
    emit("A_GULL_PART_1", "GULL_PART_1", gull_1, bonus)
    emit("A_GULL_PART_2", "GULL_PART_2", gull_2, bonus)
    emit("A_TURTLE", "TURTLE_SHEET", bonus_sprites.turtle_sheet(Sheet, turtle_pic), bonus)
    return out
