#!/usr/bin/env bash
# Photographs the move-to-folder sheet, light and dark: pinned folders with
# their "~" path lines, the folder that holds the file marked "(Current)"
# and disabled, and the quick targets that exist.
# scripts/screens.d/move-sheet.sh OUTDIR writes OUTDIR/move-sheet-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: move-sheet.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-sheet-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-sheet-shots >/dev/null
fi
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/move-sheet"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/move-sheet.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$scratch" "$shots" "$scratch" >/dev/null
for mode in light dark; do
  cp "$scratch/move-to-folder-list-$mode.png" "$out/move-sheet-$mode.png"
  echo "  move-sheet-$mode.png"
done
