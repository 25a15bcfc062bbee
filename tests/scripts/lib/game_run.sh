# Sourced by the whole-program scripts (not a test itself). Called as
#   game_run_setup <script name> <corvalen binary> <source dir>
# it makes a scratch folder with a working folder that holds the shipped data
# ($work/run, the current folder afterwards) and a private per-user folder, and
# sets binary, source_dir, work, log and pid. The game started in $pid is
# killed if the script ends early; a script adds files to show on failure to
# show_on_failure and further clean-up to game_run_on_exit.

game_run_setup() {
    local name="$1"
    binary="$(realpath "${2:?usage: $name <corvalen binary> <source dir>}")"
    source_dir="$(realpath "${3:?usage: $name <corvalen binary> <source dir>}")"
    work="$(mktemp -d)"
    pid=""
    clock_start "$work"
    log="$work/data/Ostrel/Corvalen/log.html"
    show_on_failure=("$log")
    trap game_run_cleanup EXIT
    mkdir -p "$work/run/Resources" "$work/data" "$work/runtime"
    ln -s "$source_dir/Resources/Data" "$work/run/Resources/Data"
    export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    cd "$work/run"
}

game_run_on_exit() { :; }

game_run_cleanup() {
    # $pid is the timeout wrapper: the game under it goes first, or it would
    # outlive the script and hold its output open.
    if [ -n "$pid" ]; then kill -KILL $(pgrep -P "$pid") "$pid" 2>/dev/null || true; fi
    game_run_on_exit
    stop_xvfb
    clock_stop
    rm -rf "$work"
}

# Starts an X server of its own with one screen of the given size (such as
# 1024x768x24; extra Xvfb options may follow) and points DISPLAY at it. The
# server picks a free display number and writes it to -displayfd, so runs side
# by side never collide; it is killed by pid when the script ends. The
# dummy video driver the set-up chose gives way to the real X server.
xvfb_pid=""
start_xvfb() {
    local screen="$1"
    shift
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" "$@" 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
    # The sanitizer build names a renderer here (see tests/CMakeLists.txt).
    if [ -n "${CORVALEN_X_RENDER_DRIVER:-}" ]; then
        export SDL_RENDER_DRIVER="$CORVALEN_X_RENDER_DRIVER"
    fi
}

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    xvfb_pid=""
    rm -f "$work/display"
}

fail() {
    echo "FAIL: $*${deadline_note:+: $deadline_note} ($SECONDS s into the script)" >&2
    local file
    for file in "${show_on_failure[@]}"; do
        if [ -f "$file" ]; then
            echo "--- $file" >&2
            sed 's/<[^>]*>//g' "$file" | grep -v '^\s*$' | tail -n 80 >&2
        fi
    done
    exit 1
}

# How long, in seconds of the progress clock, a script waits on one step of
# the game's progress. The deadline is far beyond what a step takes on an idle
# machine; the waits end as soon as the step is seen. A step also ends after
# wall_bound seconds of the wall clock, however slowly the game runs or if it
# stops drawing, so that a game that never reaches the step fails within ten
# minutes at any load.
progress_deadline=120
wall_bound=600

# The progress clock: how far the game itself has come. Each frame the game
# writes how many frames it has drawn and the time those frames moved it on
# by to $CORVALEN_PROGRESS_FILE (see backend::ReportFrame). A frame moves the
# game on by the wall time since the one before, but by no more than a
# quarter of a second: a busy machine that draws a few frames a second, or
# none for a while, slows the game and this clock alike, and a step of the
# game (an order that comes, a fade) takes as much of it as on an idle
# machine, where it keeps pace with the wall clock.
#
# A sampler in the background reads the file every tenth of a second and
# adds what the game gained since the reading before; a game started afresh
# (another pid) counts from its own start, so the clock runs on over the
# games a script starts one after the other and stands while none draws. It
# never runs backwards, and never faster than the wall clock: a gain larger
# than the wall time of its interval is carried over to the next ones. The
# sampler writes the clock, the wall time (in milliseconds since it started)
# and the frames drawn by the current game to $clock_file.
#
# Called as: clock_start <folder>.
clock_file=""
clock_pid=""
clock_start() {
    local folder="$1"
    clock_file="$folder/progress-clock"
    export CORVALEN_PROGRESS_FILE="$folder/game-progress"
    rm -f "$clock_file" "$folder/clock-tick" "$CORVALEN_PROGRESS_FILE"
    mkfifo "$folder/clock-tick"
    clock_sampler "$folder/clock-tick" &
    clock_pid=$!
}

clock_stop() {
    if [ -n "$clock_pid" ]; then
        # A stopped sampler would never take the TERM.
        kill -CONT "$clock_pid" 2>/dev/null || true
        kill "$clock_pid" 2>/dev/null || true
        wait "$clock_pid" 2>/dev/null || true
    fi
    clock_pid=""
}

