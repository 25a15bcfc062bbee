#!/usr/bin/env bash
# The data check's rule that the wall behind the pet's wish card is bare
# bites on the shipped rooms, where the game opens the card above the bowl:
# a window painted back into the harbour's wall there, and a brass ring on
# the mask the beach lays over its wave under the card.
# Called as: bash data_check_planted_wish_card.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_wish_card.sh <binary> <source dir>}"

# a framed window across the harbour's card at 776, 55 - 865, 120
edit_picture "$data/Images/location_1.png" \
    'from PIL import ImageDraw; ImageDraw.Draw(img).rectangle((780, 40, 880, 110), fill=(60, 120, 190, 255), outline=(90, 60, 40, 255), width=8)'
# a ring on the beach's mask (its cell 361-429 x 0-84, laid at 251, 62)
edit_picture "$data/Images/sea_wave_mask.png" \
    'from PIL import ImageDraw; ImageDraw.Draw(img).ellipse((372, 0, 428, 54), outline=(230, 190, 60, 255), width=8)'
expect_faults "a window and a porthole behind the pet's wish card" \
    "location 1: LOCATION_1 shows .* behind the pet's wish card at 776, 55 - 865, 120" \
    "location 2: piece SEA_WAVE_MASK 361-429 x 0-84 at (251, 62) shows .* behind the pet's wish card"
echo "the data check finds wall decorations behind the pet's wish card"
