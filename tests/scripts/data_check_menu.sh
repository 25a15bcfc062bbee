#!/usr/bin/env bash
# The data check's rules for menu.xml and for the backdrop's decoration
# beside its buttons, each against a small broken fixture of its own.
# Called as: bash data_check_menu.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_menu.sh <binary> <source dir>}"
/usr/bin/python3 -W ignore::ResourceWarning "$source_dir/tools/datagen/checks/check_menu_test.py"
/usr/bin/python3 -W ignore::ResourceWarning "$source_dir/tools/datagen/checks/check_menu_decor_test.py"
