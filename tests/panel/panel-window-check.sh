#!/usr/bin/env bash
# The search panel end to end, under Xvfb with openbox, driven by xdotool:
# the hot key shows the panel; typing a word of a file that the real furrow
# indexed finds the file; Ctrl+Backspace while typing trashes nothing; a
# word found inside a file shows that file's passage in the preview column
# with the word marked (the application logs what its passage view shows
# under -debugPreviewLog); switching to another window hides the panel after
# its 0.35 s threshold; the panel follows a switch of virtual desktop; a
# click into the preview window keeps it up and hiding it closes the preview.
# Usage: panel-window-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; cat "$work/index/app.log" 2> /dev/null | tail -40; exit 1; }

mkdir -p "$work/docs"
printf 'Zebrafinch migration notes from the spring count.\n' > "$work/docs/zebrafinch-notes.txt"
printf 'Walnut bread recipe.\n' > "$work/docs/bread.txt"
printf 'Counted a nightjar near the old quarry at dusk.\n' > "$work/docs/spring-log.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_session_display
x_session_app -defaultsSuite PanelCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugPreviewLog YES \
  -hudViewMode list

panel_visible() { xdotool search --onlyvisible --name '^Tallow Bar$' > /dev/null 2>&1; }

xdotool key ctrl+shift+space
session_wait 40 panel_visible || fail "the hot key did not show the panel"
# Keys typed before the panel has the keyboard are lost.
panel_focused() { [ "$(xdotool getwindowfocus getwindowname 2> /dev/null)" = "Tallow Bar" ]; }
session_wait 40 panel_focused || fail "the panel did not take the keyboard"
echo "ok: the hot key shows the panel"

xdotool type --delay 60 zebrafinch
found() { grep -E 'search \(10\): (words|meaning|words only) [1-9][0-9]* hits' "$work/index/app.log" > /dev/null; }
session_wait 60 found || fail "typing a word of an indexed file found nothing"
x_settle || fail "the application does not answer"
echo "ok: typing finds the indexed file ($(grep -E 'search \(10\): (words|meaning|words only) ' "$work/index/app.log" | tail -1 | sed 's/.*search/search/'))"

xdotool key ctrl+BackSpace
x_settle || fail "the application does not answer"
[ -f "$work/docs/zebrafinch-notes.txt" ] || fail "Ctrl+Backspace trashed the top result"
[ -z "$(ls -A "$XDG_DATA_HOME/Trash/files" 2> /dev/null)" ] || fail "something reached the Trash"
echo "ok: Ctrl+Backspace while typing trashes nothing"

# The list with its preview column (the panel was started in list mode);
# the top row is previewed.
xdotool type --delay 60 nightjar
preview_shown() {
  # The segment's text as the engine read it from the index (not the excerpt).
  grep -iE 'debug: preview passage of spring-log\.txt: .*«nightjar»' "$work/index/app.log" > /dev/null 2>&1
}
if ! session_wait 20 preview_shown; then
  xdotool key Down
  session_wait 20 preview_shown || fail "the preview did not show the marked passage ($(grep 'debug: preview' "$work/index/app.log" | tail -2))"
fi
echo "ok: the preview shows the marked passage ($(grep -i 'debug: preview passage of spring-log\.txt: ' "$work/index/app.log" | tail -1 | sed 's/.*debug: //'))"

# Switching virtual desktop: the panel comes along, placed where it opens
# (centred on the 1600-wide screen).
xdotool set_desktop 1
centred() {
  panel_visible || return 1
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Tallow Bar$' | head -1)")"
  [ $((X + WIDTH / 2)) -ge 795 ] && [ $((X + WIDTH / 2)) -le 805 ]
}
session_wait 40 centred || true
panel_visible || fail "the panel was left behind on the other virtual desktop"
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Tallow Bar$' | head -1)")"
[ $((X + WIDTH / 2)) -ge 795 ] && [ $((X + WIDTH / 2)) -le 805 ] || fail "the panel is not centred after the switch (x $X, width $WIDTH)"
echo "ok: the panel follows a switch of virtual desktop"
xdotool set_desktop 0
on_first_desktop() { [ "$(xdotool get_desktop 2> /dev/null)" = 0 ]; }
session_wait 60 on_first_desktop || fail "the screen did not switch back to the first virtual desktop"
x_settle || fail "the application does not answer"

# Ctrl+Y opens the preview window; a click into it keeps the panel up
# (hiding the panel, below, closes the preview).
xdotool key ctrl+y
preview=""
preview_window() { preview="$(xdotool search --onlyvisible --name 'spring-log' 2> /dev/null | head -1)" && [ -n "$preview" ]; }
session_wait 20 preview_window || fail "Ctrl+Y opened no preview window"
at="$(session_log_mark)"
xdotool mousemove --window "$preview" 40 40 click 1
# The click answered: the preview holds the focus, or the panel began to go.
click_answered() { x_focused "$preview" || session_log_after_has "$at" 'panel: hiding'; }
session_wait 60 click_answered || fail "the preview window did not take the focus"
x_settle || fail "the application does not answer"
session_log_after "$at" | grep -q 'panel: hiding' && fail "a click into the preview window began hiding the panel"
panel_visible || fail "a click into the preview window hid the panel"
echo "ok: a click into the preview window keeps the panel"

xmessage -name other -title other 'another window' & pids+=($!)
other="$(x_window other 90)" || fail "the other program's window did not show"
timeout 60 xdotool windowactivate --sync "$other" 2> /dev/null || xdotool windowfocus "$other"
hidden() { ! panel_visible; }
session_wait 40 hidden || fail "the panel stayed up after switching to another window"
echo "ok: switching to another window hides the panel"
no_preview() { ! xdotool search --onlyvisible --name 'spring-log' > /dev/null 2>&1; }
session_wait 40 no_preview || fail "the preview window stayed after the panel hid"
echo "ok: hiding the panel closes the preview"
echo "PASS"
