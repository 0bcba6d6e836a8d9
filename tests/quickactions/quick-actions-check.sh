#!/usr/bin/env bash
# The quick-action menu end to end, under Xvfb with openbox, driven by
# xdotool: a found file's menu opens with Ctrl+K, the arrows move its
# highlight (stopping at the Trash, the last action) while the result list
# stays put, and Return runs the highlighted action, which moves the file to
# the Trash.
# Usage: quick-actions-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; exit 1; }

mkdir -p "$work/docs"
printf 'Zebrafinch migration notes from the spring count.\n' > "$work/docs/zebrafinch-notes.txt"
printf 'Walnut bread recipe.\n' > "$work/docs/bread.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_session_display
x_session_app -defaultsSuite QuickActionsCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
  -hudViewMode list

xdotool key ctrl+shift+space
panel_visible() { xdotool search --onlyvisible --name '^Tallow Bar$' > /dev/null 2>&1; }
session_wait 40 panel_visible || fail "the hot key did not show the panel"
# Keys typed before the panel has the keyboard are lost.
panel_focused() { [ "$(xdotool getwindowfocus getwindowname 2> /dev/null)" = "Tallow Bar" ]; }
session_wait 40 panel_focused || fail "the panel did not take the keyboard"
xdotool type --delay 60 zebrafinch
found() { grep -E 'search \(10\): (words|meaning|words only) [1-9][0-9]* hits' "$work/index/app.log" > /dev/null; }
session_wait 60 found || fail "typing a word of an indexed file found nothing"
# The search answers twice (words first, then its last answer): the rows
# are settled once the last one is drawn.
settled() { grep -q 'search (10): drawn by' "$work/index/app.log"; }
session_wait 60 settled || fail "the search never drew its last answer"

# Into the rows, then the menu; far past the last action, then Return.
xdotool key Down
x_settle || fail "the application does not answer"
xdotool key ctrl+k
x_settle || fail "the application does not answer"
for _ in $(seq 40); do xdotool key Down; done
x_settle || fail "the application does not answer"
xdotool key Return
trashed() { [ ! -f "$work/docs/zebrafinch-notes.txt" ]; }
session_wait 24 trashed || fail "Return on the last action did not move the file to the Trash"
[ -n "$(ls -A "$XDG_DATA_HOME/Trash/files" 2> /dev/null)" ] || fail "the file is gone but not in the Trash"
[ -f "$work/docs/bread.txt" ] || fail "another file was touched"
echo "ok: Ctrl+K, the arrows and Return move the found file to the Trash"
echo "PASS"
