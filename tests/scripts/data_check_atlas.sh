#!/usr/bin/env bash
# The data check's rule for atlas cells (the ring just outside every cell the
# game cuts stays transparent) against broken fixtures of its own.
# Called as: bash data_check_atlas.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_atlas.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_atlas_test.py"
