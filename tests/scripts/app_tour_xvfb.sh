#!/usr/bin/env bash
# The screen tour: the whole program on a real X server (Xvfb 1024 x 768 x
# 24), windowed (800 x 600, screen scale 0.78125), played by clicks and keys
# as a player gives them, keeps one screenshot of every screen as
# <build>/app-screenshots/tour-*.png for a look by eye. The debug keys of
# docs/debug.md (F7 wins a level, F6 jumps to the next location) stand in for
# the hours of play between the screens.
# 1. The menus of a first start: the name entry, the root page, the players,
#    options, high-score and credits pages.
# 2. A new game: the comics, the pet choice, the map, the training's briefing
#    and a tip of the first training; story level 1's briefing and floor with
#    an order card placed (a fish in the first aquarium) and its interior wish
#    (the wide bubble), the heroine carrying the set for it, the pet's wish (a
#    one-icon bubble), the pause overlay (Escape) and the level-complete
#    overlay (F7); the map and the upgrade shop, the machine's hint with a
#    price above the savings, then savings added (F5) and the machine
#    selected, so that BUY shows beside its hint; the levels up to the first
#    bonus level, its briefing and the mini-game.
# 3. F6: the second location's comic, map and floor, where the first order's
#    fish wishes for its interior and the pet for food; the floor once more
#    with the machine bought up to level 2 (profiles.sav holds it), and a tip
#    of the second training (level index 24); F6: the third location's comic,
#    map and floor with the same two wishes, and its floor with the machine
#    bought up to level 3; F6 past the last level: the game completed, with
#    the high-score table.
# 4. Ann's game made one in progress at story level 2 with no tries left (a
#    game left right after the training would resume the training): the play
#    page; Continue, the map, the briefing and the floor; her day, shortened
#    to 20 seconds in a copy of the data, runs out without a sale: the
#    level-failed overlay.
# 5. Trying again with no tries left ends the game: game over with the
#    high-score table, and her record is reset. The credits once more.
# Each step waits on the log, profiles.sav or the screen changing, with
# generous deadlines. The log holds no errors; Exit ends the program.
# Called as: bash app_tour_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
play_setup app_tour_xvfb.sh tour "$@"

# The game's own buttons and the objects of location 1, by design point.
FINISH=(897 722)
ORDER_CARD=(975 714)
FIRST_AQUARIUM=(470 360)
# The interior that story level 1's first fish (shoal fishes) wishes for.
STONE=(669 72)
BLUE_GRASS=(658 106)
MACHINE=(521 100)
FINISHED_SET=(523 195)
page="$(box 0 0 1024 660)"
whole="$(box 0 0 1024 768)"

# Aquarium 0's point and the point of the pet's wish bubble, by location.
AQUARIUMS=("350 280" "300 280" "200 280")
PET_BUBBLES=("697 117" "205 85" "402 374")

# Pixels of a wish bubble's water (light blue over the bubble's white body:
# the band under the water's surface, wherever it stands, from its strong
# top rows to the paler ones that fade out below) inside a crop. The
# bubble's bare body is whiter than any of them.
bubble_water() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage \
        -fx 'r >= 100/255 && r <= 215/255 && g >= 180/255 && g <= 235/255 && b >= 228/255' \
        -format '%[fx:round(mean * w * h)]' info:
}

# Whether a new screenshot `name` shows the wish bubble of size `size`
# (interior: the wide one of an interior wish; single: the one-icon bubble)
# at the bubble point (x, y) with its water risen a few rows. Only the wide
# bubble reaches the strip left of the one-icon bubble.
wish_shown() {
    local name="$1" size="$2" x="$3" y="$4" strip body
    shoot "$name"
    strip="$(bubble_water "$name" "$(box $((x + 66)) $((y - 56)) $((x + 79)) $((y - 2)))")"
    body="$(bubble_water "$name" "$(box $((x + 84)) $((y - 56)) $((x + 160)) $((y - 2)))")"
    [ "$body" -ge 250 ] || return 1
    if [ "$size" = interior ]; then
        [ "$strip" -ge 40 ]
    else
        [ "$strip" -le 10 ]
    fi
}

