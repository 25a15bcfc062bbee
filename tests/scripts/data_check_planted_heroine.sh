#!/usr/bin/env bash
# The data check composes the heroine from the shipped frames, shoe cells
# and carried pictures as the game lays them: a jar held by a hand painted
# over, a brush turned away from her hand, the big jar moved over the hand
# that holds it, a walking run frozen on its first frame, a leg left down
# while its shoe lifts, and both shoes lifted in one frame are each
# reported. The hands are tried in every frame of the walk and in every
# footwear: the last frame of a stride showing the wrong arms is reported
# too.
# Called as: bash data_check_planted_heroine.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_heroine.sh <binary> <source dir>}"

# Holding one item (frames 36-55 of the third layer, one picture): her arms
# painted over with her dress, the way a hidden arm leaves a jar floating.
hold="$(/usr/bin/python3 - "$source_dir" "$work" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/tools/datagen")
import folders  # noqa: F401
import heroine_scene
data = heroine_scene.Data(sys.argv[2])
el, pre = data.anims["A_PELKA_PART_3"]
l, r, t, b, _, hot_y = data.rects("A_PELKA_PART_3")[36]
# the rows of her untrimmed cell from her shoulders to her hem, in the frame
print(data.images[el.get("image_id")], l, r, t, b, 90 - (hot_y - 22), 160 - (hot_y - 22))
PY
)"
read -r sheet left right top bottom shoulders hem <<<"$hold"
edit_picture "$work/$sheet" "
sys.path.insert(0, '$source_dir/tools/datagen')
import folders
import numpy as np, check_heroine
l, r, t, b, shoulders, hem = box
cell = np.array(img.crop((l, t, r, b)))
arms = check_heroine.skin(cell) & (cell[..., 3] >= 128)
arms[:max(0, shoulders)] = False
arms[max(0, hem):] = False
cell[arms] = (40, 150, 210, 255)
img.paste(Image.fromarray(cell), (l, t))" "$left" "$right" "$top" "$bottom" "$shoulders" "$hem"

frames="$data/Animations/a_pelka_layer_8.txt"

# Walking right (frames 30-44): every frame shows the first one's picture.
first="$(sed -n 31p "$frames")"
for line in $(seq 32 45); do
    sed -i "${line}s/.*/$first/" "$frames"
done
# Walking down, frame 0 lifts the shoe on the right; the body of frame 2,
# where both feet stand, leaves that leg down.
standing="$(sed -n 3p "$frames")"
sed -i "1s/.*/$standing/" "$frames"
# Walking down in slippers: the cell of frame 2, where both shoes stand,
# raised by four pixels.
cell="$(/usr/bin/python3 - "$source_dir" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/tools/datagen")
import folders  # noqa: F401
import footwear
clip = footwear.clips(1)[len(footwear.STAND_BODY_X) + 0]
print(*footwear.cut(clip, footwear.visited(clip)[2]))
PY
)"
read -r left right top bottom <<<"$cell"
edit_picture "$data/Images/slippers_1.png" \
    'l, r, t, b = box; shoes = img.crop((l, t + 4, r, b)); img.paste((0, 0, 0, 0), (l, t, r, b)); img.paste(shoes, (l, t))' \
    "$left" "$right" "$top" "$bottom"
# The first brush's view walking up-right turned a quarter turn too far
# round, its bristles up by her head and its handle out past the hand that
# carries it, held by neither end (and apart from the second hand walking
# up-left, which shows it mirrored: the view flipped head down instead
# still rests a corner of its bristles on that fist); the big jar facing
# down moved right in its cell, over the second hand that holds it beside
# the other jar; the small jar seen from the side moved 6 pixels right in
# its cell, off the first hand walking left with both hands full.
read -r left top right bottom <<<"$(/usr/bin/python3 - "$source_dir" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/tools/datagen")
import folders  # noqa: F401
import carried
print(*carried.view("brush 1", 0, 3)[1])
PY
)"
edit_picture "$data/Images/brush.png" \
    'img.paste(img.crop(box).rotate(90), box[:2])' "$left" "$top" "$right" "$bottom"
jars="$(/usr/bin/python3 - "$source_dir" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/tools/datagen")
import folders  # noqa: F401
import carried
print(*carried.view("food 3", 0, 0)[1], *carried.view("food 4", 0, 2)[1])
PY
)"
edit_picture "$data/Images/instruments.png" "
for l, t, r, b, dx in (box[:4] + (4,), box[4:] + (6,)):
    jar = img.crop((l + 1, t + 1, r - 1 - dx, b - 1))
    img.paste((0, 0, 0, 0), (l, t, r, b))
    img.paste(jar, (l + 1 + dx, t + 1))" $jars
# Walking right with both hands full, the last frame of the stride (74)
# shows the arms of the walk up (90), the hands behind her: the frames after
# the eighth repeat the stride's poses, and the rule reads what each of them
# shows, in every footwear.
arms="$data/Animations/a_pelka_layer_6.txt"
up="$(sed -n 91p "$arms")"
sed -i "75s/.*/$up/" "$arms"
expect_faults "a hidden hand, the wrong arms in a stride's last frame, a frozen walk, a leg left down under a lifted shoe, both shoes lifted, a brush turned from her hand and two jars moved off it" \
    "standing clip 3: what the first hand carries (.*food 1" \
    "walking in direction 6 with footwear 3 with both hands full: what the first hand carries floats apart from her hands (.*food 4 beside" \
    "standing clip 2 with both hands full: what the second hand carries floats apart from her hands (.*food 3 beside" \
    "walking in direction 3 with footwear 1: what the first hand carries (.*brush 1" \
    "walking in direction 5 with footwear 3: what the second hand carries (.*brush 1" \
    "walking in direction 2 with footwear 3: what the first hand carries (tray) floats apart" \
    "walking in direction 2 with footwear 3 with both hands full: what the first hand carries floats apart from her hands (brush 1 beside" \
    "walking in direction 2 with footwear 1: her body shows one picture in all 15 frames" \
    "walking in direction 0 with footwear 1: a leg ends away from its shoe in frames 0\b" \
    "walking in direction 0 with footwear 1: both shoes leave the floor in frames 2\b"
echo "the data check finds jars and brushes apart from her hands, with one hand full and with both, a frozen walk, legs off their shoes and both shoes in the air"
