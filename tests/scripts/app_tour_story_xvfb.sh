#!/usr/bin/env bash
# The screen tour (see lib/tour.sh), a new game in the first location: the
# comics, the pet choice, the map, the training's briefing and a tip of the
# first training; story level 1's briefing and floor with an order card
# placed (a fish in the first aquarium) and its interior wish (the wide
# bubble), the heroine carrying the set for it, the pet's wish (a one-icon
# bubble), the pause overlay (Escape) and the level-complete overlay (F7);
# the map and the upgrade shop, the machine's hint with a price above the
# savings, then savings added (F5) and the machine selected, so that BUY
# shows beside its hint; the levels up to the first bonus level, its
# briefing and the mini-game. The log holds no errors.
# Called as: bash app_tour_story_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/tour.sh"
tour_setup app_tour_story_xvfb.sh story "$@"

# A new player, Ann, and her new game.
tour_start
xdotool type --delay 80 "Ann"
xdotool key Return
wait_for_log "Complete" "Save profiles data ("
away
click MAIN_1
comics_to_loading "$page"
wait_for_loads 1
map_after_loading map-1 "$page"
click_until_changed briefing-training-1 map-1 "$page" 5000 "${MAP_PLAY[@]}"
shoot_settled briefing-training-1 "$(box 200 200 824 700)" 3000
click_until_changed floor-training-1 briefing-training-1 "$(box 200 200 824 700)" 2000 \
    "${BRIEFING_OK[@]}"
wait_tip training-1

# Story level 1: an order card into the first aquarium, the heroine with the
# finished set.
saves="$(log_count "Save profiles data (")"
debug_on
key_until_saved F7 "$saves"
shoot_settled briefing-1 "$(box 200 200 824 700)" 3000
click_until_changed floor-1 briefing-1 "$(box 200 200 824 700)" 2000 "${BRIEFING_OK[@]}"
shoot_until_card floor-1-card floor-1 "$(box 930 640 1024 768)"
click_at "${ORDER_CARD[@]}"
click_at "${FIRST_AQUARIUM[@]}"
shoot_until_changed floor-1 floor-1-card "$(box 350 200 600 440)" 300
# The fish wishes for its interior at once; the bubble is shot once its
# water has risen a little.
read -r x y <<<"${AQUARIUMS[0]}"
until_wish wish-1-fish-interior interior "$x" "$y"
click_at "${STONE[@]}"
click_at "${BLUE_GRASS[@]}"
click_at "${MACHINE[@]}"
# The machine's green progress bar fills above it, and goes when the set is
# finished.
bar_green() { [ "$(green "$1" "$(box 470 70 560 100)")" "$2" "$3" ]; }
shoot_until machine "the machine shows no progress bar" bar_green -gt 20
shoot_until machine "the machine's progress bar does not go" bar_green -le 5
click_at "${FINISHED_SET[@]}"
click_at "${FIRST_AQUARIUM[@]}"
shoot_until_changed heroine-carrying machine "$(box 560 60 720 330)" 2000
# By now the pet wishes for food.
read -r x y <<<"${PET_BUBBLES[0]}"
until_wish wish-1-pet single "$x" "$y"

shoot before-pause
hold_key_until Escape "$progress_deadline" screen_changed pause before-pause "$page" 200000 ||
    fail "Escape does not pause the level"
# Escape again ends the pause: the floor shows as it did before it.
hold_key_until Escape "$progress_deadline" screen_near resumed before-pause "$page" 100000 ||
    fail "Escape does not end the pause"
press_until F7 ok_state 1 ""
shoot complete
# Every line shown, the page comes to rest; OK (once more while it still
# reveals its lines) moves on.
shoot_settled complete-lines "" 3000
until_ok 0 "" click_at "${BRIEFING_OK[@]}"

# The map and the shop on the way to story level 2.
map_settled map-after-1 "$page"
click_until_changed shop map-after-1 "$page" 5000 "${MAP_PLAY[@]}"
shoot_settled shop "$page" 3000
# The savings of two levels fall short of the machine's upgrade: resting on
# the machine opens its hint, which tells the price, and BUY stays away.
move_to "${MACHINE[@]}"
wait_tip shop-price
# The hint fades in: the shot keeps it once it stands whole.
shoot_settled shop-price "$page" 3000
[ "$(button_green shop-price "$(box 535 690 770 755)")" -lt 100 ] ||
    fail "BUY shows for an upgrade the savings do not cover"
away
# F5 gives the savings that let the machine's upgrade wait for BUY; the key is
# held over a frame, so the savings are there before the click.
keys F5
click_at "${MACHINE[@]}"
shoot_settled shop-selection "$page" 3000
until_ok 1 "" click_at "${FINISH[@]}"
until_ok 0 "" click_at "${BRIEFING_OK[@]}"
debug_win 4

# Story levels up to the first bonus level (level index 6).
for index in 5 6; do
    story_step "$index"
done
wait_for_loads 2
shoot_settled briefing-bonus "$(box 262 400 762 700)" 3000
click_until_changed bonus briefing-bonus "$(box 262 400 762 700)" 2000 "${BRIEFING_OK[@]}"
xdotool mousemove --window "$window" 400 380
# The start delay over, the backdrop fills the frame (bright and varied);
# then turtles swim and gulls come.
since="$(progress_clock)"
while :; do
    shoot bonus-start
    read -r mean spread <<<"$(/usr/bin/convert "$(shot_file bonus-start)" -colorspace Gray \
        -format '%[fx:mean] %[fx:standard_deviation]' info:)"
    awk -v m="$mean" -v s="$spread" 'BEGIN { exit !(m > 0.15 && s > 0.05) }' && break
    before_deadline "$since" || fail "the bonus level shows an empty frame"
done
shoot_until_changed bonus bonus-start "$page" 2000
debug_win 7
tour_log_clean
close_game
echo "app_tour_story_xvfb: passed"
