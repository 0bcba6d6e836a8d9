#!/usr/bin/env bash
# Photographs the collections drawer (one pane at 420 px, two panes at
# 720 px, the editing rows, the empty state, item rows, the save sheet and
# the clip batch's banner), light and dark:
# scripts/screens.d/collections.sh OUTDIR writes collections-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: collections.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-collections-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-collections-shots >/dev/null
fi
# A private X server and a scratch settings folder keep the desktop's
# settings and the user's collections out of the pictures.
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/collections"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/collections.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" TALLOWMERE_SHOTS="$out" "$shots" "$out"
