#!/usr/bin/env bash
# The data check's rules for the tanks' shadows (each meets its tank's
# bottom edge and shows on the floor under it) and the upgrade shop's tags (each inside its station's hit
# box, off the heroine's shoes and the other tanks), each against a broken
# fixture of its own.
# Called as: bash data_check_floor.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_floor.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_floor_test.py"
