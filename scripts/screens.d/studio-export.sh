#!/usr/bin/env bash
# Photographs the moment studio's export side, light and dark: the page while
# a highlight reel exports (the footer's progress and Cancel, the drawer's
# export cards) and with the more-actions menu open:
# scripts/screens.d/studio-export.sh OUTDIR writes studio-exporting-<light|dark>.png
# and studio-more-menu-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: studio-export.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-studio-export-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-studio-export-shots >/dev/null
fi
# A private X server and a scratch settings folder keep the desktop's
# settings out of the pictures.
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/studio-export"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/studio-export.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" TALLOWMERE_SHOTS="$out" "$shots" "$out"
