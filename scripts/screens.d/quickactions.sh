#!/usr/bin/env bash
# Photographs the search panel's keyboard quick-action menu over the result
# list (a PDF row, a picture row, each with the privacy shield on, the PDF
# row scrolled to the Trash), light and dark:
# scripts/screens.d/quickactions.sh OUTDIR writes panel-quickactions-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: quickactions.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-quick-action-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-quick-action-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
