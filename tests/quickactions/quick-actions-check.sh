#!/usr/bin/env bash
# The quick-action menu end to end, under Xvfb with openbox, driven by
# xdotool: a found file's menu opens with Ctrl+K, the arrows move its
# highlight (stopping at the Trash, the last action) while the result list
# stays put, and Return runs the highlighted action, which moves the file to
# the Trash.
# Usage: quick-actions-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
work="$(mktemp -d)"
display=":$((70 + RANDOM % 9))"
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
printf 'Walnut bread recipe.\n' > "$work/docs/bread.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 & pids+=($!)
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 & pids+=($!)
sleep 1
"$app" -defaultsSuite QuickActionsCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
  -hudViewMode list > "$work/app.out" 2>&1 & pids+=($!)
for _ in $(seq 100); do grep -q '^.*hotkey' "$work/index/app.log" 2> /dev/null && break; sleep 0.2; done
sleep 2

xdotool key ctrl+shift+space
sleep 1.5
xdotool type --delay 60 zebrafinch
sleep 2.5
grep -E 'search \(10\): (words|meaning|words only) [1-9][0-9]* hits' "$work/index/app.log" > /dev/null \
  || fail "typing a word of an indexed file found nothing"

# Into the rows, then the menu; far past the last action, then Return.
xdotool key Down
sleep 0.3
xdotool key ctrl+k
sleep 0.8
for _ in $(seq 40); do xdotool key Down; done
sleep 0.5
xdotool key Return
for _ in $(seq 30); do [ -f "$work/docs/zebrafinch-notes.txt" ] || break; sleep 0.2; done
[ -f "$work/docs/zebrafinch-notes.txt" ] && fail "Return on the last action did not move the file to the Trash"
[ -n "$(ls -A "$XDG_DATA_HOME/Trash/files" 2> /dev/null)" ] || fail "the file is gone but not in the Trash"
[ -f "$work/docs/bread.txt" ] || fail "another file was touched"
echo "ok: Ctrl+K, the arrows and Return move the found file to the Trash"
echo "PASS"
