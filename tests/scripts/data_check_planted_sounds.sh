#!/usr/bin/env bash
# The data check notices two samples or two streams swapped in
# resources.xml: the game plays them by position.
# Called as: bash data_check_planted_sounds.sh <corvalen binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib/data_faults.sh"
data_copy "${2:?usage: data_check_planted_sounds.sh <binary> <source dir>}"

sed -i 's/"SND_CHAIN_1"/"SND_X"/; s/"SND_CHAIN_2"/"SND_CHAIN_1"/; s/"SND_X"/"SND_CHAIN_2"/' \
    "$data/resources.xml"
sed -i 's/"MUSIC_MENU"/"MUSIC_X"/; s/"MUSIC_BONUS"/"MUSIC_MENU"/; s/"MUSIC_X"/"MUSIC_BONUS"/' \
    "$data/resources.xml"
expect_faults "two samples and two streams swapped" \
    "Sample position 16 is SND_CHAIN_2" \
    "Stream position 0 is MUSIC_BONUS"
echo "the data check finds swapped samples and streams"
