#!/usr/bin/env bash
# Photographs the search panel's result views (result list, just-landed
# list, weaker fold, card grid at three sizes, privacy shield), light and
# dark: scripts/screens.d/panel-list.sh OUTDIR writes panel-<view>-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: panel-list.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-panel-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-panel-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
