#!/usr/bin/env bash
# End-to-end check of Crop & Search as a user does it: the real application
# on a folder indexed by furrow (two pictures made by ffmpeg and a note),
# under Xvfb and openbox, driven by xdotool: search for "harbour", select a
# picture, press the preview's Crop & Search tool, drag a rectangle over the
# picture, press Return, and check that the window searches by the cut-out
# (a picture of the dragged size, no file, a vector from the encoder) and
# that no file in the folder changed. Positions and states come from the
# window's own log (-debugStudioLog). Prints "PASS" on success.
# Usage: crop-search.sh [TALLOWMERE FURROW [SHOTS_DIR]]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}}"
furrow="${2:-${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow}"
shots="${3:-}"
. "$here/tests/support/studio-session.sh"
studio_session_begin
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc=size=640x480" -frames:v 1 "$docs/harbour-photo.png" < /dev/null
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "smptebars=size=640x480" -frames:v 1 "$docs/harbour-bars.png" < /dev/null
printf 'Harbour survey note: the quay, the pier and the lighthouse.\n' > "$docs/harbour-note.txt"
sums() { (cd "$docs" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before="$(sums)"
studio_session_start harbour grid
studio_session_window harbour-photo.png

sheet_state() { log | grep 'debug: crop sheet: ' | tail -1; }
sheet_field() { sheet_state | tr ' ' '\n' | grep "^$1=" | head -1 | cut -d= -f2-; }
sheet_has() { sheet_state | grep -q "$1"; }
shown() { [ -n "$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)" ]; }
gone() { ! shown "$1"; }
query_lines() { log | grep -c 'debug: studio picture query: ' || true; }
# A picture-query line newer than the first $1 lines that says $2.
query_since() { log | grep 'debug: studio picture query: ' | tail -n +"$(( $1 + 1 ))" | grep -- "$2" > /dev/null; }

# Select the picture; the drawer shows the preview with its Crop & Search tool.
studio_select harbour-photo.png
wait_place 'studio preview tool' 'Crop & Search' 8 || xdotool key ctrl+shift+p
wait_place 'studio preview tool' 'Crop & Search' 60 || fail "the preview shows no Crop & Search tool"
x_settle || fail "the application does not answer"
read -r tx ty <<< "$(place 'studio preview tool' 'Crop & Search')"
xdotool mousemove "$tx" "$ty" click 1
session_wait 30 shown '^Crop & Search$' || fail "the Crop & Search tool at $tx,$ty opened no sheet"
session_wait 60 sheet_has 'state=shown picture=[0-9]' || fail "the sheet did not show the picture ($(sheet_state))"
[ "$(sheet_field bitmap)" = 640x480 ] || fail "the sheet shows another picture ($(sheet_state))"
sheet="$(xdotool search --onlyvisible --name '^Crop & Search$' | head -1)"
x_focus "$sheet" || fail "the Crop & Search window did not take the focus"
shot 1-sheet
echo "ok: the Crop & Search sheet opens on the picture"

# Drag from a quarter of the way in to the picture's middle.
IFS=, read -r px py pw ph <<< "$(sheet_field picture)"
x0=$(( px + pw / 4 )); y0=$(( py + ph / 4 )); x1=$(( px + pw / 2 )); y1=$(( py + ph / 2 ))
xdotool mousemove "$x0" "$y0" mousedown 1
x_settle || fail "the application does not answer"
xdotool mousemove "$(( (x0 + x1) / 2 ))" "$(( (y0 + y1) / 2 ))"
x_settle || fail "the application does not answer"
xdotool mousemove "$x1" "$y1"
x_settle || fail "the application does not answer"
xdotool mouseup 1
x_settle || fail "the application does not answer"
# A quarter of the picture each way, give or take the pointer's rounding
# (the sheet writes its line a moment after the release: earlier lines may
# still show the drag under way).
quarter() {
  local selection w h
  selection="$(sheet_field selection)"
  w="${selection%x*}"; h="${selection#*x}"
  awk -v w="$w" -v h="$h" 'BEGIN { exit !(w > 140 && w < 180 && h > 100 && h < 140) }'
}
session_wait 10 quarter || fail "the drag did not select a quarter of the picture ($(sheet_state))"
selection="$(sheet_field selection)"
shot 2-selected
echo "ok: the drag selects $selection pixels"

# Return closes the sheet and searches by the cut-out.
lines="$(query_lines)"
xdotool key Return
session_wait 30 gone '^Crop & Search$' || fail "Return did not close the sheet"
session_wait 120 query_since "$lines" "idle $selection file=none" ||
  fail "no search by the $selection cut-out ($(log | grep 'debug: studio picture query: ' | tail -3 | tr '\n' ' '))"
shot 3-searched
echo "ok: the window searches by the $selection cut-out with its vector"
[ "$(sums)" = "$before" ] || fail "a file in the folder changed"
echo "ok: no file changed"
echo "PASS"
