#!/usr/bin/env bash
# The map's rules on the shipped data: the map of every level composed from
# the shipped pictures as the game draws it, and the routes read from the
# map picture. Each fault a player met at the city gate, planted back into a
# copy of the shipped pictures, must be found: a marker whose head stands
# over a dot ahead, a marker's pole through the city's first dot, a large
# mark as wide as the old star, and a beach strand drawn back beside the others.
# Called as: bash data_check_map.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_map.sh <binary> <source dir>}"
checks="$source_dir/tools/datagen"
shipped="$source_dir/Resources/Data"

map_faults() {  # <data dir>: the map rules' faults, one a line
    /usr/bin/python3 - "$checks" "$1" <<'PY'
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import folders  # noqa: F401
import check_scenes
check_scenes.check_map(sys.argv[2], print)
PY
}

found="$(map_faults "$shipped")"
if [ -n "$found" ]; then
    echo "the shipped map has faults:"
    echo "$found"
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Images"

plant() {  # <what> <picture> <python drawing on img (RGBA) and d> <pattern>...
    local what="$1" picture="$2" code="$3"
    shift 3
    cp "$shipped"/Images/{map,items,pelka_map}.png "$work/Images/"
    /usr/bin/python3 - "$work/Images/$picture" "$code" <<'PY'
import sys
from PIL import Image, ImageDraw
img = Image.open(sys.argv[1]).convert("RGBA")
d = ImageDraw.Draw(img)
exec(sys.argv[2])
img.save(sys.argv[1])
PY
    local out pattern
    out="$(map_faults "$work")"
    for pattern in "$@"; do
        if ! grep -q -- "$pattern" <<<"$out"; then
            echo "the map check missed $what ($pattern):"
            echo "$out"
            exit 1
        fi
    done
    echo "found $what"
}

# Every frame of the marker's sheet (39 x 121 cells, eight columns of four)
# with the old round head high in its cell, and with the old pole leaning right.
plant "the marker's head over the city's dot before level 26" pelka_map.png '
for c in range(8):
    for r in range(4):
        d.ellipse([c * 39 + 3, r * 121 + 5, c * 39 + 37, r * 121 + 39], fill=(40, 150, 210, 255))' \
    "at level 26 the heroine's marker covers the dot of level 38"
plant "the marker's pole through the city's first dot" pelka_map.png '
for c in range(8):
    for r in range(4):
        d.line([(c * 39 + 29, r * 121 + 36), (c * 39 + 31, r * 121 + 107)], fill=(22, 34, 58, 255), width=4)' \
    "at level 27 the heroine's marker covers the dot of level 32" \
    "at level 30 the heroine's marker covers the dot of level 32"
# The large mark's cell of ITEMS (182-222 x 178-213) filled with a star as
# wide as the old one, 28 px.
plant "a large mark as wide as the old star" items.png '
d.rectangle([182, 178, 221, 212], fill=(0, 0, 0, 0))
d.regular_polygon((202, 196, 14), 5, fill=(248, 116, 96, 255))' \
    "at level 27 its large mark covers the dot of level 32" \
    "at level 32 its large mark covers the mark of level 27"
# The beach's path from level 27 straight on to 28, beside its other strands.
plant "a beach strand drawn back beside the others" map.png '
d.line([(283, 291), (359, 286)], fill=(150, 72, 48, 255), width=4)' \
    "MAP: the route"
