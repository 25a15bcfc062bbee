# Sourced by the whole-program scripts that drive the menus (not a test
# itself). It reads the item boxes of menu.xml and compares screenshots; the
# caller sets menu_xml (the menu.xml in use), scale (the screen scale) and
# shot_file, a function that names the file of a screenshot, and runs the
# game set up by game_run.sh.

# The centre of an item's box in window pixels: "x y", computed as the menu's
# hit test does (check boxes are not centred). With "second", the second
# button of a display-mode chooser; with "box", the item's whole box as a
# crop geometry of the window.
centre() {
    /usr/bin/python3 - "$menu_xml" "$1" "$scale" "${2:-}" <<'EOF'
import sys
import xml.etree.ElementTree as ET

path, item_id, scale, mode = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]


def num(el, name, default):
    value = el.get(name)
    return float(value) if value not in (None, "") else default


for el in ET.parse(path).iter("item"):
    if el.get("id") != item_id:
        continue
    top, bottom = num(el, "r_top", 0), num(el, "r_bottom", 61)
    height = max(bottom - top, num(el, "r1_bottom", 0) - num(el, "r1_top", 0))
    size = num(el, "scale", 1.0)
    if mode == "box":
        width = (num(el, "r_right", 240) - num(el, "r_left", 0)) * size
        left, top = num(el, "x", 0) - width / 2, num(el, "y", 0) + top * size
        print("%dx%d+%d+%d" % (width * scale, height * size * scale, left * scale, top * scale))
        sys.exit(0)
    x = num(el, "x", 0) + (num(el, "x_disp", 0) if mode == "second" else 0)
    y = num(el, "y", 0) + (num(el, "y_disp", 0) if mode == "second" else 0) + height * size / 2
    print(round(x * scale), round(y * scale))
    sys.exit(0)
sys.exit("menu.xml has no item " + item_id)
EOF
}

# A design-space box "left top right bottom" as a crop geometry of the window.
box() {
    awk -v s="$scale" -v l="$1" -v t="$2" -v r="$3" -v b="$4" \
        'BEGIN { printf "%dx%d+%d+%d", (r - l) * s, (b - t) * s, l * s, t * s }'
}

# How many pixels differ between two screenshots inside a crop; with a fourth
# argument, only by more than that fuzz (such as 20%).
differing() {
    differing_files "$(shot_file "$1")" "$(shot_file "$2")" "$3" "${4:-0}"
}

# The same for two image files.
differing_files() {
    # Each file is cropped as it is read, in the one process.
    local crop="${3:+[$3]}"
    compare -fuzz "${4:-0}" -metric AE "$1$crop" "$2$crop" null: 2>&1 | cut -d' ' -f1 || true
}

# Yellow pixels (red and green above 150, blue below 60) in design y 730-768:
# the version and notice lines of the root page.
yellow() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$(box 0 730 1024 768)" +repage \
        -fx 'r > 150/255 && g > 150/255 && b < 60/255' -format '%[fx:mean * w * h]' info:
}

# Windowed (fullscreen=0) or fullscreen (fullscreen=1), the cursor stands
# where xdotool puts the pointer.
fullscreen=0

# Takes a screenshot of the window once the game has moved on by 0.3 s of its
# own time since the call (so shots taken one after the other show the game
# that much apart, at any load), again while the X server is too busy to
# answer. The game is then held until the script's next step (see game_hold).
shoot() {
    local try
    for try in 1 2 3 4 5; do
        game_wait 300
        if import -window "$window" "$(shot_file "$1")" 2>/dev/null; then
            game_hold
            return 0
        fi
    done
    fail "no screenshot $1"
}

# Takes screenshots until the box (the whole window unless given) has come
# to rest: a fade or a slide is over once two shots in a row differ from the
# one before by no more than `max` pixels (by more than 10%; 300 unless
# given), which small animations stay below. A busy machine shows the fade
# in fewer frames, so this waits on the frames rather than on the clock.
shoot_settled() {
    local name="$1" crop="${2:-}" max="${3:-300}" still=0 since
    since="$(progress_clock)"
    [ -n "$crop" ] || crop="$(box 0 0 1024 768)"
    shoot "$name"
    while before_deadline "$since"; do
        cp "$(shot_file "$name")" "$work/settle-before.png"
        shoot "$name"
        if [ "$(differing_files "$work/settle-before.png" "$(shot_file "$name")" "$crop" 10%)" -le "$max" ]; then
            still=$((still + 1))
            [ "$still" -ge 2 ] && return 0
        else
            still=0
        fi
    done
    fail "$name: the screen does not come to rest inside $crop"
}

# Takes screenshot `name` until the check succeeds, called as
# <check> <name> [args...]; fails with `what` at the progress deadline.
# Called as: shoot_until <name> <what> <check> [args...]
shoot_until() {
    local name="$1" what="$2" check="$3" since
    shift 3
    since="$(progress_clock)"
    while before_deadline "$since"; do
        shoot "$name"
        "$check" "$name" "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before $name showed"
    done
    fail "$name: $what"
}

# Whether screenshot `name` shows one of the menu buttons given: most of the
# item's box (three fifths; the rounded corners stay out) in the light green
# of a button's face. A page's buttons reach it once the page has faded in;
# the backdrop's fish and plants, which swim or stand in front of the pages,
# are no such green, and no other page has a button in the same place.
# Called as: item_shown <name> <item...>
item_shown() {
    local name="$1" item
    shift
    for item in "$@"; do
        awk -v share="$(/usr/bin/convert "$(shot_file "$name")" -crop "$(centre "$item" box)" +repage             -fx 'g > 150/255 && r < 0.75 * g && b < 0.75 * g' -format '%[fx:mean]' info:)"             'BEGIN { exit !(share > 0.6) }' && return 0
    done
    return 1
}

# Moves the cursor off the menu items and gives the game a little of its own
# time to end the hover.
away() {
    xdotool mousemove --window "$window" 2 2
    game_wait 200
}

# Moves the cursor to window pixel (x, y).
point() {
    xdotool mousemove --window "$window" "$1" "$2"
}

click() {
    local x y
    read -r x y <<<"$(centre "$@")"
    point "$x" "$y"
    game_wait 150
    xdotool mousedown 1
    game_wait 150
    xdotool mouseup 1
    game_wait 300
}

# The game is killed after game_timeout seconds (ten minutes unless set), a
# guard against a game that hangs; a run that plays whole levels sets more.
start_game() {
    rm -f "$log"
    timeout -k 60 "${game_timeout:-600}" "$binary" 2>"$work/game.stderr" &
    pid=$!
    wait_for_log "Intro resources is released"
    find_window
    # The loading screen fades out before the menu takes over with its first
    # page: the name entry or the root page.
    shoot_until start "no menu page after the loading screen" item_shown CREATE_PLAYER_3 MAIN_1
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    away
}

# Waits for the game's window to be 800 x 600 (a change of display mode may
# make it again and size it a moment later) and sets window to it.
expect_geometry() {
    local geometry="" since
    since="$(progress_clock)"
    while before_deadline "$since"; do
        find_window
        geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')"
        [ "$geometry" = "800x600" ] && return 0
        sleep 0.2
    done
    fail "the window is $geometry, not 800x600 ($1)"
}

# Clicks the root page's Exit and expects the game to log "<BR>EXIT GAME" and
# end with exit code 0.
exit_by_menu() {
    click EXIT
    local rc=0
    wait "$pid" || rc=$?
    pid=""
    [ "$rc" -eq 0 ] || fail "exit code $rc after Exit"
    grep -qF "EXIT GAME" "$log" || fail "no EXIT GAME logged"
}
