#!/usr/bin/env bash
# The data check's rule that the heroine's shoes stand on the floor bites on
# the shipped rooms: the beach's and the city's walls painted down to where
# their skirting ran before, ending at row 269 as the harbour's does, leave
# her standing on the wall at the places where the game starts her.
# Called as: bash data_check_planted_feet.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_feet.sh <binary> <source dir>}"

# the wall's colour from above the skirting carried down to row 249, then
# the skirting's dark band down to row 268
lower_skirting='
wall = img.getpixel((300, 199))
skirting = tuple(int(c * 0.75) for c in wall[:3]) + (255,)
img.paste(wall, (0, 200, 1024, 250))
img.paste(skirting, (0, 250, 1024, 269))'
edit_picture "$data/Images/location_2.png" "$lower_skirting"
edit_picture "$data/Images/location_3.png" "$lower_skirting"
expect_faults "the skirting lowered to row 269 on the beach and in the city" \
    "location 2: at her start place (430, 30) her soles (row 246) stand above the floor, which starts at row 269" \
    "location 3: at her start place (660, 20) her soles (row 236) stand above the floor, which starts at row 269"
echo "the data check finds her shoes above the floor where the skirting runs low"
