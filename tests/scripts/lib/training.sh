# Sourced by the whole-program scripts that play the first training level
# (not a test itself), after game_run.sh, menu_items.sh and play_input.sh:
# its objects by design point, its tips and its 26 steps. The program runs
# windowed (800 x 600, screen scale 0.78125); clicks go to points of the
# 1024 x 768 design screen times the scale, inside the objects each tip
# lights (its arrows stand beside them).

# How the steps click: click_at, or a script's own click given the design
# point (x, y).
press=click_at

# Design-screen points of the objects of the first training's shop.
ORDER_CARD=(975 715)
AQUARIUM_0=(491 381)
AQUARIUM_1=(791 551)
SELL_0=(496 270)
SELL_1=(796 440)
COMPRESSOR_1=(715 500)
ROCK=(707 67)
GREEN_GRASS=(608 110)
STONE=(660 70)
BLUE_GRASS=(658 108)
FOOD_1=(294 276)
FOOD_2=(339 250)
MACHINE=(514 81)
FINISHED_SET=(523 189)

# The tip window of each step: panel x, y, columns and body rows.
TIPS=("335 560 11 3" "205 500 15 5" "205 530 15 3" "175 500 17 5" "205 560 15 3"
    "205 530 15 3" "205 560 15 3" "195 515 16 4" "205 560 15 4" "195 515 16 4"
    "195 500 16 6" "195 530 16 3" "205 530 15 3" "195 515 16 4" "195 485 16 6"
    "205 530 15 2" "195 485 16 6" "215 560 14 3" "195 485 16 6" "195 530 16 3"
    "175 530 17 2" "195 560 16 2" "175 530 17 4" "205 530 15 2" "175 560 17 2"
    "205 515 15 3")

# Percent of a crop that shows the tip header's fill.
header_fill() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage \
        -fx 'abs(r - 48/255) < 0.06 && abs(g - 112/255) < 0.06 && abs(b - 166/255) < 0.06' \
        -format '%[fx:round(mean * 100)]' info:
}

# Whether screenshot `shot` shows step k's tip, fully faded in: its header's
# blue fills the header out to both its ends, the floor shows just left of its
# panel (a wider, narrower or shifted tip of another step does not pass), and
# its text is not the last tip's.
last_tip=""
tip_shows() {
    local k="$1" shot="$2" x y columns rows right head left_end right_end outside text
    read -r x y columns rows <<<"${TIPS[$k]}"
    right=$((x + 28 * columns))
    head="$(box $((x + 8)) $((y + 8)) $((right - 8)) $((y + 48)))"
    left_end="$(box $((x + 8)) $((y + 8)) $((x + 24)) $((y + 48)))"
    right_end="$(box $((right - 24)) $((y + 8)) $((right - 8)) $((y + 48)))"
    outside="$(box $((x - 14)) $((y + 8)) $((x - 4)) $((y + 48)))"
    text="$(box $((x + 8)) $((y + 58)) $((right - 8)) $((y + 56 + 28 * rows)))"
    [ "$(header_fill "$shot" "$head")" -ge 60 ] && [ "$(header_fill "$shot" "$left_end")" -ge 60 ] &&
        [ "$(header_fill "$shot" "$right_end")" -ge 60 ] && [ "$(header_fill "$shot" "$outside")" -lt 20 ] &&
        { [ -z "$last_tip" ] || [ "$(differing "$last_tip" "$shot" "$text" 10%)" -gt 150 ]; }
}

# Waits for step n's tip. A step that only waits for the game (passing) may
# end before a loaded machine shows its tip: the next step's tip is then
# taken for both. The design points in retry_at (x y pairs) are clicked
# again, in their order, every 12 seconds meanwhile (see bring_to), and
# forgotten once the tip shows.
retry_at=()
seen_ahead=""
wait_tip() {
    local n="$1" passing="${2:-}" since start
    since="$(progress_clock)"
    start="$since"
    if [ "$seen_ahead" = "$n" ]; then
        return 0
    fi
    while before_deadline "$start"; do
        shoot "tip-$n"
        if tip_shows "$n" "tip-$n"; then
            last_tip="tip-$n"
            retry_at=()
            return 0
        fi
        if [ -n "$passing" ] && tip_shows $((n + 1)) "tip-$n"; then
            cp "$(shot_file "tip-$n")" "$(shot_file "tip-$((n + 1))")"
            last_tip="tip-$((n + 1))"
            seen_ahead=$((n + 1))
            retry_at=()
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "the game ended before the tip of step $n"
        if [ "${#retry_at[@]}" -gt 0 ] && ! before_deadline "$since" 12; then
            press_each "${retry_at[@]}"
            since="$(progress_clock)"
        fi
    done
    fail "step $n shows no tip"
}