# Runs the given step (none, a click) until screenshot `name` shows the wish
# bubble as wish_shown sees it; again after forty screenshots without it.
# Called as: until_wish <name> <size> <x> <y> [step...]
until_wish() {
    local name="$1" size="$2" x="$3" y="$4" since
    shift 4
    since="$(progress_clock)"
    while before_deadline "$since"; do
        "${@:-true}"
        for _ in $(seq 1 40); do
            wish_shown "$name" "$size" "$x" "$y" && return 0
            kill -0 "$pid" 2>/dev/null || fail "the game ended before the wish $name"
        done
    done
    fail "$name: no $size wish bubble with water at ($x, $y)"
}

# The first order's card dropped on the aquarium at point (x, y).
place_order() {
    click_at "${ORDER_CARD[@]}"
    click_at $(($1 + 120)) $(($2 + 80))
}

# On location n's floor, once the first order's card has come: the card
# into aquarium 0, whose fish wishes for its interior at once (the wide
# bubble), and the pet's food wish, which comes a quarter of a minute into
# the level (a one-icon bubble). Screenshots wish-<n>-fish-interior and
# wish-<n>-pet.
floor_wishes() {
    local n="$1" x y
    read -r x y <<<"${AQUARIUMS[n - 1]}"
    until_wish "wish-$n-fish-interior" interior "$x" "$y" place_order "$x" "$y"
    read -r x y <<<"${PET_BUBBLES[n - 1]}"
    until_wish "wish-$n-pet" single "$x" "$y"
}

# Percent of the frame that shows a tip window's blue header. The colour is
# matched with a fuzz rather than a per-pixel expression, which takes seconds
# of processor time on a whole frame; the fuzz is narrow enough that the
# room's blues (windows, the machine, her dress) stay out.
tip_header() {
    /usr/bin/convert "$(shot_file "$1")" -fuzz 3% \
        -fill black +opaque 'rgb(41,101,159)' -fill white -opaque 'rgb(41,101,159)' \
        -colorspace Gray -format '%[fx:mean * 100]' info:
}

# Waits for a tip window to show, fully faded in.
wait_tip() {
    local since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        shoot "$1"
        awk -v p="$(tip_header "$1")" 'BEGIN { exit !(p > 0.5) }' && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before the tip $1"
        sleep 0.5
    done
    fail "no tip window for $1"
}

# The map's PLAY, and FINISH of the shop where one comes.
play_or_finish() {
    click_at "${MAP_PLAY[@]}"
    click_at "${FINISH[@]}"
}

# A story level from the map: the shop where it comes, the briefing, the win
# that moves on to level index $1.
story_step() {
    until_ok 1 "" play_or_finish
    until_ok 0 "" click_at "${BRIEFING_OK[@]}"
    debug_win "$1"
}

# Whether a new screenshot shows a comic page: its orange NEXT arrow in the
# corner, which no other page of the tour has there.
comic_shown() {
    shoot "$1"
    [ "$(/usr/bin/convert "$(shot_file "$1")" -crop "$(box 940 698 1017 762)" +repage \
        -fx 'r > 200/255 && g > 100/255 && g < 190/255 && b < 90/255' \
        -format '%[fx:round(mean * w * h)]' info:)" -gt 1000 ]
}

# After F6: the fade, the next location's comic page, whose NEXT loads the
# location's pictures and opens the map; its PLAY (and FINISH of a shop)
# leads to the briefing. Screenshots location-<n>-comic, -map, -briefing and
# -floor.
next_location() {
    local n="$1" before
    # F6 is not taken while pictures still load (after a bonus level), nor
    # while the loading screen stays up after them: pressed again until the
    # comic page shows.
    wait_for_loads "$(loads)"
    shoot "location-$n-before"
    press_until F6 comic_shown "location-$n-comic"
    shoot_settled "location-$n-comic" "$page"
    before="$(loads_done)"
    click_at "${NEXT_ARROW[@]}"
    wait_for_loads $((before + 1))
    shoot_until_changed "location-$n-map" "location-$n-comic" "$page" 5000
    shoot_settled "location-$n-map" "$page"
    click_until_changed "location-$n-played" "location-$n-map" "$page" 5000 "${MAP_PLAY[@]}"
    until_ok 1 "" click_at "${FINISH[@]}"
    shoot_settled "location-$n-briefing" "$(box 200 200 824 700)" 3000
    click_until_changed "location-$n-floor" "location-$n-briefing" "$(box 200 200 824 700)" 2000 "${BRIEFING_OK[@]}"
    first_order "location-$n-floor"
    floor_wishes "$n"
}

