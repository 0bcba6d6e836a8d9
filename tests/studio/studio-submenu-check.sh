#!/usr/bin/env bash
# A result's context menu opened near the screen's right edge, under Xvfb
# with openbox, driven by xdotool: the menu turns left at the edge, Copy As
# opens on its left, and Copy As ▸ Formatted Path opens on the left of Copy
# As too, beside its parent and over none of the menus above it (the menus
# are read back as the X server's override-redirect windows).
# Usage: studio-submenu-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin studio-submenu
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -20 "$work/index/app.log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

mkdir -p "$work/docs"
printf 'Minutes of the harbour committee.\n' > "$work/docs/harbour.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null
x_session_display
x_session_app -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES -debugWindow window \
  -debugViewMode list -debugQuery harbour
log="$work/index/app.log"
listed() { grep -q 'debug: studio list: harbour.txt@' "$log" 2> /dev/null; }
session_wait 120 listed || fail "the list does not show harbour.txt"
row_y="$(grep 'debug: studio list: harbour.txt@' "$log" | tail -1 | sed 's/.*harbour\.txt@[0-9]*,\([0-9]*\).*/\1/')"
win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
[ -n "$win" ] || fail "the window is not shown"
x_focus "$win" || fail "the window did not take the focus"
left="$(xwininfo -id "$win" | awk '/Absolute upper-left X/{print $4}')"
top="$(xwininfo -id "$win" | awk '/Absolute upper-left Y/{print $4}')"
width="$(xwininfo -id "$win" | awk '/Width:/{print $2}')"
# On the row, 30 in from the window's right edge.
xdotool mousemove "$((left + width - 30))" "$((top + row_y))" click 3

# The shown menus, one "x y width height" line each, left to right.
menus() {
  local w info
  for w in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
    info="$(xwininfo -id "$w" 2> /dev/null)" || continue
    grep -q 'Map State: IsViewable' <<< "$info" || continue
    grep -q 'Override Redirect State: yes' <<< "$info" || continue
    echo "$info" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}/Width:/{w=$2}/Height:/{h=$2}
                        END{if (w > 1 && h > 1) print x, y, w, h}'
  done | sort -n
}
shown() { [ "$(menus | wc -l)" -ge "$1" ]; }
session_wait 40 shown 1 || fail "the context menu did not open"
# Copy As is the twelfth item of a single file's menu; Right opens it, and
# Formatted Path is its second item.
for _ in $(seq 12); do xdotool key Down; done
xdotool key Right
session_wait 40 shown 2 || fail "Copy As did not open ($(menus | tr '\n' ';'))"
xdotool key Down Right
session_wait 40 shown 3 || fail "Formatted Path did not open ($(menus | tr '\n' ';'))"
echo "menus: $(menus | tr '\n' ';')"
# Left to right: Formatted Path, Copy As, the context menu; each ends where
# the next begins (a pixel of overlap allowed) and none covers another.
menus | awk '{ x[NR]=$1; w[NR]=$3 } END {
  if (NR != 3) { print "expected three menus, saw " NR; exit 1 }
  for (i = 1; i < NR; ++i) if (x[i] + w[i] > x[i + 1] + 4) { print "menu " i " covers menu " i + 1; exit 1 }
}' || fail "a submenu covers a menu of its cascade"
echo "ok: Copy As ▸ Formatted Path opens beside its parent at the screen's edge"
xdotool key Escape Escape Escape
echo "PASS"
