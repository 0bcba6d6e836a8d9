#!/usr/bin/env bash
# Photographs the search panel as the running application shows it, under
# Xvfb with openbox, driven by xdotool and captured with ffmpeg's x11grab:
# the results after six Down presses (the selected row in view), then the
# "Moved … to Trash" toast with its Undo after Ctrl+Backspace, light and
# dark: scripts/screens.d/panel-app.sh OUTDIR writes
# panel-app-six-down-<light|dark>.png and panel-app-toast-<light|dark>.png.
set -euo pipefail
# One private session bus for the whole run.
if [ -z "${TALLOWMERE_PANEL_APP_BUS:-}" ]; then
  TALLOWMERE_PANEL_APP_BUS=1 exec dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- bash "$0" "$@"
fi
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tests/support/x-session.sh"
out="${1:?usage: panel-app.sh OUTDIR}"
mkdir -p "$out"
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="$here/build/debug/helper/furrow"
for tool in Xvfb openbox xdotool ffmpeg dbus-run-session; do
  command -v "$tool" > /dev/null || { echo "panel-app.sh: $tool is missing" >&2; exit 1; }
done
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then work="$TMPDIR/tallowmere-panel-app"; rm -rf "$work"; mkdir -p "$work"
else work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-panel-app.XXXXXX")"; fi
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/docs"
for n in $(seq -w 1 24); do
  printf 'Harbour committee minutes, meeting %s: the bridge repairs and the new moorings.\n' "$n" \
    > "$work/docs/harbour-minutes-$n.txt"
done
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

# Captures the panel window with a margin of the desktop around it.
shoot() {
  local target="$1"
  local id
  id="$(xdotool search --onlyvisible --name '^Tallow Bar$' | head -1)" || true
  if [ -z "$id" ]; then echo "  $(basename "$target") was not written: no panel on screen" >&2; return; fi
  eval "$(xdotool getwindowgeometry --shell "$id")"
  local x=$((X > 24 ? X - 24 : 0)) y=$((Y > 24 ? Y - 24 : 0))
  ffmpeg -loglevel error -y -f x11grab -video_size "$((WIDTH + 48))x$((HEIGHT + 48))" -i "$DISPLAY+$x,$y" \
    -frames:v 1 "$target"
  echo "  $(basename "$target")"
}

for mode in light dark; do
  export QT_QPA_PLATFORM=xcb HOME="$work/home-$mode" XDG_CONFIG_HOME="$work/config-$mode" \
    XDG_DATA_HOME="$work/data-$mode" XDG_CACHE_HOME="$work/cache-$mode"
  mkdir -p "$HOME"
  rm -rf "$work/index-$mode" && cp -r "$work/index" "$work/index-$mode"
  x_server_start 1440x900
  x_wm_start
  # TALLOWMERE_SHOTS: pictures are taken (the text caret stays lit).
  TALLOWMERE_SHOTS="$out" "$app" -defaultsSuite PanelShots -roots "$work/docs" -onboarded YES \
    -indexDir "$work/index-$mode" -hudViewMode list -appearanceMode "$mode" > "$work/app-$mode.out" 2>&1 &
  appPid=$!; pids+=($appPid)
  for _ in $(seq 100); do grep -q 'hotkey' "$work/index-$mode/app.log" 2> /dev/null && break; sleep 0.2; done
  sleep 2
  xdotool key ctrl+shift+space
  sleep 1.5
  xdotool type --delay 60 harbour
  sleep 3
  for _ in 1 2 3 4 5 6; do xdotool key Down; sleep 0.3; done
  sleep 1.5
  shoot "$out/panel-app-six-down-$mode.png"
  xdotool key ctrl+BackSpace
  sleep 1.5
  shoot "$out/panel-app-toast-$mode.png"
  kill "$appPid" 2> /dev/null || true
  wait "$appPid" 2> /dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  pids=()
done
