# Sourced by the data_check_planted_*.sh scripts (not a test itself): they
# plant faults into a copy of the shipped data set and make sure the data
# check, run on the copy as it runs on the real thing, reports each one.
# Faults that no rule's check of the other could hide are planted together
# and found in one run of the check.

# data_copy <source dir>: sets source_dir, check (the check's entry), work
# (a folder removed on exit) and data (a copy of Resources/Data in it).
data_copy() {
    source_dir="$1"
    check="$source_dir/tools/datagen/check_data.py"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/Resources"
    cp -r "$source_dir/Resources/Data" "$work/Resources/Data"
    data="$work/Resources/Data"
}

# edit_picture <picture> <python>: runs the python lines with the picture
# open as `img` (RGBA) and saves it back; `box` holds the further arguments
# as numbers.
edit_picture() {
    local path="$1" code="$2"
    shift 2
    /usr/bin/python3 - "$path" "$code" "$@" <<'PY'
import sys
from PIL import Image
path, code, box = sys.argv[1], sys.argv[2], tuple(int(v) for v in sys.argv[3:])
img = Image.open(path).convert("RGBA")
exec(code)
img.save(path)
PY
}

# blank <picture> <left> <top> <right> <bottom>: empties a rectangle.
blank() {
    edit_picture "$1" 'img.paste((0, 0, 0, 0), box)' "${@:2}"
}

# expect_faults <what> <pattern>...: the check of the copy fails and its
# report holds every pattern (grep's basic expressions).
expect_faults() {
    local what="$1" out pattern missed=""
    shift
    if out="$(/usr/bin/python3 "$check" --root "$work" --no-regen)"; then
        echo "data check passed with $what"
        exit 1
    fi
    for pattern in "$@"; do
        grep -q -- "$pattern" <<<"$out" || missed+="  $pattern"$'\n'
    done
    if [ -n "$missed" ]; then
        echo "data check missed, with $what:"
        echo -n "$missed"
        echo "its report:"
        echo "$out"
        exit 1
    fi
}
