#!/usr/bin/env bash
# The result area's background menu (with its sort and grouping choices) and
# the "Open With" submenu (applications, and the placeholder when none opens
# the file), drawn offscreen in light and dark; written to the folder
# results-menutools/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/resultmenus/resultmenus_tests"
mkdir -p "$out/results-menutools"
TALLOWMERE_SHOTS="$out/results-menutools" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='MenutoolsShots.*' > /dev/null 2>&1
ls "$out/results-menutools" | sed 's|^|  results-menutools/|'
