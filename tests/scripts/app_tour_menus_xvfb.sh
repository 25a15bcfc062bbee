#!/usr/bin/env bash
# The screen tour (see lib/tour.sh), its menus: the menus of a first start,
# the name entry, the root page, the players, options, high-score and credits
# pages. The log holds no errors; Exit ends the program.
# Called as: bash app_tour_menus_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/tour.sh"
tour_setup app_tour_menus_xvfb.sh menus "$@"

# The menus of a first start.
tour_start
shoot name-entry
xdotool type --delay 80 "Ann"
shoot name-typed
xdotool key Return
wait_for_log "Complete" "Save profiles data ("
away
shoot root
for item in MAIN_2:players:PLAYERS_CANCEL MAIN_3:options:OPTIONS_BACK \
    MAIN_4:high-scores:HIGH_SCORES_BACK MAIN_5:credits:CREDITS_BACK; do
    IFS=: read -r open name back <<<"$item"
    click "$open"
    away
    shoot_until "$name" "no $back button" item_shown "$back"
    if [ "$name" = credits ]; then
        # The credits rise from the foot of their panel: 14 s of the game's
        # time on, the panel holds the title and the first headings.
        game_wait 14000
        shoot credits-rolled
    fi
    click "$back"
done
click MAIN_2
click PROFILE_1
shoot_until players-new "no name entry for a new player" item_shown CREATE_PLAYER_4
click CREATE_PLAYER_4
click PLAYERS_CANCEL
away
shoot root-again
[ "$(yellow root-again)" != 0 ] || fail "the pages do not lead back to the root page"

tour_log_clean
exit_by_menu
echo "app_tour_menus_xvfb: passed"
