#!/usr/bin/env bash
# Packing of the animation sheets (pieces apart and on the sheet, cells cut
# to what they show within their margins) and the rules for packed sheets,
# against small animations of their own.
# Called as: bash data_check_packing.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_packing.sh <binary> <source dir>}"
/usr/bin/python3 "$source_dir/tools/datagen/makers/packing_test.py"
/usr/bin/python3 "$source_dir/tools/datagen/checks/check_packing_test.py"
