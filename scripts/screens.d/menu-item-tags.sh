#!/usr/bin/env bash
# The Item menu opened from the bar with its "Finder Tags" submenu for a
# tagged picture, drawn in light and dark; written to the folder menus/
# of the pictures. The pictures are made by the menus tests (MenuShots), which
# draw both this fragment's menu and its sibling's: each fragment keeps its own.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/menus/menus_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug menus_tests >/dev/null
fi
mkdir -p "$out/menus"
shots="$work/shots"
TALLOWMERE_SHOTS="$shots" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='MenuShots.*' > /dev/null 2>&1
cp "$shots"/menu-item-tags-*.png "$out/menus/"
ls "$out/menus" | grep '^menu-item-tags-' | sed 's|^|  menus/|'
