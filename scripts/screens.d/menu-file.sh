#!/usr/bin/env bash
# The browsing window with its File menu open over a selected file, light
# and dark: the real application on an indexed demo folder under Xvfb and
# openbox, the menu opened with a click on the bar as a user would; written
# to menu-file/menu-file-<light|dark>.png of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
furrow="${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow"
mkdir -p "$out/menu-file"
for mode in light dark; do
  target="$out/menu-file/menu-file-$mode.png"
  rm -f "$target"
  run="$work/menu-$mode"
  mkdir -p "$run"
  "$furrow" index "$demo/Documents" --index "$run/index" > /dev/null 2>&1 || true
  (
    export HOME="$demo" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache" \
      XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
    pids=()
    trap 'for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done; wait 2> /dev/null || true' EXIT
    x_server_start 1280x900
    x_wm_start
    dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- "$app" -defaultsSuite Screens -appearanceMode "$mode" -roots "$demo/Documents" -onboarded YES \
      -indexDir "$run/index" -debugStudioLog YES -debugViewMode list > "$run/app.out" 2>&1 & pids+=($!)
    log() { cat "$run/index/app.log" 2> /dev/null || true; }
    place() { log | grep "debug: $1: " | tail -1 | sed "s/.*debug: $1: //" | tr ';' '\n' | sed 's/^ *//' \
      | grep -F "$2@" | head -1 | sed 's/.*@//' | tr ',' ' '; }
    for _ in $(seq 100); do [ -n "$(place 'menu bar' File)" ] && break; sleep 0.2; done
    for _ in $(seq 40); do [ -n "$(place 'studio list' recipe.txt)" ] && break; sleep 0.25; done
    if [ -n "$(place 'studio list' recipe.txt)" ]; then
      read -r x y <<< "$(place 'studio list' recipe.txt)"
      win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
      xdotool mousemove --window "$win" "$x" "$y" click 1
      sleep 0.5
    fi
    read -r x y <<< "$(place 'menu bar' File)"
    if [ -n "$x" ]; then
      xdotool mousemove "$x" "$y" click 1
      sleep 1
      xdotool mousemove 1200 880   # the pointer off the items
      sleep 0.3
      ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1280x900 -i "$display" -frames:v 1 \
        "$target" < /dev/null || true
    fi
  )
  if [ -s "$target" ]; then echo "  menu-file/menu-file-$mode.png"
  else echo "  menu-file/menu-file-$mode.png was not written; log:" >&2; tail -20 "$run/app.out" >&2; fi
done
