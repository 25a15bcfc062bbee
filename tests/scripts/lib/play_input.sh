# Sourced by the whole-program scripts that play on the shop floor (not a
# test itself), after game_run.sh and menu_items.sh: clicks at points of the
# 1024 x 768 design screen, keys, screenshot checks and log counts. The caller
# sets scale and window and runs the game in $pid.

# The window pixel "x y" of design point (x, y).
window_point() {
    awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s + 0.5, y * s + 0.5 }'
}

# Moves the cursor to design point (x, y).
move_to() {
    local x y
    read -r x y <<<"$(window_point "$1" "$2")"
    xdotool mousemove --window "$window" "$x" "$y"
}

# Moves the cursor to design point (x, y) and clicks there.
click_at() {
    move_to "$1" "$2"
    game_wait 150
    xdotool mousedown 1
    game_wait 150
    xdotool mouseup 1
    game_wait 300
}

# Presses and releases each key named, for keys whose effect the caller does
# not wait for.
keys() {
    local key
    for key in "$@"; do
        xdotool keydown "$key"
        game_wait 150
        xdotool keyup "$key"
        game_wait 100
    done
}

# Holds the key down until the check (a command) succeeds, then lets it go:
# the game reads the keys once a frame, and a frame on a loaded machine can
# last longer than any fixed hold. Returns 1, the key let go, when `limit`
# seconds pass without the check succeeding (a press the game took where the
# key does nothing), so the caller can press again.
# Called as: hold_key_until <key> <limit> <check...>
hold_key_until() {
    local key="$1" limit="$2" since
    since="$(progress_clock)"
    shift 2
    xdotool keydown "$key"
    while before_deadline "$since" "$limit"; do
        if "$@"; then
            xdotool keyup "$key"
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            xdotool keyup "$key"
            fail "the game ended while $key was held"
        fi
        sleep 0.1
    done
    xdotool keyup "$key"
    return 1
}

# Presses the key, held as hold_key_until holds it, until the check succeeds.
# A key held where it does nothing (a page still fading in) is no press once
# its page comes: after ten seconds it is let go, for long enough that a
# frame sees it up, and the check gets ten seconds more before the next
# press. Fails at the progress deadline.
# Called as: press_until <key> <check...>
press_until() {
    local key="$1" since waited
    since="$(progress_clock)"
    shift
    while before_deadline "$since"; do
        hold_key_until "$key" 10 "$@" && return 0
        waited="$(progress_clock)"
        while before_deadline "$waited" 10; do
            sleep 0.5
            "$@" && return 0
        done
    done
    fail "$key: no $*"
}

# Whether a new screenshot `name` differs from the earlier `before` by more
# than `min` pixels inside the box.
screen_changed() {
    shoot "$1"
    [ "$(differing "$2" "$1" "$3" 10%)" -gt "$4" ]
}

# Whether a new screenshot `name` differs from the earlier `before` by no
# more than `max` pixels inside the box.
screen_near() {
    shoot "$1"
    [ "$(differing "$2" "$1" "$3" 10%)" -le "$4" ]
}

# Green pixels (green above 150, red and blue below 120) inside a crop.
green() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage \
        -fx 'g > 150/255 && r < 120/255 && b < 120/255' -format '%[fx:round(mean * w * h)]' info:
}

# Pixels of the leaf-green face of the game's buttons (the menu's green, lit
# and shone on) inside a crop; brighter than the map's meadow.
button_green() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage \
        -fx 'g > 195/255 && r < 130/255 && b < 140/255 && g > r + 50/255 && g > b + 40/255' \
        -format '%[fx:round(mean * w * h)]' info:
}

# Dark green pixels (green 80 to 150, well above red) inside a crop.
dark_green() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage \
        -fx 'g > 80/255 && g < 150/255 && r < 80/255 && b < 100/255 && g > r + 40/255' \
        -format '%[fx:round(mean * w * h)]' info:
}

# Whether screenshot `name` shows an order card inside `crop`: a new card's
# patience bar is green.
card_shown() {
    [ "$(dark_green "$1" "$2")" -gt 15 ]
}

# Takes screenshot `name` until the order card of a new customer shows in the
# card list `crop`: the list changed from screenshot `floor`, or a card is
# seen there. A busy machine may shoot the floor late, with the card in it
# already.
shoot_until_card() {
    local name="$1" floor="$2" crop="$3" since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        shoot "$name"
        [ "$(differing "$floor" "$name" "$crop" 10%)" -gt 500 ] && return 0
        card_shown "$name" "$crop" && return 0
    done
    fail "$name: no order card comes inside $crop"
}

# The map follows the loading screen once the load is complete: the loading
# page is held half a second and fades out, and the map fades in, each in
# half a second of the game's time. A busy machine may shoot the loading page
# late, on the map already, so the map is waited for on the game's time past
# the load rather than as a change from that shot. Screenshot `name`.
map_after_loading() {
    local name="$1" page="$2"
    game_wait 3000
    shoot_until_changed "$name" pets "$page" 5000
    map_settled "$name" "$page"
}

