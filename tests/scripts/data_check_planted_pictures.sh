#!/usr/bin/env bash
# The data check notices faults the generator could bring into the
# pictures: a glow that carries its light in its alpha, an empty rectangle
# of a shop device's picture (a dark door glow, a transparent brush) and a
# pet frame drawn outside the pet's tank.
# Called as: bash data_check_planted_pictures.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_pictures.sh <binary> <source dir>}"

edit_picture "$data/Images/glow.png" \
    'img.putalpha(Image.eval(img.convert("L"), lambda v: min(255, v * 2)))'
blank "$data/Images/machine_glow.png" 34 150 120 235
blank "$data/Images/brush.png" 47 362 99 414
sed -i '1s/;[-0-9]*;[-0-9]*"$/;-40;-70"/' "$data/Animations/a_pet_turtle_2.txt"
expect_faults "a translucent glow, empty device pictures and a pet outside its tank" \
    "glow.png: .* pixels are not opaque" \
    "machine_glow.png: the rectangle 34-120 x 150-235 .* is dark" \
    "brush.png: the rectangle 47-99 x 362-414 .* is transparent" \
    "a_pet_turtle_2.txt: frame 0 of the pet turtle's clip 4"
echo "the data check finds translucent glows, empty device pictures and pets outside their tanks"
