#!/usr/bin/env bash
# The status icon's seven states side by side (plain, progress 0, 0.42 and
# 0.9, paused, update, progress with update): status-icon-sheet.png, 504 x 72.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
env -i PATH="$PATH" HOME="$demo" USER="${USER:-user}" LANG=C.UTF-8 \
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- \
  timeout 60 "$app" -defaultsSuite Screens -onboarded YES -debugIcon "$out/status-icon-sheet.png" -debugQuitAfter 1 \
  > "$work/status-icon.log" 2>&1 || true
if [ -s "$out/status-icon-sheet.png" ]; then echo "  status-icon-sheet.png"
else echo "  status-icon-sheet.png was not written; log:" >&2; tail -20 "$work/status-icon.log" >&2; fi
