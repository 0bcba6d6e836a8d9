#!/usr/bin/env bash
# Photographs the Cut Clip sheet and the trim timeline in their states, light
# and dark: scripts/screens.d/clip-sheet.sh OUTDIR writes
# clip-sheet-<state>-<light|dark>.png and timeline-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: clip-sheet.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-clip-sheet-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-clip-sheet-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 TALLOWMERE_SHOTS="$out" "$shots" "$out"
