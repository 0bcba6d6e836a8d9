#!/usr/bin/env bash
# The batch bar over a selection in the results grid (two pictures with
# Compare, three mixed files), its More and Collection menus, the palette bar
# with a hovered dot and the filter popover's colour row, drawn offscreen in
# light and dark; written to the folder results-bar/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/results/results_tests"
mkdir -p "$out/results-bar"
TALLOWMERE_SHOTS="$out/results-bar" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='BatchBarShots.*' > /dev/null 2>&1
ls "$out/results-bar" | sed 's|^|  results-bar/|'
