#!/usr/bin/env bash
# The search panel's clipboard history in the real application, under Xvfb
# with openbox, driven by xdotool: two texts copied by another program are
# listed by "/paste "; Down and Return put the older one back on the
# clipboard and hide the panel.
# Usage: panel-clipboard-check.sh TALLOWMERE CLIPBOARD_TOOL
set -euo pipefail
app="$1"; tool="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; exit 1; }

mkdir -p "$work/docs" "$work/index"

x_session_display
x_session_app -defaultsSuite ClipboardCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES

# The other program copies the second text only once the history holds the
# first (a step line each time), and the check goes on once it holds both.
: > "$work/steps"
PANEL_CLIPBOARD_STEPS="$work/steps" "$tool" copy "walnut bread recipe" "harbour at dusk" > "$work/tool.out" 2>&1 & pids+=($!)
holds() { grep -q "debug: clipboard history: $1 entries" "$work/index/app.log" 2> /dev/null; }
session_wait 60 holds 1 || fail "the history did not take the first copy"
echo >> "$work/steps"
session_wait 60 holds 2 || fail "the history did not take the second copy"

panel_visible() { xdotool search --onlyvisible --name '^Tallow Bar$' > /dev/null 2>&1; }
xdotool key ctrl+shift+space
session_wait 40 panel_visible || fail "the hot key did not show the panel"
# Keys typed before the panel has the keyboard are lost.
panel_focused() { [ "$(xdotool getwindowfocus getwindowname 2> /dev/null)" = "Tallow Bar" ]; }
session_wait 40 panel_focused || fail "the panel did not take the keyboard"
xdotool type --delay 60 '/paste '
x_settle || fail "the application does not answer"
xdotool key Down
x_settle || fail "the application does not answer"
xdotool key Return
hidden() { ! panel_visible; }
session_wait 40 hidden || fail "restoring an entry left the panel up"
restored() { [ "$("$tool" print)" = "walnut bread recipe" ]; }
session_wait 20 restored || true
copied="$("$tool" print)"
[ "$copied" = "walnut bread recipe" ] || fail "the clipboard holds \"$copied\", not the older copy"
echo "ok: the older copy is back on the clipboard and the panel is hidden"
echo "PASS"
