#!/usr/bin/env bash
# Photographs the search panel's root and chrome views (collapsed, "/" list,
# clipboard history, marked footer, header chips, pills and action card,
# every state screen, code hint) and the hot-key picker, light and dark:
# scripts/screens.d/panel-root.sh OUTDIR writes panel-<state>-<light|dark>.png
# and hotkey-picker-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: panel-root.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-panel-root-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-panel-root-shots >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" "$shots" "$out"
