#!/usr/bin/env bash
# The result card in a card grid, drawn offscreen over files the test makes,
# in light and dark: studio cards, file-manager icons, the shield's blurred
# and masked cards, and an audio feed with one take playing; written to the
# folder results-card/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/results/results_tests"
mkdir -p "$out/results-card"
TALLOWMERE_SHOTS="$out/results-card" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='GridCellShots.*' > /dev/null 2>&1
ls "$out/results-card" | sed 's|^|  results-card/|'
