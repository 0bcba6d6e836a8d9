#!/usr/bin/env bash
# Photographs the hover scrub of video cards (one card under the pointer at
# 0.3 of its width, one at rest) and the now-playing bar of a video, light
# and dark: scripts/screens.d/playback-scrub.sh OUTDIR writes
# playback-scrub-<cards|bar>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: playback-scrub.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-scrub-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-scrub-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