clock_sampler() {
    local tick script="$$"
    # Nothing is ever written to this pipe: a read from it is a pause that
    # needs no process of its own.
    exec {tick}<>"$1"
    local last="${EPOCHREALTIME/./}" clock=0 wall_total=0 owed=0 now dt step
    local game="" game_ms=0 frames=0 read_pid read_frames read_ms
    while kill -0 "$script" 2>/dev/null; do
        read -r -t 0.1 -u "$tick" _ || true
        now="${EPOCHREALTIME/./}"
        dt=$((now - last))
        last="$now"
        # A game that has only just made the file leaves it empty for a
        # moment: no reading then.
        if { read -r read_pid read_frames read_ms <"$CORVALEN_PROGRESS_FILE"; } 2>/dev/null &&
            [[ "$read_pid$read_frames$read_ms" =~ ^[0-9]+$ ]]; then
            if [ "$read_pid" != "$game" ]; then
                game="$read_pid"
                game_ms=0
            fi
            [ "$read_ms" -le "$game_ms" ] || owed=$((owed + (read_ms - game_ms) * 1000))
            game_ms="$read_ms"
            frames="$read_frames"
        fi
        step=$((owed < dt ? owed : dt))
        owed=$((owed - step))
        clock=$((clock + step))
        wall_total=$((wall_total + dt))
        # Written over in place, at a fixed width, so that a reader never
        # finds the file empty.
        printf '%12d %12d %12d\n' $((clock / 1000)) $((wall_total / 1000)) "$frames" 1<>"$clock_file"
    done
}

# The game's time passes only while the script is with it. A script studies
# each screenshot with image tools that crawl on a busy machine, while the
# game, which sleeps between frames, keeps its pace there: a timed event (a
# wish, the level's day) could come and go, or run out, between one shot and
# the next step. So shoot holds the game (SIGSTOP) once its shot is taken,
# and it goes on (SIGCONT) as soon as the script reads the progress clock,
# which every wait on the game and every click and key does first, or closes
# it. A frame moves the game on by a quarter of a second at most, so a held
# game takes up about where it stood. The held game's pid is kept in a file,
# since the clock is also read in subshells.
game_hold() {
    local game
    [ -n "$pid" ] || return 0
    game="$(pgrep -P "$pid")" || return 0
    echo "$game" >"$work/held"
    kill -STOP "$game" 2>/dev/null || rm -f "$work/held"
}

game_go_on() {
    local game
    [ -e "$work/held" ] || return 0
    read -r game <"$work/held" || game=""
    [ -z "$game" ] || kill -CONT "$game" 2>/dev/null || true
    rm -f "$work/held"
}

# The progress clock and the wall clock, in milliseconds, as one word
# "progress,wall": the start of a step for before_deadline. A held game goes
# on first.
progress_clock() {
    local ms=""
    game_go_on
    # The file is empty until the sampler's first reading.
    while [ -z "$ms" ]; do
        { read -r ms _ <"$clock_file"; } 2>/dev/null || ms=""
        [ -n "$ms" ] && break
        kill -0 "$clock_pid" 2>/dev/null || {
            echo "FAIL: the progress clock's sampler is not running" >&2
            exit 1
        }
        sleep 0.02
    done
    echo "$ms,$((${EPOCHREALTIME/./} / 1000))"
}

# The frames the current game has drawn, as the sampler last read them.
game_frames() {
    local ms frames
    { read -r ms _ frames <"$clock_file"; } 2>/dev/null || frames=0
    echo "${frames:-0}"
}

