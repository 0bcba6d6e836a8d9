#!/usr/bin/env bash
# The stale downloads and screenshots cleaner in every state (downloads list,
# selection, grid, columns, no match, clean, loading; screenshots grid, list,
# columns, clean, error; the review sheet, with a kept file; the kept-files
# sheet and its empty state; the filter popover), drawn offscreen in light
# and dark over a generated Downloads folder; written to stale-cleaner/.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/workflows/workflows_tests"
mkdir -p "$out/stale-cleaner"
TALLOWMERE_SHOTS="$out/stale-cleaner" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$tests" \
  --gtest_filter='StaleCleanerShots.*' > /dev/null 2>&1
ls "$out/stale-cleaner" | sed 's|^|  stale-cleaner/|'
