#!/usr/bin/env bash
# The progress clock of the whole-program scripts (lib/game_run.sh), on its
# own, read ten times a second for four seconds of wall time:
# 1. Watching two busy loops that share one processor with a third one, so
#    that each of them waits for it most of the time and often both at once:
#    the clock never runs backwards and stays between 0 and the wall time
#    since it started.
# 2. Watching a process that sleeps, and so never waits for a processor: the
#    clock keeps pace with the wall clock.
# 3. A step whose clock stands still ends after four times its progress
#    deadline of wall time.
# Called as: bash progress_clock.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
work="$(mktemp -d)"
loops=()
cleanup() {
    stop_started
    clock_stop
    rm -rf "$work"
}
trap cleanup EXIT

# The first processor this script may run on.
cpu="$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')"

# Starts a process pinned to that processor (taskset runs it in its own
# place, so $! is its pid) and adds it to loops, whose pids end them; sets
# started.
start_pinned() {
    taskset -c "$cpu" "$@" &
    started=$!
    loops+=("$started")
}

# Watches the pids given for four seconds of wall time and checks each
# reading of the clock against the one before and the wall time since the
# clock started, both as the script reads it and as the sampler read it at
# the same sample; sets progress and sampled to the last reading, in ms.
watch_clock() {
    local start wall last=0
    start="$((${EPOCHREALTIME/./} / 1000))"
    clock_start "$work" "$@"
    while :; do
        sleep 0.1
        # The file is empty until the sampler's first reading.
        until { read -r progress sampled <"$clock_file"; } 2>/dev/null && [ -n "$progress" ]; do
            kill -0 "$clock_pid" 2>/dev/null || fail "the sampler is not running"
            sleep 0.01
        done
        wall=$((${EPOCHREALTIME/./} / 1000 - start))
        [ "$progress" -ge "$last" ] || fail "the clock ran backwards from $last to $progress ms"
        [ "$progress" -ge 0 ] || fail "the clock stands at $progress ms"
        [ "$progress" -le "$sampled" ] && [ "$progress" -le "$wall" ] ||
            fail "the clock, at $progress ms, ran ahead of $sampled ms of wall time"
        last="$progress"
        [ "$wall" -lt 4000 ] || break
    done
    clock_stop
}

# Ends the processes started so far.
stop_started() {
    local started
    for started in "${loops[@]}"; do kill "$started" 2>/dev/null || true; done
    for started in "${loops[@]}"; do wait "$started" 2>/dev/null || true; done
    loops=()
}

# 1. Two watched busy loops and the one that loads their processor.
start_pinned bash -c 'while :; do :; done'
first="$started"
start_pinned bash -c 'while :; do :; done'
second="$started"
start_pinned bash -c 'while :; do :; done'
watch_clock "$first" "$second"
echo "busy loops: $progress ms of progress in $sampled ms"
stop_started

# 2. A sleeper: no time is taken away. The two readings of the sampler's
# microseconds, rounded down to milliseconds each, may differ by one.
start_pinned sleep 60
watch_clock "$started"
echo "sleeper: $progress ms of progress in $sampled ms"
[ $((sampled - progress)) -le 1 ] || fail "the clock lost $((sampled - progress)) ms while nothing waited"
stop_started

# 3. A step whose clock stands still (its sampler stopped) still ends, by
# its wall-clock bound: four times its deadline of one second.
clock_start "$work" $$
since="$(progress_clock)"
kill -STOP "$clock_pid"
start="$((${EPOCHREALTIME/./} / 1000))"
for ((tries = 0; ; tries++)); do
    before_deadline "$since" 1 || break
    [ "$tries" -lt 200 ] || fail "a step whose clock stands never ends"
    sleep 0.1
done
wall=$((${EPOCHREALTIME/./} / 1000 - start))
kill -CONT "$clock_pid"
clock_stop
echo "standing clock: the step ended after $wall ms: $deadline_note"
[ "$wall" -ge 3900 ] || fail "the step ended after $wall ms, before its wall-clock bound"
[[ "$deadline_note" == *"wall-clock bound of 4 s"* ]] || fail "the end is not put down to the wall-clock bound"
echo "progress_clock: 3 passed, 0 failed"
