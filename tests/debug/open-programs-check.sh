#!/usr/bin/env bash
# Handing a result to the desktop's real programs, end to end under Xvfb: a
# panel search finds a text file, Ctrl+Return shows it in the file manager
# (Thunar, started by the private bus for org.freedesktop.FileManager1) and
# "-debugOpen" opens it in its default application (Mousepad). Each program
# must show the file: the file manager a window of its folder, the editor a
# window titled with its name. A second run with neither program set up
# must say so in the window (its toasts) instead of failing in silence.
# Every wait has a deadline; everything started is ended by the session.
# Usage: open-programs-check.sh TALLOWMERE FURROW MOUSEPAD THUNAR
set -euo pipefail
app="$1"; furrow="$2"; mousepad="$3"; thunar="$4"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin open-programs
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$log" 2> /dev/null || true; exit 1; }

mkdir -p "$work/Harbour Notes"
printf 'The red barn stands by the river.\n' > "$work/Harbour Notes/red-barn.txt"
"$furrow" index "$work/Harbour Notes" --index "$work/index" > /dev/null

x_server_start 1600x1000
export QT_QPA_PLATFORM=xcb
x_wm_start

# One run of the application: a panel search for "red", then the steps given.
run_app() {
  local status=0
  : > "$log"
  timeout 200 "$app" -defaultsSuite OpenProgramsCheck -roots "$work/Harbour Notes" -onboarded YES \
    -indexDir "$work/index" -debugStudioLog YES -debugQuery red "$@" -debugQuit YES > "$work/app.out" 2>&1 \
    || status=$?
  [ "$status" -ne 124 ] || fail "the run did not end by itself"
  [ "$status" -eq 0 ] || { tail -30 "$work/app.out"; fail "the run ended with status $status"; }
  grep -q "debug: no final results" "$log" && fail "the panel delivered no final results for \"red\""
  return 0
}

# 1. Nothing set up: no file manager on the bus, no application for text.
# The open fails first, so the panel stays for Ctrl+Return.
run_app -debugKeys cmd+return -debugOpen YES
grep -qE "toast: Couldn't show “red-barn\.txt” in the file manager" "$log" \
  || fail "a reveal with no file manager did not say so"
echo "ok: $(grep -m1 -o "Couldn't show “red-barn.txt” in the file manager[^:]*" "$log")"
grep -qE "toast: Couldn't open “red-barn\.txt”" "$log" || fail "an open with no application did not say so"
echo "ok: $(grep -m1 -o "Couldn't open “red-barn.txt”[^:]*" "$log")"

# 2. The real programs: the editor claims plain text, and the bus starts
# the file manager when the application asks for its interface.
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Mousepad\nExec=%s %%F\nMimeType=text/plain;\n' "$mousepad" \
  > "$XDG_DATA_HOME/applications/test-mousepad.desktop"
printf '[Default Applications]\ntext/plain=test-mousepad.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"
# The bus started before the display: the service is told which it is.
printf '[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=/usr/bin/env DISPLAY=%s %s --gapplication-service\n' \
  "$DISPLAY" "$thunar" \
  > "$work/share/own/dbus-1/services/org.freedesktop.FileManager1.service"
# Opening hands the focus to the editor and hides the panel: the reveal
# (Ctrl+Return in the panel) has a run of its own.
run_app -debugOpen YES
editor="$(x_window ".*red-barn\.txt.*Mousepad" 60)" || fail "the editor showed no window for red-barn.txt"
echo "ok: the editor's window: $(xdotool getwindowname "$editor")"
[ "$(tr '\0' '\n' < "/proc/$(xdotool getwindowpid "$editor")/cmdline" | tail -1)" = "$work/Harbour Notes/red-barn.txt" ] \
  || fail "the editor was not given the file's path"
echo "ok: the editor was started with the file's path"
grep -qE "toast: Couldn't" "$log" && fail "an editor that started was reported as failed"
run_app -debugKeys cmd+return
grep -qE "keys: cmd\+return → row 1 of 1 \(red-barn\.txt\)" "$log" || fail "Ctrl+Return did not reach the panel's row"
manager="$(x_window "Harbour Notes - .*" 60)" || fail "the file manager showed no window of the file's folder"
echo "ok: the file manager's window: $(xdotool getwindowname "$manager")"
grep -qE "toast: Couldn't" "$log" && fail "a program that started was reported as failed"
echo "PASS"