# Takes screenshot `name` of the map until it has come to rest inside `page`.
# The heroine's marker bounces on the spot and the ring round her dot pulses
# without ever fading out, so two shots differ by up to about 1800 pixels in
# the 800 x 600 window: more than a still page may, far less than a fade.
map_settled() {
    shoot_settled "$1" "$2" 3000
}

# How many times log.html holds `text`.
log_count() { grep -cF "$1" "$log" 2>/dev/null || true; }

# Waits for log.html to hold `text` more than n times.
wait_for_count() {
    local since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        [ "$(log_count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before logging: $1"
        sleep 0.1
    done
    fail "the game did not log: $1 (more than $2 times)"
}

# Takes screenshots until the box of the design screen differs from the
# earlier screenshot's by more than `min` pixels.
shoot_until_changed() {
    local name="$1" before="$2" crop="$3" min="$4" since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        shoot "$name"
        [ "$(differing "$before" "$name" "$crop" 10%)" -gt "$min" ] && return 0
    done
    fail "$name: no change inside $crop"
}

# Clicks design point (x, y) until the screen changes as shoot_until_changed
# sees it: a click given while a page still fades in is not taken, so a
# loaded machine may need a second one, given when three seconds of the
# game's time have shown no change.
click_until_changed() {
    local name="$1" before="$2" crop="$3" min="$4" x="$5" y="$6" since clicked
    since="$(progress_clock)"
    while before_deadline "$since"; do
        click_at "$x" "$y"
        clicked="$(progress_clock)"
        while before_deadline "$clicked" 3; do
            shoot "$name"
            [ "$(differing "$before" "$name" "$crop" 10%)" -gt "$min" ] && return 0
        done
    done
    fail "$name: clicks at ($x, $y) change nothing inside $crop"
}

# The 32-bit word at byte `offset` of profiles.sav (the first record): 40 is
# the level index, 72 the story level. Empty while there is no file.
profile_word() {
    od -An -tu4 -j"$1" -N4 "$user/profiles.sav" 2>/dev/null | tr -d ' '
}

# How many texture loads the game logged since the menu came up.
loads() {
    awk '/Intro resources is released/ { seen = 1 } seen && /Loading textures:/ { n++ }
         END { print n + 0 }' "$log" 2>/dev/null || echo 0
}

# How many of them have completed.
loads_done() {
    awk '/Intro resources is released/ { seen = 1 } seen && /Loading textures:/ { loading = 1 }
         loading && /Load is completed/ { n++; loading = 0 }
         END { print n + 0 }' "$log" 2>/dev/null || echo 0
}

# Waits for the given number of texture loads to have completed.
wait_for_loads() {
    local since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        [ "$(loads_done)" -ge "$1" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before texture load $1"
        sleep 0.1
    done
    fail "texture load $1 did not come"
}

# The level index in profiles.sav, written at every level start and when the
# level-complete page moves on.
level_index() { profile_word 40; }

# Waits for profiles.sav to hold the level index.
wait_for_level() {
    local since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        [ "$(level_index)" = "$1" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before level index $1"
        sleep 0.2
    done
    fail "level index $(level_index), not $1"
}

# Design-screen points of the pages before the shop floor.
NEXT_ARROW=(972 731)
FISH_PERSON=(209 407)
MAP_PLAY=(137 722)
BRIEFING_OK=(499 626)

# Sets a whole-program play script up: game_run_setup, a private per-user
# folder (user), screenshots kept as <prefix>-*.png and an X server of
# 1024 x 768 x 24. Called as: play_setup <script name> <prefix> <binary> <source dir>
play_setup() {
    game_run_setup "$1" "$3" "$4"
    user="$work/data/Ostrel/Corvalen"
    menu_xml="$source_dir/Resources/Data/menu.xml"
    scale=0.78125
    mkdir -p "$user"
    keep_shots "$2"
    show_on_failure+=("$work/game.stderr")
    start_xvfb 1024x768x24
}

# From New game to the loading of the first location: the two comic pages and
# the pet choice (the fish), each shot once it has come to rest inside the box
# given. Screenshots intro-comic-1, intro-comic-2, pets and loading.
comics_to_loading() {
    local page="$1"
    # The root page's backdrop moves; the comic page, once faded in, stands.
    shoot_settled intro-comic-1 "$page"
    click_until_changed intro-comic-2 intro-comic-1 "$page" 5000 "${NEXT_ARROW[@]}"
    shoot_settled intro-comic-2 "$page"
    click_until_changed pets intro-comic-2 "$page" 5000 "${NEXT_ARROW[@]}"
    shoot_settled pets "$page"
    click_until_changed loading pets "$page" 5000 "${FISH_PERSON[@]}"
}

# Starts the game windowed (800 x 600, screen scale 0.78125), enters the new
# player "Ann", and plays Play and New game through: the two comic pages, the
# pet choice (the fish), the loading of the first location, the map's Play
# and the first training's briefing, whose OK opens the shop floor.
# Screenshots intro-comic-1, intro-comic-2, pets, loading, map, briefing and floor.
new_game_to_floor() {
    printf '\026\0\0\0\0\004\0\0\0\003\0\0\001\0\0\0\106\0\0\0\137\0\0\0' >"$user/config.cfg"
    start_game
    xdotool type --delay 80 "Ann"
    xdotool key Return
    wait_for_log "Complete" "Save profiles data ("
    click MAIN_1
    click NEW_GAME
    local page
    page="$(box 0 0 1024 660)"
    comics_to_loading "$page"
    # The level's pictures load behind the loading screen, before the map.
    wait_for_count "Load is completed (70)" 0
    map_after_loading map "$page"
    click_until_changed briefing map "$page" 5000 "${MAP_PLAY[@]}"
    shoot_settled briefing "$(box 200 200 824 700)" 3000
    click_until_changed floor briefing "$(box 200 200 824 700)" 2000 "${BRIEFING_OK[@]}"
}

# Whether a screenshot shows the green OK button of a briefing or of the
# level-complete page.
ok_shown() { [ "$(button_green "$1" "$(box 400 600 600 650)")" -gt 500 ]; }

# Whether a new screenshot shows the OK button (want 1) or not (want 0) and,
# when a level index is given, profiles.sav holds it.
ok_state() {
    local want="$1" index="$2" shown=0
    shoot ok-wait
    ok_shown ok-wait && shown=1
    [ "$shown" = "$want" ] && { [ -z "$index" ] || [ "$(level_index)" = "$index" ]; }
}

# Runs the given step (a click or a key) until the OK button of a briefing or
# the level-complete page is shown (want 1) or gone (want 0) and, when a
# level index is given, profiles.sav holds it; again after eight screenshots
# without it, for a click or key the game missed or took while it faded.
until_ok() {
    local want="$1" index="$2" since
    since="$(progress_clock)"
    shift 2
    while before_deadline "$since"; do
        "$@"
        for _ in $(seq 1 8); do
            ok_state "$want" "$index" && return 0
            kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for its OK button ($want)"
        done
    done
    fail "$*: the OK button is not $([ "$want" = 1 ] && echo shown || echo gone)${index:+ at level index $index}"
}

# Whether screenshot `name` shows the last of the level-complete page's
# lines (fish and orders lost), which come one by one until OK shows them all.
last_line_shown() {
    [ "$(/usr/bin/convert "$(shot_file "$1")" -crop "$(box 350 545 560 570)" +repage \
        -fx 'r > 0.9 && g > 0.9 && b > 0.9' -format '%[fx:round(mean * w * h)]' info:)" -gt 100 ]
}

# Clicks the level-complete page's OK until the page goes: the first click
# shows every line, the next moves on. A click the game has not taken yet is
# given again after eight screenshots, as until_ok gives it; once every line
# shows, the next click comes at once.
leave_complete_page() {
    local since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        click_at "${BRIEFING_OK[@]}"
        for _ in $(seq 1 8); do
            shoot complete-wait
            ok_shown complete-wait || return 0
            last_line_shown complete-wait && break
            kill -0 "$pid" 2>/dev/null || fail "the game ended on the level-complete page"
        done
    done
    fail "the level-complete page does not go"
}

# The debug win on the floor, once the level's start delay is over (F7 is
# pressed until the level-complete page shows), then the page's OKs, which
# move on to level index $1.
debug_win() {
    press_until F7 ok_state 1 ""
    leave_complete_page
    wait_for_level "$1"
}

# White pixels of the debug mode's "*" in the top left corner.
debug_star() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$(box 0 0 52 38)" +repage \
        -fx 'r > 0.9 && g > 0.9 && b > 0.9' -format '%[fx:round(mean * w * h)]' info:
}

# Whether a new screenshot shows the debug mode's "*".
debug_shown() {
    shoot debug
    [ "$(debug_star debug)" -gt 10 ]
}

# Switches the debug keys on (on the shop floor, where the "*" shows) and
# waits for the "*". The game reads the keys once a frame and takes a key
# when it sees it go down, so each key stays down while the next ones are
# pressed (none is let go before a frame has seen it) and the last stays
# down until the "*" shows. Two keys that one long frame sees go down
# together leave the sequence half typed: it is typed again, its first key
# starting it over, when no "*" has come 20 seconds later.
debug_on() {
    local since key
    since="$(progress_clock)"
    while before_deadline "$since"; do
        for key in d e b u; do
            xdotool keydown "$key"
            game_wait 150
        done
        if hold_key_until g 20 debug_shown; then
            xdotool keyup d e b u
            return 0
        fi
        xdotool keyup d e b u
        game_wait 1000
    done
    fail "the debug keys do not switch the debug mode on"
}

# Whether the game has saved profiles.sav more than n times.
saved_more_than() { [ "$(log_count "Save profiles data (")" -gt "$1" ]; }

# Holds the key (F7, the debug win, in a training level) until the game
# saves profiles.sav once more than the `saves` times counted before.
key_until_saved() {
    press_until "$1" saved_more_than "$2"
}
