#!/usr/bin/env bash
# The browsing window's sidebar drawn offscreen over a scripted model, in
# light and dark: the standard order with counts and a marked row, and a
# reordered sidebar with folded sections; written to the folder sidebar/ of
# the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/sidebar/sidebar_tests"
mkdir -p "$out/sidebar"
TALLOWMERE_SHOTS="$out/sidebar" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='StudioSidebarShots.*' > /dev/null 2>&1
ls "$out/sidebar" | sed 's|^|  sidebar/|'
