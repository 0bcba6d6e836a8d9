#!/usr/bin/env bash
# Quits of the real application at random moments, under Xvfb with openbox,
# an XEmbed tray (trayer) and a stand-in settings portal: each round starts
# the application, does one thing that keeps it drawing or working (a search
# in the panel, a panel hide, a drop handed over by a second copy, a switch
# of the desktop between dark and light), waits a random 0-2 s and quits it
# by SIGTERM, by Ctrl+Q in its window or by the tray menu's "Quit Tallow".
# Every round must end with status 0, "launch: quit in order" in the log and
# no crash report. Waits go on the application's log lines; the random wait
# before a quit is the thing under test.
# Usage: quit-stress.sh [TALLOWMERE [QUITS]]   (the release build, 200 quits,
# unless given)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-${TALLOWMERE_APP:-$here/build/release/TallowmereApp/tallowmere}}"
quits="${2:-200}"
. "$here/tests/support/x-session.sh"
x_session_begin quit-stress
log="$work/index/app.log"
fail() {
  echo "FAIL: $*"
  echo "--- app.log (this round)"; session_log_after "${mark:-0}" | tail -40
  echo "--- app.out"; tail -30 "$work/app.out" 2> /dev/null || true
  exit 1
}
# Debian's D-Bus bindings are for the system's Python.
python=/usr/bin/python3; [ -x "$python" ] || python=python3

mkdir -p "$work/docs" "$work/drops" "$work/index"
printf 'Harbour ledger for the spring crossing.\n' > "$work/docs/harbour-ledger.txt"
printf 'Walnut bread, two loaves.\n' > "$work/docs/walnut-bread.txt"
printf 'First draft of the letter.\n' > "$work/drops/draft.txt"
reports="$XDG_STATE_HOME/Tallowmere/DiagnosticReports"

"$python" "$here/scripts/e2e/settings-portal-switch.py" 1 "$work/portal.ready" > "$work/portal.out" 2>&1 & portal=$!
pids+=($portal)
session_wait 60 test -e "$work/portal.ready" || fail "the stand-in settings portal did not start: $(cat "$work/portal.out")"

x_server_start 1280x800 "${TALLOWMERE_TEST_DISPLAY:-}"
export QT_QPA_PLATFORM=xcb
x_wm_start
trayer --edge top --align right --widthtype request --heighttype pixel --height 28 --SetDockType true > /dev/null 2>&1 & pids+=($!)
tray_shown() { xdotool search --onlyvisible --class trayer > /dev/null 2>&1; }
session_wait 60 tray_shown || fail "the tray did not start"

# The tray's widest window once an icon is docked in it (`tray`: its geometry).
tray=""
tray_docked() {
  tray="$(for w in $(xdotool search --class trayer 2> /dev/null); do
            xdotool getwindowgeometry --shell "$w" | tr '\n' ' '; echo
          done | sort -t= -k5 -n | tail -1)"
  case "$tray" in *WIDTH=2[0-9]*|*WIDTH=[3-9][0-9]*) return 0 ;; esac
  return 1
}
after() { session_log_after_has "$mark" "$1"; }
wait_after() { session_wait "${2:-60}" after "$1"; }
shown_windows() { xdotool search --onlyvisible --pid "$apppid" 2> /dev/null | sort; }
# A shown window of the application that was not shown before the click.
menu_shown() { [ -n "$(comm -13 <(echo "$before") <(shown_windows))" ]; }
panel_state() { session_log_after "$mark" | grep -oE 'panel: (shown|hiding|hidden)' | tail -1 | sed 's/panel: //'; }
panel_up() { [ "$(panel_state)" = shown ]; }
panel_down() { [ "$(panel_state)" != hiding ]; }
pause() { local r=$((RANDOM % 2001)); sleep "$((r / 1000)).$(printf '%03d' $((r % 1000)))"; }

# The panel, by its hot key (pressed again when the panel never says so).
show_panel() {
  local at i
  for i in 1 2 3 4; do
    at="$(session_log_mark)"
    xdotool key ctrl+shift+space
    session_wait_log_after 30 "$at" 'panel: shown' && return 0
  done
  return 1
}

