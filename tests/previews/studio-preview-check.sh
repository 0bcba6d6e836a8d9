#!/usr/bin/env bash
# The preview column of the browsing window end to end, under Xvfb with
# openbox, driven by xdotool: the real furrow indexes a small folder, a
# "tallowmere://library?q=…" link searches it in the "Tallow Studio" window,
# a click on a card shows its preview in the right drawer, and the preview's
# "More Actions" menu duplicates the file (the copy checked on disk), then
# moves it to the Trash, and Ctrl+Z puts it back with its contents: the
# trash is the window's newest entry, the one the toast's Undo offers too,
# and it says what it restored as that Undo does.
# The button and entry positions come from the window's own log
# (-debugStudioLog).
# Usage: studio-preview-check.sh TALLOWMERE FURROW [SHOTS_DIR]
# With SHOTS_DIR, the screen is photographed at each step (needs ffmpeg).
set -euo pipefail
app="$1"; furrow="$2"; shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/studio-session.sh"
studio_session_begin
printf 'Ledger of the allotment budget: seeds, twine and a new water butt.\n' > "$docs/ledger-budget.txt"
printf 'Ledger notes from the allotment committee meeting.\n' > "$docs/ledger-notes.txt"
printf 'Rhubarb crumble recipe.\n' > "$docs/crumble.txt"
studio_session_start ledger grid
studio_session_window ledger-budget.txt

# A click on the card selects it; the drawer shows its preview with the bar.
studio_preview ledger-budget.txt
shot 1-preview
echo "ok: the drawer previews the selected card"

# Opens the preview's More Actions menu and chooses the entry titled $1
# (the screen photographed as $2 before the click); `chosen` marks the log
# just before it.
choose() {
  local before mx my ex ey
  before="$(session_log_mark)"
  read -r mx my <<< "$(place 'studio preview more' ledger-budget.txt)"
  xdotool mousemove --window "$win" "$mx" "$my" click 1
  session_wait_log_after 120 "$before" 'debug: more actions: ' || fail "the More Actions menu did not open"
  read -r ex ey <<< "$(place 'more actions' "$1")"
  [ -n "$ex" ] || fail "the menu has no entry \"$1\""
  xdotool mousemove "$ex" "$ey"
  x_settle || fail "the application does not answer"
  shot "$2"
  chosen="$(session_log_mark)"
  xdotool click 1
}

choose "Duplicate" 2-menu-duplicate
wait_toast "$chosen" 'Duplicated “ledger-budget copy\.txt”' ||
  fail "Duplicate did not say it made a copy ($(ls "$work/docs" | tr '\n' ' '))"
[ -e "$work/docs/ledger-budget copy.txt" ] || fail "Duplicate made no copy ($(ls "$work/docs" | tr '\n' ' '))"
cmp -s "$work/docs/ledger-budget.txt" "$work/docs/ledger-budget copy.txt" || fail "the copy differs from the file"
shot 3-duplicated
echo "ok: More Actions duplicates the file"

# A new answer of the window (the copy found) may have taken the selection
# meanwhile: the card is then selected again.
studio_preview ledger-budget.txt
choose "Move to Trash" 4-menu-trash
wait_toast "$chosen" 'Moved “ledger-budget\.txt” to Trash' || fail "Move to Trash did not say it moved ledger-budget.txt"
[ ! -e "$work/docs/ledger-budget.txt" ] || fail "Move to Trash left ledger-budget.txt in place"
ls "$XDG_DATA_HOME/Trash/files" | grep -q '^ledger-budget' || fail "ledger-budget.txt is not in the Trash"
[ -e "$work/docs/ledger-budget copy.txt" ] && [ -e "$work/docs/ledger-notes.txt" ] && [ -e "$work/docs/crumble.txt" ] \
  || fail "Move to Trash touched another file"
shot 5-trashed
echo "ok: More Actions moves the file to the Trash"

x_focus "$win" || fail "the window did not take the focus"
at="$(session_log_mark)"
xdotool key ctrl+z
wait_toast "$at" 'Restored “ledger-budget\.txt”' || fail "Ctrl+Z did not put ledger-budget.txt back"
[ -e "$work/docs/ledger-budget.txt" ] || fail "Ctrl+Z said it restored ledger-budget.txt, which is not there"
grep -q 'water butt' "$work/docs/ledger-budget.txt" || fail "the restored file lost its contents"
shot 6-restored
echo "ok: Ctrl+Z restores it"
echo "PASS"
