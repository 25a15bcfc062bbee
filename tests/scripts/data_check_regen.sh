#!/usr/bin/env bash
# The shipped data set is what the generator makes: running it again into a
# fresh folder gives every file of Resources/Data byte for byte, and no other.
# Called as: bash data_check_regen.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_regen.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/check_data.py" --root "$source_dir" --regen-only
