#!/usr/bin/env bash
# The progress clock of the whole-program scripts (lib/game_run.sh), on its
# own, fed by stand-in games that report their frames as the game does, and
# read ten times a second; every reading must lie between the one before and
# the wall time since the clock started.
# 1. A game that moves on at half the wall clock's pace, and then another one
#    started afresh (another pid, counting from 0): the clock ends at the sum
#    of what the two reported, to the millisecond, so it takes away what the
#    game lost and keeps what it gained over a restart.
# 2. A game that reports twice the wall time: the clock keeps pace with the
#    wall clock and runs no faster.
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
# `share` percent of the wall time since it started to the progress file,
# which it empties first as the game does when it opens it.
start_game() {
    local share="$1"
    (
        me="$BASHPID" start="${EPOCHREALTIME/./}" frames=0
        : >"$CORVALEN_PROGRESS_FILE"
        while :; do
            frames=$((frames + 1))
            printf '%10d %12d %15d\n' "$me" "$frames" \
                $(((${EPOCHREALTIME/./} - start) * share / 100000)) 1<>"$CORVALEN_PROGRESS_FILE"
            sleep 0.02
        done
    ) &
    game=$!
}

# Ends the stand-in game; sets reported to the milliseconds it last wrote.
stop_game() {
    [ -n "$game" ] || return 0
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=""
    read -r _ _ reported <"$CORVALEN_PROGRESS_FILE"
}

# The clock's reading and the wall time the sampler counted, in ms.
read_clock() {
    until { read -r progress sampled _ <"$clock_file"; } 2>/dev/null && [ -n "$progress" ]; do
        kill -0 "$clock_pid" 2>/dev/null || fail "the sampler is not running"
        sleep 0.01
    done
}

# Reads the clock every tenth of a second for `ms` of wall time, checking
# each reading against the one before and the wall time since the clock
# started, as the script and as the sampler count it; then waits for two
# more readings of the sampler, so that the last one follows a game stopped
# now. Sets progress and sampled.
last=0
watch_clock() {
    local until_ms=$((${EPOCHREALTIME/./} / 1000 + $1)) wall
    while [ $((${EPOCHREALTIME/./} / 1000)) -lt "$until_ms" ]; do
        sleep 0.1
        read_clock
        wall=$((${EPOCHREALTIME/./} / 1000 - clock_started))
        [ "$progress" -ge "$last" ] || fail "the clock ran backwards from $last to $progress ms"
        [ "$progress" -le "$sampled" ] && [ "$progress" -le "$wall" ] ||
            fail "the clock, at $progress ms, ran ahead of $sampled ms of wall time"
        last="$progress"
    done
}

# Waits until the sampler has read the progress file twice since now.
settle() {
    local from
    read_clock
    from="$sampled"
    while read_clock && [ "$sampled" -lt $((from + 250)) ]; do
        sleep 0.05
    done
}

clock_started="$((${EPOCHREALTIME/./} / 1000))"
clock_start "$work"

# 1. Half the pace, then a game started afresh.
start_game 50
watch_clock 2000
stop_game
first="$reported"
settle
start_game 50
watch_clock 2000
stop_game
settle
echo "two games at half pace: $progress ms of progress in $sampled ms; they reported $first + $reported ms"
[ "$first" -gt 500 ] && [ "$reported" -gt 500 ] || fail "the stand-in games reported too little"
[ "$progress" -eq $((first + reported)) ] ||
    fail "the clock reads $progress ms where the games reported $first + $reported ms"

clock_stop

# 2. A game that reports more than the wall time, on a clock of its own.
clock_started="$((${EPOCHREALTIME/./} / 1000))"
last=0
clock_start "$work"
start_game 200
watch_clock 2000
stop_game
read_clock
echo "a game at twice the pace: $progress ms of progress in $sampled ms"
[ "$progress" -ge $((sampled / 2)) ] || fail "the clock did not follow a game that ran on"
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
wall_bound=4
start_wrapped_game
kill -STOP "$held_game"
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
