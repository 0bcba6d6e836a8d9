#!/usr/bin/env bash
# The browsing window end to end in the running application, under Xvfb with
# openbox, driven by xdotool: a "tallowmere://library?q=…" link opens the
# "Tallow Studio" window searching for "tax receipt" over an index the real
# furrow built, the receipt comes first and is focused; Down and Up move the
# selection through the window's key commands, Delete moves the receipt to
# the Trash (checked on disk) and out of the results and the index (read
# from the index file), Ctrl+Z puts it back where it was and search finds it
# again at once; closing the window leaves the application running.
# Usage: studio-window-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

mkdir -p "$work/docs"
printf 'Tax receipt for the oak desk, paid in March; keep for the tax return.\n' > "$work/docs/receipt.txt"
printf 'Walnut bread recipe: flour, water, salt, walnuts.\n' > "$work/docs/bread.txt"
printf 'Notes from the spring bird count near the quarry.\n' > "$work/docs/birds.txt"
printf 'Letter from the tax office about this year'"'"'s return.\n' > "$work/docs/taxletter.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_session_display
x_session_app -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES -debugViewMode list \
 

timeout 120 "$app" "tallowmere://library?q=tax%20receipt" >> "$work/app.out" 2>&1 || fail "the link did not reach the running copy ($?)"
first_is_receipt() { grep -E 'debug: studio rows: receipt\.txt' "$work/index/app.log" > /dev/null 2>&1; }
session_wait 60 first_is_receipt || fail "searching \"tax receipt\" did not list receipt.txt first ($(grep 'debug: studio rows' "$work/index/app.log" | tail -1))"
grep -q 'tax receipt' "$work/index/app.log" && fail "the log holds the query text"
echo "ok: the link searches and lists receipt.txt first"

win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
[ -n "$win" ] || fail "the window is not shown"
x_focus "$win" || fail "the window did not take the focus"
selected() { grep 'debug: studio selection:' "$work/index/app.log" | tail -1 | sed 's/.*selection: //'; }
selected_is() { [ "$(selected)" = "$1" ]; }
selected_other_than() { [ "$(selected)" != "$1" ]; }
[ "$(selected)" = "receipt.txt" ] || fail "the first result is not focused ($(selected))"
xdotool key Down
session_wait 20 selected_other_than receipt.txt || fail "Down did not move the selection"
xdotool key Up
session_wait 20 selected_is receipt.txt || fail "Up did not move the selection back ($(selected))"
echo "ok: Down and Up move the selection"
# What the index holds of receipt.txt, read beside the running application.
indexed_receipts() {
  sqlite3 -readonly -cmd '.timeout 10000' "$work/index/index.sqlite" \
    "SELECT count(*) FROM files WHERE path LIKE '%/receipt.txt'"
}
command -v sqlite3 > /dev/null || fail "sqlite3 is not installed"
[ "$(indexed_receipts)" = 1 ] || fail "the index does not hold receipt.txt before the Delete ($(indexed_receipts 2>&1 || true))"
lines_at_delete="$(wc -l < "$work/index/app.log")"
xdotool key Delete
receipt_gone() { [ ! -e "$work/docs/receipt.txt" ]; }
session_wait 40 receipt_gone || fail "Delete left receipt.txt in place"
ls "$XDG_DATA_HOME/Trash/files" | grep -q '^receipt' || fail "receipt.txt is not in the Trash"
[ -e "$work/docs/bread.txt" ] && [ -e "$work/docs/birds.txt" ] && [ -e "$work/docs/taxletter.txt" ] \
  || fail "Delete touched another file"
# The search on screen is asked again after the trash; once its rows are
# drawn, no answer of a search from before the trash brings the file back.
since_delete() { tail -n +"$((lines_at_delete + 1))" "$work/index/app.log"; }
searched_again() { since_delete | grep -q 'window: \[query: [0-9]* chars\]: final rows drawn'; }
session_wait 40 searched_again || fail "the search was not asked again after the trash"
last_rows() { since_delete | grep 'debug: studio rows:' | tail -1; }
[ -n "$(last_rows)" ] && ! last_rows | grep -q 'receipt\.txt' \
  || fail "the results still list the trashed receipt.txt ($(last_rows))"
echo "ok: Delete moves the selected file to the Trash and out of the results"
# The trashed file leaves the index before the undo, whichever way goes
# first: a search that meets it gone from the disk drops it at once (and the
# folder's sync then finds nothing to remove), or that sync removes it.
gone_from_index() { [ "$(indexed_receipts 2> /dev/null)" = 0 ]; }
session_wait 40 gone_from_index || fail "the index kept the trashed file ($(indexed_receipts 2>&1); $(grep 'sync:' "$work/index/app.log" | tail -1))"

xdotool key ctrl+z
session_wait 40 test -e "$work/docs/receipt.txt" || fail "Ctrl+Z did not put receipt.txt back"
grep -q 'oak desk' "$work/docs/receipt.txt" || fail "the restored file lost its contents"
echo "ok: Ctrl+Z restores it"
# The file put back is read again at once, not when the mark of the
# application's own write runs out (the reconciling line), and a search
# finds it.
read_again() { grep -q 'sync: 1 new' "$work/index/app.log" 2> /dev/null; }
session_wait 60 read_again || fail "the restored file was not read again ($(grep 'sync:' "$work/index/app.log" | tail -1))"
first_line() { grep -n -m1 "$1" "$work/index/app.log" | cut -d: -f1 || true; }
late="$(first_line 'reconciling index after SafeSpec suppression expired')"
[ -z "$late" ] || [ "$late" -gt "$(first_line 'sync: 1 new')" ] \
  || fail "the restored file was read only after its mark ran out"
rows_before="$(grep -c 'debug: studio rows: receipt\.txt' "$work/index/app.log" || true)"
xdotool key ctrl+f; x_settle || fail "the application does not answer"; xdotool key ctrl+a; xdotool type --delay 60 "tax receipt"
listed_again() { [ "$(grep -c 'debug: studio rows: receipt\.txt' "$work/index/app.log" || true)" -gt "$rows_before" ]; }
session_wait 40 listed_again || fail "searching again did not list the restored receipt.txt first ($(grep 'debug: studio rows' "$work/index/app.log" | tail -1))"
echo "ok: the restored file is found by search again at once"

x_focus "$win" || fail "the window did not take the focus"
xdotool key alt+F4
x_window_gone 'Tallow Studio' 20 || fail "the window did not close"
# The close handled to its end: an application that quits with its last
# window has begun to by then.
x_settle || fail "closing the window ended the application"
kill -0 "${app_pids[-1]}" 2> /dev/null || fail "closing the window ended the application"
timeout 120 "$app" "tallowmere://library?q=walnut" >> "$work/app.out" 2>&1 || fail "the second link did not reach the running copy"
x_window 'Tallow Studio' 40 > /dev/null || fail "a link did not open the window again"
echo "ok: the window closes and a link opens a new one"
echo "PASS"
