#!/usr/bin/env bash
# A first start (no config.cfg: fullscreen at 1024 x 768, screen scale 1) on a
# real X server (Xvfb), driven as a tablet, a touch screen or a remote desktop
# drives it: the pointer is placed once with a plain `xdotool mousemove` to an
# absolute place, never moved there step by step or placed again, and each
# click is a plain `xdotool click 1`, its press and release sent back to back
# at once, however short the game's frame.
# 1. Placed on the name-entry page's OK button, a click takes the typed name
#    and shows the root page, the only page with the yellow version and notice
#    lines at the bottom. The game leaves the pointer where it was placed.
# 2. Placed on Options, a click shows the options page: no yellow lines, and
#    the caption of its Back button where the root page has none.
# 3. The window box and Apply, each placed on and clicked once, take the game
#    to an 800 x 600 window, where Options, placed on and clicked once again
#    from the root page, shows the options page.
# Screenshots are kept in <build>/app-screenshots/pointer-*.png.
# Called as: bash app_pointer_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
game_run_setup app_pointer_xvfb.sh "$@"
keep_shots pointer
user="$work/data/Ostrel/Corvalen"
menu_xml="$source_dir/Resources/Data/menu.xml"
scale=1
show_on_failure+=("$work/game.stderr")
mkdir -p "$user"
start_xvfb 1024x768x24

# Where the pointer is: "x y".
pointer_at() {
    xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p'
}

# Places the pointer once on a menu item and clicks there at once; the
# pointer must stay where it was placed. A click that turns fullscreen off
# (Apply) confines the pointer to the new, smaller window as soon as the game
# takes it, so there the place is checked before the click instead of after.
click_once() {
    local x y ox oy
    read -r x y <<<"$(centre "$1")"
    if [ "$scale" = 1 ]; then
        xdotool mousemove "$x" "$y"
        ox=0
        oy=0
    else
        xdotool mousemove --window "$window" "$x" "$y"
        read -r ox oy <<<"$(xdotool getwindowgeometry "$window" |
            sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
    fi
    if [ "${2:-}" = shrinks_window ]; then
        [ "$(pointer_at)" = "$((x + ox)) $((y + oy))" ] ||
            fail "placed on $1 at ($x, $y), the pointer is at ($(pointer_at))"
        xdotool click 1
        return
    fi
    xdotool click 1
    [ "$(pointer_at)" = "$((x + ox)) $((y + oy))" ] ||
        fail "placed on $1 at ($x, $y), the pointer is at ($(pointer_at))"
}

# Near-white pixels (the captions of the buttons) inside a design box.
caption() {
    [ "$(/usr/bin/convert "$(shot_file "$1")" -crop "$(box "${@:2}")" +repage \
        -channel RGB -threshold 90% -separate -evaluate-sequence min -format '%[fx:maxima]' \
        info:)" = 1 ]
}
has_yellow() { [ "$(yellow "$1")" != 0 ]; }
options_page() { [ "$(yellow "$1")" = 0 ] && caption "$1" 640 600 762 661; }

[ ! -e "$user/config.cfg" ] || fail "a config.cfg before the first start"
rm -f "$log"
timeout -k 60 600 "$binary" 2>"$work/game.stderr" &
pid=$!
wait_for_log "Intro resources is released"
# Fullscreen: the window takes the screen's size (a windowed start would be
# 800 x 600).
since="$(progress_clock)"
geometry=""
while before_deadline "$since"; do
    find_window
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')"
    [ "$geometry" = "1024x768" ] && break
    sleep 0.05
done
[ "$geometry" = "1024x768" ] || fail "the first start shows a ${geometry:-missing} window, not fullscreen"
shoot_until start "no name entry after the loading screen" item_shown CREATE_PLAYER_3
xdotool windowfocus --sync "$window" 2>/dev/null || true

# 1. The name-entry page: a name typed, OK clicked.
xdotool type --delay 80 "Pia"
click_once CREATE_PLAYER_3
wait_for_log "Complete" "Save profiles data ("
shoot_until root "the root page does not show after OK" has_yellow
! options_page root || fail "the root page passes for the options page"

# 2. Options.
click_once MAIN_3
shoot_until options "the options page does not show after Options" options_page

# 3. Windowed by the options page, and Options again in the window.
click_once FULLSCREEN
click_once APPLY shrinks_window
wait_for_log "Windowed mode" "APPLY VIDEO OPTIONS"
scale=0.78125
expect_geometry "after Apply"
xdotool windowfocus --sync "$window" 2>/dev/null || true
shoot_until windowed-root "the root page does not show in the window" has_yellow
click_once MAIN_3
shoot_until windowed-options "the options page does not show after Options in the window" \
    options_page
close_game
echo "app_pointer_xvfb: 1 passed, 0 failed"