# Picks up the order card in the list's lowest slot, once one has slid in
# there and come to rest (the cards of new customers come a moment after the
# tip that asks for them), and carries it off.
pick_card() {
    local crop
    crop="$(box 935 675 1015 755)"
    rm -f "$(shot_file card-before)"
    local since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        shoot card
        if { [ "$(differing floor card "$crop" 10%)" -gt 1500 ] || card_shown card "$crop"; } &&
            [ -f "$(shot_file card-before)" ] &&
            [ "$(differing card-before card "$crop" 10%)" -lt 100 ]; then
            "$press" "${ORDER_CARD[@]}"
            return 0
        fi
        cp "$(shot_file card)" "$(shot_file card-before)"
    done
    fail "no order card comes"
}

# Clicks each design point given (x y pairs), one after the other.
press_each() {
    while [ "$#" -ge 2 ]; do
        "$press" "$1" "$2"
        shift 2
    done
}

# Clicks what the tip asks for (design points x y, one pair or more, in
# their order), again while the next tip does not come: a click the game
# never took (the heroine still away with the set, or a click lost on a
# loaded machine) is given again, so the step never hangs on one click.
# Only for clicks that do nothing once they have acted: an aquarium takes
# what the heroine carries and, served, is dark and out of reach; a food
# she holds is out of reach, and she takes nothing more with both hands
# full. (A second click on an ingredient would unselect it.)
bring_to() {
    press_each "$@"
    retry_at=("$@")
}

# Clicks the two foods or the two aquariums a tip asks for: repeated as
# bring_to does, unless the script keeps every click strict (strict_clicks=1,
# where a click the game loses must fail the step).
strict_clicks=0
give_both() {
    if [ "$strict_clicks" = 1 ]; then
        press_each "$@"
    else
        bring_to "$@"
    fi
}

# Each of the 26 steps waits for its own tip window, then clicks (with
# $press) what the tip asks for: the order card and an aquarium, two
# ingredients, the machine, the finished set, the foods, the compressor
# switch, the sell buttons. Ends with the last sale's click, the count of
# profile saves before it in saves.
training_steps() {
    wait_tip 0
    pick_card
    bring_to "${AQUARIUM_0[@]}"
    wait_tip 1
    "$press" "${ROCK[@]}"
    "$press" "${GREEN_GRASS[@]}"
    wait_tip 2
    "$press" "${MACHINE[@]}"
    wait_tip 3 passing # the machine works
    wait_tip 4
    "$press" "${FINISHED_SET[@]}"
    bring_to "${AQUARIUM_0[@]}"
    wait_tip 5 passing # the fish's first wish
    wait_tip 6
    "$press" "${FOOD_2[@]}"
    bring_to "${AQUARIUM_0[@]}"
    wait_tip 7 passing # its next wish
    wait_tip 8
    "$press" "${FOOD_1[@]}"
    bring_to "${AQUARIUM_0[@]}"
    wait_tip 9
    "$press" "${SELL_0[@]}"
    wait_tip 10
    pick_card
    bring_to "${AQUARIUM_0[@]}"
    wait_tip 11
    pick_card
    bring_to "${AQUARIUM_1[@]}"
    wait_tip 12
    "$press" "${STONE[@]}"
    "$press" "${BLUE_GRASS[@]}"
    wait_tip 13
    "$press" "${MACHINE[@]}"
    wait_tip 14
    "$press" "${ROCK[@]}"
    "$press" "${GREEN_GRASS[@]}"
    wait_tip 15
    "$press" "${MACHINE[@]}"
    wait_tip 16
    "$press" "${FINISHED_SET[@]}"
    bring_to "${AQUARIUM_1[@]}"
    wait_tip 17
    "$press" "${FINISHED_SET[@]}"
    bring_to "${AQUARIUM_0[@]}"
    wait_tip 18
    "$press" "${COMPRESSOR_1[@]}"
    wait_tip 19 passing # both fish wish
    wait_tip 20
    give_both "${FOOD_1[@]}" "${FOOD_2[@]}"
    wait_tip 21
    give_both "${AQUARIUM_0[@]}" "${AQUARIUM_1[@]}"
    wait_tip 22 passing # and wish again
    wait_tip 23
    give_both "${FOOD_1[@]}" "${FOOD_2[@]}"
    wait_tip 24
    give_both "${AQUARIUM_0[@]}" "${AQUARIUM_1[@]}"
    wait_tip 25
    saves="$(log_count "Save profiles data (")"
    "$press" "${SELL_0[@]}"
    "$press" "${SELL_1[@]}"
}
