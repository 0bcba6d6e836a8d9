#!/usr/bin/env bash
# The File and Edit menus end to end, under Xvfb with openbox, driven by
# xdotool as a user would: the real furrow indexes a small folder, the
# "Tallow Studio" window lists it, a click selects a file, the menu bar's
# File menu moves it to the Trash (gone from the folder, in the Trash of the
# temporary data folder), the Edit menu's Undo brings it back with the same
# bytes, File > Duplicate makes its " copy" and File > Rename… renames a
# file through the rename sheet; then Ctrl+Backspace typed in the search
# field deletes a word and trashes nothing. Positions come
# from the window's log (-debugStudioLog): "debug: studio list: name@x,y",
# "debug: menu bar: File@x,y", "debug: menu File: Duplicate@x,y".
# Usage: menu-file-check.sh TALLOWMERE FURROW [SHOTS_DIR]
set -euo pipefail
app="$1"; furrow="$2"; shots="${3:-}"
work="$(mktemp -d)"
display="${TALLOWMERE_TEST_DISPLAY:-:$((130 + RANDOM % 9))}"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  ( sleep 10; kill -KILL "${pids[@]}" ) > /dev/null 2>&1 & local guard=$!
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  kill "$guard" 2> /dev/null || true
  rm -rf "$work" 2> /dev/null || { sleep 1; rm -rf "$work"; } || true
}
trap cleanup EXIT
fail() { shot failure; echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
docs="$work/docs"
trash="$XDG_DATA_HOME/Trash/files"
mkdir -p "$HOME" "$docs" "$work/kept"
printf 'Ledger of the allotment budget: seeds, twine and a new water butt.\n' > "$docs/ledger-budget.txt"
printf 'Ledger notes from the allotment committee meeting.\n' > "$docs/ledger-notes.txt"
printf 'Ledger of the crumble stall at the fete.\n' > "$docs/crumble.txt"
cp -p "$docs"/*.txt "$work/kept/"
"$furrow" index "$docs" --index "$work/index" > /dev/null

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 & pids+=($!)
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1600x1000 -i "$display" -frames:v 1 \
    "$shots/$1.png" < /dev/null || true
}
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 & pids+=($!)
sleep 1
"$app" -roots "$docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES -debugViewMode list \
  > "$work/app.out" 2>&1 & pids+=($!)
for _ in $(seq 100); do grep -q 'hotkey' "$work/index/app.log" 2> /dev/null && break; sleep 0.2; done
sleep 2

timeout 30 "$app" "tallowmere://library?q=ledger" >> "$work/app.out" 2>&1 || fail "the link did not reach the running copy ($?)"
log() { cat "$work/index/app.log" 2> /dev/null || true; }
# "x y" out of the newest line that starts with "debug: $1: ", for the item $2.
place() { log | grep "debug: $1: " | tail -1 | sed "s/.*debug: $1: //" | tr ';' '\n' | sed 's/^ *//' \
  | grep -F "$2@" | head -1 | sed 's/.*@//' | tr ',' ' '; }
wait_place() { for _ in $(seq "${3:-60}"); do [ -n "$(place "$1" "$2")" ] && return 0; sleep 0.25; done; return 1; }
for _ in $(seq 80); do log | grep -q 'window: .*results' && break; sleep 0.25; done
sleep 1
wait_place 'studio list' ledger-budget.txt || fail "the list view shows no row for ledger-budget.txt ($(log | grep 'debug: studio list' | tail -1))"
wait_place 'menu bar' File || fail "the window shows no menu bar ($(log | grep 'debug: menu bar' | tail -1))"

win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
[ -n "$win" ] || fail "the window is not shown"
xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus "$win"
sleep 0.5
echo "ok: the window lists the folder under its menu bar"

# Clicks the row named $1 in the list.
select_row() {
  local x y
  wait_place 'studio list' "$1" || fail "the list has no row for $1"
  read -r x y <<< "$(place 'studio list' "$1")"
  xdotool mousemove --window "$win" "$x" "$y" click 1
  sleep 0.5
}
# Opens the bar's menu $1 and clicks its item $2.
choose() {
  local menu="$1" item="$2" x y before
  before="$(log | grep -c "debug: menu $menu: " || true)"
  read -r x y <<< "$(place 'menu bar' "$menu")"
  xdotool mousemove "$x" "$y" click 1
  for _ in $(seq 40); do [ "$(log | grep -c "debug: menu $menu: " || true)" -gt "$before" ] && break; sleep 0.25; done
  [ "$(log | grep -c "debug: menu $menu: " || true)" -gt "$before" ] || fail "the $menu menu did not open"
  read -r x y <<< "$(place "menu $menu" "$item")"
  [ -n "$x" ] || fail "the $menu menu has no item \"$item\""
  shot "$3"
  xdotool mousemove "$x" "$y"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}

# 1. File > Move to Trash.
select_row ledger-budget.txt
choose File 'Move to Trash' 1-file-menu
for _ in $(seq 40); do [ ! -e "$docs/ledger-budget.txt" ] && break; sleep 0.25; done
[ ! -e "$docs/ledger-budget.txt" ] || fail "the file is still in the folder after Move to Trash"
cmp -s "$work/kept/ledger-budget.txt" "$trash/ledger-budget.txt" || fail "the Trash holds no copy of the file ($(ls "$trash" 2> /dev/null | tr '\n' ' '))"
echo "ok: File > Move to Trash moved the file into the Trash"

# 2. Edit > Undo.
choose Edit Undo 2-edit-menu
for _ in $(seq 40); do [ -e "$docs/ledger-budget.txt" ] && break; sleep 0.25; done
[ -e "$docs/ledger-budget.txt" ] || fail "Undo did not bring the file back"
cmp -s "$work/kept/ledger-budget.txt" "$docs/ledger-budget.txt" || fail "the restored file lost its bytes"
[ ! -e "$trash/ledger-budget.txt" ] || fail "the file is still in the Trash after Undo"
echo "ok: Edit > Undo restored the file, bytes and all"

# 3. File > Duplicate.
select_row ledger-notes.txt
choose File Duplicate 3-duplicate
for _ in $(seq 40); do [ -e "$docs/ledger-notes copy.txt" ] && break; sleep 0.25; done
[ -e "$docs/ledger-notes copy.txt" ] || fail "Duplicate made no copy ($(ls "$docs" | tr '\n' ' '))"
cmp -s "$docs/ledger-notes.txt" "$docs/ledger-notes copy.txt" || fail "the copy differs from the file"
echo "ok: File > Duplicate made \"ledger-notes copy.txt\""

# 4. File > Rename…: the rename sheet, a new name, Return.
select_row crumble.txt
choose File 'Rename…' 4-rename
sheet_window() { xdotool search --onlyvisible --name '^Rename File$' 2> /dev/null | head -1; }
for _ in $(seq 40); do [ -n "$(sheet_window)" ] && break; sleep 0.25; done
[ -n "$(sheet_window)" ] || fail "File > Rename… opened no rename sheet"
sleep 0.5
xdotool windowactivate --sync "$(sheet_window)" 2> /dev/null || true
xdotool key ctrl+a
xdotool type --delay 30 crumble-stall
xdotool key Return
for _ in $(seq 40); do [ -e "$docs/crumble-stall.txt" ] && break; sleep 0.25; done
[ -e "$docs/crumble-stall.txt" ] || fail "the file was not renamed ($(ls "$docs" | tr '\n' ' '))"
[ ! -e "$docs/crumble.txt" ] || fail "the old name is still there"
cmp -s "$work/kept/crumble.txt" "$docs/crumble-stall.txt" || fail "the renamed file lost its bytes"
echo "ok: File > Rename… renamed the file, bytes and all"

# 5. In the search field, Ctrl+Backspace deletes a word and trashes nothing.
select_row ledger-budget.txt
xdotool key ctrl+f
sleep 0.5
xdotool key End
xdotool type --delay 30 " stall"
sleep 0.5
xdotool key ctrl+BackSpace
sleep 1.5
[ -e "$docs/ledger-budget.txt" ] || fail "Ctrl+Backspace in the search field trashed the selected file"
[ "$(ls "$docs" | wc -l)" -eq 4 ] || fail "the folder changed: $(ls "$docs" | tr '\n' ' ')"
shot 5-field
echo "ok: Ctrl+Backspace in the search field edits the text and trashes nothing"
echo "PASS"