# Orders come in while the day runs: waits for the first order's card to
# slide into the list and come to rest, for screenshot `name`.
first_order() {
    local name="$1" cards
    cards="$(box 930 640 1024 768)"
    cp "$(shot_file "$name")" "$(shot_file "$name-start")"
    shoot_until_changed "$name" "$name-start" "$cards" 500
    shoot_settled "$name" "$cards"
}

# Whether a new screenshot `name` shows the shop's green BUY button.
BUY=(652 722)
buy_shown() {
    shoot "$1"
    [ "$(button_green "$1" "$(box 535 690 770 755)")" -ge 100 ]
}

# Runs the given step until the shop's BUY button is shown (want 1) or gone
# (want 0), again after eight screenshots without it.
until_buy() {
    local want="$1" since shown
    shift
    since="$(progress_clock)"
    while before_deadline "$since"; do
        "$@"
        for _ in $(seq 1 8); do
            shown=0
            buy_shown buy-wait && shown=1
            [ "$shown" = "$want" ] && return 0
        done
    done
    fail "$*: BUY is not $([ "$want" = 1 ] && echo shown || echo gone)"
}

# F5 (savings added) and a click on the machine (x, y) select its upgrade.
select_machine() {
    keys F5
    click_at "$1" "$2"
}

# From the map: the shop, where the machine's upgrade to level `level` is
# bought with savings added (F5); FINISH saves the purchase in profiles.sav.
# Then the floor with the upgraded machine beside the shelf, and the win that
# moves on to level index `next`. Screenshots <name>-shop, <name>-briefing
# and <name>.
upgraded_floor() {
    local name="$1" x="$2" y="$3" level="$4" next="$5"
    [ "$(profile_word 112)" -lt "$level" ] ||
        fail "the machine is at level $(profile_word 112) before its upgrade to $level is bought"
    click_at "${MAP_PLAY[@]}"
    shoot_settled "$name-shop" "$page" 3000
    until_buy 1 select_machine "$x" "$y"
    until_buy 0 click_at "${BUY[@]}"
    shoot_settled "$name-shop" "$page" 3000
    until_ok 1 "" click_at "${FINISH[@]}"
    [ "$(profile_word 112)" = "$level" ] ||
        fail "BUY leaves the machine at level $(profile_word 112), not $level"
    shoot_settled "$name-briefing" "$(box 200 200 824 700)" 3000
    click_until_changed "$name" "$name-briefing" "$(box 200 200 824 700)" 2000 "${BRIEFING_OK[@]}"
    first_order "$name"
    debug_win "$next"
}

# 1. The menus of a first start.
game_timeout=3000
printf '\026\0\0\0\0\004\0\0\0\003\0\0\001\0\0\0\106\0\0\0\137\0\0\0' >"$user/config.cfg"
start_game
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

# 2. A new game to the first training's floor and its first tip.
click MAIN_1
comics_to_loading "$page"
wait_for_loads 1
shoot_until_changed map-1 loading "$page" 5000
shoot_settled map-1 "$page"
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
shoot_until_changed floor-1-card floor-1 "$(box 930 640 1024 768)" 500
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
shoot_settled map-after-1 "$page"
click_until_changed shop map-after-1 "$page" 5000 "${MAP_PLAY[@]}"
shoot_settled shop "$page" 3000
# The savings of two levels fall short of the machine's upgrade: resting on
# the machine opens its hint, which tells the price, and BUY stays away.
move_to "${MACHINE[@]}"
wait_tip shop-price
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

# 3. The other locations, the second training and the end of the game.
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

