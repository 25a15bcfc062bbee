#!/usr/bin/env bash
# The data check's rules for the upgrade shop's hints (each ends with the
# price of what it offers and fills the frame of its panel, which keeps off
# the screen's foot), the training's tips (each fills its panel) and for the
# credits (each heading has a line of its own under it, and the lines show
# only on their panel), each against small broken fixtures of its own.
# Called as: bash data_check_hints.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_hints.sh <binary> <source dir>}"
/usr/bin/python3 "$source_dir/tools/datagen/checks/check_hints_test.py"
/usr/bin/python3 "$source_dir/tools/datagen/checks/check_credits_test.py"
