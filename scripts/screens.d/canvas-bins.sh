#!/usr/bin/env bash
# The timeline page (a week of files, the empty past-24-hours window) and a
# collection in columns with the inspector open, drawn offscreen in light
# and dark; written to the folder canvas/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/canvas/canvas_tests"
mkdir -p "$out/canvas"
TALLOWMERE_SHOTS="$out/canvas" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='TimelineCanvasShots.*:CollectionBinShots.*' > /dev/null 2>&1
ls "$out/canvas" | grep -E '^(timeline-|bin-)' | sed 's|^|  canvas/|'
