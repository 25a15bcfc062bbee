# Sourced by the screen-tour scripts (app_tour_*_xvfb.sh; not a test itself)
# after game_run.sh, menu_items.sh and play_input.sh: the game's buttons and
# the objects of its locations by design point, and the steps the parts of
# the tour share. The tour plays the whole program on a real X server
# (Xvfb 1024 x 768 x 24), windowed (800 x 600, screen scale 0.78125), by
# clicks and keys as a player gives them, and keeps one screenshot of every
# screen as <build>/app-screenshots/tour-<part>-*.png for a look by eye. The
# debug keys of docs/debug.md (F7 wins a level, F6 jumps to the next
# location) stand in for the hours of play between the screens. Each part
# runs its own game on an X server and in a user folder of its own, so that
# they run side by side. Each step waits on the log, profiles.sav or the
# screen changing, with generous deadlines.

# Sets a part of the tour up: play_setup with screenshots tour-<part>-*.png;
# page is the box of the pages above the bottom bar.
# Called as: tour_setup <script name> <part> <binary> <source dir>
tour_setup() {
    play_setup "$1" "tour-$2" "$3" "$4"
    page="$(box 0 0 1024 660)"
}

# Starts the game windowed at 800 x 600 (the settings a first start would
# save) with a generous guard, as a run that plays whole levels needs.
tour_start() {
    game_timeout=3000
    printf '\026\0\0\0\0\004\0\0\0\003\0\0\001\0\0\0\106\0\0\0\137\0\0\0' >"$user/config.cfg"
    start_game
}

# Makes the new player's record in profiles.sav (write_new_player_record)
# one with a game in progress, its 32-bit words at the byte offsets given set
# to the values given, such as 40 (level index) and 72 (story level).
# Called as: game_in_progress <offset> <value> [<offset> <value>...]
game_in_progress() {
    /usr/bin/python3 - "$user/profiles.sav" "$@" <<'EOF'
import struct
import sys

path, words = sys.argv[1], sys.argv[2:]
record = bytearray(open(path, "rb").read()[:136])
record[35] = 1  # started
for offset, value in zip(words[::2], words[1::2]):
    struct.pack_into("<i", record, int(offset), int(value))
open(path, "wb").write(record)
EOF
}

# Whether the log of the game run last holds no errors.
tour_log_clean() {
    ! grep -qF "Color = Red" "$log" || fail "the log holds errors"
}


# The game's own buttons and the objects of location 1, by design point.
FINISH=(897 722)
ORDER_CARD=(975 714)
FIRST_AQUARIUM=(470 360)
# The interior that story level 1's first fish (shoal fishes) wishes for.
STONE=(669 72)
BLUE_GRASS=(658 106)
MACHINE=(521 100)
FINISHED_SET=(523 195)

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
# bubble reaches the strips left and right of the one-icon bubble: its water
# shows in the left one, and a one-icon bubble leaves at least one of them
# dry. The room behind one strip may itself hold the bubble water's blue
# (a window's pale sky beside a fish's bubble).
wish_shown() {
    local name="$1" size="$2" x="$3" y="$4" left right body
    shoot "$name"
    body="$(bubble_water "$name" "$(box $((x + 84)) $((y - 56)) $((x + 160)) $((y - 2)))")"
    [ "$body" -ge 250 ] || return 1
    left="$(bubble_water "$name" "$(box $((x + 66)) $((y - 56)) $((x + 79)) $((y - 2)))")"
    if [ "$size" = interior ]; then
        [ "$left" -ge 40 ]
    else
        right="$(bubble_water "$name" "$(box $((x + 169)) $((y - 56)) $((x + 182)) $((y - 2)))")"
        [ "$left" -le 10 ] || [ "$right" -le 10 ]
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
    map_settled "location-$n-map" "$page"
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
    shoot_until_card "$name" "$name-start" "$cards"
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

