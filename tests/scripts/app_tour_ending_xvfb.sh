#!/usr/bin/env bash
# The screen tour (see lib/tour.sh), the end of a game:
# 1. Ann's game made one in progress at story level 2 with no tries left (a
#    game left right after the training would resume the training): the play
#    page; Continue, the map, the briefing and the floor; her day, shortened
#    to 20 seconds in a copy of the data, runs out without a sale: the
#    level-failed overlay.
# 2. Trying again with no tries left ends the game: game over with the
#    high-score table, and her record is reset. The credits once more.
# The log holds no errors; Exit ends the program.
# Called as: bash app_tour_ending_xvfb.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/game_run.sh"
source "$(dirname "$0")/lib/menu_items.sh"
source "$(dirname "$0")/lib/play_input.sh"
source "$(dirname "$0")/lib/tour.sh"
tour_setup app_tour_ending_xvfb.sh ending "$@"

# 1. Ann's game made one in progress at story level 2, with no tries left:
# the play page; Continue, and her day runs out without a sale: the
# level-failed overlay. Trying again with no tries left ends the game.
ann_at_story_level_2() {
    game_in_progress 36 "$1" 40 3 72 2 # tries, level index, story level
}
# Her day would last four and a half minutes, and a customer who came would
# keep the shop open after it until she left: the game runs on a copy of the
# shipped data whose story level 2 (the third level of levels.xml) has a day
# of 20 seconds, with its orders held back until after it.
short_day_data() {
    local data="$work/run/Resources/Data"
    rm "$data"
    mkdir "$data"
    ln -s "$source_dir/Resources/Data/"* "$data/"
    rm "$data/levels.xml"
    /usr/bin/python3 - "$source_dir/Resources/Data/levels.xml" "$data/levels.xml" <<'EOF'
import re
import sys

text = open(sys.argv[1], encoding="utf-8").read()
start = list(re.finditer(r"<Level ", text))[2].start()
end = text.index("</Level>", start)
level = re.sub(r'need_time="[^"]*" expert_time="[^"]*"', 'need_time="0.3333" expert_time="0.25"',
               text[start:end], count=1)
level = re.sub(r'creation_time="[^"]*"', 'creation_time="60"', level)
open(sys.argv[2], "w", encoding="utf-8").write(text[:start] + level + text[end:])
EOF
}
short_day_data
write_new_player_record Ann "$user/profiles.sav"
ann_at_story_level_2 0
tour_start
click MAIN_1
away
shoot play
click CONTINUE_GAME
# A record without a pet gets the pet choice (the fish) first; then the
# location's pictures load.
for _ in $(seq 1 20); do
    [ "$(loads)" -ge 1 ] && break
    game_wait 1500
    click_at "${NEXT_ARROW[@]}"
    click_at "${FISH_PERSON[@]}"
done
wait_for_loads 1
map_settled map-continued "$page"
click_until_changed briefing-continued map-continued "$page" 5000 "${MAP_PLAY[@]}"
until_ok 1 "" click_at "${FINISH[@]}"
shoot_settled briefing-continued "$(box 200 200 824 700)" 3000
click_until_changed floor-continued briefing-continued "$(box 200 200 824 700)" 2000 \
    "${BRIEFING_OK[@]}"
# The overlay dims the world behind it (the top left corner darkens) and
# shows its Try again button where the briefing has its OK.
corner="$(box 0 0 200 150)"
shoot_settled floor-continued "$corner"
brightness() {
    /usr/bin/convert "$(shot_file "$1")" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}
day="$(brightness floor-continued "$corner")"
since="$(progress_clock)"
while :; do
    shoot failed
    awk -v d="$day" -v n="$(brightness failed "$corner")" 'BEGIN { exit !(n < 0.7 * d) }' &&
        ok_shown failed && break
    before_deadline "$since" || fail "the day of story level 2 does not end"
    kill -0 "$pid" 2>/dev/null || fail "the game ended during story level 2"
    sleep 1
done
shoot_settled failed
# 2. Try again with no tries left: game over, with the high-score table, and
# her record reset. The credits once more.
saves="$(log_count "Save profiles data (")"
for _ in $(seq 1 10); do
    click_at "${BRIEFING_OK[@]}"
    since="$(progress_clock)"
    while before_deadline "$since" 5; do
        [ "$(log_count "Save profiles data (")" -gt "$saves" ] && break 2
        sleep 0.2
    done
done
wait_for_count "Save profiles data (" "$saves"
away
shoot_until game-over "no high-score table after the game over" item_shown HIGH_SCORES_BACK
[ "$(profile_word 36)" = 3 ] || fail "the game over did not reset Ann's record"
click HIGH_SCORES_BACK
click MAIN_5
away
shoot_until credits-later "no credits page" item_shown CREDITS_BACK
click CREDITS_BACK
tour_log_clean
exit_by_menu
echo "app_tour_ending_xvfb: passed"
