#!/usr/bin/env bash
# The data check's rules for the shop's pictures bite on the shipped data,
# not only on their fixtures: one panel thing's picture painted in another's
# cell, a see-through score bar (the gulls fly behind it), a tank's lamp
# switch painted over, a pump switch the game's own tables move to where the
# tank's picture has none, and a pump wish that shows another device than the
# tanks carry.
# Called as: bash data_check_planted_panel.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_panel.sh <binary> <source dir>}"

# FOOD_2's jar (56-104 x 204-256 of the items) painted again as FOOD_1's (0-50 x 117-175)
edit_picture "$data/Images/items.png" \
    'img.paste((0, 0, 0, 0), (0, 117, 50, 175)); img.alpha_composite(img.crop((56, 204, 104, 256)), (0, 117))'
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
expect_faults "a picture painted twice, a see-through bar and misplaced switches" \
    "items.png: the cells of FOOD_. (.*) and FOOD_. (.*) hold the same picture" \
    "MINIGAME_BAR: the score bar's frame is see-through" \
    "AQUARIUM_1 (pump build 0): where a click works the lamp" \
    "AQUARIUM_ADD (pump build 0): where a click works the pump" \
    "AQUARIUM_1 (pump build 0): the pump switch with the pump off does not read as its wish icon"
echo "the data check finds a picture painted twice, a see-through score bar, switches without a control" \
    "and a wish that shows another device"
