#!/usr/bin/env bash
# Photographs the crop-and-search sheet (no selection, a selection, one at
# the picture's corner, the failure) and the recognised-text overlay over a
# picture preview (switch off with the pill bar, switch on with the boxes),
# light and dark:
# scripts/screens.d/image-tools.sh OUTDIR writes crop-sheet-<state>-<mode>.png
# and ocr-overlay-<state>-<mode>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: image-tools.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-image-tool-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-image-tool-shots >/dev/null
fi
# A private X server and a scratch settings folder keep the desktop's
# settings out of the pictures.
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/image-tools"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/image-tools.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" TALLOWMERE_SHOTS="$out" "$shots" "$out"
