#!/usr/bin/env bash
# The data check's rule that a tank's shadow shows on the floor bites on the
# shipped rooms, not only on its fixture: a dark rug laid under the beach
# shop's second tank and its shadow, and a dark inlay under the harbour's
# first tank, each swallow that tank's shadow.
# Called as: bash data_check_planted_floor.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_floor.sh <binary> <source dir>}"

# a slate-dark rug under the beach's tank at (585, 340), reaching past its shadow
edit_picture "$data/Images/location_2.png" 'img.paste((64, 60, 72, 255), (560, 470, 840, 600))'
# a band of dark wood across the harbour's boards under the tank at (350, 280)
edit_picture "$data/Images/location_1.png" 'img.paste((74, 50, 36, 255), (340, 430, 600, 520))'
expect_faults "dark rugs under tanks" \
    "location_2.png: the floor of location 2 under the tank at (585, 340) is so dark" \
    "location_1.png: the floor of location 1 under the tank at (350, 280) is so dark"
echo "the data check finds the floor under a tank too dark for its shadow to show"
