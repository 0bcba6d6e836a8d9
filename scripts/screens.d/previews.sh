#!/usr/bin/env bash
# Photographs the preview column, light and dark: in the search panel's list
# (a text passage with its marks, a PDF page 2 of 3 with the found words
# marked and its page bar, a picture, code lines, a cloaked picture, a
# screenshot over the checkerboard with its corner controls, a missing file),
# writing panel-preview-<state>-<light|dark>.png; and in the browsing
# window's right drawer (the PDF page, the checkerboard screenshot, the
# cloaked picture, the missing file), writing
# drawer-picture-<state>-<light|dark>.png.
# scripts/screens.d/previews.sh OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: previews.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-preview-shots"
tests="$here/build/debug/tests/studiowindow/studiowindow_tests"
if [ ! -x "$shots" ] || [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug tallowmere-preview-shots studiowindow_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
TALLOWMERE_SHOTS="$out" QT_QPA_PLATFORM=offscreen TALLOWMERE_REDUCE_MOTION=1 "$tests" \
  --gtest_filter='StudioDrawerPicturePreview.*' >/dev/null 2>&1
ls "$out" | grep '^drawer-picture-' | sed 's|^|  |'
