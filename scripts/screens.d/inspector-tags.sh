#!/usr/bin/env bash
# The inspector's tags section over its quick actions bar (chips, the
# new-tag field open, a PDF row's six buttons), its add menu, and a picture
# row's bar in a narrow column, drawn offscreen in light and dark; written
# to the folder inspector-tags/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/studio/studio_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug studio_tests >/dev/null
fi
mkdir -p "$out/inspector-tags"
TALLOWMERE_SHOTS="$out/inspector-tags" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='InspectorTagsShots.*' > /dev/null 2>&1
ls "$out/inspector-tags" | sed 's|^|  inspector-tags/|'
