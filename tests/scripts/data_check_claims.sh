#!/usr/bin/env bash
# The data check's rules for what the briefings and training tips claim (the
# customers a briefing announces, the tools it names against its level, no
# vitamins for sale, the colour a text gives a thing against its picture),
# each against a small broken fixture of its own.
# Called as: bash data_check_claims.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_claims.sh <binary> <source dir>}"
exec /usr/bin/python3 "$source_dir/tools/datagen/checks/check_claims_test.py"
