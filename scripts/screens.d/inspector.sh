#!/usr/bin/env bash
# The inspector column: a 12-page PDF on its remembered page in the
# collection canvas, a picture there under the privacy shield, and the
# column alone at its narrowest; drawn offscreen in light and dark and
# written to the folder inspector/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/canvas/canvas_tests"
mkdir -p "$out/inspector"
TALLOWMERE_SHOTS="$out/inspector" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='ColumnInspectorShots.*' > /dev/null 2>&1
ls "$out/inspector" | grep -E '^inspector-' | sed 's|^|  inspector/|'
