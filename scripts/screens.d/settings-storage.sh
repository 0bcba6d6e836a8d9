#!/usr/bin/env bash
# Photographs the settings page's Storage pane, light and dark: sizes of both
# indexes, the three folders, a private collection just emptied and the
# result line of a data reset that could not remove the models folder.
# scripts/screens.d/settings-storage.sh OUTDIR writes
# OUTDIR/settings/settings-storage-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: settings-storage.sh OUTDIR}/settings"
mkdir -p "$out"
tests="$here/build/debug/tests/settings/settings_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug settings_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='StoragePaneTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^settings-storage' | sed 's|^|  settings/|'
