#!/usr/bin/env bash
# The library's welcome page, the empty feed while indexing waits for mains
# power and while the library is being prepared, and the sidebar's indexing
# card during a battery hold, drawn offscreen over a scripted model in light
# and dark; written to the folder canvas-prep/ of the pictures. Then the
# application's browsing window as it opens with no folder chosen.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
build="${TALLOWMERE_BUILD:-$here/build/debug}"
mkdir -p "$out/canvas-prep"
TALLOWMERE_SHOTS="$out/canvas-prep" QT_QPA_PLATFORM=offscreen "$build/tests/canvas/canvas_tests" \
  --gtest_filter='CanvasPrepShots.*' > /dev/null 2>&1
TALLOWMERE_SHOTS="$out/canvas-prep" QT_QPA_PLATFORM=offscreen "$build/tests/sidebar/sidebar_tests" \
  --gtest_filter='SidebarIndexingCardShots.*' > /dev/null 2>&1
ls "$out/canvas-prep" | sed 's|^|  canvas-prep/|'
# The whole browsing window before any folder is chosen.
shoot studio-window-welcome -debugWindow window -roots "[]" -onboarded YES
