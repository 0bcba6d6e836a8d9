# Sourced by the end-to-end checks that drive the real application under Xvfb
# with openbox and xdotool; session.sh (sourced here) gives the scratch
# folder, the private bus and the exit handler that ends it all.
#   x_session_begin            session_begin and session_bus_start: a private
#                              work folder (`work`), home, data folders and bus,
#                              all ended and removed on exit
#   x_session_display [WxH]    starts the display (1600x1000 unless given) and
#                              openbox, and waits for both
#   x_session_app ARGS...      starts "$app" with ARGS and -debugSettle YES
#                              (output in "$work/app.out") and waits until it
#                              has taken its hot key
#   x_settle [SECONDS]         waits until every key and click sent so far has
#                              reached the application (started with
#                              -debugSettle YES), been handled and what the
#                              handlers posted has run (120 s at most unless
#                              given); work that goes on after that (a query,
#                              a thread, an animation) has log lines of its own
#   x_window TITLE [SECONDS]   prints the id of a shown window titled TITLE (a
#                              pattern for the whole title), once one is
#                              shown (120 s at most unless given)
#   x_window_gone TITLE [SECONDS]  waits until no window titled TITLE is
#                              shown (120 s at most unless given)
#   x_focus WINDOW             activates WINDOW, waits until it holds the
#                              input focus, and settles
#   x_wait_focus PATTERN [SECONDS]  waits until the window that holds the
#                              input focus is one whose line in `xwininfo
#                              -root -tree` matches PATTERN: a window the
#                              application shows and activates itself (the
#                              tray popup) exists before the window manager
#                              gives it the keyboard, and a key sent between
#                              the two is lost (60 s at most unless given)
#   x_menu_choose ITEM         with a menu just shown by the application
#                              (started with -debugStudioLog YES and
#                              -debugSettle YES): steps its highlight down
#                              one arrow key at a time, each step seen in
#                              the log ("debug: menu at: "), until it is on
#                              ITEM, then presses Return
#   wait_toast MARK PATTERN    waits (two minutes at most) until the
#                              application (started with -debugStudioLog YES)
#                              has announced a toast matching PATTERN after
#                              line MARK of its log: a file action's own word
#                              that it has ended, its undo recorded, which the
#                              files on disk do not show (they change first)
#   session_wait SECONDS CMD... (from session.sh) the one wait for a state:
#                              the checks wait with it, not with loops of
#                              their own
#   x_server_start WxH [DISPLAY]  starts Xvfb alone, on the first free display
#                              unless one is given, exports it as DISPLAY and
#                              waits until it answers; needs `work` and `pids`
#   x_wm_start                 starts openbox and waits until it manages the
#                              screen; needs `pids` (its process: `x_wm_pid`)
#   x_session_describe WINDOW...  for a failure message: each window's map
#                              state, frame, WM_STATE and desktop, the screen's
#                              window manager properties and openbox's process

. "$(dirname "${BASH_SOURCE[0]}")/session.sh"

x_session_begin() {
  session_begin "${1:-x-session}"
  # The display: set by x_server_start (TALLOWMERE_TEST_DISPLAY names a fixed one).
  display=""
  session_bus_start
}

# The older name of the exit handler.
x_session_end() { session_end; }

x_session_display() {
  x_server_start "${1:-1600x1000}" "${TALLOWMERE_TEST_DISPLAY:-}"
  export QT_QPA_PLATFORM=xcb
  x_wm_start
}

# The server takes the first free display and says which (-displayfd), so
# checks running side by side never share one; a fixed display only when the
# caller names it. The deadlines are generous: a loaded machine starts slowly.
x_server_start() {
  if [ -n "${2:-}" ]; then
    display="$2"
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp > /dev/null 2>&1 & pids+=($!)
  else
    rm -f "$work/display-number"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$work/display-number" > /dev/null 2>&1 & pids+=($!)
    session_wait 60 test -s "$work/display-number" || { echo "Xvfb did not say which display it took" >&2; return 1; }
    display=":$(head -n 1 "$work/display-number")"
  fi
  export DISPLAY="$display"
  session_wait 60 x_server_answers || { echo "the X server on $display does not answer" >&2; return 1; }
}
x_server_answers() { xdpyinfo > /dev/null 2>&1; }

# openbox manages the screen once it has named itself on the root window.
# One that ends before it does is started again (its output goes to
# "$work/openbox.out" and is shown when it never comes up).
x_wm_start() {
  x_wm_out="${work:-/tmp}/openbox.out"
  x_wm_run
  # Without a window manager most checks still work: say so and go on.
  session_wait 60 x_wm_named || { echo "note: openbox did not start on $DISPLAY:" >&2; tail -5 "$x_wm_out" >&2; return 0; }
  x_wm_wait_managing
}
x_wm_run() { openbox >> "$x_wm_out" 2>&1 & x_wm_pid=$!; pids+=($x_wm_pid); }
# Whether openbox has named itself; one that has ended is started again.
x_wm_named() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
  kill -0 "$x_wm_pid" 2> /dev/null || x_wm_run
  return 1
}

