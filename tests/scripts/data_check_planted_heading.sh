#!/usr/bin/env bash
# The data check's rule for the rule under the overlay panel's heading bites
# on the shipped data: a briefing whose second line follows its heading
# without the empty line runs into the rule; the rule drawn five rows higher
# strikes through the first line's descenders; and a filled band painted
# behind the heading, as a title bar, is found as one.
# Called as: bash data_check_planted_heading.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_heading.sh <binary> <source dir>}"

# BRIEFING_5 with its heading and its second line on adjacent rows
sed -i 's/\(id="BRIEFING_5" data="[^&"]*\)&cr;&cr;/\1\&cr;/' "$data/english.xml"
grep -q 'id="BRIEFING_5" data="[^&"]*&cr;[^&]' "$data/english.xml" || { echo "BRIEFING_5 was not changed"; exit 1; }
expect_faults "a briefing without the empty line under its heading" \
    "MESSAGE: line 2 of BRIEFING_5 .* runs into the rule under the heading"

cp "$source_dir/Resources/Data/english.xml" "$data/english.xml"
cp "$data/Images/message.png" "$work/message.png"
# the rule's rows (370 to 372 of the panel's cell) moved up to 365 to 367,
# the page's blue painted over where they were
edit_picture "$data/Images/message.png" '
rule = img.crop((0, 370, 662, 373))
img.paste(img.getpixel((330, 420)), (0, 370, 662, 373))
img.paste(rule, (0, 365))'
expect_faults "a rule through the first line's descenders" \
    "MESSAGE: line 1 of BRIEFING_1 .* runs into the rule under the heading" \
    "MESSAGE: line 1 of TRAINING_1 .* runs into the rule under the heading"

cp "$work/message.png" "$data/Images/message.png"
# a dark band across the page's top, from above the first line to the rule
edit_picture "$data/Images/message.png" 'img.paste((40, 80, 130, 255), (83, 340, 573, 371))'
expect_faults "a band behind the heading" \
    "MESSAGE: the rule under the heading .* rows thick, a band that reads as a title bar" \
    "MESSAGE: line 1 of PAUSE .* runs into the rule under the heading"
echo "the data check finds a line across the rule under the overlay panel's heading, and a band for a rule"
