#!/usr/bin/env bash
# The preview window end to end in the real application, under Xvfb with
# openbox, driven by xdotool: in the panel's list, Space on a row the user
# moved to opens the preview window on that file; Up moves it with the
# selection; Space closes it again and the panel stays up.
# Usage: preview-window-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; exit 1; }

mkdir -p "$work/docs"
printf 'Zebrafinch migration notes from the spring count.\n' > "$work/docs/zebrafinch-notes.txt"
printf 'Zebrafinch feeding list.\n' > "$work/docs/zebrafinch-feeding.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_session_display
x_session_app -defaultsSuite PreviewCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index"

preview() { xdotool search --onlyvisible --name '^zebrafinch-' getwindowname 2> /dev/null | head -1 || true; }

xdotool key ctrl+shift+space
# Typed once the panel is up (keys typed before are lost), and found.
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
xdotool key ctrl+shift+2   # the list, with its preview column
x_settle || fail "the application does not answer"
xdotool key Down           # the second row, moved to from the keyboard
x_settle || fail "the application does not answer"
second="$(preview)"
[ -z "$second" ] || fail "a preview window was up before Space"
xdotool key space
shown() { [ -n "$(preview)" ]; }
session_wait 40 shown || fail "Space did not open the preview window"
second="$(preview)"
echo "ok: Space opens the preview window on $second"

xdotool key Up
moved() { local now; now="$(preview)"; [ -n "$now" ] && [ "$now" != "$second" ]; }
session_wait 40 moved || true
first="$(preview)"
[ -n "$first" ] && [ "$first" != "$second" ] || fail "the preview did not follow the selection ($first)"
echo "ok: the preview follows the selection to $first"

xdotool key space
closed() { [ -z "$(preview)" ]; }
session_wait 40 closed || fail "Space did not close the preview window"
xdotool search --onlyvisible --name '^Tallow Bar$' > /dev/null || fail "the panel went away with the preview"
echo "ok: Space closes the preview window and the panel stays"
echo "PASS"
