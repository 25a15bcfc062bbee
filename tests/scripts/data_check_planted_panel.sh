#!/usr/bin/env bash
# The data check's rules for the shop's pictures bite on the shipped data,
# not only on their fixtures: one panel thing's picture painted in another's
# cell, as a copy and as a repaint (moved a pixel, its colours a shade
# lighter), strokes where two cut cells of one atlas overlap, a see-through
# score bar (the gulls fly behind it), a tank's lamp switch painted over, a
# pump switch the game's own tables move to where the tank's picture has
# none, and a pump wish that shows another device than the tanks carry.
# Called as: bash data_check_planted_panel.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_panel.sh <binary> <source dir>}"

# FOOD_2's jar (56-104 x 204-256 of the items) painted again as FOOD_1's (0-50 x 117-175)
edit_picture "$data/Images/items.png" \
    'img.paste((0, 0, 0, 0), (0, 117, 50, 175)); img.alpha_composite(img.crop((56, 204, 104, 256)), (0, 117))'
# the level-1 machine (392-511 x 141-263 of the upgrades) repainted as the
# level-2 one (385-513 x 263-384): a pixel lower and right, a shade lighter
edit_picture "$data/Images/upgrades.png" '
img.paste((0, 0, 0, 0), (385, 263, 513, 384))
piece = img.crop((392, 141, 511, 263))
piece = Image.merge("RGBA", [b.point(lambda v: min(255, v + 8)) for b in piece.split()[:3]] + [piece.getchannel("A")])
img.alpha_composite(piece.crop((0, 0, 127, 120)), (386, 264))'
# a stroke across the rows the blue coral's cell (94-144 x 148-195) shares
# with the red coral's (102-157 x 193-242), and one across the rows it shares
# with the yellow coral's (57-114 x 104-150), the cell before it in the list
edit_picture "$data/Images/items.png" 'img.paste((22, 34, 58, 255), (112, 193, 132, 195))
img.paste((22, 34, 58, 255), (98, 148, 110, 150))'
# the score bar's frame, left of its column, four fifths opaque
edit_picture "$data/Images/minigame_bar.png" \
    'img.putdata([(r, g, b, 200 if a == 255 and 10 <= i % img.width < 50 and 100 <= i // img.width < 300 else a)
                  for i, (r, g, b, a) in enumerate(img.getdata())])'
# the first look's lamp switch painted over with the lid beside it
edit_picture "$data/Images/aquarium_1.png" 'img.paste(img.crop((126, 5, 162, 33)), (186, 5))'
# the pump-off wish shows a round grey gauge where the tanks' box pump stood
edit_picture "$data/Images/instruments.png" \
    'from PIL import ImageDraw; d = ImageDraw.Draw(img); d.rectangle([350, 395, 409, 431], fill=(0, 0, 0, 0))
d.ellipse([358, 398, 402, 430], fill=(150, 160, 170, 255), outline=(22, 34, 58, 255), width=2)'
# the bought tank's pump clicked a hundred pixels right, over its water
mkdir -p "$work/shopfloor"
sed 's/{12, 4, {401, 451, 0, 50}}/{112, 4, {401, 451, 0, 50}}/' \
    "$source_dir/shopfloor/aquarium_look.cpp" >"$work/shopfloor/aquarium_look.cpp"
expect_faults "a picture painted twice and repainted, a shared stroke, a see-through bar and misplaced switches" \
    "items.png: the cells of FOOD_. (.*) and FOOD_. (.*) hold the same picture" \
    "upgrades.png: the cells of MACHINE_1 (.*) and MACHINE_2 (.*) hold the same picture" \
    "items.png: the cells of RED_CORAL (.*) and BLUE_CORAL (.*) share [0-9]* visible pixels" \
    "items.png: the cells of YELLOW_CORAL (.*) and BLUE_CORAL (.*) share [0-9]* visible pixels" \
    "MINIGAME_BAR: the score bar's frame is see-through" \
    "AQUARIUM_1 (pump build 0): where a click works the lamp" \
    "AQUARIUM_ADD (pump build 0): where a click works the pump" \
    "AQUARIUM_1 (pump build 0): the pump switch with the pump off does not read as its wish icon"
echo "the data check finds a picture painted twice or repainted, a stroke shared by two cells, a see-through score bar," \
    "switches without a control and a wish that shows another device"
