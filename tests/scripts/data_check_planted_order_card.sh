#!/usr/bin/env bash
# The data check's rule that the pictures on the order card keep inside its
# face bites on the shipped pictures: the sand painted out to its cell's left
# edge (laid at x 3 on the card, across the rim), and the customer's card
# with a wide rim that the time bar crosses.
# Called as: bash data_check_planted_order_card.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_order_card.sh <binary> <source dir>}"

# sand in ITEMS 140-205 x 47-82, out to the cell's left edge
edit_picture "$data/Images/items.png" \
    'from PIL import ImageDraw; ImageDraw.Draw(img).rectangle((140, 60, 150, 75), fill=(220, 190, 120, 255))'
# a rim 6 pixels wide round the customer's card (ICONS 0-90 x 1-67)
edit_picture "$data/Images/icons.png" \
    'from PIL import ImageDraw; ImageDraw.Draw(img).rectangle((0, 1, 89, 66), outline=(248, 116, 96, 255), width=6)'
expect_faults "a sand icon and a card rim that the icons cross" \
    "the customer order card (0-90 x 1-67): the SAND icon 140-205 x 47-82 at (3, 61) crosses its rim" \
    "the computer order card (0-90 x 135-201): the SAND icon" \
    "the customer order card (0-90 x 1-67): the time bar .* crosses its rim"
echo "the data check finds pictures that cross the order card's rim"
