#!/usr/bin/env bash
# The summon hot key on a real X server (run under xvfb-run): the grab
# delivers presses with and without Num Lock and Caps Lock on, a held key
# counts once, a second
# program cannot take the same combination, and the key is free again once
# the first program has ended.
# A private home and session bus, so no bus is started for the user's.
set -euo pipefail
probe="$1"
. "$(dirname "$0")/../support/session.sh"
session_begin hotkey
session_bus_start
export QT_QPA_PLATFORM=xcb

"$probe" cmd+shift+space --until "$work/stop" >"$work/first.out" 2>"$work/first.err" &
first=$!
session_track "$first"
session_wait 60 grep -q '^registered' "$work/first.out" || { cat "$work/first.out" "$work/first.err"; exit 1; }
grep -q '^registered Ctrl+Shift+Space$' "$work/first.out" || { cat "$work/first.out" "$work/first.err"; exit 1; }

# Held by the first program: the second is refused.
if "$probe" cmd+shift+space >"$work/second.out" 2>&1; then
  echo "second grab was not refused: $(cat "$work/second.out")"; exit 1
fi
grep -q '^refused$' "$work/second.out" || { cat "$work/second.out"; exit 1; }

# Held down long enough to repeat: still one press. The hold is the input
# itself: longer than the server's autorepeat delay (660 ms unless set
# otherwise), so the server repeats the key; no state stands for it.
xdotool keydown ctrl+shift+space
sleep 0.8
xdotool keyup ctrl+shift+space
xdotool key Num_Lock
xdotool key ctrl+shift+space
xdotool key Caps_Lock
xdotool key ctrl+shift+space
xdotool key Num_Lock Caps_Lock
# Other keys and other modifiers are not the hot key.
xdotool key ctrl+space shift+space ctrl+shift+a
# A last press marks the end: the server sends the program its events in
# order, so once the marker has arrived (late on a busy machine) every
# press that should not count would have come before it.
xdotool key ctrl+shift+space
presses() { grep -c '^pressed$' "$work/first.out" || true; }
marked() { [ "$(presses)" -ge 4 ]; }
session_wait 60 marked || { echo "the presses did not reach the first program: $(presses)"; cat "$work/first.out"; exit 1; }
touch "$work/stop"

wait "$first" || { echo "first program ended with $?"; cat "$work/first.out" "$work/first.err"; exit 1; }
[ "$(presses)" -eq 4 ] || { echo "$(presses) presses, not 3 and the marker"; cat "$work/first.out"; exit 1; }

# Released with its owner: another program may take it now.
"$probe" cmd+shift+space >"$work/third.out" 2>&1 || { cat "$work/third.out"; exit 1; }
echo "hot key grab: ok"
