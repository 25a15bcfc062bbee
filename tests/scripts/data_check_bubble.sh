#!/usr/bin/env bash
# The data check's rules for the wish bubble (in both sizes, at every level
# the water reaches and with every frame of its surface: no water pixel lands
# off the bubble's body, the icons of different wishes keep their colours
# apart under the water, and the water lays no thick band across an icon),
# against broken fixtures of their own.
# Called as: bash data_check_bubble.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_bubble.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_bubble_test.py"
