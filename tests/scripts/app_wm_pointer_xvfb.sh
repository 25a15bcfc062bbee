#!/usr/bin/env bash
# The pointer stays the player's under a real window manager (openbox, on an
# X server of the script's own): the game never moves the X pointer, and the
# cursor it draws stands where the pointer is. A first start (no config.cfg:
# fullscreen at 1024 x 768) is driven as a new user would:
# 1. The pointer is placed before the game starts; once the name entry shows,
#    it is still there and the cursor is drawn at it, without a move.
# 2. Another window opens and takes the focus, Alt+Tab brings the game back,
#    Alt+Tab goes away to the other window and back again: the pointer stays
#    where it was placed each time, and back in the game the cursor is
#    drawn at it. The pointer moves while the game is away, and back in the
#    game the cursor is drawn at its new place.
# 3. The options page's Apply, placed on and clicked, takes the game to an
#    800 x 600 window and, clicked again there, back to fullscreen: after
#    each switch the pointer is where the click left it and the cursor is
#    drawn at it before the pointer moves again. In the window, the window
#    moves under the pointer standing still, and the cursor stays drawn at
#    the pointer.
# Waits on the X server (a window taking the focus, the game's window taking
# its size) are bounded polls; waits on the game follow its own progress.
# Screenshots are kept in <build>/app-screenshots/wm-pointer-*.png.
# Called as: bash app_wm_pointer_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
game_run_setup app_wm_pointer_xvfb.sh "$@"
keep_shots wm-pointer
data="$source_dir/Resources/Data"
menu_xml="$data/menu.xml"
cursor_drawn="$source_dir/tests/scripts/lib/cursor_drawn.py"
scale=1
show_on_failure+=("$work/game.stderr" "$work/openbox.log")
mkdir -p "$work/data/Ostrel/Corvalen"
start_xvfb 1024x768x24

# Polls until the command given succeeds, for up to the wall-clock bound: the
# X server and the window manager answer on their own time, not the game's.
wait_x() {
    local what="$1" start="$SECONDS"
    shift
    until "$@"; do
        [ $((SECONDS - start)) -lt "$wall_bound" ] || fail "$what"
        sleep 0.05
    done
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
active_is() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }

# The system's own configuration, whatever the user's (Alt+Tab cycles the
# windows, a new window takes the focus); its cache in the scratch folder.
# On a loaded machine the new server may turn the first client away: a
# window manager that gave up is started again, a few times.
start_wm() {
    XDG_CACHE_HOME="$work/cache" openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
        >>"$work/openbox.log" 2>&1 &
    wm_pid=$!
}
wm_up_or_gone() { wm_running || ! kill -0 "$wm_pid" 2>/dev/null; }
start_wm
for attempt in 1 2 3 4; do
    wait_x "openbox did not start" wm_up_or_gone
    wm_running && break
    echo "openbox gave up (attempt $attempt); starting it again" >>"$work/openbox.log"
    start_wm
done
wait_x "openbox did not start" wm_running

# Where the pointer is on the screen: "x y".
pointer_at() {
    xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p'
}

expect_pointer() {
    [ "$(pointer_at)" = "$1 $2" ] || fail "$3: the pointer is at ($(pointer_at)), not ($1, $2)"
}

# The corner of the game's client area on the screen: "left top" (xdotool
# names the corner of the window manager's frame instead).
window_corner() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# Shoots `name` and checks that the cursor is drawn where the pointer is.
expect_cursor_at_pointer() {
    local name="$1" what="$2" px py left top share
    read -r px py <<<"$(pointer_at)"
    read -r left top <<<"$(window_corner)"
    shoot "$name"
    share="$(/usr/bin/python3 "$cursor_drawn" "$(shot_file "$name")" "$data" \
        $((px - left)) $((py - top)) "$scale")" ||
        fail "$what: no cursor drawn at the pointer ($px, $py); $share of it matches there"
}

# Waits until the game, which stops drawing while another window has the
# focus, has drawn nothing for two seconds of the wall clock: by then it has
# taken the focus loss in. A game so slow that it draws no frame in that time
# passes for one that has stopped, which can only let a fault through.
wait_game_idle() {
    local last now still_since start="$SECONDS"
    last="$(game_frames)"
    still_since="${EPOCHREALTIME/./}"
    while :; do
        sleep 0.1
        now="$(game_frames)"
        if [ "$now" != "$last" ]; then
            last="$now"
            still_since="${EPOCHREALTIME/./}"
        elif [ $((${EPOCHREALTIME/./} - still_since)) -ge 2000000 ]; then
            return 0
        fi
        [ $((SECONDS - start)) -lt "$wall_bound" ] || fail "the game kept drawing without the focus"
    done
}

