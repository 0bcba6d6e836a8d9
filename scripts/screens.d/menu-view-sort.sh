#!/usr/bin/env bash
# The View menu opened from the bar with its "Sort By" submenu (list view,
# sorted by size), drawn in light and dark; written to the folder menus/ of
# the pictures. The menus tests draw them (MenuShots), together with the
# Item menu's pictures, which menu-item-tags.sh keeps by naming them as the
# second argument.
set -euo pipefail
name="${2:-menu-view-sort}"
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/menus/menus_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug menus_tests >/dev/null
fi
mkdir -p "$out/menus"
TALLOWMERE_SHOTS="$work/shots" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='MenuShots.*' > /dev/null 2>&1
cp "$work/shots/$name"-*.png "$out/menus/"
ls "$out/menus" | grep "^$name-" | sed 's|^|  menus/|'