# Waits `ms` milliseconds of the progress clock. The game reads the mouse
# buttons and keys once a frame, as they stand; held this long, a button
# stays down over a frame or more however slowly the game draws. Ends early
# when the game has ended (a click on Exit); fails when it makes no such
# progress inside the wall-clock bound.
game_wait() {
    local ms="$1" since
    since="$(progress_clock)"
    while ! since_at_least "$since" "$ms"; do
        [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
        wall_bound_left "$since" || fail "the game did not move on by $ms ms"
        sleep 0.03
    done
}

# Waits for the running game to draw `n` frames more (a new game counts from
# its first), so that what is shown next comes from a later frame than what
# was shown before. Fails when no frame comes inside the wall-clock bound.
wait_frames() {
    local n="$1" since first now
    since="$(progress_clock)"
    first="$(game_frames)"
    while :; do
        now="$(game_frames)"
        [ "$now" -ge $((first + n)) ] || [ "$now" -lt "$first" ] && return 0
        [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
        wall_bound_left "$since" || fail "the game drew no frame"
        sleep 0.02
    done
}

# Whether the wall-clock bound has not yet run out since the reading `since`;
# when it has, deadline_note tells so.
wall_bound_left() {
    local wall=$((${EPOCHREALTIME/./} / 1000 - ${1#*,}))
    [ "$wall" -ge $((wall_bound * 1000)) ] || return 0
    deadline_note="the wall-clock bound of $wall_bound s ran out"
    return 1
}

# Whether `ms` milliseconds of the progress clock have passed since the
# reading `since`.
since_at_least() {
    local now
    now="$(progress_clock)" || fail "no reading of the progress clock"
    [ $((${now%,*} - ${1%,*})) -ge "$2" ]
}

# Whether fewer than `limit` seconds (the progress deadline unless given)
# have passed on the progress clock since its reading `since`, and fewer than
# wall_bound on the wall clock. When either has run out, deadline_note tells
# which, for fail to add.
deadline_note=""
before_deadline() {
    local since="$1" limit="${2:-$progress_deadline}" now progress wall
    now="$(progress_clock)" || fail "no reading of the progress clock"
    progress=$((${now%,*} - ${since%,*}))
    wall=$((${now#*,} - ${since#*,}))
    if [ "$progress" -ge $((limit * 1000)) ]; then
        deadline_note="$limit s of progress passed, in $((wall / 1000)) s of wall time"
        return 1
    fi
    if [ "$wall" -ge $((wall_bound * 1000)) ]; then
        deadline_note="the wall-clock bound of $wall_bound s ran out"
        deadline_note+=" after $((progress / 1000)) s of progress"
        return 1
    fi
    deadline_note=""
}

# Waits for a line of log.html holding `text` (after lines holding each
# `after` given, in their order) while the game in $pid runs.
wait_for_log() {
    local text="$1" since after
    since="$(progress_clock)"
    shift
    after="$(printf '%s\037' "$@")"
    while before_deadline "$since"; do
        awk -v after="$after" -v text="$text" \
            'BEGIN { n = split(after, anchor, "\037") - 1; next_anchor = 1 }
             next_anchor > n && index($0, text) { found = 1 }
             next_anchor <= n && index($0, anchor[next_anchor]) { next_anchor++ }
             END { exit !found }' "$log" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before logging: $text"
        sleep 0.1
    done
    fail "the game did not log: $text"
}

# Sets window to the game's window titled Corvalen once one answers. SDL may
# make its X window again (for the renderer, or on a change of display mode),
# and xdotool fails with BadWindow when a window goes while it looks at it:
# such failures are retried, and the newest window that still answers is
# taken.
find_window() {
    local since found id
    since="$(progress_clock)"
    while before_deadline "$since"; do
        found="$(xdotool search --name '^Corvalen$' 2>/dev/null)" || found=""
        for id in $(tac <<<"$found"); do
            if xdotool getwindowgeometry "$id" >/dev/null 2>&1; then
                window="$id"
                return 0
            fi
        done
        kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed"
        sleep 0.1
    done
    fail "no window titled Corvalen"
}

# Sends SIGTERM (or the signal named, such as HUP) to the game in $pid and
# expects it to close with exit code 0.
close_game() {
    local signal="${1:-TERM}"
    game_go_on
    kill -"$signal" "$pid"
    local rc=0
    wait "$pid" || rc=$?
    pid=""
    [ "$rc" -eq 0 ] || fail "exit code $rc after SIG$signal"
}

# Screenshots are taken in the scratch folder, where no other script clears
# them, and copied out to <build>/app-screenshots/<prefix>-*.png when the
# script ends, the old ones of the prefix removed first. Sets shots and
# shot_file.
keep_shots() {
    shot_prefix="$1"
    shots="$(dirname "$binary")/app-screenshots"
    mkdir -p "$shots" "$work/shots"
    rm -f "$shots/$shot_prefix"-*.png
    shot_file() { echo "$work/shots/$1.png"; }
    game_run_on_exit() {
        local shot
        for shot in "$work"/shots/*.png; do
            [ -f "$shot" ] && cp "$shot" "$shots/$shot_prefix-$(basename "$shot")"
        done
        return 0
    }
}

# Writes to $2 the 136-byte profiles.sav record of a new player named $1
# (plain ASCII), field by field as a player's first Return saves it: the name
# in UTF-16LE up to byte 34, current 1, not started, 3 tries, level index 1,
# no counters or cash, story level 1, slots 1 0 0 1 1, pet, footwear and
# machine level 1, the rest 0.
write_new_player_record() {
    local name="$1" file="$2"
    {
        local i
        for ((i = 0; i < ${#name}; i++)); do printf '%s\0' "${name:i:1}"; done
        head -c $((34 - 2 * ${#name})) /dev/zero
        printf '\001\000'                        # current, not started
        printf '\003\0\0\0\001\0\0\0'             # tries, level index
        head -c 28 /dev/zero                     # counters, cash, score, savings
        printf '\001\0\0\0'                      # story level
        printf '\001\0\0\0\0\0\0\0\0\0\0\0\001\0\0\0\001\0\0\0'
        head -c 8 /dev/zero                      # reserved, pet kind
        printf '\001\0\0\0\001\0\0\0\001\0\0\0'  # pet, footwear, machine
        head -c 20 /dev/zero                     # computer, audio, vitamins, reward, padding
    } >"$file"
    [ "$(stat -c %s "$file")" -eq 136 ] || fail "the hand-written record of $name is not 136 bytes"
}
