#!/usr/bin/env bash
# Photographs the rename sheet, light and dark: a file with its extension
# badge and a new name typed (rename), and a name another file already has
# (rename-error). scripts/screens.d/rename.sh OUTDIR writes
# OUTDIR/rename/rename-<light|dark>.png and rename-error-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: rename.sh OUTDIR}/rename"
mkdir -p "$out"
tests="$here/build/debug/tests/studio/studio_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug studio_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='RenameSheet.Photographs' >/dev/null 2>&1
ls "$out" | grep '^rename' | sed 's|^|  rename/|'
