#!/usr/bin/env bash
# Photographs the companion panel's rows, each in its states, light and dark:
# the quick-intake row, the staging-shelf row, the clipboard section, the
# engine-status row and the menu header's status block, as standalone
# widgets on the panel's surface:
# scripts/screens.d/companion-rows.sh OUTDIR writes companion-<row>-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: companion-rows.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-companion-row-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-companion-row-shots >/dev/null
fi
# A private X server and a scratch settings folder keep the desktop's
# settings and the user's shield and shelf out of the pictures.
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/companion-rows"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/companion-rows.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" \
  XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" TALLOWMERE_SHOTS="$out" "$shots" "$out"
