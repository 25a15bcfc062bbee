#!/usr/bin/env bash
# Every rule test of the data tools (any *_test.py under tools/datagen, in
# whichever of its folders) runs in the suite: some script of tests/scripts
# names it. The same look-up must fail on a copy of the tools that holds a
# test no script runs.
# Called as: bash data_check_rule_tests.sh <corvalen binary> <source dir>
set -euo pipefail
source_dir="${2:?usage: data_check_rule_tests.sh <binary> <source dir>}"

unrun() {  # <tools dir> <scripts dir>: prints each test no script names
    local test name
    while IFS= read -r test; do
        name="$(basename "$test")"
        grep -qwF -- "$name" "$2"/*.sh || echo "$name"
    done < <(find "$1" -name '*_test.py' | sort)
}

missing="$(unrun "$source_dir/tools/datagen" "$source_dir/tests/scripts")"
if [ -n "$missing" ]; then
    echo "rule tests that no script of tests/scripts runs:"
    echo "$missing"
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools/checks" "$work/tools/makers" "$work/scripts"
cp "$source_dir"/tools/datagen/checks/*_test.py "$work/tools/checks/"
cp "$source_dir"/tests/scripts/*.sh "$work/scripts/"
forgotten="check_forgotten""_test.py"   # a name this script does not spell out
touch "$work/tools/makers/$forgotten"   # away from the other tests
[ "$(unrun "$work/tools" "$work/scripts")" = "$forgotten" ] || {
    echo "the look-up missed a rule test that no script runs"
    exit 1
}
echo "every rule test of tools/datagen runs in the suite"
