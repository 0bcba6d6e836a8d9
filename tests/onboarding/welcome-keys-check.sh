#!/usr/bin/env bash
# The application's keys over the first-run window, in the real application
# under Xvfb with openbox, driven by xdotool: before any browsing window is
# shown, Ctrl+/ opens the keyboard shortcuts sheet over the welcome window
# (Escape closes it) and Ctrl+Q quits the application.
# Usage: welcome-keys-check.sh TALLOWMERE
set -euo pipefail
app="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME" "$work/fx/notes"
printf 'Minutes of the allotment committee.\n' > "$work/fx/notes/minutes.txt"

x_session_display 1400x900

"$app" -onboardingLocations "$work/fx/notes" -indexDir "$work/index" -debugSettle YES > "$work/app.out" 2>&1 & session_track_app $!
app_pid="${app_pids[-1]}"
find_window() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1 || true; }
win="$(x_window 'Welcome to Tallow' 20)" || fail "a first launch did not show the first-run window"
focus() { x_focus "$1" || fail "window $1 did not take the focus"; }
focus "$win"

xdotool key ctrl+slash
sheet="$(x_window 'Keyboard Shortcuts' 20)" || fail "Ctrl+/ over the welcome window did not open the keyboard shortcuts sheet"
[ -z "$(find_window 'Tallow Studio')" ] || fail "Ctrl+/ opened the browsing window instead"
echo "ok: Ctrl+/ opens the keyboard shortcuts sheet over the welcome window"
focus "$sheet"
xdotool key Escape
x_window_gone 'Keyboard Shortcuts' 20 || fail "Escape left the sheet open"
echo "ok: Escape closes it"

focus "$win"
xdotool key ctrl+q
session_wait 60 session_exited "$app_pid" || { session_stacks "$app_pid"; fail "Ctrl+Q over the welcome window did not quit"; }
echo "ok: Ctrl+Q quits from the welcome window"
echo "PASS"