act() {
  case "$1" in
    search)
      show_panel || fail "round $round: the hot key did not show the panel"
      x_settle || fail "round $round: the application does not answer"
      local at; at="$(session_log_mark)"
      xdotool type --delay 30 harbour
      session_wait_log_after 60 "$at" 'search \([0-9]+\): ' || fail "round $round: the panel's search never ran"
      ;;
    hide)
      show_panel || fail "round $round: the hot key did not show the panel"
      x_settle || fail "round $round: the application does not answer"
      xdotool key Escape
      wait_after 'panel: hiding' || fail "round $round: Escape did not hide the panel"
      ;;
    drop)
      timeout 90 "$app" --drop "$work/drops/draft.txt" > "$work/second.out" 2>&1 ||
        fail "round $round: the second copy failed: $(cat "$work/second.out")"
      wait_after 'drop: 1 items' || fail "round $round: the drop never reached the running copy"
      ;;
    theme)
      kill -USR1 "$portal"
      wait_after "appearance: the desktop's colour scheme changed" || fail "round $round: the theme switch was not heard"
      ;;
  esac
}

quit() {
  case "$1" in
    sigterm) kill -TERM "$apppid" ;;
    ctrlq)
      # The key works in every window of the application: the panel while
      # it is up (after a search), else the browsing window brought forward
      # (a hidden panel hands the focus back to whoever had it before).
      if ! panel_up; then
        session_wait 60 panel_down || fail "round $round: the panel never finished hiding"
        x_focus "$window" || fail "round $round: the browsing window did not take the focus for Ctrl+Q"
      fi
      xdotool key --clearmodifiers ctrl+q
      ;;
    tray)
      session_wait 60 tray_docked || fail "round $round: no icon docked in the tray ($tray)"
      local i shown=""
      # A click that lands as the icon docks is lost: clicked again when no
      # new window of the application (the menu) comes.
      for i in 1 2 3 4; do
        session_wait 60 tray_docked || fail "round $round: no icon docked in the tray ($tray)"
        eval "$tray"
        before="$(shown_windows)"
        xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click 3
        session_wait 15 menu_shown && { shown=1; break; }
      done
      [ -n "$shown" ] || fail "round $round: a right click on the icon showed no menu"
      x_settle || fail "round $round: the application does not answer"
      # "Quit Tallow" is the menu's last item.
      xdotool key Up Return
      ;;
  esac
}

actions=(search hide drop theme)
ways=(sigterm ctrlq tray)
for round in $(seq 1 "$quits"); do
  action="${actions[$(( (round - 1) % 4 ))]}"
  way="${ways[$(( (round - 1) / 4 % 3 ))]}"
  mark="$(session_log_mark)"
  # Ctrl+Q needs the window: the application opened by hand shows it.
  opened=(--at-login); [ "$way" = ctrlq ] && opened=()
  "$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" -appearanceMode system -debugSettle YES \
    "${opened[@]}" >> "$work/app.out" 2>&1 & apppid=$!
  app_pids=("$apppid")
  wait_after 'hotkey' 90 || fail "round $round: the application did not start"
  [ "$way" = tray ] && { session_wait 60 tray_docked || fail "round $round: no icon docked in the tray ($tray)"; }
  if [ "$way" = ctrlq ]; then
    window="$(x_window '^Tallow Studio$' 60)" || fail "round $round: no browsing window for Ctrl+Q"
  fi
  x_settle || fail "round $round: the application does not answer"
  act "$action"
  pause
  quit "$way"
  session_wait 90 session_exited "$apppid" || { session_stacks "$apppid"; fail "round $round: $way did not quit"; }
  status=0; wait "$apppid" || status=$?
  app_pids=()
  [ "$status" -eq 0 ] || fail "round $round ($action, then $way): the application ended with status $status"
  after 'launch: quit in order' || fail "round $round ($action, then $way): no orderly quit in the log"
  [ -z "$(ls -A "$reports" 2> /dev/null)" ] || fail "round $round ($action, then $way): a crash report: $(ls "$reports")"
  # Nothing of this round's windows stays for the next one to find.
  session_wait 60 eval '[ -z "$(xdotool search --onlyvisible --name "^Tallow Studio$" 2> /dev/null)" ]' || true
  echo "ok: round $round: $action, then $way"
done
echo "PASS: $quits quits, 0 crash reports"
