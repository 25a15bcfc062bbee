#!/usr/bin/env bash
# The map's rules on the shipped data: the map of every level composed from
# the shipped pictures as the game draws it, and the routes read from the
# map picture. Each fault a player met at the city gate, planted back into a
# copy of the shipped pictures, must be found: a marker whose head stands
# over a dot ahead, a marker's pole through the city's first dot, a marker
# floating over another location's land or hiding a passed level's mark, a
# large mark as wide as the old star, the beach's path run straight through
# the crowded cluster by the city gate, the route broken between two dots
# (of one location, or from one location's last to the next one's first),
# a stretch drawn in a colour of its own, lanes of the beach's winding
# stretch crowded together, the sea let in under those lanes, a harbour
# without its piers, a pier on the meadow, piers and boats standing on grass,
# piers cut to stubs at the coast, and the harbour's land run down to the
# screen's foot away from the route.
# The ring that pulses round the current level's dot must be a ring round its
# cell's middle at the radius the game scales it by, in a cell the marker's
# clip does not play: an empty cell, a ring drawn off the middle, thin or
# filled in, and the ring's cell moved onto the marker's frames are found.
# It must be bright between two ink edges, start clear of the badge and stay
# strong: the old pale pink ring, and the game starting it at 10 px and
# fading it to 110, are found. The marker's foot must not look like a dot of
# the route: a foot in the dots' coral is found.
# A played level's dot, its mark laid over it, must not look like a dot ahead:
# the old thin yellow star, and a coral star on a location's first dot, are
# found.
# The places are the game's own: a point moved in the game's table, with the
# picture left as it is, and a map picture gone are faults too.
# Called as: bash data_check_map.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_map.sh <binary> <source dir>}"
checks="$source_dir/tools/datagen"
shipped="$source_dir/Resources/Data"

