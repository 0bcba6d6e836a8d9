#!/usr/bin/env bash
# The result grid through the window's content area, drawn offscreen over a
# scripted model in light and dark: flat cards with a selection, cards
# grouped by tags, the weaker fold open, and the no-results state while
# indexing is paused or running; written to the folder results-grid/.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/results/results_tests"
mkdir -p "$out/results-grid"
TALLOWMERE_SHOTS="$out/results-grid" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='ResultsGridShots.*' > /dev/null 2>&1
ls "$out/results-grid" | sed 's|^|  results-grid/|'
