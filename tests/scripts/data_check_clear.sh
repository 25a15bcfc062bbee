#!/usr/bin/env bash
# The data check's rules for what is drawn over what a player needs: the
# audio stand's level meter beside the stand, the shop's name board clear
# of the heroine where the game starts her and at the machine, her shoes on
# the floor wherever she stands still, no ink crossing a stone ground's
# pile and the bare wall behind the pet's wish card; each against a broken
# fixture of its own.
# Called as: bash data_check_clear.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_clear.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_clear_test.py"
