#!/usr/bin/env bash
# The pieces of the browsing window drawn offscreen over a scripted model, in
# light and dark: the window at its default size and at its narrowest with
# both panes, the header (plain, with chips, filters active), the View Options
# menu, the filter popover, every drawer tab, the save smart collection sheet;
# written to the folder studiowindow/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/studiowindow/studiowindow_tests"
mkdir -p "$out/studiowindow"
TALLOWMERE_SHOTS="$out/studiowindow" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='SearchWindowView.Pictures:StudioHeaderShots.*:StudioDrawerShots.*:SaveSmartBin.DrawsInTheCanvasColourOfEitherAppearance' \
  > /dev/null 2>&1
ls "$out/studiowindow" | sed 's|^|  studiowindow/|'
