#!/usr/bin/env bash
# Photographs every shared component in every state, light and dark:
# scripts/screens.d/components.sh OUTDIR writes <component>-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: components.sh OUTDIR}"
mkdir -p "$out"
gallery="$here/build/debug/gallery/tallowmere-gallery"
if [ ! -x "$gallery" ]; then
  "$here/scripts/build.sh" debug tallowmere-gallery >/dev/null
fi
# The gallery pins reduce motion and power saving itself; a private X server
# keeps the desktop's settings out of the pictures.
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$gallery" --snapshot "$out"
