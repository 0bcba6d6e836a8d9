#!/usr/bin/env bash
# Renaming in the browsing window end to end, under Xvfb with openbox, driven
# by xdotool: the real furrow indexes a small folder, the "Tallow Studio"
# window shows it in its list view, a click selects a file, the preview's
# More Actions menu opens the rename sheet, a new name is typed and
# confirmed: the file has the new name with the same bytes and the old name
# is gone. Then a name another file has, and a name that differs from
# another file's only in letter case, are refused: the sheet stays open and
# both files are intact. Positions come from the window's own log
# (-debugStudioLog): "debug: studio list: name@x,y; ...".
# Usage: studio-rename-check.sh TALLOWMERE FURROW [SHOTS_DIR]
# With SHOTS_DIR, the screen is photographed at each step (needs ffmpeg).
set -euo pipefail
app="$1"; furrow="$2"; shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/studio-session.sh"
studio_session_begin
mkdir -p "$work/kept"
printf 'Ledger of the allotment budget: seeds, twine and a new water butt.\n' > "$docs/ledger-budget.txt"
printf 'Ledger notes from the allotment committee meeting.\n' > "$docs/ledger-notes.txt"
printf 'Ledger of the crumble stall at the fete.\n' > "$docs/crumble.txt"
printf 'Ledger report, upper case name.\n' > "$docs/Report.txt"
printf 'Ledger report, lower case name.\n' > "$docs/report.txt"
cp -p "$docs"/*.txt "$work/kept/"
studio_session_start ledger
studio_session_window ledger-budget.txt
echo "ok: the list view lists the folder"

sheet_window() { xdotool search --onlyvisible --name '^Rename File$' 2> /dev/null | head -1; }
sheet_closed() { [ -z "$(sheet_window)" ]; }

# Selects the row named $1 and opens the rename sheet from the preview's
# More Actions menu. A renamed row first shows in its old place and moves
# when the list is sorted again: studio_preview clicks it again at its new
# place when a click selected another row.
open_sheet() {
  local name="$1" before mx my ex ey
  studio_preview "$name"
  before="$(session_log_mark)"
  read -r mx my <<< "$(place 'studio preview more' "$name")"
  xdotool mousemove --window "$win" "$mx" "$my" click 1
  session_wait_log_after 120 "$before" 'debug: more actions: ' || fail "the More Actions menu did not open"
  read -r ex ey <<< "$(place 'more actions' 'Rename…')"
  [ -n "$ex" ] || fail "the menu has no entry \"Rename…\""
  xdotool mousemove "$ex" "$ey"
  x_settle || fail "the application does not answer"
  before="$(session_log_mark)"
  xdotool click 1
  sheet="$(x_window 'Rename File' 120)" || fail "the rename sheet did not open for $name"
  session_wait_log_after 120 "$before" 'debug: rename sheet: the name takes the keys' || fail "the name field never took the keys"
}
# Replaces the text of the sheet's name field with $1 and presses Return.
type_name() {
  local at
  x_focus "$sheet" || fail "the rename sheet did not take the focus"
  at="$(session_log_mark)"
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  # The typed name checked on disk (or refused) before Return.
  session_wait_log_after 120 "$at" "debug: rename sheet: $1(\\.[a-z]+)? (checked|refused)" || fail "the sheet never checked the name $1"
  shot "$2"
  xdotool key Return
  x_settle || fail "the application does not answer"
}

# 1. A new name.
open_sheet ledger-budget.txt
type_name allotment-budget 1-typed
session_wait 120 test -e "$docs/allotment-budget.txt" || true
[ -e "$docs/allotment-budget.txt" ] || fail "the file was not renamed ($(ls "$docs" | tr '\n' ' '))"
[ ! -e "$docs/ledger-budget.txt" ] || fail "the old name is still there"
cmp -s "$work/kept/ledger-budget.txt" "$docs/allotment-budget.txt" || fail "the renamed file lost its bytes"
session_wait 120 sheet_closed || true
[ -z "$(sheet_window)" ] || fail "the sheet stayed open after the rename"
wait_place 'studio list' allotment-budget.txt || fail "the list does not show the new name"
shot 2-renamed
echo "ok: the rename sheet renames the file, bytes and all"

# 2. A name another file has, and 3. one that differs from another file's
# only in letter case: refused, the sheet stays, both files are intact.
check_refused() {
  local item="$1" typed="$2" other="$3"
  open_sheet "$item"
  type_name "$typed" "$4"
  # A rename Return started before the name was refused ends refused too.
  session_wait 120 eval "log | grep 'debug: rename sheet: $typed' | tail -1 | grep -qv ', renaming'" ||
    fail "the rename of $item to $typed never ended"
  log | grep "debug: rename sheet: $typed" | tail -1 | grep -q ' refused' || fail "the taken name $typed was not refused"
  [ -n "$(sheet_window)" ] || fail "the sheet closed on the taken name $typed"
  for f in "$item" "$other"; do
    [ -e "$docs/$f" ] || fail "$f is gone after a refused rename"
    cmp -s "$work/kept/$f" "$docs/$f" || fail "$f changed after a refused rename"
  done
  [ "$(ls "$docs" | wc -l)" -eq 5 ] || fail "the folder changed: $(ls -a "$docs" | tr '\n' ' ')"
  xdotool key Escape
  session_wait 120 sheet_closed || true
  [ -z "$(sheet_window)" ] || fail "Escape did not close the sheet"
}
check_refused crumble.txt ledger-notes ledger-notes.txt 3-taken
echo "ok: a name another file has is refused and both files stay"
check_refused Report.txt report report.txt 4-case
echo "ok: a name that differs from another file's only in letter case is refused and both files stay"
echo "PASS"
