#!/usr/bin/env bash
# The data check's rule for the tanks' switches (a control drawn apart from
# the tank wherever a click works the lamp or the pump, in every look, pump
# build and level, the level stars clear of it; the switch the same device
# as its wish icon, on and off), against broken fixtures.
# Called as: bash data_check_switches.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_switches.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_switches_test.py"
