#!/usr/bin/env bash
# The first training level played through on a real X server (Xvfb
# 1024 x 768 x 24) by clicks as a player gives them, from a new player's
# "New game" to story level 1, with fresh per-user files. The program runs
# windowed (800 x 600, screen scale 0.78125); clicks go to points of the
# 1024 x 768 design screen times the scale, inside the objects each tip
# lights (its arrows stand beside them).
# 1. The name entry takes "Ann"; Play and New game show the comics, the pet
#    choice (the fish) and the map, whose Play loads the training and its
#    briefing; OK opens the shop floor.
# 2. Each of the 26 steps waits for its own tip window, fully faded in (its
#    header's blue fills the header, and its text is not the last
#    tip's), then clicks what the tip asks for: the order card and an
#    aquarium, two ingredients, the machine, the finished set, the foods, the
#    compressor switch, the sell buttons. A click on an aquarium that waits
#    for the heroine to come back with the set or the food, and the clicks
#    on both foods and on both aquariums, are repeated while the next tip
#    does not come. Screenshots training-tip-<step>.png.
# 3. The last sale ends the training by itself, without the level-complete
#    page: story level 1's briefing shows (training-story-1.png) and
#    profiles.sav holds level index 2 and story level 1.
# 4. The log holds no errors; SIGTERM ends the program with exit code 0.
# Called as: bash app_training_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/training.sh"
play_setup app_training_xvfb.sh training "$@"

# 1. A new game: comics, pet, map, the training's briefing and shop floor.
game_timeout=2400
new_game_to_floor

# 2. The steps, each after its tip.
training_steps

# 3. Story level 1 starts and is saved.
wait_for_count "Save profiles data (" "$saves"
[ "$(profile_word 40)" = 2 ] || fail "profiles.sav holds level index $(profile_word 40), not 2"
[ "$(profile_word 72)" = 1 ] || fail "profiles.sav holds story level $(profile_word 72), not 1"
# Its briefing, not the level-complete page, fades in over the floor: its OK
# button comes where the briefing keeps it.
since="$(progress_clock)"
while before_deadline "$since"; do
    shoot story-1
    [ "$(button_green story-1 "$(box 400 600 600 650)")" -gt 500 ] && break
done
[ "$(button_green story-1 "$(box 400 600 600 650)")" -gt 500 ] || fail "story level 1 shows no briefing"

# 4. No errors; SIGTERM ends the program cleanly.
! grep -qF "Color = Red" "$log" || fail "the log holds errors"
close_game
echo "app_training_xvfb: 4 passed, 0 failed"
