#!/usr/bin/env bash
# The shipped animation sheets draw every frame as its painted cell does,
# and the checks notice a packing gone wrong: a sheet written with its
# cells whole (mostly empty), a frame whose rectangle cuts off its picture's
# edge, a hot spot that was not moved with the cut, a frame size a pixel
# narrow written into the painted sheets too (as a generator that declares it
# wrong writes it), which flips her frames a pixel off their place, and a
# frame of her walking arms packed without the room the game's 15-pixel crop
# takes.
# Called as: bash data_check_planted_packing.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_packing.sh <binary> <source dir>}"
packing="$source_dir/tools/datagen/checks/check_packing.py"
whole="$work/whole"
mkdir "$whole"

# the generator writes the cells whole into $whole on the first run
/usr/bin/python3 "$packing" --root "$source_dir" --whole "$whole" >"$work/shipped.txt" || {
    echo "the shipped sheets do not draw as their painted cells:"
    cat "$work/shipped.txt"
    exit 1
}

# pelka_layer_9 as painted, its frame size kept
cp "$whole/Animations/pelka_layer_9.png" "$whole/Animations/a_pelka_layer_9.txt" "$data/Animations/"
size="$(grep -o 'id="A_PELKA_PART_9"[^>]* width="[0-9]*" height="[0-9]*"' "$whole/resources.xml" |
    grep -o 'width="[0-9]*" height="[0-9]*"')"
sed -i "/id=\"A_PELKA_PART_9\"/s/ width=\"[0-9]*\" height=\"[0-9]*\"/ $size/" "$data/resources.xml"
# frame 1 of the first fish two columns narrower, frame 2 of the heroine's
# third layer drawn a pixel to the right
/usr/bin/python3 - "$data" <<'PY'
import sys
import xml.etree.ElementTree as ET
data = sys.argv[1]
sizes = {el.get("path"): (int(el.get("width")), int(el.get("height")))
         for el in ET.parse(data + "/resources.xml").getroot().iter("Animation2D")}
def edit(rel, n, change):
    path = "%s/%s" % (data, rel)
    lines = open(path).read().splitlines()
    v = lines[n].strip('"').split(";")
    W, H = sizes[rel]
    px = [float(v[2]) * W, float(v[3]) * W, float(v[4]) * H, float(v[5]) * H, int(v[6]), int(v[7])]
    l, r, t, b, hx, hy = change(px)
    lines[n] = '"0;0;%.6f;%.6f;%.6f;%.6f;%d;%d"' % (l / W, r / W, t / H, b / H, hx, hy)
    open(path, "w").write("\n".join(lines) + "\n")
edit("Animations/a_fish_1.txt", 1, lambda f: [f[0], f[1] - 2] + f[2:])
edit("Animations/a_pelka_layer_3.txt", 2, lambda f: f[:4] + [f[4] + 1, f[5]])
# frame 75 of the sixth layer, her arms walking up-right with the machine's
# set, keeps a single pixel right of what it shows, as a cell packed with
# the usual margins would: the game cuts 15 pixels off that edge there
import numpy as np
from PIL import Image
sheet = np.asarray(Image.open(data + "/Animations/pelka_layer_6.png").convert("RGBA"))
def one_pixel_right(f):
    l, r, t, b = (int(round(v)) for v in f[:4])
    shown = np.nonzero(sheet[t:b, l:r, 3].any(axis=0))[0]
    assert r - (l + shown.max() + 1) > 1, "frame 75 keeps no room on its right"
    return [f[0], l + shown.max() + 2] + f[2:]
edit("Animations/a_pelka_layer_6.txt", 75, one_pixel_right)
PY
# the frame size of her second layer, which the game shows mirrored, a pixel
# narrower in both the shipped and the painted declaration
for resources in "$data/resources.xml" "$whole/resources.xml"; do
    sed -i '/id="A_PELKA_PART_2"/s/ f_width="300"/ f_width="299"/' "$resources"
    grep -q 'id="A_PELKA_PART_2"[^>]* f_width="299"' "$resources" || {
        echo "A_PELKA_PART_2's frame width is no longer 300 in $resources: plant the fault anew"
        exit 1
    }
done
if /usr/bin/python3 "$packing" --root "$work" --whole "$whole" >"$work/planted.txt"; then
    echo "the packing check passed with planted faults"
    exit 1
fi
for pattern in "a_fish_1.txt: frame 1 drawn" "a_pelka_layer_3.txt: frame 2 drawn" \
    "a_pelka_layer_2.txt: frame size 299x306, painted 300x306" "a_pelka_layer_2.txt: frame 0 drawn flipped along x" \
    "a_pelka_layer_6.txt: frame 75 drawn cropped by 0, 0, 15, 0 from"; do
    grep -q -- "$pattern" "$work/planted.txt" || {
        echo "the packing check missed: $pattern"
        cat "$work/planted.txt"
        exit 1
    }
done
if grep -q "a_pelka_layer_9" "$work/planted.txt"; then
    echo "the whole cells of pelka_layer_9 should draw as the packed ones"
    cat "$work/planted.txt"
    exit 1
fi
expect_faults "a sheet of whole cells" "pelka_layer_9.png: [0-9]*x[0-9]*, only .* % of it in the boxes"
echo "the packed sheets draw as painted; the checks find whole cells, cut pictures, unmoved hot spots," \
    "a frame size a pixel narrow and a crop that eats her arms"
