#!/usr/bin/env bash
# The browsing window's filter popover in the running application, under
# Xvfb with openbox, driven by xdotool, over the library's home with the
# search field focused beneath it: the filter button opens the popover and
# Escape closes it (the menu bar's Escape must not take the press); opened
# again, a date chosen with the pointer and the keyboard reads "1 filter
# applied" in its footer, and Escape closes it.
# Usage: studio-filter-popover-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin studio-filter-popover
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -20 "$work/index/app.log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

mkdir -p "$work/docs"
printf 'Minutes of the harbour committee.\n' > "$work/docs/harbour.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null
x_session_display
x_session_app -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES -debugWindow window
log="$work/index/app.log"
placed() { grep -q 'debug: studio header: filter@' "$log" 2> /dev/null; }
session_wait 120 placed || fail "the header did not say where its filter button is"
button() { grep 'debug: studio header: filter@' "$log" | tail -1 | sed 's/.*filter@\([0-9]*\),\([0-9]*\).*/\1 \2/'; }
popover() { grep 'debug: studio filter popover:' "$log" | tail -1; }
is_shown() { popover | grep -q ': shown;'; }
is_closed() { popover | grep -q ': closed$'; }
says() { popover | grep -q "footer: $1\$"; }
# The shown override-redirect windows (the popover, a picker's list).
popups() {
  local w n=0
  for w in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
    xwininfo -id "$w" 2> /dev/null | grep -q 'Map State: IsViewable' || continue
    xwininfo -id "$w" 2> /dev/null | grep -q 'Override Redirect State: yes' || continue
    [ "$(xwininfo -id "$w" | awk '/Width:/{print $2}')" -gt 1 ] && n=$((n + 1))
  done
  echo "$n"
}
list_open() { [ "$(popups)" -ge 2 ]; }
win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
[ -n "$win" ] || fail "the window is not shown"
# Focused and settled: the window manager may still move the window once
# it is shown, and the button is read where the window says it is after that.
x_focus "$win" || fail "the window did not take the focus"
# The window opens with the search field focused; the filter button takes
# no focus, so the field keeps it while the popover is up.
read -r x y <<< "$(button)"
xdotool mousemove "$x" "$y" click 1
session_wait 40 is_shown || fail "the filter button did not open the popover"
xdotool key Escape
session_wait 40 is_closed || fail "Escape did not close the popover ($(popover))"
echo "ok: Escape closes the filter popover"

read -r x y <<< "$(button)"
xdotool mousemove "$x" "$y" click 1
session_wait 40 is_shown || fail "the filter button did not open the popover again"
date_at="$(popover | sed 's/.*Date@\([0-9]*\),\([0-9]*\).*/\1 \2/')"
read -r dx dy <<< "$date_at"
xdotool mousemove "$dx" "$dy" click 1
session_wait 40 list_open || fail "the date picker did not open its list"
xdotool key Down Return
session_wait 40 says "1 filter applied" || fail "a date chosen does not read \"1 filter applied\" ($(popover))"
echo "ok: a filter chosen reads \"1 filter applied\""
xdotool key Escape
session_wait 40 is_closed || fail "Escape did not close the popover after a choice ($(popover))"
echo "ok: Escape closes it after a choice"
echo "PASS"
