#!/usr/bin/env bash
# The data check's rule that the menu backdrop keeps its decoration off the
# buttons bites on the shipped data, not only on its fixtures: a coral moved
# under the name entry's buttons, and the plants and the clam let back onto
# the players' page, whose row of buttons runs across its foot.
# Called as: bash data_check_planted_menu.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_menu.sh <binary> <source dir>}"

/usr/bin/python3 - "$data/menu scene.xml" <<'PY'
import re
import sys

path = sys.argv[1]
text = open(path).read()
# the yellow coral from the left corner to under the name entry's Cancel
text, moved = re.subn(r'(image="BACKDROP_CORALS" x=")\d+(" y="\d+" r_left="124")', r'\g<1>560\2', text)
# the rule that hides the plants and the clam on the players' page, emptied
text, shown = re.subn(r'<hide menu_item="MAIN_2, MAIN_4"/>', '<hide menu_item="MAIN_4"/>', text)
assert moved == 1 and shown == 1, (moved, shown)
open(path, "w").write(text)
PY
expect_faults "a coral under the name entry's buttons and plants behind the players' buttons" \
    "BACKDROP_CORALS at (560, [0-9]*) stands behind CREATE_PLAYER_4 on the page MAIN_2/PROFILE_1/" \
    "BACKDROP_PLANTS at ([0-9]*, [0-9]*) stands behind PROFILE_1 on the page MAIN_2/" \
    "BACKDROP_CLAM at ([0-9]*, [0-9]*) stands behind PLAYERS_CANCEL on the page MAIN_2/"
echo "the data check finds decoration of the menu backdrop behind the buttons"