map_faults() {  # <data dir> [<source tree>]: the map rules' faults, one a line
    /usr/bin/python3 - "$checks" "$1" "${2:-$source_dir}" <<'PY'
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import folders  # noqa: F401
import check_map_places
check_map_places.check_map(sys.argv[2], print, sys.argv[3])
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

expect_map_faults() {  # <what> <data dir> <source tree> <pattern>...
    local what="$1" out pattern
    out="$(map_faults "$2" "$3")"
    shift 3
    for pattern in "$@"; do
        if ! grep -q -- "$pattern" <<<"$out"; then
            echo "the map check missed $what ($pattern):"
            echo "$out"
            exit 1
        fi
    done
    echo "found $what"
}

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
    expect_map_faults "$what" "$work" "$source_dir" "$@"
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
# The old balloon alone in every frame, high up and left of the point:
# before the beach's last levels it floats over the city's stone.
plant "the marker floating over the city before the beach's last levels" pelka_map.png '
d.rectangle([0, 0, img.size[0] - 1, img.size[1] - 1], fill=(0, 0, 0, 0))
for c in range(8):
    for r in range(4):
        d.ellipse([c * 39 + 1, r * 121 + 40, c * 39 + 19, r * 121 + 58], fill=(214, 38, 140, 255))' \
    "at level 29 the heroine's marker stands over the city's stone" \
    "at level 30 the heroine's marker stands over the city's stone"
# The large mark's cell of ITEMS (182-222 x 178-213) filled with a star as
# wide as the old one, 28 px.
plant "a large mark as wide as the old star" items.png '
d.rectangle([182, 178, 221, 212], fill=(0, 0, 0, 0))
d.regular_polygon((202, 196, 14), 5, fill=(248, 116, 96, 255))' \
    "at level 27 its large mark covers the dot of level 32" \
    "at level 32 its large mark covers the mark of level 27"
# The beach's path from level 26 run straight on over 28 to 27, through the
# crowded cluster by the city gate: it runs into three dots.
plant "the beach's path run straight through the city gate's cluster" map.png '
d.line([(495, 291), (283, 291)], fill=(250, 252, 255, 255), width=4)' \
    "MAP: the route runs into the dots of levels"
# A second lane from 29 to 30 drawn straight beside the bend the route takes
# there, a few pixels from it: the two double back on each other and read as
# a tangle.
plant "the beach's lanes crowded together by the city gate" map.png '
d.line([(323, 311), (281, 316)], fill=(250, 252, 255, 255), width=4)' \
    "MAP: the route from level 29-30 comes within 7 px of the route from level 29-30"
# The harbour's piers grassed over, leaving trees and warehouses only: it
# no longer reads as a harbour.
plant "the harbour without its piers" map.png '
for y in range(540, 700):
    for x in range(430, 620):
        r, g, b, a = img.getpixel((x, y))
        if abs(r - 156) <= 30 and abs(g - 112) <= 30 and abs(b - 88) <= 30:
            img.putpixel((x, y), (96, 186, 98, 255))' \
    "MAP: the harbour shows 0 piers out from its meadow into the sea"
# A pier laid on the meadow, inland of the coast: it reads as a jetty on the
# grass, not a pier out into the sea.
plant "a pier drawn on the meadow" map.png '
d.line([(640, 600), (690, 630)], fill=(156, 112, 88, 255), width=8)' \
    "MAP: the pier at (66[0-9], 61[0-9]) lies over the sea along 0% of its length, less than 60%"
# The sea round the waterfront grassed over, as a player read the old map:
# the piers and the boats stand on the meadow.
plant "the piers and boats on the meadow" map.png '
for y in range(560, 700):
    for x in range(400, 600):
        r, g, b, a = img.getpixel((x, y))
        if b > r + 20 and b >= g:
            img.putpixel((x, y), (96, 186, 98, 255))' \
    "MAP: the pier at (45[0-9], 64[0-9]) lies over the sea along 0% of its length" \
    "MAP: the harbour shows 0 piers out from its meadow into the sea" \
    "MAP: the harbour shows 0 boats afloat on the sea, fewer than 2"
# The piers cut off 30 px out from their roots on the coast, as short as the
# old stubs, and the boats' hulls painted out: a stub at the coast does not
# read as a pier, and the harbour has no boats afloat.
plant "the piers cut to stubs at the coast" map.png '
ux, uy = -0.53, -0.85
for ox, oy in ((464, 676), (504, 665), (544, 630)):
    for y in range(oy - 70, oy):
        for x in range(ox - 45, ox + 15):
            a_, b_ = (x - ox) * ux + (y - oy) * uy, (x - ox) * -uy + (y - oy) * ux
            if a_ > 30 and abs(b_) <= 10:
                img.putpixel((x, y), (40, 100, 160, 255))
for y in range(600, 690):
    for x in range(420, 540):
        r, g, b, a = img.getpixel((x, y))
        if (abs(r - 196) <= 30 and abs(g - 44) <= 30 and abs(b - 86) <= 30) or (abs(r - 238) <= 30 and abs(g - 150) <= 30 and abs(b - 40) <= 30):
            img.putpixel((x, y), (40, 100, 160, 255))' \
    "MAP: the pier at (4[0-9][0-9], 6[0-9][0-9]) reaches 3[0-9] px out over the sea, less than 40" \
    "MAP: the harbour shows 0 piers out from its meadow into the sea" \
    "MAP: the harbour shows 0 boats afloat on the sea, fewer than 2"
# The route cut in the open: on the beach's winding stretch from 28 to 29,
# and on both joins from one location's last dot to the next one's first,
# as the old map stopped the beach's route at 30 with the city's 31 loose.
plant "the route cut on the beach's winding stretch and on both joins" map.png '
d.rectangle([364, 294, 378, 304], fill=(238, 214, 148, 255))
d.rectangle([817, 437, 826, 447], fill=(96, 186, 98, 255))
d.rectangle([249, 299, 262, 311], fill=(238, 214, 148, 255))' \
    "MAP: no route joins the dots of levels 28 and 29" \
    "MAP: no route joins the dots of levels 15 and 16" \
    "MAP: no route joins the dots of levels 30 and 31"
# The sea let in under the beach's winding stretch by the city gate: a bay
# painted on the sand just below its lowest lane, and the coast drawn in
# west of the hairpin into the city gate, as the old map left that hairpin
# on the coast. The route itself is left as it is.
plant "the sea under the lanes by the city gate" map.png '
px = img.load()
for y in range(280, 345):
    for x in range(225, 330):
        r, g, b, a = px[x, y]
        ground = max(r, g, b) >= 70 and min(r, g, b) <= 235 and not (b > r + 20 and b >= g)
        if ground and ((x - 305) ** 2 / 12.0 ** 2 + (y - 336) ** 2 / 6.0 ** 2 <= 1 or (x < 249 and y > 292)):
            px[x, y] = (40, 100, 160, 255)' \
    "MAP: the route by level 29 comes within 10 px of the sea at (3[0-9][0-9], 3[23][0-9])" \
    "MAP: the route by level 31 comes within 10 px of the sea at (25[0-9], [23][0-9][0-9])"
# The harbour's meadow run down to the screen's foot east of the route, as
# the old map cut its coast off by the edge: away from the route the land
# keeps a strip of sea below it.
plant "the harbour cut off by the screen's foot" map.png '
d.ellipse([720, 736, 800, 776], fill=(96, 186, 98, 255))' \
    "MAP: land reaches [0-9]* px above the screen's foot at (7[0-9][0-9], 76[0-9])"
# The beach's first stretch in the old brick red: a route of its own colour
# does not join the journey.
plant "the beach's first stretch in a colour of its own" map.png '
d.line([(833, 422), (882, 393)], fill=(150, 72, 48, 255), width=8)' \
    "MAP: no route joins the dots of levels 16 and 17"
# A badge over the dot of beach level 27 in every frame of the marker: at
# level 30, 25 px below it, it hides the passed level's mark.
plant "the marker hiding a passed level's mark" pelka_map.png '
for c in range(8):
    for r in range(4):
        d.ellipse([c * 39 + 11, r * 121 + 82, c * 39 + 27, r * 121 + 98], fill=(214, 38, 140, 255))' \
    "at level 30 the heroine's marker covers the mark of level 27"

# The small mark's cell of ITEMS (225-256 x 178-201) holding the old mark, a
# thin yellow star ringed in ink, and the large mark's (182-222 x 178-213)
# a coral star over the coral dot: a played level's dot looks like one ahead.
plant "played levels marked as the dots ahead look" items.png '
import math
def star(cx, cy, r, fill):
    d.polygon([(cx + (r if k % 2 == 0 else r / 2) * math.sin(k * math.pi / 5),
                cy - (r if k % 2 == 0 else r / 2) * math.cos(k * math.pi / 5)) for k in range(10)],
              fill=fill, outline=(22, 34, 58, 255), width=1)
d.rectangle([225, 178, 255, 200], fill=(0, 0, 0, 0))
star(240, 190, 5, (255, 214, 90, 255))
d.rectangle([182, 178, 221, 212], fill=(0, 0, 0, 0))
star(202, 196, 5.5, (248, 116, 96, 255))' \
    "MAP: the dots of 4[0-9] played levels (1, 2, 3, .*, 16, .*, 31, .*) look like dots ahead"

# The ring's cell, the last of the marker's sheet (273-312 x 363-484):
# emptied, its ring drawn 4 px below the middle, and filled in as a disc.
plant "the ring's cell empty" pelka_map.png '
d.rectangle([273, 363, 311, 483], fill=(0, 0, 0, 0))' \
    "MAP: the ring's cell (273, 363)-(312, 484) is empty"
plant "the ring drawn off its cell's middle" pelka_map.png '
ring = img.crop((273, 363, 312, 484))
d.rectangle([273, 363, 311, 483], fill=(0, 0, 0, 0))
img.alpha_composite(ring.crop((0, 0, 39, 117)), (273, 367))' \
    "MAP: the ring is drawn round (19.[0-9], 64.[0-9]) of its cell, not round its middle (19.5, 60.5)"
plant "the ring drawn thin" pelka_map.png '
d.rectangle([273, 363, 311, 483], fill=(0, 0, 0, 0))
d.ellipse([275, 406, 310, 441], outline=(255, 64, 168, 255), width=2)' \
    "MAP: the ring's stroke is 1.[0-9] px wide, less than 4.0"
plant "the ring filled in as a disc" pelka_map.png '
d.ellipse([275, 406, 310, 441], fill=(255, 64, 168, 255))' \
    "MAP: the ring's stroke runs" \
    "it reads as a disc over the dot, not a ring"
plant "the ring without its ink edges" pelka_map.png '
for y in range(363, 484):
    for x in range(273, 312):
        r, g, b, a = img.getpixel((x, y))
        if a and 0.299 * r + 0.587 * g + 0.114 * b < 100:
            img.putpixel((x, y), (255, 64, 168, a))' \
    "MAP: the ring's stroke has no dark edge inside" \
    "MAP: the ring's stroke has no dark edge outside"
plant "the marker's foot in the dots' coral" pelka_map.png '
for k in range(30):
    x, y = k % 8 * 39 + 17, k // 8 * 121 + 115
    d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(248, 116, 96, 255))' \
    "MAP: the marker's foot in frame 0 is (248, 116, 96), close to a dot or mark of the route"
