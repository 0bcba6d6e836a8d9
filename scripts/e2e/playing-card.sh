#!/usr/bin/env bash
# End-to-end check of a video card that plays inline, as a user does it: the
# real application on a folder indexed by furrow (two videos made by ffmpeg),
# under Xvfb and openbox, driven by xdotool: search for "heron" in the grid,
# move the pointer over heron-dawn.mp4's picture, press its play button, and
# check that the card's picture then moves on by itself (the live player,
# not the still) while the preview pane shows the video. Positions and
# states come from the window's own log (-debugStudioLog). Prints "PASS" on
# success; with SHOTS_DIR, photographs the screen before and while playing.
# Usage: playing-card.sh [TALLOWMERE FURROW [SHOTS_DIR]]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}}"
furrow="${2:-${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow}"
shots="${3:-}"
. "$here/tests/support/studio-session.sh"
studio_session_begin
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=size=640x360:rate=25" -t 60 -c:v libx264 \
  -preset ultrafast -pix_fmt yuv420p "$docs/heron-dawn.mp4" < /dev/null
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "mandelbrot=size=640x360:rate=25" -t 20 -c:v libx264 \
  -preset ultrafast -pix_fmt yuv420p "$docs/heron-dusk.mp4" < /dev/null
studio_session_start heron grid
studio_session_window heron-dawn.mp4
wait_place 'studio grid play' heron-dawn.mp4 || fail "the grid did not say where heron-dawn.mp4's picture is"
# The cards move while the final rows replace the first ones (the two videos
# may trade places) and while the panes open: their place is read once the
# final rows are drawn and the window is idle, or a click may land on the
# card beside.
session_wait 60 grep -q 'final rows drawn' "$work/index/app.log" || fail "the window did not draw its final rows"
# The first row's selection opens the preview pane, which narrows the grid
# while it slides in: the places that count are those logged once it rests.
panes_rested() {
  log | awk '/debug: studio preview pane: shown/ { shown = 1; rest = 0 } shown && /debug: studio panes at rest/ { rest = 1 }
    END { exit !(shown && rest) }'
}
session_wait 20 panes_rested || true
x_settle || fail "the application does not answer"
read -r px py <<< "$(place 'studio grid play' heron-dawn.mp4)"

# A digest of the 48 × 32 pixels around the picture's middle, as the screen shows them.
eval "$(xdotool getwindowgeometry --shell "$win")"
picture() {
  ffmpeg -hide_banner -loglevel error -nostdin -f x11grab -video_size 48x32 -i "$display+$((X + px - 24)),$((Y + py - 40))" \
    -frames:v 1 -f rawvideo - < /dev/null | md5sum | cut -d' ' -f1
}
# The pointer off the cards: the still, with nothing scrubbed over it.
xdotool mousemove --window "$win" 10 10
x_settle || fail "the application does not answer"
still="$(picture)"
shot 1-still

# Over the picture the play button shows; a click plays the video inline.
xdotool mousemove --window "$win" "$px" "$py"
x_settle || fail "the application does not answer"
xdotool mousemove --window "$win" "$((px + 1))" "$py"
x_settle || fail "the application does not answer"
xdotool click 1
session_wait 60 grep -q 'preview: playing heron-dawn.mp4' "$work/index/app.log" ||
  fail "the play button did not play heron-dawn.mp4"
echo "ok: $(log | grep -o 'preview: playing heron-dawn.mp4.*' | tail -1)"
[ "$(preview_pane)" = shown ] || fail "the preview pane did not open with the video"
xdotool mousemove --window "$win" 10 10
x_settle || fail "the application does not answer"

# The card shows the player: its picture is not the still, and moves on.
moving() {
  local first second
  first="$(picture)"; second="$(picture)"
  [ "$first" != "$still" ] && [ "$second" != "$still" ] && [ "$first" != "$second" ]
}
session_wait 60 moving || fail "the playing card kept its still (or a picture that does not move)"
shot 2-playing
echo "ok: the playing card shows the live video"
echo "PASS"
