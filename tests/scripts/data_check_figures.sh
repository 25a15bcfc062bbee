#!/usr/bin/env bash
# The light on the data set's figures (fish, creatures, handled objects):
# from the upper left whichever way a figure faces, and on no pixel the flat
# figure leaves clear, so that frame boxes and hot spots stay. And the comics'
# people: each hand that holds something closes on it.
# Called as: bash data_check_figures.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_figures.sh <binary> <source dir>}"
/usr/bin/python3 "$source_dir/tools/datagen/makers/lighting_test.py"
/usr/bin/python3 "$source_dir/tools/datagen/makers/comic_art_test.py"
