#!/usr/bin/env bash
# Photographs the move-to-folder sheet and the save-to-collection sheet
# (listing, and creating a collection inline), light and dark:
# scripts/screens.d/sheets-move-collection.sh OUTDIR writes
# move-to-folder-<state>-<light|dark>.png and save-to-collection-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: sheets-move-collection.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-sheet-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-sheet-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
