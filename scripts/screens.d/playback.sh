#!/usr/bin/env bash
# Photographs the inline player's now-playing bar, light and dark:
# scripts/screens.d/playback.sh OUTDIR writes now-playing-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: playback.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-playback-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-playback-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
