#!/usr/bin/env bash
# The right-click menu of a result, drawn offscreen in light and dark: one
# picture with its "Copy As" and "Tags" submenus, and two selected pictures;
# written to the folder results-menu/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/resultmenus/resultmenus_tests"
mkdir -p "$out/results-menu"
TALLOWMERE_SHOTS="$out/results-menu" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='ResultMenuShots.*' > /dev/null 2>&1
ls "$out/results-menu" | sed 's|^|  results-menu/|'
