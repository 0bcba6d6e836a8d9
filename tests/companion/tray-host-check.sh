#!/usr/bin/env bash
# The tray item when the tray comes late, in the real application under Xvfb
# with openbox, driven by xdotool: started on a desktop with no tray, the
# application says so; an XEmbed tray (trayer) started afterwards gets the
# item without a restart; a full-screen capture (Tools > Screen Capture >
# Capture Full Screen, Ctrl+Alt+3, pressed in the search panel) leaves the
# icon docked in the tray.
# Usage: tray-host-check.sh TALLOWMERE
set -euo pipefail
app="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$log" 2> /dev/null; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
mkdir -p "$HOME" "$work/docs" "$work/index" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'Harbour ledger for the spring crossing.\n' > "$work/docs/harbour-ledger.txt"

x_server_start 1280x800 "${TALLOWMERE_TEST_DISPLAY:-}"
export QT_QPA_PLATFORM=xcb
x_wm_start
"$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" --at-login > "$work/app.out" 2>&1 & session_track_app $!
apppid=$!
session_wait_log 90 'tray: the desktop shows no system tray' "$log" || fail "the start on a desktop without a tray was not reported"
session_wait_log 90 'hotkey' "$log" || fail "the application never reported its hot key"
echo "ok: started without a tray, the application says so"

# The icon is docked once the tray's panel is at least an icon wide.
docked() {
  local widest
  widest="$(for w in $(xdotool search --class trayer 2> /dev/null); do
              xdotool getwindowgeometry --shell "$w" | sed -n 's/^WIDTH=//p'
            done | sort -n | tail -1)"
  [ "${widest:-0}" -ge 20 ]
}
trayer --edge top --align right --widthtype request --heighttype pixel --height 28 --SetDockType true > /dev/null 2>&1 & pids+=($!)
session_wait_log 60 'tray: the tray item moved to the desktop' "$log" || fail "the tray that came later was not taken"
session_wait 60 docked || fail "the tray that came later shows no icon"
echo "ok: a tray started afterwards gets the icon"

# The search panel, then the full-screen capture from its key.
shots() { find "$work" -name 'Screenshot Screen*.png' 2> /dev/null | wc -l; }
shot_taken() { [ "$(shots)" -gt 0 ]; }
ours_active() { [ "$(xdotool getactivewindow getwindowpid 2> /dev/null)" = "$apppid" ]; }
xdotool key ctrl+shift+space
session_wait 30 ours_active || fail "the hot key did not bring up the search panel"
xdotool key ctrl+alt+3
session_wait 60 shot_taken || fail "Ctrl+Alt+3 took no screen capture"
# The windows come back when the capture ends; the icon must be docked then.
session_wait 30 ours_active || true
session_wait 20 docked || fail "the icon left the tray after a screen capture"
echo "ok: after a screen capture the icon is still in the tray"
echo "PASS"
