#!/usr/bin/env bash
# The data check's rules for the light over a tank and the wish card bite on
# the shipped data: light arcs drawn across the middle of every caustic
# frame, a hover glow that floods a tank's water, and a wish card whose paper
# lets the room behind show through.
# Called as: bash data_check_planted_tank_light.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_tank_light.sh <binary> <source dir>}"

# arcs of light across each 190 x 54 frame of the caustic clip
edit_picture "$data/Images/caustic.png" '
from PIL import ImageDraw
d = ImageDraw.Draw(img)
for col in range(2):
    for row in range(18):
        for j in range(4):
            x = col * 190 + 40 + j * 36
            d.arc([x - 20, row * 54 + 5, x + 20, row * 54 + 49], 200, 340, fill=(120, 160, 170, 80), width=3)'
# the second look's glow (1-255 x 1-167) filled to its edges
edit_picture "$data/Images/location_2_glow.png" \
    'from PIL import ImageDraw; ImageDraw.Draw(img).rounded_rectangle([8, 8, 248, 160], 14, fill=(255, 250, 180, 200))'
# the single-icon card's paper (0-88 x 384-448 of the interiors) a tenth see-through
edit_picture "$data/Images/aquarium_interiors.png" 'img.paste((235, 248, 255, 230), (10, 400, 70, 440))'
expect_faults "caustic arcs across the tank, a flooding glow and a see-through card" \
    "CAUSTIC: frame 0 lights the middle of the tank" \
    "LOCATION_2_GLOW: the glow over AQUARIUM_2 lifts the water" \
    "AQUARIUM_INTERIORS: the single-icon wish bubble's body is see-through"
echo "the data check finds caustic marks across a tank, a glow that washes a tank out and a see-through wish card"
