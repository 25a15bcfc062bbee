#!/usr/bin/env bash
# A first start (no config.cfg: fullscreen at 1024 x 768, screen scale 1) on a
# real X server (Xvfb), driven only by placing the pointer, as a tablet, a
# remote desktop or a virtual machine's pointer does: plain `xdotool
# mousemove` to absolute places, never a relative move.
# 1. Placed on the name-entry page's OK button, the pointer moves the game's
#    cursor 1.2 times the way from the cursor, and the game puts the pointer
#    back under its cursor (two pixels inside the screen at most). Placed on
#    the button again until the game leaves it there, the cursor sits on the
#    button; a click takes the typed name and shows the root page, the only
#    page with the yellow version and notice lines at the bottom.
# 2. The same way onto Options, whose click shows the options page: no yellow
#    lines, and the caption of its Back button where the root page has none.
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

# Whether two places differ by at most `tolerance` pixels on either axis.
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    local dx=$((ax - bx)) dy=$((ay - by))
    [ "${dx#-}" -le "$3" ] && [ "${dy#-}" -le "$3" ]
}

# Places the pointer at (x, y) and waits until the game has taken the motion,
# which it shows by putting the pointer under its cursor somewhere else; prints
# that place. A minute of the game's own time is hundreds of frames.
place() {
    local x="$1" y="$2" since at
    xdotool mousemove "$x" "$y"
    since="$(progress_clock)"
    while before_deadline "$since" 60; do
        at="$(pointer_at)"
        if [ -n "$at" ] && [ "$at" != "$x $y" ]; then
            echo "$at"
            return 0
        fi
        sleep 0.05
    done
    fail "the pointer placed at ($x, $y) stays there: the game did not take the motion"
}

# Brings the game's cursor onto a menu item by placing the pointer on it, as
# often as it takes (each time the cursor lands a fifth of the way past it,
# then a fifth of that, and so on). The first placement is checked against
# the cursor's speed: 1.2 times the way from where the pointer waited.
place_on() {
    local x y from to expected
    read -r x y <<<"$(centre "$1")"
    from="$(pointer_at)"
    to="$(place "$x" "$y")"
    expected="$(awk -v f="$from" -v x="$x" -v y="$y" 'BEGIN {
        split(f, p, " ")
        ex = p[1] + 1.2 * (x - p[1]); ey = p[2] + 1.2 * (y - p[2])
        ex = ex < 2 ? 2 : (ex > 1021 ? 1021 : ex); ey = ey < 2 ? 2 : (ey > 765 ? 765 : ey)
        printf "%d %d", ex + 0.5, ey + 0.5 }')"
    near "$to" "$expected" 1 ||
        fail "placed at ($x, $y) from ($from), the cursor went to ($to), not ($expected)"
    while ! near "$to" "$x $y" 3; do
        to="$(place "$x" "$y")"
    done
}

# A click at the cursor, held over several frames.
press() {
    xdotool mousedown 1
    game_wait 150
    xdotool mouseup 1
}

# Near-white pixels (the captions of the buttons) inside a design box.
caption() {
    [ "$(/usr/bin/convert "$(shot_file "$1")" -crop "$(box "${@:2}")" +repage \
        -channel RGB -threshold 90% -separate -evaluate-sequence min -format '%[fx:maxima]' \
        info:)" = 1 ]
}

# Screenshots until `check` holds for the screenshot `name`.
shoot_until() {
    local name="$1" since
    shift
    since="$(progress_clock)"
    while before_deadline "$since"; do
        shoot "$name"
        "$@" "$name" && return 0
    done
    fail "$name: $* does not hold"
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
xdotool windowfocus --sync "$window" 2>/dev/null || true

# 1. The name-entry page: a name typed, OK clicked.
xdotool type --delay 80 "Pia"
place_on CREATE_PLAYER_3
shoot on-ok
press
wait_for_log "Complete" "Save profiles data ("
shoot_until root has_yellow
! options_page root || fail "the root page passes for the options page"

# 2. Options.
place_on MAIN_3
press
shoot_until options options_page
close_game
echo "app_pointer_xvfb: 1 passed, 0 failed"
