#!/usr/bin/env bash
# The first training level played through on a real X server (Xvfb
# 1024 x 768 x 24) by taps, as a touch screen, a pen or a remote desktop
# gives them: each click is one `xdotool mousemove --window W X Y click 1`,
# the pointer coming from the object tapped before, and the game held while
# the call runs, so that the move, the press and the release reach it in one
# frame, as they do on a loaded machine. The shop floor's parts find what is
# under the cursor at different points of a frame, some after the heroine
# and the aquariums have read the click (the machine, its tray, the sell
# buttons): a tap acts on what it lands on all the same.
# 1. A new game to the training's floor, by clicks (see app_training_xvfb.sh).
# 2. Each of the training's 26 steps waits for its own tip and taps what the
#    tip asks for: the order card and an aquarium, the ingredients and foods
#    of the panel, the machine and its tray, the compressor switch, the sell
#    buttons. A tap the game loses leaves the next tip away.
# 3. The last sale ends the training: profiles.sav holds level index 2.
# 4. The log holds no errors; SIGTERM ends the program with exit code 0.
# Screenshots are kept in <build>/app-screenshots/tap-*.png.
# Called as: bash app_tap_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/training.sh"
play_setup app_tap_xvfb.sh tap "$@"

# A tap at design point (x, y): the game is held (as a shot leaves it) while
# one xdotool call places the pointer there and clicks, and goes on after.
tap_at() {
    local x y
    read -r x y <<<"$(window_point "$1" "$2")"
    game_hold
    xdotool mousemove --window "$window" "$x" "$y" click 1
    game_wait 300
}

# 1. A new game: comics, pet, map, the training's briefing and shop floor.
game_timeout=2400
new_game_to_floor

# 2. The steps, each tapped.
press=tap_at
strict_clicks=1
training_steps

# 3. The training is over and story level 1 saved.
wait_for_count "Save profiles data (" "$saves"
[ "$(profile_word 40)" = 2 ] || fail "profiles.sav holds level index $(profile_word 40), not 2"

# 4. No errors; SIGTERM ends the program cleanly.
! grep -qF "Color = Red" "$log" || fail "the log holds errors"
close_game
echo "app_tap_xvfb: 4 passed, 0 failed"
