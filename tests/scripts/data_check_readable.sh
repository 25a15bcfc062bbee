#!/usr/bin/env bash
# The data check's rules for what must read over a busy picture (no popup
# rises over a shop's name board, no white where the bonus gulls fly), each
# on a copy of the shipped data with its fault planted back.
# Called as: bash data_check_readable.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_readable.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_readable_test.py"
