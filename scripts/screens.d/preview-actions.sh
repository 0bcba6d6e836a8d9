#!/usr/bin/env bash
# Photographs the preview's action bar (text, PDF, picture and video rows in
# the compact form, stacked when narrow, the full form side by side and
# stacked), the private-collection confirmation, its "More Actions" menu and
# the preview window on a picture and a text, light and dark:
# scripts/screens.d/preview-actions.sh OUTDIR writes
# preview-actions-<state>-<light|dark>.png and quicklook-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: preview-actions.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-preview-actions-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-preview-actions-shots >/dev/null
fi
# The pictures are not a leak check (the tests are), and the video decoder's
# libraries keep a little memory past exit.
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 TALLOWMERE_SHOTS="$out" "$shots" "$out"