mkdir -p "$work/game"
cp "$shipped"/Images/{map,items,pelka_map}.png "$work/Images/"
cp "$source_dir/game/game_session_gui.cpp" "$work/game/"
sed 's/RING_FIRST_RADIUS = [0-9.]*f;/RING_FIRST_RADIUS = 10.0f;/; s/RING_LAST_ALPHA = [0-9.]*f;/RING_LAST_ALPHA = 110.0f;/' \
    "$source_dir/game/game_session_hud.cpp" >"$work/game/game_session_hud.cpp"
expect_map_faults "the ring starting small and fading faint" "$work" "$work" \
    "MAP: the ring starts 10.0 px round the dot, less than 12.0" \
    "MAP: the ring fades to alpha 110, less than 170"
cp "$source_dir/game/game_session_hud.cpp" "$work/game/"
cp "$shipped"/Images/{map,items,pelka_map}.png "$work/Images/"
sed 's/{IMG_MAP_RING, "PELKA_MAP", 273, 312, 363, 484/{IMG_MAP_RING, "PELKA_MAP", 0, 39, 0, 121/' \
    "$source_dir/game/game_session_gui.cpp" >"$work/game/game_session_gui.cpp"
expect_map_faults "the ring's cell on the marker's frames" "$work" "$work" \
    "MAP: the ring's cell (0, 0)-(39, 121) lies on a frame of the marker's clip"

# Level 27's point moved 20 px up in the game's table: its marks land
# where the picture draws no dot.
sed 's/{268, 279}/{268, 259}/' "$source_dir/game/game_session_gui.cpp" >"$work/game/game_session_gui.cpp"
cp "$shipped"/Images/{map,items,pelka_map}.png "$work/Images/"
expect_map_faults "a point moved in the game's table" "$work" "$work" \
    "MAP: the game marks level 27 at (282, 270), where the map picture draws no dot"
rm "$work/Images/map.png"
expect_map_faults "the map picture gone" "$work" "$source_dir" "MAP: cannot read Images/map.png"
