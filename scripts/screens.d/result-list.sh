#!/usr/bin/env bash
# The result list through the window's content area, drawn offscreen over a
# scripted model in light and dark: grouped by tags with a selection and a
# collapsed section, and in a 600-wide centre scrolled sideways under its
# header; written to the folder result-list/.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/studiowindow/studiowindow_tests"
mkdir -p "$out/result-list"
TALLOWMERE_SHOTS="$out/result-list" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='ListViewShots.*' > /dev/null 2>&1
ls "$out/result-list" | sed 's|^|  result-list/|'