# Places the pointer on a menu item (window pixels at the current scale).
place_on() {
    local x y
    read -r x y <<<"$(centre "$1")"
    xdotool mousemove --window "$window" "$x" "$y"
    wait_frames 2
}

has_yellow() { [ "$(yellow "$1")" != 0 ]; }

# From the root page: Options, the Fullscreen box, then Apply, placed on and
# clicked, its place on the screen kept in x and y. Shots are named with the
# prefix given.
switch_by_options() {
    place_on MAIN_3
    xdotool click 1
    shoot_until "${1}options" "the options page does not show" item_shown APPLY
    place_on FULLSCREEN
    xdotool click 1
    wait_frames 2
    place_on APPLY
    read -r x y <<<"$(pointer_at)"
    xdotool click 1
}

fullscreen_window() {
    find_window
    local placement
    placement="$(xdotool getwindowgeometry "$window" 2>/dev/null)" || return 1
    grep -q 'Geometry: 1024x768' <<<"$placement" && grep -q 'Position: 0,0' <<<"$placement"
}

wait_fullscreen() {
    local since
    since="$(progress_clock)"
    until fullscreen_window; do
        before_deadline "$since" || fail "$1"
        sleep 0.1
    done
}

# 1. The first start, with the pointer placed away from the screen's middle.
xdotool mousemove 300 200
timeout -k 60 600 "$binary" 2>"$work/game.stderr" &
pid=$!
wait_for_log "Intro resources is released"
wait_fullscreen "the first start shows no fullscreen window at the corner"
shoot_until start "no name entry after the loading screen" item_shown CREATE_PLAYER_3
wait_x "the game's window did not take the focus" active_is Corvalen
expect_pointer 300 200 "at the first start"
expect_cursor_at_pointer first-start "at the first start"

# 2. Another window takes the focus; Alt+Tab back, away and back again.
xdotool mousemove 382 549
wait_frames 2
xmessage -center "Another window" &
other_pid=$!
wait_x "the other window did not take the focus" active_is xmessage
wait_game_idle
expect_pointer 382 549 "after another window took the focus"
xdotool key alt+Tab
wait_x "Alt+Tab did not bring the game back" active_is Corvalen
wait_frames 2
expect_pointer 382 549 "after Alt+Tab back to the game"
expect_cursor_at_pointer back "back in the game"

xdotool mousemove 700 300
wait_frames 2
xdotool key alt+Tab
wait_x "Alt+Tab did not go to the other window" active_is xmessage
wait_game_idle
expect_pointer 700 300 "after Alt+Tab away from the game"
# The pointer moves while the game is away, and the game comes back under
# it: the cursor is drawn at its new place.
xdotool mousemove 150 650
xdotool key alt+Tab
wait_x "Alt+Tab did not bring the game back" active_is Corvalen
wait_frames 2
expect_pointer 150 650 "after the second Alt+Tab back to the game"
expect_cursor_at_pointer moved-away "back in the game after the pointer moved meanwhile"
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true

# 3. Windowed and back through the options page.
xdotool type --delay 80 "Pia"
place_on CREATE_PLAYER_3
xdotool click 1
wait_for_log "Complete" "Save profiles data ("
shoot_until root "the root page does not show after OK" has_yellow
switch_by_options ""
wait_for_log "Windowed mode" "APPLY VIDEO OPTIONS"
scale=0.78125
expect_geometry "after Apply"
wait_frames 2
expect_pointer "$x" "$y" "fullscreen -> windowed"
expect_cursor_at_pointer windowed "right after the switch to a window"

# The window moves under a pointer that stands still: the cursor stays drawn
# at the pointer, now at another place in the window.
read -r left top <<<"$(window_corner)"
xdotool windowmove "$window" $((left + 60)) $((top + 40))
wait_x "the window did not move" eval '[ "$(window_corner)" != "$left $top" ]'
wait_frames 2
expect_pointer "$x" "$y" "after the window moved"
expect_cursor_at_pointer window-moved "after the window moved under the pointer"

shoot_until windowed-root "the root page does not show in the window" has_yellow
switch_by_options windowed-
wait_for_log "Fullscreen mode" "Windowed mode" "APPLY VIDEO OPTIONS"
scale=1
wait_fullscreen "no fullscreen window after Apply in the window"
wait_frames 2
expect_pointer "$x" "$y" "windowed -> fullscreen"
expect_cursor_at_pointer fullscreen-again "right after the switch to fullscreen"
close_game
kill "$wm_pid" 2>/dev/null || true
echo "app_wm_pointer_xvfb: 1 passed, 0 failed"
