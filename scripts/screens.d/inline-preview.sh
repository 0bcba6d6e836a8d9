#!/usr/bin/env bash
# Photographs the inline download preview (every surface, compact and full),
# light and dark:
# scripts/screens.d/inline-preview.sh OUTDIR writes inline-preview-<surface>-<compact|full>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: inline-preview.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-inline-preview-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-inline-preview-shots >/dev/null
fi
# A private X server and scratch settings and cache folders keep the
# desktop's settings and the user's thumbnails out of the pictures.
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/inline-preview"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/inline-preview.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" TALLOWMERE_SHOTS="$out" "$shots" "$out"
