#!/usr/bin/env bash
# End-to-end check of the Cut Clip sheet as a user does it: the real
# application on a folder indexed by furrow (a short video made by ffmpeg),
# under Xvfb and openbox, driven by xdotool: search for "harbour", select the
# video's card, press the preview's Cut Clip tool, play the preview (Space)
# and pause it, drag both trim handles, press Return to save, and check the
# file on disk with ffprobe (a video and a sound stream, and the length of
# the range the sheet showed). Control positions and the sheet's state come
# from the window's own log (-debugStudioLog). Prints "PASS" on success.
# Usage: clip-export.sh [TALLOWMERE FURROW [SHOTS_DIR]]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}}"
furrow="${2:-${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow}"
shots="${3:-}"
. "$here/tests/support/studio-session.sh"
studio_session_begin
mkdir -p "$HOME/Videos"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc2=size=640x360:rate=25:duration=12 \
  -f lavfi -i "sine=frequency=330:sample_rate=48000:duration=12" -c:v libx264 -preset ultrafast -g 25 \
  -pix_fmt yuv420p -c:a aac -shortest "$docs/harbour-tour.mp4" < /dev/null
studio_session_start harbour grid
studio_session_window harbour-tour.mp4

# The newest state line of the sheet, and one of its fields.
state() { log | grep 'debug: clip sheet state: ' | tail -1; }
field() { state | tr ' ' '\n' | grep "^$1=" | head -1 | cut -d= -f2-; }
state_has() { state | grep -q "$1"; }
# Waits until the newest state line holds $1, at most $2 quarter seconds
# (120 unless given).
wait_state() { session_wait "$(( (${2:-120} + 3) / 4 ))" state_has "$1"; }

# Select the card; the drawer shows the preview with its Cut Clip tool.
studio_select harbour-tour.mp4
wait_place 'studio preview tool' 'Cut Clip' 8 || xdotool key ctrl+shift+p
wait_place 'studio preview tool' 'Cut Clip' 60 || fail "the preview shows no Cut Clip tool"
x_settle || fail "the application does not answer"
read -r tx ty <<< "$(place 'studio preview tool' 'Cut Clip')"
xdotool mousemove "$tx" "$ty" click 1
wait_state 'ready=1' || fail "the Cut Clip sheet did not load its preview ($(state))"
sheet="$(xdotool search --onlyvisible --name '^Cut Clip$' | head -1)"
[ -n "$sheet" ] || fail "no Cut Clip window"
x_focus "$sheet" || fail "the Cut Clip window did not take the focus"
shot 1-sheet
echo "ok: the Cut Clip sheet opens on the video with its preview ready"

# Space plays; the playhead moves; Space pauses.
xdotool key space
wait_state 'playing=1' 240 || fail "Space did not start the preview ($(state))"
t0="$(field time)"
moved_on() { awk -v a="$(field time)" -v b="$t0" 'BEGIN { exit !(a > b + 0.5) }'; }
session_wait 60 moved_on || fail "the playhead did not move while playing ($(state))"
shot 2-playing
xdotool key space
wait_state 'playing=0' 240 || fail "Space did not pause the preview ($(state))"
echo "ok: the preview plays and pauses (playhead from $t0 s to $(field time) s)"

# Drag the start handle a fifth of the way right and the end handle a
# little left of its place.
# Each step is handled before the next; the sheet writes its state line as
# its range changes, so after the last one the line holds the range.
drag() {  # $1 slider name, $2 target x
  local hx hy
  read -r hx hy <<< "$(place 'clip sheet' "$1")"
  xdotool mousemove "$hx" "$hy" mousedown 1
  x_settle || fail "the application does not answer"
  xdotool mousemove "$(( (hx + $2) / 2 ))" "$hy"
  x_settle || fail "the application does not answer"
  xdotool mousemove "$2" "$hy"
  x_settle || fail "the application does not answer"
  xdotool mouseup 1
  x_settle || fail "the application does not answer"
}
read -r sl _ <<< "$(place 'clip sheet' 'Start left')"
read -r sr _ <<< "$(place 'clip sheet' 'Start right')"
drag Start "$(( sl + (sr - sl) / 5 ))"
read -r ex _ <<< "$(place 'clip sheet' 'End')"
drag End "$(( ex - 12 ))"
start="$(field start)"; end="$(field end)"
awk -v s="$start" -v e="$end" 'BEGIN { exit !(s > 1 && e > s + 0.5 && e < 5) }' \
  || fail "the range did not follow the handles ($(state))"
shot 3-trimmed
echo "ok: the handles set the range $start s to $end s"

# Return saves; the sheet reports the file.
xdotool key Return
wait_state 'phase=success' 240 || fail "the clip was not saved ($(state))"
file="$(state | sed 's/.* file=//')"
shot 4-saved
[ -s "$file" ] || fail "no file at $file"
case "$file" in "$HOME/Videos/harbour-tour_clip_"*.mp4) ;; *) fail "unexpected file name $file" ;; esac
length="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")"
streams="$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$file" | sort | tr '\n' ' ')"
[ "$streams" = "audio video " ] || fail "unexpected streams in $file: $streams"
awk -v l="$length" -v s="$start" -v e="$end" 'BEGIN { d = l - (e - s); exit !(d > -0.15 && d < 0.15) }' \
  || fail "the file lasts $length s, the range $start s to $end s"
ls -a "$HOME/Videos" | grep -qv '^\.\{1,2\}$\|^harbour-tour_clip_' && fail "something else was left in Videos"
echo "ok: $(basename "$file") lasts $length s (range $start–$end s) with $streams"
echo "PASS"
