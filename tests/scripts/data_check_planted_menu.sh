#!/usr/bin/env bash
# The data check's rule that the menu backdrop keeps its decoration off the
# buttons bites on the shipped data, not only on its fixtures: a coral moved
# under the name entry's buttons, and the plants and the clam let back onto
# the players' page, whose row of buttons runs across its foot; the right
# plant of the high-score page lowered onto its Back button; the blue
# coral raised into the options page's lowest label, a fish of the play page
# moved half behind its first button, the high-score board lowered until
# its foot runs off the screen, and the players' last row lowered onto the
# foot of its board's frame.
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
# the rules that hide the plants and the clam on the players' page, emptied
text, shown_left = re.subn(r'<hide menu_item="MAIN_2"/>', '<show/>', text)
text, shown_right = re.subn(r'<hide menu_item="MAIN_2, MAIN_4"/>', '<hide menu_item="MAIN_4"/>', text)
shown = (shown_left, shown_right) == (1, 2)
# the high-score page's right plant 35 lower, down to the others' sand
text, sunk = re.subn(r'(<show menu_item="MAIN_4"/>\s*<object type="2" image="BACKDROP_PLANTS" x="934" y=")495(")',
                     r'\g<1>530\2', text)
# the blue coral raised by 50
text, raised = re.subn(r'(x="770" y=")519(" r_left="248")', r'\g<1>469\2', text)
# the play page's blue fish from above its banner to its Continue button
text, swum = re.subn(r'(image="BACKDROP_FISH" x="620" y=")110(")', r'\g<1>250\2', text)
# the high-score board 20 lower
text, lowered = re.subn(r'(image="BACKDROP_PANEL" x="282" y=")180(")', r'\g<1>200\2', text)
assert (moved, shown, sunk, raised, swum, lowered) == (1, True, 1, 1, 1, 1), (moved, shown, sunk, raised, swum, lowered)
open(path, "w").write(text)
PY
/usr/bin/python3 - "$data/menu.xml" <<'PY'
import re
import sys

path = sys.argv[1]
text = open(path).read()
# the thirteenth row 8 lower, 8 from its board's foot
text, sunk = re.subn(r'(id="PLAYER_13" [^>]* y=")578(")', r'\g<1>586\2', text)
assert sunk == 1, sunk
open(path, "w").write(text)
PY
expect_faults "a coral under the name entry's buttons and plants behind the players' buttons" \
    "BACKDROP_CORALS at (560, [0-9]*) stands behind CREATE_PLAYER_4 on the page MAIN_2/PROFILE_1/" \
    "BACKDROP_PLANTS at ([0-9]*, [0-9]*) stands behind PROFILE_1 on the page MAIN_2/" \
    "BACKDROP_CLAM at ([0-9]*, [0-9]*) stands behind PLAYERS_CANCEL on the page MAIN_2/" \
    "BACKDROP_PLANTS at (934, 530) stands behind HIGH_SCORES_BACK on the page MAIN_4/" \
    "BACKDROP_CORALS at (770, 469) stands in the rows [0-9]*-[0-9]* of SCREEN_SIZE_LABEL on the page MAIN_3/" \
    "BACKDROP_FISH at (620, 250) swims half behind CONTINUE_GAME on the page MAIN_1/" \
    "BACKDROP_PANEL at (282, 200) runs off the screen" \
    "PLAYER_13 (332.0, 586.0, 692.0, 622.0) keeps 8 from the rim of the board PLAYERS_LIST"
echo "the data check finds decoration of the menu backdrop behind the buttons and labels (the players' and the high-score page's), fish half behind them, a board off the screen, a row on its board's frame"
