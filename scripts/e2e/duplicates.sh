#!/usr/bin/env bash
# End-to-end check of the duplicate cleaner as a user works it: the real
# application on a folder indexed by furrow, under Xvfb and openbox, driven by
# xdotool. The page opens through the link tallowmere://duplicates; its scan
# button scans; Compare opens the side-by-side sheet and Escape closes it;
# the trash button moves the newer copy of the picture to the Trash and Undo
# puts it back. The files on disk are checked after each step. Positions come
# from the page's own log lines (-debugStudioLog): "debug: duplicates: ...;
# name@x,y". Prints "ok" and exits 0 on success.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tests/support/x-session.sh"  # session_begin, x_server_start, x_wm_start
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow"
shots="${TALLOWMERE_E2E_SHOTS:-}"
session_begin e2e
session_bus_start
demo="$work/home"
pictures="$demo/Pictures"
mkdir -p "$pictures/Trip" "$pictures/Downloads"
# One picture and its byte-identical copy (the copy is newer, so the older
# one is kept), and a file of its own.
ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i testsrc=size=640x480 -frames:v 1 -q:v 3 "$pictures/Trip/beach.jpg"
cp "$pictures/Trip/beach.jpg" "$pictures/Downloads/beach.jpg"
touch -d '2024-05-01 10:00' "$pictures/Trip/beach.jpg"
touch -d '2025-06-01 10:00' "$pictures/Downloads/beach.jpg"
printf 'Packing list for the harbour trip.\n' > "$pictures/Trip/list.txt"
original="$(sha256sum < "$pictures/Trip/beach.jpg")"
"$furrow" index "$pictures" --index "$work/index" > "$work/index.out" 2>&1 || { echo "furrow index failed" >&2; tail -5 "$work/index.out" >&2; exit 1; }
trash="$work/data/Trash"

