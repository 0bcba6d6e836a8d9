#!/usr/bin/env bash
# Photographs the floating reference panel (a pinned document, a pinned
# picture, a paused video, a playing sound), light and dark:
# scripts/screens.d/floating.sh OUTDIR writes floating-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: floating.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-floating-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-floating-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$shots" "$out"
