#!/usr/bin/env bash
# The data check's rule for the overlay panel's heading strip bites on the
# shipped data: a briefing whose second line follows its heading without the
# empty line runs into the strip, and the strip cut back by six rows leaves
# every briefing's first line hanging across its lower edge.
# Called as: bash data_check_planted_heading.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_heading.sh <binary> <source dir>}"

# BRIEFING_5 with its heading and its second line on adjacent rows
sed -i 's/\(id="BRIEFING_5" data="[^&"]*\)&cr;&cr;/\1\&cr;/' "$data/english.xml"
grep -q 'id="BRIEFING_5" data="[^&"]*&cr;[^&]' "$data/english.xml" || { echo "BRIEFING_5 was not changed"; exit 1; }
expect_faults "a briefing without the empty line under its heading" \
    "MESSAGE: line 2 of BRIEFING_5 .* crosses the edge of the heading strip"

cp "$source_dir/Resources/Data/english.xml" "$data/english.xml"
# the strip's last six rows (of the panel's cell) painted with the page's blue
edit_picture "$data/Images/message.png" 'img.paste(img.getpixel((330, 420)), (80, 366, 580, 372))'
expect_faults "a heading strip too low for the first line's letters" \
    "MESSAGE: line 1 of BRIEFING_1 .* crosses the edge of the heading strip" \
    "MESSAGE: line 1 of TRAINING_1 .* crosses the edge of the heading strip"
echo "the data check finds a line across the overlay panel's heading strip"
