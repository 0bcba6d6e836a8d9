#!/usr/bin/env bash
# Handing a result on from the browsing window's result menu, end to end
# under Xvfb. "Share…" hands the file to the desktop's mail composer
# (xdg-email), which hands it on to the mail program the desktop names for
# mailto: links: a first run with no mail program must say so in the window
# (its toast); a second, with a mail program of this check's own (a desktop
# entry for mailto: whose program stays running), must start it with the
# file attached. A third run, with nothing on its PATH (no editor, no file
# manager, no desktop opener), must say in the window that "Open in Code
# Editor" opened nothing, and claim no success, and that "Show in File
# Manager" showed nothing. Every wait has a deadline;
# everything started is ended by the session.
# Usage: open-menu-check.sh TALLOWMERE FURROW XDG_EMAIL
set -euo pipefail
app="$1"; furrow="$2"; xdg_email="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin open-menu
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -30 "$log" 2> /dev/null || true; exit 1; }

mkdir -p "$work/docs" "$work/bin" "$XDG_DATA_HOME/applications"
printf 'Minutes of the harbour committee.\n' > "$work/docs/harbour.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null
# Only the desktop's own programs: no browser that xdg-email could fall back on.
export BROWSER=none-at-all

x_session_display

# Right-clicks the result and picks its item $1 from the keyboard.
pick_in_menu() {
  local mark row_x row_y win left top items index
  listed() { grep -q 'debug: studio list: harbour.txt@' "$log" 2> /dev/null; }
  session_wait 120 listed || fail "the list does not show harbour.txt"
  row_x="$(grep 'debug: studio list: harbour.txt@' "$log" | tail -1 | sed 's/.*harbour\.txt@\([0-9]*\),.*/\1/')"
  row_y="$(grep 'debug: studio list: harbour.txt@' "$log" | tail -1 | sed 's/.*harbour\.txt@[0-9]*,\([0-9]*\).*/\1/')"
  win="$(x_window 'Tallow Studio' 60)" || fail "the browsing window is not shown"
  # Under a heavy load a right-click made just after the previous pick now
  # and then shows no menu (its popup is never drawn): the check clicks
  # again, as a person would, and says so.
  for attempt in 1 2 3; do
    x_focus "$win"
    left="$(xwininfo -id "$win" | awk '/Absolute upper-left X/{print $4}')"
    top="$(xwininfo -id "$win" | awk '/Absolute upper-left Y/{print $4}')"
    mark="$(session_log_mark)"
    xdotool mousemove "$((left + row_x))" "$((top + row_y))" click 3
    session_wait_log_after 20 "$mark" 'debug: menu shown: ' && break
    [ "$attempt" -lt 3 ] || fail "the context menu did not open"
    echo "note: the context menu did not open at right-click $attempt; clicking again" >&2
  done
  items="$(session_log_after "$mark" | grep -m1 'debug: menu shown: ' | sed 's/.*debug: menu shown: //')"
  echo "$items" | awk -v item="$1" -F ' [|] ' '{ for (i = 1; i <= NF; ++i) if ($i == item) found = 1 } END { exit !found }' \
    || fail "the context menu offers no enabled $1: $items"
  x_menu_choose "$1" || fail "the context menu's highlight did not reach $1"
}

start_app() {
  : > "$log"
  x_session_app "$@" -defaultsSuite OpenMenuCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
    -debugStudioLog YES -debugWindow window -debugViewMode list -debugQuery harbour
}

# 1. xdg-email is there, but no program takes mailto: links.
start_app
pick_in_menu "Share…"
wait_toast 0 "Couldn't share “harbour\.txt”: no mail program is set up\." \
  || fail "a share with no mail program did not say so"
echo "ok: $(grep -m1 -o "Couldn't share “harbour.txt”[^:]*: no mail program[^.]*" "$log")"
session_stop 20 "${app_pids[@]}"; app_pids=()

# 2. A mail program for mailto: links: it is started with the file attached
# (xdg-email writes it as attach= of the mailto: link) and stays running.
printf '#!/bin/sh\nsleep 600\n' > "$work/bin/harbour-mail"
chmod +x "$work/bin/harbour-mail"
printf '[Desktop Entry]\nType=Application\nName=Harbour Mail\nExec=%s %%u\nMimeType=x-scheme-handler/mailto;\n' \
  "$work/bin/harbour-mail" > "$XDG_DATA_HOME/applications/harbour-mail.desktop"
printf '[Default Applications]\nx-scheme-handler/mailto=harbour-mail.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"
start_app
pick_in_menu "Share…"
mailer() { pgrep -n -f "^/bin/sh $work/bin/harbour-mail " > /dev/null; }
session_wait 60 mailer || fail "the mail program was not started"
link="$(tr '\0' '\n' < "/proc/$(pgrep -n -f "^/bin/sh $work/bin/harbour-mail ")/cmdline" | tail -1)"
echo "ok: the mail program was started with $link"
case "$link" in
  "mailto:?attach=$work/docs/harbour.txt" | "mailto:?attach=file://$work/docs/harbour.txt") ;;
  *) fail "the mail program was not given the file as its attachment: $link" ;;
esac
grep -q "toast: Couldn't share" <(session_log_after 0) && fail "a share that reached the mail program was reported as failed"
session_stop 20 "${app_pids[@]}"; app_pids=()

# 3. Nothing to open a folder with: the application alone, on an empty PATH.
mkdir -p "$work/nothing"
: > "$log"
PATH="$work/nothing" "$app" -defaultsSuite OpenMenuCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
  -debugStudioLog YES -debugWindow window -debugViewMode list -debugQuery harbour -debugSettle YES \
  > "$work/app.out" 2>&1 & app_pids+=($!)
session_wait_log 90 'hotkey' || echo "note: the application did not report its hot key" >&2
pick_in_menu "Open in Code Editor"
wait_toast 0 "Couldn't open “docs”" || fail "an editor that could not be started was not reported"
echo "ok: $(grep -m1 -o "Couldn't open “docs”.*" "$log")"
grep -q "toast: Opened in" "$log" && fail "an editor that could not be started was reported as opened"
mark="$(session_log_mark)"
pick_in_menu "Show in File Manager"
wait_toast "$mark" "Couldn't show “harbour\.txt” in the file manager" || fail "a reveal with no file manager did not say so"
echo "ok: $(session_log_after "$mark" | grep -m1 -o "Couldn't show “harbour.txt”.*")"
echo "PASS"