# openbox names itself on the root window early in its start, before it
# answers maps: a window mapped in between is never taken, nor shown (seen
# under load). So a window of its own is mapped, again every two seconds
# while openbox has not taken it (given it WM_STATE), before the check's
# programs map theirs.
x_wm_wait_managing() {
  local probe name="tallowmere-wm-probe-$$" id=""
  x_wm_asked=$SECONDS
  xev -name "$name" -geometry 10x10+0+0 > /dev/null 2>&1 & probe=$!; pids+=($probe)
  session_wait 60 x_wm_took "$name" || echo "note: openbox took no window on $DISPLAY" >&2
  # Gone again before the check looks for its windows, frame and all: a
  # window destroyed while xdotool searches the tree makes it fail.
  id="$(xdotool search --name "^$name\$" 2> /dev/null | head -1)"
  kill "$probe" 2> /dev/null; wait "$probe" 2> /dev/null || true
  [ -z "$id" ] || session_wait 60 x_wm_lists_no "$(printf '0x%x' "$id")" || true
}
# Whether openbox has taken the window named $1; one it has not taken is
# mapped again every two seconds (`x_wm_asked`: when it was last).
x_wm_took() {
  local id
  xprop -name "$1" WM_STATE 2> /dev/null | grep -q 'window state: Normal' && return 0
  if [ "$((SECONDS - x_wm_asked))" -ge 2 ]; then
    id="$(xdotool search --name "^$1\$" 2> /dev/null | head -1)"
    [ -z "$id" ] || xdotool windowmap "$id" 2> /dev/null || true
    x_wm_asked=$SECONDS
  fi
  return 1
}
x_wm_lists_no() { ! xprop -root _NET_CLIENT_LIST 2> /dev/null | grep -qw -- "$1"; }

# What a failure message needs to tell a window that was never mapped from
# one openbox took and hid (another desktop, iconic) or one it never saw.
x_session_describe() {
  local window
  for window in "$@"; do
    echo "window $window: $(xwininfo -id "$window" 2>&1 | grep -E 'Map State|xwininfo:' | tr -s ' ' | tr '\n' ' ')"
    echo "  parent: $(xwininfo -children -id "$window" 2>&1 | grep -E 'Parent window id' | tr -s ' ')"
    echo "  $(xprop -id "$window" WM_STATE _NET_WM_DESKTOP _NET_WM_STATE 2>&1 | tr -s ' ' | tr '\n' ' ')"
  done
  echo "screen: $(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CURRENT_DESKTOP _NET_NUMBER_OF_DESKTOPS _NET_CLIENT_LIST 2>&1 | tr '\n' ' ')"
  if [ -n "${x_wm_pid:-}" ] && [ -r "/proc/$x_wm_pid/stat" ]; then
    echo "openbox $x_wm_pid: state $(sed 's/.*) //' "/proc/$x_wm_pid/stat" | cut -d' ' -f1), waiting in $(cat "/proc/$x_wm_pid/wchan" 2> /dev/null)"
  else
    echo "openbox ${x_wm_pid:-(none)}: not running"
  fi
}

# The application is ended first at exit, with time to save its settings.
x_session_app() {
  "$app" "$@" -debugSettle YES > "$work/app.out" 2>&1 & app_pids+=($!)
  session_wait_log 90 'hotkey' || echo "note: the application did not report its hot key" >&2
}

wait_toast() { session_wait_log_after 120 "$1" "debug: toast: $2"; }

x_menu_choose() {
  local item="$1" mark at step
  x_settle || return 1
  for step in $(seq 60); do
    mark="$(session_log_mark)"
    xdotool key Down
    session_wait_log_after 60 "$mark" 'debug: menu at: ' ||
      { echo "x_menu_choose: the menu's highlight did not move (step $step)" >&2; return 1; }
    at="$(session_log_after "$mark" | grep -a 'debug: menu at: ' | tail -1 | sed 's/.*debug: menu at: //')"
    if [ "$at" = "$item" ]; then
      xdotool key Return
      return 0
    fi
  done
  echo "x_menu_choose: the menu has no item $item" >&2
  return 1
}

# The server queues events for a client in the order it makes them, and a
# property's change on the root window reaches every client that asked:
# the application logs the token once the input before it is handled. A
# fresh token each time (the process, a count and chance: a call in a
# command substitution does not count on), looked for only after the mark.
x_settle() {
  local mark token
  x_settle_count=$((${x_settle_count:-0} + 1))
  token="$BASHPID-$x_settle_count-$RANDOM$RANDOM"
  mark="$(session_log_mark)"
  xprop -root -f _TALLOWMERE_SETTLE 8s -set _TALLOWMERE_SETTLE "$token" ||
    { echo "x_settle: the probe's property could not be set on $DISPLAY" >&2; return 1; }
  session_wait_log_after "${1:-120}" "$mark" "debug: settled $token\$" || {
    echo "x_settle: the application did not answer $token (started with -debugSettle YES?)" >&2
    return 1
  }
}

x_window_shown() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1 | grep .; }
x_window() { session_wait "${2:-120}" x_window_shown "$1"; }
x_window_hidden() { ! x_window_shown "$1" > /dev/null; }
x_window_gone() { session_wait "${2:-120}" x_window_hidden "$1"; }

x_focus_matches() {
  local focused id
  focused="$(xdotool getwindowfocus 2> /dev/null)" || return 1
  for id in $(xwininfo -root -tree | grep -E -- "$1" | awk '{print $1}'); do
    [ "$((id))" = "$focused" ] && return 0
  done
  return 1
}
x_wait_focus() { session_wait "${2:-60}" x_focus_matches "$1"; }

x_focused() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ] || [ "$(xdotool getactivewindow 2> /dev/null)" = "$1" ]; }
x_focus() {
  timeout 60 xdotool windowactivate --sync "$1" > /dev/null 2>&1 || timeout 60 xdotool windowfocus --sync "$1" > /dev/null 2>&1 || true
  session_wait 60 x_focused "$1" || { echo "x_focus: window $1 did not take the focus" >&2; x_session_describe "$1" >&2; return 1; }
  x_settle
}
