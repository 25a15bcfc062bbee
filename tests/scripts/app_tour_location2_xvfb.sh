#!/usr/bin/env bash
# The screen tour (see lib/tour.sh), the second location: from the first
# training's floor, F6: the second location's comic, map and floor, where
# the first order's fish wishes for its interior and the pet for food; the
# floor once more with the machine bought up to level 2 (profiles.sav holds
# it), and a tip of the second training (level index 24). The log holds no
# errors.
# Called as: bash app_tour_location2_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/tour.sh"
tour_setup app_tour_location2_xvfb.sh location2 "$@"

# A new game to the first training's floor, with the debug keys on.
game_timeout=3000
new_game_to_floor
debug_on

next_location 2
[ "$(level_index)" = 20 ] || fail "F6 leads to level index $(level_index), not 20"
debug_win 21
# The machine bought up to level 2 on the way to level index 22.
upgraded_floor location-2-machine-2 588 120 2 22
for index in 23 24; do
    story_step "$index"
done
until_ok 1 "" play_or_finish
until_ok 0 "" click_at "${BRIEFING_OK[@]}"
wait_tip training-2

close_game
tour_log_clean
echo "app_tour_location2_xvfb: passed"
