#!/usr/bin/env bash
# The preview column of the browsing window end to end, under Xvfb with
# openbox, driven by xdotool: the real furrow indexes a small folder, a
# "tallowmere://library?q=…" link searches it in the "Tallow Studio" window,
# a click on a card shows its preview in the right drawer, and the preview's
# "More Actions" menu duplicates the file (the copy checked on disk), then
# moves it to the Trash, and Ctrl+Z puts it back with its contents.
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
read -r cx cy <<< "$(place 'studio grid' ledger-budget.txt)"
xdotool mousemove --window "$win" "$cx" "$cy" click 1
for _ in $(seq 8); do [ -n "$(place 'studio preview more' ledger-budget.txt)" ] && break; sleep 0.25; done
# A fresh window keeps its right drawer closed: Ctrl+Shift+P shows the preview.
[ -n "$(place 'studio preview more' ledger-budget.txt)" ] || xdotool key ctrl+shift+p
for _ in $(seq 160); do [ -n "$(place 'studio preview more' ledger-budget.txt)" ] && break; sleep 0.25; done
# The button's place is logged once the drawer has come to rest.
[ -n "$(place 'studio preview more' ledger-budget.txt)" ] || fail "the drawer shows no preview bar for ledger-budget.txt"
shot 1-preview
echo "ok: the drawer previews the selected card"

# Opens the preview's More Actions menu and chooses the entry titled $1.
choose() {
  local before mx my ex ey
  before="$(session_log_mark)"
  read -r mx my <<< "$(place 'studio preview more' ledger-budget.txt)"
  xdotool mousemove --window "$win" "$mx" "$my" click 1
  session_wait_log_after 40 "$before" 'debug: more actions: ' || fail "the More Actions menu did not open"
  read -r ex ey <<< "$(place 'more actions' "$1")"
  [ -n "$ex" ] || fail "the menu has no entry \"$1\""
  xdotool mousemove "$ex" "$ey"
  x_settle || fail "the application does not answer"
  shot "$2"
  xdotool click 1
}

choose "Duplicate" 2-menu-duplicate
for _ in $(seq 160); do [ -e "$work/docs/ledger-budget copy.txt" ] && break; sleep 0.25; done
[ -e "$work/docs/ledger-budget copy.txt" ] || fail "Duplicate made no copy ($(ls "$work/docs" | tr '\n' ' '))"
cmp -s "$work/docs/ledger-budget.txt" "$work/docs/ledger-budget copy.txt" || fail "the copy differs from the file"
# The menu's choice handled; a new answer of the window (the copy found)
# may have taken the selection: the card is then selected again.
x_settle || fail "the application does not answer"
if [ "$(log | grep 'debug: studio selection: ' | tail -1 | sed 's/.*selection: //')" != ledger-budget.txt ]; then
  read -r cx cy <<< "$(place 'studio grid' ledger-budget.txt)"
  xdotool mousemove --window "$win" "$cx" "$cy" click 1
  x_settle || fail "the application does not answer"
fi
wait_place 'studio preview more' ledger-budget.txt || fail "the drawer shows no preview bar for ledger-budget.txt again"
shot 3-duplicated
echo "ok: More Actions duplicates the file"

choose "Move to Trash" 4-menu-trash
for _ in $(seq 160); do [ ! -e "$work/docs/ledger-budget.txt" ] && break; sleep 0.25; done
[ ! -e "$work/docs/ledger-budget.txt" ] || fail "Move to Trash left ledger-budget.txt in place"
ls "$XDG_DATA_HOME/Trash/files" | grep -q '^ledger-budget' || fail "ledger-budget.txt is not in the Trash"
[ -e "$work/docs/ledger-budget copy.txt" ] && [ -e "$work/docs/ledger-notes.txt" ] && [ -e "$work/docs/crumble.txt" ] \
  || fail "Move to Trash touched another file"
x_settle || fail "the application does not answer"
shot 5-trashed
echo "ok: More Actions moves the file to the Trash"

x_focus "$win" || fail "the window did not take the focus"
xdotool key ctrl+z
for _ in $(seq 160); do [ -e "$work/docs/ledger-budget.txt" ] && break; sleep 0.25; done
[ -e "$work/docs/ledger-budget.txt" ] || fail "Ctrl+Z did not put ledger-budget.txt back"
grep -q 'water butt' "$work/docs/ledger-budget.txt" || fail "the restored file lost its contents"
x_settle || fail "the application does not answer"
shot 6-restored
echo "ok: Ctrl+Z restores it"
echo "PASS"
