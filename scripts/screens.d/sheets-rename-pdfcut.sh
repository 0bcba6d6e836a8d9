#!/usr/bin/env bash
# Photographs the rename-from-contents sheet and the PDF page tool in their
# states, light and dark: scripts/screens.d/sheets-rename-pdfcut.sh OUTDIR
# writes smart-rename-<state>-<light|dark>.png and pdf-cut-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: sheets-rename-pdfcut.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-tool-sheet-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-tool-sheet-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
