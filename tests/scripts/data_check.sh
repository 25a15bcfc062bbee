#!/usr/bin/env bash
# Checks the shipped data set (Resources/Data) with every rule of the data
# check: every referenced file, the resource positions, the level and fish
# tables, the texts and the pictures against what the game draws. That the
# generator still makes these files is data_check_regen.sh; that the rules
# notice faults planted into a copy of the data, data_check_planted_*.sh.
# Called as: bash data_check.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/check_data.py" --root "$source_dir" --no-regen