status=0
(
  export HOME="$demo" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
  pids=()
  trap session_stop_all EXIT
  log() { cat "$work/index/app.log" 2> /dev/null || true; }
  shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1280x900 -i "$display" -frames:v 1 \
      "$shots/duplicates-$1.png" < /dev/null || true
  }
  fail() {
    shot failure
    echo "FAIL: $*" >&2
    echo "--- app.log" >&2; log | grep -v 'debug: studio' | tail -30 >&2
    echo "--- app.out" >&2; tail -10 "$work/app.out" >&2
    exit 1
  }
  page() { log | grep 'debug: duplicates: ' | tail -1 | sed 's/.*debug: duplicates: //'; }
  page_is() { page | grep -qE "$1"; }
  # Waits until the page's newest line matches $1 (grep -E), at most $2
  # quarter seconds (360 unless given).
  wait_page() { session_wait "$(( (${2:-360} + 3) / 4 ))" page_is "$1"; }
  # "x y" of the control $1 in the page's newest line.
  place() { page | tr ';' '\n' | sed 's/^ *//' | grep -F "$1@" | head -1 | sed 's/.*@//' | tr ',' ' '; }
  click() {
    local x y
    read -r x y <<< "$(place "$1")"
    [ -n "${x:-}" ] || fail "the page shows no $1 ($(page))"
    xdotool mousemove --window "$win" "$x" "$y"
    x_settle
    xdotool click 1
  }

  # The first free display unless one is named: checks may run side by side.
  x_server_start 1280x900 "${TALLOWMERE_E2E_DISPLAY:-}"
  x_wm_start
  "$app" -roots "$pictures" -onboarded YES -indexDir "$work/index" \
    -debugStudioLog YES -debugSettle YES > "$work/app.out" 2>&1 & session_track_app $!
  session_wait_log 90 'hotkey' || fail "the application did not start"
  x_settle || fail "the application does not answer"
  timeout 120 "$app" "tallowmere://duplicates" >> "$work/app.out" 2>&1 \
    || fail "the link did not reach the running copy"
  wait_page 'phase [0-5]' || fail "the link did not open the duplicate cleaner"
  win="$(x_window 'Tallow Studio' 60)" || fail "no browsing window"
  x_focus "$win" || fail "the browsing window did not take the focus"
  shot 1-opened
  echo "ok: tallowmere://duplicates opened the cleaner ($(page | cut -d';' -f1))"

  # 1. Scan: the never-scanned screen's button, or the top bar's scan button
  # when the scheduler's first check on mains power has scanned already.
  # A scan the scheduler started at launch may still be running on a slow
  # machine, and its state's button is then Cancel: let it end first.
  wait_page '^phase [1-5] ' || fail "the scan started at launch did not end ($(page))"
  wait_page 'state action@|scan@' 120 || fail "the page shows no scan button ($(page))"
  scans="$(log | grep -c 'debug: duplicates: phase 0 ' || true)"
  if page | grep -q 'state action@'; then click 'state action'; else click scan; fi
  scanning() { [ "$(log | grep -c 'debug: duplicates: phase 0 ' || true)" -gt "$scans" ]; }
  scanned=0
  session_wait 72 scanning && scanned=1
  wait_page 'phase 5 groups 1 ' 240 || fail "the scan found no group ($(page))"
  wait_page 'compare@' 240 || fail "the two pictures get no Compare button ($(page))"
  x_settle
  shot 2-scanned
  [ "$scanned" = 1 ] || echo "note: the scan ended before the page showed it scanning"
  echo "ok: the scan found the picture and its copy"

  # 2. Compare opens the sheet; Escape closes it and nothing changed on disk.
  click compare
  wait_page 'sheet open' 240 || fail "Compare opened no sheet"
  x_settle
  shot 3-compare
  xdotool key Escape
  wait_page 'sheet none' 240 || fail "Escape did not close the comparison"
  [ -f "$pictures/Trip/beach.jpg" ] && [ -f "$pictures/Downloads/beach.jpg" ] || fail "comparing touched the files"
  echo "ok: Compare showed the two copies and Escape closed it"

  # 3. The trash button moves the newer copy to the Trash, the kept one stays.
  click trash
  copy_gone() { [ ! -e "$pictures/Downloads/beach.jpg" ]; }
  session_wait 60 copy_gone || fail "the copy is still in Downloads"
  [ -f "$pictures/Trip/beach.jpg" ] || fail "the kept picture is gone"
  [ -f "$trash/files/beach.jpg" ] || fail "the copy is not in the Trash ($(ls -R "$trash" 2> /dev/null | tr '\n' ' '))"
  [ -f "$trash/info/beach.jpg.trashinfo" ] || fail "the Trash has no record of the copy"
  wait_page 'undo@' 240 || fail "no Undo after the trash ($(page))"
  x_settle
  shot 4-trashed
  echo "ok: the copy went to the Trash and the kept picture stayed"

  # 4. Undo puts it back, byte for byte, and leaves nothing in the Trash.
  click undo
  session_wait 60 test -f "$pictures/Downloads/beach.jpg" || fail "Undo did not put the copy back"
  [ "$(sha256sum < "$pictures/Downloads/beach.jpg")" = "$original" ] || fail "the restored copy differs"
  [ ! -e "$trash/files/beach.jpg" ] || fail "the copy is still in the Trash"
  [ ! -e "$trash/info/beach.jpg.trashinfo" ] || fail "the Trash record was left behind"
  wait_page 'phase 5 groups 1 ' 240 || fail "the group did not come back ($(page))"
  x_settle
  shot 5-undone
  echo "ok: Undo put the copy back and the Trash holds nothing of ours"
) || status=$?
[ "$status" = 0 ] || exit "$status"
[ -f "$pictures/Trip/beach.jpg" ] && [ -f "$pictures/Downloads/beach.jpg" ] || { echo "a picture is missing at the end" >&2; exit 1; }
[ -f "$pictures/Trip/list.txt" ] || { echo "the other file is gone" >&2; exit 1; }
echo ok
