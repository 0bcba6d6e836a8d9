#!/usr/bin/env bash
# Photographs the tray popup's companion panel, light and dark: each tab
# filled (downloads, screenshots, images with a hovered card, clipboard),
# the loading state and an empty tab. scripts/screens.d/companion-panel.sh
# OUTDIR writes OUTDIR/companion-panel/companion-panel-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: companion-panel.sh OUTDIR}/companion-panel"
mkdir -p "$out"
tests="$here/build/debug/tests/companion/companion_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug companion_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='MenuBarCompanionViewTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^companion-panel' | sed 's|^|  companion-panel/|'
