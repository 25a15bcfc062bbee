#!/usr/bin/env bash
# The data check's rule that everything a gull shows lies inside the box
# where a click on it acts bites on the shipped data, not only on its
# fixtures: the carrying gull's frames moved 90 pixels up, so that the gull
# flies above its box while the turtle still hangs inside it, and one
# frame of a missed dive moved 40 pixels down, below the box, whose
# frame rectangle still overlaps it; and the carried turtle's paint moved 8
# rows up its picture, so that the wing beat swings it above the box. And
# a solid stripe in the score bar's fill colour painted up its frame beside
# the column, which reads as a full bar while the game shows it empty. And
# the dune grass at the beach's left edge sanded over where the lower two
# rows of turtles come in, so that they appear cut by the screen's edge.
# And the plate under the count of saved turtles washed over by the sea, so
# that the yellow count stands bare on the water.
# Called as: bash data_check_planted_bonus.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_bonus.sh <binary> <source dir>}"

# move_hot <frame file> <first line> <last line> <dx> <dy>: moves the hot
# spots of those frames (lines counted from 1).
move_hot() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
path, first, last, dx, dy = sys.argv[1], *map(int, sys.argv[2:])
lines = open(path).read().split("\n")
for n in range(first - 1, last):
    values = lines[n].strip('"').split(";")
    values[6], values[7] = str(int(values[6]) + dx), str(int(values[7]) + dy)
    lines[n] = '"%s"' % ";".join(values)
open(path, "w").write("\n".join(lines))
PY
}
move_hot "$data/Animations/a_gull_layer_1.txt" 1 20 0 -90
move_hot "$data/Animations/a_gull_layer_2.txt" 21 21 0 40
edit_picture "$data/Images/turtle_body.png" \
    'img = Image.new("RGBA", img.size); img.paste(Image.open(path).convert("RGBA"), (0, -8))'
edit_picture "$data/Images/minigame_bar.png" \
    'img.paste(img.getpixel((66, 200)), (26, 132, 37, 351))'
edit_picture "$data/Images/bonus_game_location.png" \
    'img.paste(img.getpixel((300, 740)), (0, 645, 12, 720))'
edit_picture "$data/Images/bonus_game_location.png" \
    'img.paste(img.getpixel((1010, 700)), (790, 704, 1010, 768))'
expect_faults "a carrying gull above its box, a missed dive below it, the turtle it carries above it, a full stripe beside the bar, bare sand where the turtles come in and no plate under the count" \
    "A_GULL_PART_1 frame 0 (carrying): the gull paints x [0-9]*\.\.[0-9]*, y -" \
    "A_GULL_PART_1 frame 19 (carrying): the gull paints" \
    "A_GULL_PART_2 frame 20 (missing): the gull paints" \
    "A_GULL_PART_1 frame 10 (carrying): the turtle it carries paints x [0-9]*\.\.[0-9]*, y -" \
    "MINIGAME_BAR: the frame paints a stripe of the fill's colour" \
    "BONUS_GAME_LOCATION: row 1: the turtles come in at the screen's left edge over bare sand" \
    "BONUS_GAME_LOCATION: row 2: the turtles come in at the screen's left edge over bare sand" \
    "BONUS_GAME_LOCATION: the plate under the count of saved turtles .* shows its gold rim on 0%"
echo "the data check finds a carrying gull drawn above its click box, a missed dive drawn below it, a carried turtle above it, a full stripe beside the score bar, bare sand where the turtles come in and the count of saved turtles on bare water"
