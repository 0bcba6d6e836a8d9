#!/usr/bin/env bash
# Photographs the moment studio page in its states, light and dark:
# scripts/screens.d/moment-studio.sh OUTDIR writes studio-<state>-<light|dark>.png
# (empty, drop, 3clips-reel, 916-caption, audio, load-error).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: moment-studio.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-moment-studio-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-moment-studio-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 TALLOWMERE_SHOTS="$out" "$shots" "$out"
