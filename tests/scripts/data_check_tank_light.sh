#!/usr/bin/env bash
# The data check's rules for the light added over a tank (the caustic glints
# keep to the side panes, the pointer's glow lights the outline and only
# tints the water) and for the wish card's opaque paper, against broken
# fixtures of their own.
# Called as: bash data_check_tank_light.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_tank_light.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_tank_light_test.py"
