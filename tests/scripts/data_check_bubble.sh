#!/usr/bin/env bash
# The data check's rule for the wish bubble's water (in both sizes and at
# every level the water reaches, no water pixel lands off the bubble's body),
# against broken fixtures of its own.
# Called as: bash data_check_bubble.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_bubble.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/check_bubble_test.py"
