#!/usr/bin/env bash
# The data check's rules for the heroine (her footwear sheets, her clips,
# what she carries and what the game mirrors of it), against broken
# fixtures of their own.
# Called as: bash data_check_heroine.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_heroine.sh <binary> <source dir>}"
/usr/bin/python3 "$source_dir/tools/datagen/checks/check_heroine_test.py"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_carried_test.py"
