#!/usr/bin/env bash
# Photographs the visual compare, the timeline export and the contact sheet,
# light and dark: scripts/screens.d/visual-tools.sh OUTDIR writes
# compare-<state>-, nle-export-<state>-<light|dark>.png and contact-sheet-page-<n>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: visual-tools.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-visual-tool-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-visual-tool-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
