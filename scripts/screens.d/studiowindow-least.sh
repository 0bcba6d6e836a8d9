#!/usr/bin/env bash
# The browsing window the application assembles, at its least size (880 ×
# 560) with every stored width of the sidebar and the drawer: as it opens on
# the timeline, then with the query "harbour" in the library (nothing matches
# it: the empty state's texts beside the information drawer) and in a folder
# (its chip in the search capsule) with the columns' inspector beside the
# drawer; drawn offscreen and written to the folder
# studiowindow-least/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/shell/shell_tests"
mkdir -p "$out/studiowindow-least"
TALLOWMERE_SHOTS="$out/studiowindow-least" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='AppAssembly.TheWindowAtItsMinimumFitsWithEveryStoredPaneWidth' > /dev/null 2>&1
ls "$out/studiowindow-least" | sed 's|^|  studiowindow-least/|'
