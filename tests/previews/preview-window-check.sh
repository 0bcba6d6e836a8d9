#!/usr/bin/env bash
# The preview window end to end in the real application, under Xvfb with
# openbox, driven by xdotool: in the panel's list, Space on a row the user
# moved to opens the preview window on that file; Up moves it with the
# selection; Space closes it again and the panel stays up.
# Usage: preview-window-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
work="$(mktemp -d)"
display=":$((80 + RANDOM % 9))"
pids=()
# The application saves its settings as it quits: wait for every child to end
# before removing the folder it writes into.
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  ( sleep 10; kill -KILL "${pids[@]}" ) > /dev/null 2>&1 & local guard=$!
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  kill "$guard" 2> /dev/null || true
  rm -rf "$work" 2> /dev/null || { sleep 1; rm -rf "$work"; } || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME" "$work/docs"
printf 'Zebrafinch migration notes from the spring count.\n' > "$work/docs/zebrafinch-notes.txt"
printf 'Zebrafinch feeding list.\n' > "$work/docs/zebrafinch-feeding.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 & pids+=($!)
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 & pids+=($!)
sleep 1
"$app" -defaultsSuite PreviewCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" > "$work/app.out" 2>&1 & pids+=($!)
for _ in $(seq 100); do grep -q '^.*hotkey' "$work/index/app.log" 2> /dev/null && break; sleep 0.2; done
sleep 2

preview() { xdotool search --onlyvisible --name '^zebrafinch-' getwindowname 2> /dev/null | head -1 || true; }

xdotool key ctrl+shift+space
sleep 1.5
xdotool type --delay 60 zebrafinch
sleep 2.5
xdotool key ctrl+shift+2   # the list, with its preview column
sleep 1
xdotool key Down           # the second row, moved to from the keyboard
sleep 0.5
second="$(preview)"
[ -z "$second" ] || fail "a preview window was up before Space"
xdotool key space
sleep 1.5
second="$(preview)"
[ -n "$second" ] || fail "Space did not open the preview window"
echo "ok: Space opens the preview window on $second"

xdotool key Up
sleep 1.5
first="$(preview)"
[ -n "$first" ] && [ "$first" != "$second" ] || fail "the preview did not follow the selection ($first)"
echo "ok: the preview follows the selection to $first"

xdotool key space
sleep 1
[ -z "$(preview)" ] || fail "Space did not close the preview window"
xdotool search --onlyvisible --name '^Tallowmere Search$' > /dev/null || fail "the panel went away with the preview"
echo "ok: Space closes the preview window and the panel stays"
echo "PASS"
