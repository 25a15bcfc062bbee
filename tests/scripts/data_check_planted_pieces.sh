#!/usr/bin/env bash
# The data check's rule that a room's pieces keep apart bites on the shipped
# pictures, not only on its fixture: the city's floor lamp moved to the right
# of its cell, onto the pillar plant beside it, the harbour's oar with its
# life ring moved left against the crate, and its big bush moved left, where
# the tank behind it covers its leaves.
# Called as: bash data_check_planted_pieces.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_pieces.sh <binary> <source dir>}"

# each piece's picture cut from its cell and laid back moved inside it
move='part = img.crop(box); img.paste((0, 0, 0, 0), box); img.alpha_composite(part.crop((max(0, -dx), 0, part.width - max(0, dx), part.height)), (box[0] + max(0, dx), box[1]))'
edit_picture "$data/Images/location_updates_2.png" "dx = 40; $move" 131 743 208 858
edit_picture "$data/Images/location_updates_2.png" "dx = -12; $move" 214 435 287 607
edit_picture "$data/Images/location_updates_2.png" "dx = -44; $move" 1 593 129 853
expect_faults "room pieces moved onto their neighbours" \
    "location 3: piece LOCATION_UPDATES_2 0-111 x 316-591 at (913, 270) comes within 3 pixels of piece LOCATION_UPDATES_2 130-209 x 742-859 at (925, 312)" \
    "location 1: piece LOCATION_UPDATES_1 648-740 x 25-100 at (870, 283) comes within 3 pixels of piece LOCATION_UPDATES_2 213-288 x 434-608 at (946, 266)" \
    "location 1: piece LOCATION_UPDATES_2 0-130 x 592-854 at (894, 450) stands in front of the tank at (690, 500)"
echo "the data check finds room pieces that meet"
