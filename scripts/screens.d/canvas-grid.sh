#!/usr/bin/env bash
# The canvas feed as the card grid, drawn offscreen over a scripted model in
# light and dark: a picture feed grouped by date and an audio feed; written
# to the folder canvas-grid/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/canvas/canvas_tests"
mkdir -p "$out/canvas-grid"
TALLOWMERE_SHOTS="$out/canvas-grid" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='CardGridShots.*' > /dev/null 2>&1
ls "$out/canvas-grid" | sed 's|^|  canvas-grid/|'
