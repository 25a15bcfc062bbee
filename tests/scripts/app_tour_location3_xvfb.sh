#!/usr/bin/env bash
# The screen tour (see lib/tour.sh), the third location and the game's end:
# Ann's game continued at the second training (level index 24) as the way
# through the second location leaves it, the machine at level 2; F6: the
# third location's comic, map and floor, where the first order's fish
# wishes for its interior and the pet for food, and its floor with the
# machine bought up to level 3; F6 past the last level: the game completed,
# with the high-score table. The log holds no errors.
# Called as: bash app_tour_location3_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/tour.sh"
tour_setup app_tour_location3_xvfb.sh location3 "$@"

# Ann's record as the second location leaves it: her game at the second
# training (level index 24, story level 20), the cash of the four levels won
# there as her score (3490), what F5's 5000 leaves of the savings after the
# machine's upgrade (7890), and the machine at level 2.
write_new_player_record Ann "$user/profiles.sav"
game_in_progress 40 24 72 20 60 3490 64 7890 112 2
tour_start
click MAIN_1
away
click CONTINUE_GAME
# The second location's pictures, its map and the training's briefing and
# floor, with the debug keys on.
wait_for_loads 1
until_ok 1 "" play_or_finish
until_ok 0 "" click_at "${BRIEFING_OK[@]}"
debug_on
wait_tip training-2

next_location 3
[ "$(level_index)" = 39 ] || fail "F6 leads to level index $(level_index), not 39"
# The machine bought up to level 3 on the way to level index 41.
debug_win 40
upgraded_floor location-3-machine-3 427 120 3 41
shoot before-end
press_until F6 comic_shown comic-end
shoot_settled comic-end "$page"
click_until_changed completed comic-end "$page" 5000 "${NEXT_ARROW[@]}"
wait_for_log "Complete" "Save records ("
away
shoot_until completed "no high-score table after the last level" item_shown HIGH_SCORES_BACK

close_game
tour_log_clean
echo "app_tour_location3_xvfb: passed"
