#!/usr/bin/env bash
# The data check's rules for the menu backdrop (its objects and pictures, and
# the moving ones kept out of the rows of every text a page draws onto it),
# each against a small broken fixture of its own.
# Called as: bash data_check_scene.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_scene.sh <binary> <source dir>}"
/usr/bin/python3 "$source_dir/tools/datagen/checks/check_scene_test.py"
/usr/bin/python3 "$source_dir/tools/datagen/checks/check_backdrop_test.py"
