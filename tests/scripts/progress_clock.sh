#!/usr/bin/env bash
# The progress clock of the whole-program scripts (lib/game_run.sh), on its
# own, fed by stand-in games that report their frames as the game does, and
# read ten times a second; every reading must lie between the one before and
# the wall time since the clock started.
# Each step lasts as long as its stand-in game takes to report the progress
# it needs, however slowly a busy machine lets it run.
# 1. A game that moves on at half the wall clock's pace, and then another one
#    started afresh (another pid, counting from 0) over the first one's line:
#    the clock ends at the sum of what the two reported, to the millisecond,
#    so it takes away what the game lost and keeps what it gained over a
#    restart.
# 2. A game that reports twice the wall time: the clock runs no faster than
#    the wall clock, and carries the rest over until it has counted all that
#    the game reported.
# 3. A step whose clock stands still (its sampler stopped) ends by its
#    wall-clock bound.
# 4. A held game (as shoot holds it once its shot is taken) draws nothing
#    however long the script takes, and goes on drawing as soon as the
#    script reads the clock again.
# 5. A hung game, which draws no more frames, ends the script: game_wait and
#    wait_frames each fail by the wall-clock bound, which is ten minutes for
#    the scripts and four seconds here.
# Called as: bash progress_clock.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
work="$(mktemp -d)"
game=""
held_game=""
cleanup() {
    stop_game
    # A game left held would never end on its own.
    [ -z "$held_game" ] || kill -KILL "$held_game" "$pid" 2>/dev/null || true
    clock_stop
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a stand-in game that, every 20 ms, writes its pid, its frames and
# `share` percent of the wall time since it started to the progress file, over
# what the file held, as the game does.
start_game() {
    local share="$1"
    (
        me="$BASHPID" start="${EPOCHREALTIME/./}" frames=0
        while :; do
            frames=$((frames + 1))
            printf '%10d %12d %15d\n' "$me" "$frames" \
                $(((${EPOCHREALTIME/./} - start) * share / 100000)) 1<>"$CORVALEN_PROGRESS_FILE"
            sleep 0.02
        done
    ) &
    game=$!
}

# The milliseconds the running stand-in game has reported, 0 before its first
# line (the file may still hold the one before's).
game_reported() {
    local who="" ms=""
    { read -r who _ ms <"$CORVALEN_PROGRESS_FILE"; } 2>/dev/null || true
    [ "$who" = "$game" ] && [ -n "$ms" ] && echo "$ms" || echo 0
}

# Ends the stand-in game; sets reported to the milliseconds it last wrote.
stop_game() {
    [ -n "$game" ] || return 0
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    reported="$(game_reported)"
    game=""
}

# The clock's reading and the wall time the sampler counted, in ms.
read_clock() {
    until { read -r progress sampled _ <"$clock_file"; } 2>/dev/null && [ -n "$progress" ]; do
        kill -0 "$clock_pid" 2>/dev/null || fail "the sampler is not running"
        sleep 0.01
    done
}

# Reads the clock and checks the reading against the one before and the wall
# time since the clock started, as the script and as the sampler count it.
# Sets progress and sampled.
last=0
check_clock() {
    local wall
    read_clock
    wall=$((${EPOCHREALTIME/./} / 1000 - clock_started))
    [ "$progress" -ge "$last" ] || fail "the clock ran backwards from $last to $progress ms"
    [ "$progress" -le "$sampled" ] && [ "$progress" -le "$wall" ] ||
        fail "the clock, at $progress ms, ran ahead of $sampled ms of wall time"
    last="$progress"
}

# Checks the clock every tenth of a second until the stand-in game has
# reported `ms` of progress.
watch_clock() {
    local ms="$1" since
    since="$(progress_clock)"
    while [ "$(game_reported)" -lt "$ms" ]; do
        wall_bound_left "$since" ||
            fail "the stand-in game reported $(game_reported) of $ms ms"
        sleep 0.1
        check_clock
    done
}

# Checks the clock every tenth of a second until it reads `ms`, then until
# the sampler has read the progress file twice more, and expects it to stay
# there.
clock_reaches() {
    local ms="$1" since from
    since="$(progress_clock)"
    check_clock
    while [ "$progress" -lt "$ms" ]; do
        wall_bound_left "$since" || fail "the clock stands at $progress ms, short of $ms ms"
        sleep 0.1
        check_clock
    done
    from="$sampled"
    while [ "$sampled" -lt $((from + 250)) ]; do
        sleep 0.05
        check_clock
    done
    [ "$progress" -eq "$ms" ] || fail "the clock ran on to $progress ms, past $ms ms"
}

# The steps that wait on a stand-in game's progress fail only when it does
# not come in two minutes.
wall_bound=120
clock_started="$((${EPOCHREALTIME/./} / 1000))"
clock_start "$work"

# 1. Half the pace, then a game started afresh.
start_game 50
watch_clock 1000
stop_game
first="$reported"
clock_reaches "$first"
start_game 50
watch_clock 1000
stop_game
clock_reaches $((first + reported))
echo "two games at half pace: $progress ms of progress in $sampled ms; they reported $first + $reported ms"

clock_stop

# 2. A game that reports more than the wall time, on a clock of its own.
clock_started="$((${EPOCHREALTIME/./} / 1000))"
last=0
clock_start "$work"
start_game 200
watch_clock 2000
stop_game
clock_reaches "$reported"
echo "a game at twice the pace: it reported $reported ms, counted in $sampled ms"
clock_stop

# 3. A step whose clock stands still (its sampler stopped) still ends, by
# its wall-clock bound of four seconds here.
wall_bound=4
clock_start "$work"
since="$(progress_clock)"
kill -STOP "$clock_pid"
# The bound runs from the reading's wall time, however long the stop took.
start="${since#*,}"
for ((tries = 0; ; tries++)); do
    before_deadline "$since" 1 || break
    [ "$tries" -lt 200 ] || fail "a step whose clock stands never ends"
    sleep 0.1
done
wall=$((${EPOCHREALTIME/./} / 1000 - start))
clock_stop
echo "standing clock: the step ended after $wall ms: $deadline_note"
[ "$wall" -ge 3900 ] || fail "the step ended after $wall ms, before its wall-clock bound"
[[ "$deadline_note" == *"wall-clock bound of 4 s"* ]] || fail "the end is not put down to the wall-clock bound"

# The stand-in game under a wrapper, as the game runs under timeout: the
# wrapper's pid in pid, the game's in held_game, three frames drawn.
start_wrapped_game() {
    clock_start "$work"
    (
        start_game 100
        wait "$game"
    ) &
    pid=$!
    until held_game="$(pgrep -P "$pid")"; do sleep 0.01; done
    wait_frames 3
}

# 4. The stand-in game runs under a wrapper, as the game runs under timeout.
wall_bound=60
start_wrapped_game
game_hold
[ -e "$work/held" ] || fail "no game is held"
until [ "$(awk '{ print $3 }' "/proc/$held_game/stat")" = T ]; do sleep 0.01; done
read -r _ held_frames _ <"$CORVALEN_PROGRESS_FILE"
sleep 1
read -r _ frames _ <"$CORVALEN_PROGRESS_FILE"
[ "$frames" -eq "$held_frames" ] || fail "the held game drew $((frames - held_frames)) frames"
wait_frames 3
[ ! -e "$work/held" ] || fail "reading the clock left the game held"
read -r _ frames _ <"$CORVALEN_PROGRESS_FILE"
echo "held game: no frame drawn in 1 s held; $((frames - held_frames)) drawn once it went on"
kill "$held_game" "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
held_game=""
clock_stop

# 5. A hung game under its wrapper: stopped, not held, so that reading the
# clock does not bring it back.
bound="$(bash -c 'source "$1"; echo "$wall_bound"' _ "$(dirname "$0")/lib/game_run.sh")"
[ "$bound" = 600 ] || fail "the scripts' wall-clock bound is $bound s, not ten minutes"
# The game is started under the bound of the steps before: at a high load
# its first frames can take longer than the four seconds the hung game gets.
start_wrapped_game
kill -STOP "$held_game"
# A sampler that fell behind on a busy machine still owes the clock part of
# what the game reported, and pays it at the wall clock's pace: the hung game
# is one whose clock has counted it all.
read -r _ _ reported <"$CORVALEN_PROGRESS_FILE"
last=0
clock_reaches "$reported"
wall_bound=4
for step in "game_wait 1000" "wait_frames 3"; do
    deadline_note=""
    start="$((${EPOCHREALTIME/./} / 1000))"
    ($step) 2>"$work/said" &
    step_pid=$!
    # Far beyond the bound: a step without one would wait for good.
    for ((tries = 0; tries < 600; tries++)); do
        kill -0 "$step_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$step_pid" 2>/dev/null; then
        kill "$step_pid"
        fail "$step goes on waiting on a hung game"
    fi
    rc=0
    wait "$step_pid" || rc=$?
    wall=$((${EPOCHREALTIME/./} / 1000 - start))
    said="$(head -n 1 "$work/said")"
    echo "hung game: $step ended after $wall ms: $said"
    [ "$rc" -ne 0 ] || fail "$step ended as if the game had moved on"
    [[ "$said" == FAIL:*"wall-clock bound of 4 s ran out"* ]] ||
        fail "the end of $step is not put down to the wall-clock bound: $said"
    [ "$wall" -ge 3900 ] || fail "$step ended after $wall ms, before its wall-clock bound"
done
kill -KILL "$held_game" "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
held_game=""
clock_stop
echo "progress_clock: 5 passed, 0 failed"
