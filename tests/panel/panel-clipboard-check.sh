#!/usr/bin/env bash
# The search panel's clipboard history in the real application, under Xvfb
# with openbox, driven by xdotool: two texts copied by another program are
# listed by "/paste "; Down and Return put the older one back on the
# clipboard and hide the panel.
# Usage: panel-clipboard-check.sh TALLOWMERE CLIPBOARD_TOOL
set -euo pipefail
app="$1"; tool="$2"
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
mkdir -p "$HOME" "$work/docs" "$work/index"

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 & pids+=($!)
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 & pids+=($!)
sleep 1
"$app" -defaultsSuite ClipboardCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" > "$work/app.out" 2>&1 & pids+=($!)
for _ in $(seq 100); do grep -q 'hotkey' "$work/index/app.log" 2> /dev/null && break; sleep 0.2; done
sleep 2

"$tool" copy "walnut bread recipe" "harbour at dusk" > "$work/tool.out" 2>&1 & pids+=($!)
for _ in $(seq 50); do grep -q 'copied harbour' "$work/tool.out" 2> /dev/null && break; sleep 0.2; done
sleep 2  # one more poll of the history

panel_visible() { xdotool search --onlyvisible --name '^Tallowmere Search$' > /dev/null 2>&1; }
xdotool key ctrl+shift+space
sleep 1.5
panel_visible || fail "the hot key did not show the panel"
xdotool type --delay 60 '/paste '
sleep 1
xdotool key Down
sleep 0.5
xdotool key Return
sleep 1.5
panel_visible && fail "restoring an entry left the panel up"
copied="$("$tool" print)"
[ "$copied" = "walnut bread recipe" ] || fail "the clipboard holds \"$copied\", not the older copy"
echo "ok: the older copy is back on the clipboard and the panel is hidden"
echo "PASS"
