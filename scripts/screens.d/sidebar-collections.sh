#!/usr/bin/env bash
# The sidebar's collections section drawn offscreen, light and dark: a
# collection being renamed, the new-collection field open, files dragged over
# a collection; written to the folder sidebar/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/sidebar/sidebar_tests"
mkdir -p "$out/sidebar"
TALLOWMERE_SHOTS="$out/sidebar" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='SidebarCollectionsShots.*' > /dev/null 2>&1
ls "$out/sidebar" | grep '^sidebar-\(rename\|new-collection\|drop-target\)' | sed 's|^|  sidebar/|'
