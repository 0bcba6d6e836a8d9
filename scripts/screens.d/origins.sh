#!/usr/bin/env bash
# Photographs the origins page, light and dark: never scanned, the first
# scan, the overview with its four sections, a filter matching nothing and
# one source's files. scripts/screens.d/origins.sh OUTDIR writes
# OUTDIR/origins/origins-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: origins.sh OUTDIR}/origins"
mkdir -p "$out"
tests="$here/build/debug/tests/origins/origins_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug origins_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='OriginsPageTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^origins-' | sed 's|^|  origins/|'
