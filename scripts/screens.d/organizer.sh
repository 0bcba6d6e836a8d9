#!/usr/bin/env bash
# Photographs the smart organizer page, light and dark: the chooser while
# the folders are counted and once they are, with a notice; the scanning,
# error and tidy states; the review of a plan and the same plan adjusted
# (a collapsed group, a staying file, the left-alone section, a drop
# hover); the folder-name sheet with its problem, the confirmation and the
# done stage. scripts/screens.d/organizer.sh OUTDIR writes
# OUTDIR/organizer/organizer-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: organizer.sh OUTDIR}/organizer"
mkdir -p "$out"
tests="$here/build/debug/tests/organizer/organizer_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug organizer_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='SmartOrganizerViewTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^organizer-' | sed 's|^|  organizer/|'
