#!/usr/bin/env bash
# The data check's rule for the training's arrows over the ingredient shelf
# (laid as the game lays them for every tip, they leave each ingredient
# mostly in view), against broken fixtures of its own.
# Called as: bash data_check_arrows.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_arrows.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_arrows_test.py"
