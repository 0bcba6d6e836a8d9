#!/usr/bin/env bash
# Photographs the preview's "More Actions" menu for a screenshot, a video and
# a folder, light and dark: scripts/screens.d/more-actions.sh OUTDIR writes
# more-actions-<row>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: more-actions.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-more-actions-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-more-actions-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
