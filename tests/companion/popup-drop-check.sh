#!/usr/bin/env bash
# Files dropped on the open tray popup of the real application, under Xvfb
# with openbox and an XEmbed tray (trayer), the pointer driven by xdotool:
# a small program drags two files out of its window onto the popup, DROPS
# times (20 unless given), the popup opened anew by a click on the icon each
# time. Every drop is taken (its log line) and the application lives on.
# Usage: popup-drop-check.sh TALLOWMERE DRAG_SOURCE [DROPS]
set -euo pipefail
app="$1"; source_program="$2"; drops="${3:-20}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin popup-drop
fail() {
  echo "FAIL: $*"
  echo "--- app.log"; tail -30 "$work/index/app.log" 2> /dev/null || true
  echo "--- app.out"; tail -30 "$work/app.out" 2> /dev/null || true
  echo "--- source"; tail -10 "$work/source.log" 2> /dev/null || true
  exit 1
}

mkdir -p "$work/docs" "$work/drops" "$work/index"
printf 'Harbour ledger for the spring crossing.\n' > "$work/docs/harbour-ledger.txt"
printf 'First draft of the letter.\n' > "$work/drops/draft-a.txt"
printf 'Second draft of the letter.\n' > "$work/drops/draft-b.txt"

x_server_start 1280x800 "${TALLOWMERE_TEST_DISPLAY:-}"
export QT_QPA_PLATFORM=xcb
x_wm_start
trayer --edge top --align right --widthtype request --heighttype pixel --height 28 --SetDockType true > /dev/null 2>&1 & pids+=($!)
tray_shown() { xdotool search --onlyvisible --class trayer > /dev/null 2>&1; }
session_wait 60 tray_shown || fail "the tray did not start"
"$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugSettle YES --at-login > "$work/app.out" 2>&1 & session_track_app $!
apppid=$!
"$source_program" "$work/drops/draft-a.txt" "$work/drops/draft-b.txt" > "$work/source.log" 2>&1 & pids+=($!)

tray=""
tray_docked() {
  tray="$(for w in $(xdotool search --class trayer 2> /dev/null); do
            xdotool getwindowgeometry --shell "$w" | tr '\n' ' '; echo
          done | sort -t= -k5 -n | tail -1)"
  case "$tray" in *WIDTH=2[0-9]*|*WIDTH=[3-9][0-9]*) return 0 ;; esac
  return 1
}
session_wait 60 tray_docked || fail "no icon docked in the tray ($tray)"
eval "$tray"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
x_settle || fail "the application does not answer"
session_wait_log 60 'tray: companion fonts loaded' || fail "the panel's fonts were never loaded"

source_window="$(xdotool search --sync --name '^drag source$' | head -1)"
eval "$(xdotool getwindowgeometry --shell "$source_window")"
sx=$((X + WIDTH / 2)); sy=$((Y + HEIGHT / 2))

# The popup: the application's one shown window 350 pixels wide.
popup=""
popup_shown() {
  popup="$(xwininfo -root -tree | grep -E ' 350x[0-9]+\+' | grep -v ' 350x1+' | head -1 | awk '{print $1}')"
  [ -n "$popup" ]
}
popup_closed() { ! popup_shown; }
alive() { kill -0 "$apppid" 2> /dev/null; }
lines() { grep -c "^$1\$" "$2" || true; }
taken() { grep -c 'drop: 2 items' "$work/index/app.log" || true; }

# Press in the source, nudged until the drag begins; over the popup in
# pointer-sized steps, stirring until the application answers that it takes
# the drop; release, and wait until the drag has ended and the drop is taken.
stir=0
drag_begun() {
  [ "$(lines 'drag started' "$work/source.log")" -gt "$started" ] && return 0
  stir=$((stir + 1)); xdotool mousemove "$((sx + 16 + stir % 2))" "$((sy + 16))"; return 1
}
popup_answered() {
  [ "$(lines 'drag accepted' "$work/source.log")" -gt "$accepted" ] && return 0
  stir=$((stir + 1)); xdotool mousemove "$((px + 2 + stir % 2))" "$((py + 2))"; return 1
}
drag_ended() { [ "$(lines 'drag ended' "$work/source.log")" -gt "$ended" ]; }
drop_taken() { [ "$(taken)" -gt "$before" ]; }

for round in $(seq 1 "$drops"); do
  alive || fail "the application ended before drop $round"
  session_wait 60 popup_closed || fail "the popup stayed open before drop $round"
  # The shelf a drop shows for a few seconds may lie over the icon and take
  # the click: clicked again until the popup comes.
  opened=""
  for i in 1 2 3 4; do
    xdotool mousemove "$cx" "$cy" click 1
    session_wait 15 popup_shown && { opened=1; break; }
  done
  [ -n "$opened" ] || fail "a click on the icon did not open the popup (drop $round)"
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  px=$((X + WIDTH / 2)); py=$((Y + HEIGHT / 2))
  # Whatever the last drop opened may cover the source.
  xdotool windowraise "$source_window"
  x_settle || fail "the application does not answer (drop $round)"
  started="$(lines 'drag started' "$work/source.log")"
  ended="$(lines 'drag ended' "$work/source.log")"
  accepted="$(lines 'drag accepted' "$work/source.log")"
  before="$(taken)"
  xdotool mousemove "$sx" "$sy" mousedown 1
  session_wait 60 drag_begun || fail "the drag never began (drop $round)"
  for i in $(seq 1 20); do
    xdotool mousemove "$((sx + (px - sx) * i / 20))" "$((sy + (py - sy) * i / 20))"
  done
  session_wait 60 popup_answered || fail "the popup never answered the drag (drop $round)"
  xdotool mouseup 1
  session_wait 60 drag_ended || fail "the drag never ended (drop $round)"
  session_wait 60 drop_taken || fail "drop $round was not taken"
  x_settle || fail "the application does not answer after drop $round"
  alive || fail "the application ended at drop $round"
done
echo "ok: $drops drops on the popup taken, the application still running"
[ -z "$(ls -A "$XDG_STATE_HOME/Tallowmere/DiagnosticReports" 2> /dev/null)" ] || fail "a crash report was written"
echo "PASS"
