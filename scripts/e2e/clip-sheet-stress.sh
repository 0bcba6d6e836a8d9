#!/usr/bin/env bash
# Stress check of window teardown: the real application (sanitizer build)
# opens the Cut Clip sheet on a sound file and closes it with Escape, then
# opens the first-run window through its link, presses Return and closes it
# with Alt+F4, round after round, as a person who wanders between the two
# would. Each sheet loads a player of its own and drops it on close; a player
# or window that outlives what it points into corrupts the heap, which the
# sanitizer reports at once. After the rounds the application must still be
# running, quit in order on Ctrl+Q, and have reported no memory error.
# Between rounds the selection walks over a video and a picture and back, so
# their previews (and the inline player) are made and dropped in turn too.
# Usage: clip-sheet-stress.sh [TALLOWMERE FURROW [ROUNDS]]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}}"
furrow="${2:-${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow}"
rounds="${3:-6}"
shots=""
# Memory errors are what this looks for; the sound system's own allocations
# still held at exit are not ours to judge.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
. "$here/tests/support/studio-session.sh"
studio_session_begin
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=9" \
  -ac 1 -c:a aac "$docs/harbour-interview.m4a" < /dev/null
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc=size=320x240:rate=25:duration=4" \
  -f lavfi -i "sine=frequency=660:duration=4" -shortest -c:v libx264 -pix_fmt yuv420p -c:a aac "$docs/harbour-walk.mp4" < /dev/null
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc=size=640x480" -frames:v 1 "$docs/harbour-photo.png" < /dev/null
studio_session_start harbour list
studio_session_window harbour-interview.m4a

sheet_lines() { log | grep -c 'debug: clip sheet state: ' || true; }
# A state line newer than the first $1 lines that says $2.
new_state() { log | grep 'debug: clip sheet state: ' | tail -n +"$(( $1 + 1 ))" | grep -- "$2" > /dev/null; }
shown() { [ -n "$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)" ]; }
gone() { ! shown "$1"; }
tool_lines() { log | grep -c 'debug: studio preview tool: Cut Clip@' || true; }
selections() { log | grep -c 'debug: studio selection: ' || true; }
selected_since() { [ "$(selections)" -gt "$1" ]; }
alive() { kill -0 "${app_pids[0]}" 2> /dev/null || fail "the application ended ($(grep -m1 -E 'ERROR: AddressSanitizer|malloc\(\)|double free' "$work/app.out" || echo 'no report'))"; }

studio_select harbour-interview.m4a
wait_place 'studio preview tool' 'Cut Clip' 8 || xdotool key ctrl+shift+p
wait_place 'studio preview tool' 'Cut Clip' 60 || fail "the preview shows no Cut Clip tool"

for round in $(seq "$rounds"); do
  before="$(sheet_lines)"
  xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus "$win"
  # The tool's place is logged once the preview pane has come to rest (a
  # click while it slides in lands beside the tool), so one press opens it.
  read -r tx ty <<< "$(place 'studio preview tool' 'Cut Clip')"
  xdotool mousemove "$tx" "$ty" click 1
  session_wait 20 shown '^Cut Clip$' ||
    fail "round $round: the Cut Clip tool at $tx,$ty opened no sheet ($(log | grep 'debug: studio selection: ' | tail -1))"
  session_wait 60 new_state "$before" 'ready=1' || fail "round $round: the Cut Clip sheet did not load its preview"
  sheet="$(xdotool search --onlyvisible --name '^Cut Clip$' | head -1)"
  [ -n "$sheet" ] || fail "round $round: no Cut Clip window"
  xdotool windowactivate --sync "$sheet" 2> /dev/null || xdotool windowfocus "$sheet"
  xdotool key Escape
  session_wait 30 gone '^Cut Clip$' || fail "round $round: Escape did not close the sheet"
  alive

  timeout 60 "$app" "tallowmere://onboarding" >> "$work/app.out" 2>&1 || fail "round $round: the link did not reach the running copy"
  session_wait 60 shown '^Welcome to Tallow$' || fail "round $round: no first-run window"
  welcome="$(xdotool search --onlyvisible --name '^Welcome to Tallow$' | head -1)"
  xdotool windowactivate --sync "$welcome" 2> /dev/null || xdotool windowfocus "$welcome"
  xdotool key Return
  xdotool key alt+F4
  session_wait 30 gone '^Welcome to Tallow$' || fail "round $round: Alt+F4 did not close the first-run window"
  alive

  xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus "$win"
  # Keys that each move the selection from the sound file, wherever the
  # search ranked it among the three rows (a key at the end of the list
  # would not move it, and its wait would run out).
  rows="$(log | grep 'debug: studio rows: ' | tail -1)"
  case "${rows#*studio rows: }" in
    harbour-interview.m4a,*) keys="Down Down Up Up" ;;
    *,\ harbour-interview.m4a) keys="Up Up Down Down" ;;
    *) keys="Down Up Up Down" ;;
  esac
  for key in $keys; do
    seen="$(selections)"
    xdotool key "$key"
    session_wait 30 selected_since "$seen" || fail "round $round: the selection did not follow $key"
  done
  tools="$(tool_lines)"
  studio_select harbour-interview.m4a
  # Its preview (and so its Cut Clip tool) is laid out again before the next round.
  session_wait 30 eval "log | grep 'debug: studio preview more: ' | tail -1 | grep -q harbour-interview.m4a@" ||
    fail "round $round: the sound file's preview did not come back"
  # The new preview's own tool, at rest, is where the next round presses.
  session_wait 30 eval '[ "$(tool_lines)" -gt "$tools" ]' || fail "round $round: the new preview logged no Cut Clip tool"
  alive
done
echo "ok: $rounds rounds of the Cut Clip sheet and the first-run window, the application still running"

xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus "$win"
xdotool key ctrl+q
session_wait 60 eval '! kill -0 "${app_pids[0]}" 2> /dev/null' || { session_stacks "${app_pids[0]}"; fail "Ctrl+Q did not quit"; }
status=0; wait "${app_pids[0]}" || status=$?
app_pids=()
grep -q -E 'ERROR: AddressSanitizer|malloc\(\)|double free|corrupted' "$work/app.out" && fail "a memory error was reported"
[ "$status" -eq 0 ] || fail "the application exited with status $status"
echo "ok: the application quit in order"
echo "PASS"