# 4. Ann's game made one in progress at story level 2, with no tries left:
# the play page; Continue, and her day runs out without a sale: the
# level-failed overlay. Trying again with no tries left ends the game.
ann_at_story_level_2() {
    /usr/bin/python3 - "$user/profiles.sav" "$1" <<'EOF'
import struct
import sys

record = bytearray(open(sys.argv[1], "rb").read()[:136])
record[35] = 1                                          # started
struct.pack_into("<i", record, 36, int(sys.argv[2]))    # tries
struct.pack_into("<i", record, 40, 3)                   # level index
struct.pack_into("<i", record, 72, 2)                   # story level
open(sys.argv[1], "wb").write(record)
EOF
}
# Her day would last four and a half minutes, and a customer who came would
# keep the shop open after it until she left: the game runs on a copy of the
# shipped data whose story level 2 (the third level of levels.xml) has a day
# of 20 seconds, with its orders held back until after it.
short_day_data() {
    local data="$work/run/Resources/Data"
    rm "$data"
    mkdir "$data"
    ln -s "$source_dir/Resources/Data/"* "$data/"
    rm "$data/levels.xml"
    /usr/bin/python3 - "$source_dir/Resources/Data/levels.xml" "$data/levels.xml" <<'EOF'
import re
import sys

text = open(sys.argv[1], encoding="utf-8").read()
start = list(re.finditer(r"<Level ", text))[2].start()
end = text.index("</Level>", start)
level = re.sub(r'need_time="[^"]*" expert_time="[^"]*"', 'need_time="0.3333" expert_time="0.25"',
               text[start:end], count=1)
level = re.sub(r'creation_time="[^"]*"', 'creation_time="60"', level)
open(sys.argv[2], "w", encoding="utf-8").write(text[:start] + level + text[end:])
EOF
}
short_day_data
ann_at_story_level_2 0
start_game
click MAIN_1
away
shoot play
click CONTINUE_GAME
# A record without a pet gets the pet choice (the fish) first; then the
# location's pictures load.
for _ in $(seq 1 20); do
    [ "$(loads)" -ge 1 ] && break
    game_wait 1500
    click_at "${NEXT_ARROW[@]}"
    click_at "${FISH_PERSON[@]}"
done
wait_for_loads 1
shoot_settled map-continued "$page"
click_until_changed briefing-continued map-continued "$page" 5000 "${MAP_PLAY[@]}"
until_ok 1 "" click_at "${FINISH[@]}"
shoot_settled briefing-continued "$(box 200 200 824 700)" 3000
click_until_changed floor-continued briefing-continued "$(box 200 200 824 700)" 2000 \
    "${BRIEFING_OK[@]}"
# The overlay dims the world behind it (the top left corner darkens) and
# shows its Try again button where the briefing has its OK.
corner="$(box 0 0 200 150)"
shoot_settled floor-continued "$corner"
brightness() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}
day="$(brightness floor-continued "$corner")"
since="$(progress_clock)"
while :; do
    shoot failed
    awk -v d="$day" -v n="$(brightness failed "$corner")" 'BEGIN { exit !(n < 0.7 * d) }' &&
        ok_shown failed && break
    before_deadline "$since" || fail "the day of story level 2 does not end"
    kill -0 "$pid" 2>/dev/null || fail "the game ended during story level 2"
    sleep 1
done
shoot_settled failed
# 5. Try again with no tries left: game over, with the high-score table, and
# her record reset. The credits once more.
saves="$(log_count "Save profiles data (")"
for _ in $(seq 1 10); do
    click_at "${BRIEFING_OK[@]}"
    since="$(progress_clock)"
    while before_deadline "$since" 5; do
        [ "$(log_count "Save profiles data (")" -gt "$saves" ] && break 2
        sleep 0.2
    done
done
wait_for_count "Save profiles data (" "$saves"
away
shoot_until game-over "no high-score table after the game over" item_shown HIGH_SCORES_BACK
[ "$(profile_word 36)" = 3 ] || fail "the game over did not reset Ann's record"
click HIGH_SCORES_BACK
click MAIN_5
away
shoot_until credits-later "no credits page" item_shown CREDITS_BACK
click CREDITS_BACK
! grep -qF "Color = Red" "$log" || fail "the log holds errors"
exit_by_menu
echo "app_tour_xvfb: passed"
