#!/usr/bin/env bash
# The result grid end to end in the running application, under Xvfb with
# openbox, driven by xdotool: the real furrow indexes a small folder, the
# "Tallow Studio" window opens in grid mode and a "tallowmere://library?q=…"
# link searches it; a click on a card selects it, a right click on another
# card opens its menu, whose last item (Move to Trash) moves that file to the
# Trash (checked on disk), and Ctrl+Z puts it back with its contents.
# Card positions come from the window's own log (-debugStudioLog).
# Usage: results-grid-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

mkdir -p "$work/docs"
printf 'Tax receipt for the oak desk, paid in March; keep for the tax return.\n' > "$work/docs/receipt.txt"
printf 'Letter from the tax office about this year'"'"'s return.\n' > "$work/docs/taxletter.txt"
printf 'Tax summary of receipts for the shop, second quarter.\n' > "$work/docs/taxsummary.txt"
printf 'Walnut bread recipe: flour, water, salt, walnuts.\n' > "$work/docs/bread.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_session_display
x_session_app -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES -debugViewMode grid \
 
app_pid="${app_pids[-1]}"

timeout 120 "$app" "tallowmere://library?q=tax%20receipt" >> "$work/app.out" 2>&1 || fail "the link did not reach the running copy ($?)"
# The newest line naming where the cards sit: "name@x,y; name@x,y; …".
card_at() { grep 'debug: studio grid: ' "$work/index/app.log" | tail -1 | sed 's/.*studio grid: //' | tr ';' '\n' \
  | sed 's/^ *//' | grep "^$1@" | head -1 | sed 's/.*@//' | tr ',' ' '; }
both_laid_out() { [ -n "$(card_at receipt.txt)" ] && [ -n "$(card_at taxletter.txt)" ]; }
session_wait 60 both_laid_out || true
[ -n "$(card_at receipt.txt)" ] || fail "the grid did not lay out a card for receipt.txt"
[ -n "$(card_at taxletter.txt)" ] || fail "the grid did not lay out a card for taxletter.txt"
echo "ok: the link searches and the grid lays out the cards"

win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
[ -n "$win" ] || fail "the window is not shown"
x_focus "$win" || fail "the window did not take the focus"
selected() { grep 'debug: studio selection:' "$work/index/app.log" | tail -1 | sed 's/.*selection: //'; }
selected_is() { [ "$(selected)" = "$1" ]; }

# A plain click selects the card under the pointer.
read -r lx ly <<< "$(card_at taxletter.txt)"
xdotool mousemove --window "$win" "$lx" "$ly" click 1
session_wait 20 selected_is taxletter.txt || fail "clicking the card did not select taxletter.txt ($(selected))"
echo "ok: a click selects the card"

# A right click on another card selects it and opens its menu; Up picks the
# menu's last item, Move to Trash.
# The menu is a window of its own: the keys go to it once it is on screen.
shown_windows() { xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | wc -l; }
windows_before="$(shown_windows)"
read -r rx ry <<< "$(card_at receipt.txt)"
xdotool mousemove --window "$win" "$rx" "$ry" click 3
session_wait 20 selected_is receipt.txt || fail "the right click did not act on receipt.txt ($(selected))"
menu_shown() { [ "$(shown_windows)" -gt "$windows_before" ]; }
session_wait 40 menu_shown || fail "the right click opened no menu"
x_settle || fail "the application does not answer"
xdotool key Up
x_settle || fail "the application does not answer"
chosen="$(session_log_mark)"
xdotool key Return
# The file leaves the folder before the application has recorded how to put
# it back: its toast says when it has.
wait_toast "$chosen" 'Moved to Trash' || fail "Move to Trash did not say it moved receipt.txt"
[ ! -e "$work/docs/receipt.txt" ] || fail "Move to Trash left receipt.txt in place"
ls "$XDG_DATA_HOME/Trash/files" | grep -q '^receipt' || fail "receipt.txt is not in the Trash"
[ -e "$work/docs/taxletter.txt" ] && [ -e "$work/docs/taxsummary.txt" ] && [ -e "$work/docs/bread.txt" ] \
  || fail "Move to Trash touched another file"
echo "ok: the card's menu moves the file to the Trash"

x_focus "$win" || fail "the window did not take the focus"
at="$(session_log_mark)"
xdotool key ctrl+z
wait_toast "$at" 'Restored file from Trash' || fail "Ctrl+Z did not put receipt.txt back"
[ -e "$work/docs/receipt.txt" ] || fail "Ctrl+Z said it restored receipt.txt, which is not there"
grep -q 'oak desk' "$work/docs/receipt.txt" || fail "the restored file lost its contents"
echo "ok: Ctrl+Z restores it"
echo "PASS"
