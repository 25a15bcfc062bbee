#!/usr/bin/env bash
# The data check's reader of the game's C++ tables (the places it measures
# the data against): numbers keep their sign and kind, decoys in comments
# and strings are skipped, and what it cannot read is an error.
# Called as: bash data_check_readers.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_readers.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/gamereaders_test.py"
