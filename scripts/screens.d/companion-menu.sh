#!/usr/bin/env bash
# Photographs the tray item: the popup a left click opens (the companion
# panel with the menu's items below it), the context menu of a right click,
# and the icon's states (plain, empty and filling wedges, paused, update
# dot), light and dark, drawn by the controller's test; then the real
# application in an XEmbed tray (trayer) under Xvfb and openbox, its icon
# clicked with the left and the right button as a user would.
# scripts/screens.d/companion-menu.sh OUTDIR writes OUTDIR/companion-menu/
# companion-menu-<popup|context|icons>-<light|dark>.png and
# companion-menu-tray-<left|right>-<light|dark>.png.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
dir="$out/companion-menu"
mkdir -p "$dir"
tests="$here/build/debug/tests/companion/companion_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug companion_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$dir" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='StatusMenuControllerTest.Photographs' >/dev/null 2>&1 || true

if ! command -v trayer > /dev/null; then
  echo "  (no trayer: the real tray item is not photographed)" >&2
else
  make_demo
  for mode in light dark; do
    run="$work/tray-$mode"
    mkdir -p "$run" "$work/runtime"
    chmod 700 "$work/runtime"
    (
      export HOME="$demo" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache" \
        XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
      pids=()
      trap 'for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done; wait 2> /dev/null || true' EXIT
      x_server_start 1280x800
      x_wm_start
      trayer --edge top --align right --widthtype request --heighttype pixel --height 28 --SetDockType true \
        --transparent true --alpha 0 --tint 0xd8d8d8 > /dev/null 2>&1 & pids+=($!)
      sleep 1
      dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- "$app" -defaultsSuite Screens -appearanceMode "$mode" -roots "$demo/Documents" -onboarded YES \
        -indexDir "$run/index" --at-login > "$run/app.out" 2>&1 & pids+=($!)
      grab() {
        ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1280x800 -i "$display" -frames:v 1 \
          "$dir/companion-menu-tray-$1-$mode.png" < /dev/null || true
      }
      # The tray's panel (its widest window) holds the one icon once the
      # application is up: click the icon's middle.
      panel() {
        for w in $(xdotool search --class trayer 2> /dev/null); do
          xdotool getwindowgeometry --shell "$w" | tr '\n' ' '; echo
        done | sort -t= -k5 -n | tail -1
      }
      tray=""
      for _ in $(seq 60); do
        tray="$(panel)"
        case "$tray" in *WIDTH=2[0-9]*|*WIDTH=[3-9][0-9]*) break ;; esac
        sleep 0.25
      done
      sleep 3
      if [ -n "$tray" ]; then
        eval "$tray"
        cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
        xdotool mousemove "$cx" "$cy" click 1
        sleep 2
        grab left
        xdotool key Escape
        sleep 0.5
        xdotool mousemove "$cx" "$cy" click 3
        sleep 1
        grab right
        xdotool key Escape
      fi
    )
    for side in left right; do
      if [ -s "$dir/companion-menu-tray-$side-$mode.png" ]; then :
      else echo "  companion-menu-tray-$side-$mode.png was not written; log:" >&2; tail -5 "$run/app.out" >&2 || true; fi
    done
  done
fi
ls "$dir" | grep '^companion-menu' | sed 's|^|  companion-menu/|'
