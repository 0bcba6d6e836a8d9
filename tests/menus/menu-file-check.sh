#!/usr/bin/env bash
# The File and Edit menus end to end, under Xvfb with openbox, driven by
# xdotool as a user would: the real furrow indexes a small folder, the
# "Tallow Studio" window lists it, a click selects a file, the menu bar's
# File menu moves it to the Trash (gone from the folder, in the Trash of the
# temporary data folder), the Edit menu's Undo brings it back with the same
# bytes, File > Duplicate makes its " copy" and File > Rename… renames a
# file through the rename sheet; the Edit menu then names that rename, and
# Ctrl+Z typed after the menu was opened and closed renames it back and
# touches nothing else; then Ctrl+Backspace typed in the search field
# deletes a word and trashes nothing. Positions come
# from the window's log (-debugStudioLog): "debug: studio list: name@x,y",
# "debug: menu bar: File@x,y", "debug: menu File: Duplicate@x,y".
# Usage: menu-file-check.sh TALLOWMERE FURROW [SHOTS_DIR]
set -euo pipefail
app="$1"; furrow="$2"; shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/studio-session.sh"
studio_session_begin
trash="$XDG_DATA_HOME/Trash/files"
mkdir -p "$work/kept"
printf 'Ledger of the allotment budget: seeds, twine and a new water butt.\n' > "$docs/ledger-budget.txt"
printf 'Ledger notes from the allotment committee meeting.\n' > "$docs/ledger-notes.txt"
printf 'Ledger of the crumble stall at the fete.\n' > "$docs/crumble.txt"
cp -p "$docs"/*.txt "$work/kept/"
studio_session_start ledger
wait_place 'menu bar' File || fail "the window shows no menu bar ($(log | grep 'debug: menu bar' | tail -1))"
studio_session_window ledger-budget.txt
echo "ok: the window lists the folder under its menu bar"

# Opens the bar's menu $1 and clicks its item $2.
choose() {
  local menu="$1" item="$2" x y before
  read -r x y <<< "$(place 'menu bar' "$menu")"
  before="$(session_log_mark)"
  xdotool mousemove "$x" "$y" click 1
  session_wait_log_after 60 "$before" "debug: menu $menu: " || fail "the $menu menu did not open"
  read -r x y <<< "$(place "menu $menu" "$item")"
  [ -n "$x" ] || fail "the $menu menu has no item \"$item\""
  shot "$3"
  xdotool mousemove "$x" "$y"
  x_settle || fail "the application does not answer"
  xdotool click 1
  x_settle || fail "the application does not answer"
}

# 1. File > Move to Trash.
studio_select ledger-budget.txt
choose File 'Move to Trash' 1-file-menu
session_wait 40 test ! -e "$docs/ledger-budget.txt" || fail "the file is still in the folder after Move to Trash"
cmp -s "$work/kept/ledger-budget.txt" "$trash/ledger-budget.txt" || fail "the Trash holds no copy of the file ($(ls "$trash" 2> /dev/null | tr '\n' ' '))"
echo "ok: File > Move to Trash moved the file into the Trash"

# 2. Edit > Undo, which names what it undoes.
choose Edit 'Undo Move to Trash' 2-edit-menu
session_wait 40 test -e "$docs/ledger-budget.txt" || fail "Undo did not bring the file back"
cmp -s "$work/kept/ledger-budget.txt" "$docs/ledger-budget.txt" || fail "the restored file lost its bytes"
[ ! -e "$trash/ledger-budget.txt" ] || fail "the file is still in the Trash after Undo"
echo "ok: Edit > Undo restored the file, bytes and all"

# 3. File > Duplicate.
studio_select ledger-notes.txt
choose File Duplicate 3-duplicate
session_wait 40 test -e "$docs/ledger-notes copy.txt" || fail "Duplicate made no copy ($(ls "$docs" | tr '\n' ' '))"
cmp -s "$docs/ledger-notes.txt" "$docs/ledger-notes copy.txt" || fail "the copy differs from the file"
echo "ok: File > Duplicate made \"ledger-notes copy.txt\""

# 4. File > Rename…: the rename sheet, a new name, Return.
studio_select crumble.txt
choose File 'Rename…' 4-rename
sheet="$(x_window 'Rename File' 90)" || fail "File > Rename… opened no rename sheet"
x_focus "$sheet" || fail "the rename sheet did not take the focus"
xdotool key ctrl+a
xdotool type --delay 30 crumble-stall
xdotool key Return
session_wait 40 test -e "$docs/crumble-stall.txt" || fail "the file was not renamed ($(ls "$docs" | tr '\n' ' '))"
[ ! -e "$docs/crumble.txt" ] || fail "the old name is still there"
cmp -s "$work/kept/crumble.txt" "$docs/crumble-stall.txt" || fail "the renamed file lost its bytes"
echo "ok: File > Rename… renamed the file, bytes and all"

# 5. The Edit menu names the rename; closed again with Escape, Ctrl+Z (the
# focus wherever the closed menu left it) renames the file back, and
# nothing else moves.
read -r x y <<< "$(place 'menu bar' Edit)"
before="$(session_log_mark)"
xdotool mousemove "$x" "$y" click 1
session_wait_log_after 60 "$before" "debug: menu Edit: Undo Rename@" \
  || fail "Edit > Undo does not name the rename ($(log | grep 'debug: menu Edit' | tail -1))"
xdotool key Escape
x_settle || fail "the application does not answer"
xdotool key ctrl+z
session_wait 40 test -e "$docs/crumble.txt" || fail "Ctrl+Z did not rename the file back ($(ls "$docs" | tr '\n' ' '))"
[ ! -e "$docs/crumble-stall.txt" ] || fail "the new name is still there after Ctrl+Z"
cmp -s "$work/kept/crumble.txt" "$docs/crumble.txt" || fail "the file renamed back lost its bytes"
[ -e "$docs/ledger-budget.txt" ] || fail "Ctrl+Z after the rename trashed or moved another file"
[ ! -e "$trash/ledger-budget.txt" ] || fail "Ctrl+Z after the rename reached the older trash"
shot 5-undo-rename
echo "ok: Ctrl+Z after a closed menu undid the rename, and only the rename"

# 6. In the search field, Ctrl+Backspace deletes a word and trashes nothing.
studio_select ledger-budget.txt
xdotool key ctrl+f
x_settle || fail "the application does not answer"
xdotool key End
xdotool type --delay 30 " stall"
x_settle || fail "the application does not answer"
xdotool key ctrl+BackSpace
x_settle || fail "the application does not answer"
[ -e "$docs/ledger-budget.txt" ] || fail "Ctrl+Backspace in the search field trashed the selected file"
[ "$(ls "$docs" | wc -l)" -eq 4 ] || fail "the folder changed: $(ls "$docs" | tr '\n' ' ')"
shot 6-field
echo "ok: Ctrl+Backspace in the search field edits the text and trashes nothing"
echo "PASS"
