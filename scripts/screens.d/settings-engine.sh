#!/usr/bin/env bash
# Photographs the settings page's AI Engine pane, light and dark: the model
# downloading with its time left, and a failed download with "Retry".
# scripts/screens.d/settings-engine.sh OUTDIR writes
# OUTDIR/settings/settings-engine-<downloading|failed>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: settings-engine.sh OUTDIR}/settings"
mkdir -p "$out"
tests="$here/build/debug/tests/settings/settings_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug settings_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='EnginePaneTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^settings-engine' | sed 's|^|  settings/|'
