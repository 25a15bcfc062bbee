#!/usr/bin/env bash
# The data check's rules for the overlay pages (their buttons off the edges
# of the panel and its page) and the shop's hint windows (off the shop's
# buttons, opaque under their texts), against broken fixtures of their own.
# Called as: bash data_check_overlays.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_overlays.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_overlays_test.py"
