#!/usr/bin/env bash
# Photographs the search panel's list with its preview column (a text
# passage with its marks, a PDF page with the found words marked, a picture,
# code lines), light and dark:
# scripts/screens.d/previews.sh OUTDIR writes panel-preview-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: previews.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-preview-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-preview-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$shots" "$out"
