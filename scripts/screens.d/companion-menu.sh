#!/usr/bin/env bash
# Photographs the tray item: the popup a left click opens (the companion
# panel with the menu's items below it), the context menu of a right click,
# and the icon's states (plain, empty and filling wedges, paused, update
# dot), light and dark. scripts/screens.d/companion-menu.sh OUTDIR writes
# OUTDIR/companion-menu/companion-menu-<popup|context|icons>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: companion-menu.sh OUTDIR}/companion-menu"
mkdir -p "$out"
tests="$here/build/debug/tests/companion/companion_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug companion_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='StatusMenuControllerTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^companion-menu' | sed 's|^|  companion-menu/|'
