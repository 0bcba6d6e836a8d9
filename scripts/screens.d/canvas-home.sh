#!/usr/bin/env bash
# The home launchpad drawn offscreen over a scripted model, in light and
# dark: with recent files, the access pill and origins; under the privacy
# shield; with every pinned file shown; written to the folder canvas-home/
# of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/canvas/canvas_tests"
mkdir -p "$out/canvas-home"
TALLOWMERE_SHOTS="$out/canvas-home" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='HomeLaunchpadShots.*' > /dev/null 2>&1
ls "$out/canvas-home" | sed 's|^|  canvas-home/|'
