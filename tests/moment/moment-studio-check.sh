#!/usr/bin/env bash
# End-to-end check of the moment studio under Xvfb and openbox, driven by
# xdotool on a real index that furrow built from a fixture folder: the
# studio opens on its own section, Ctrl+O opens the open dialog, a typed path
# stages a clip, a second pass stages the other, Right steps a frame, I and O
# set the in and out points, Space plays; the log must show both clips staged
# and the fixture folder must be unchanged afterwards (staging copies nothing).
# Usage: moment-studio-check.sh TALLOWMERE FURROW [OUTDIR]; with OUTDIR it also
# writes moment-studio-e2e.png there. Exit status 0 when every check holds.
set -euo pipefail
app="${1:?usage: moment-studio-check.sh TALLOWMERE FURROW [OUTDIR]}"
furrow="${2:?usage: moment-studio-check.sh TALLOWMERE FURROW [OUTDIR]}"
out="${3:-}"
. "$(dirname "$0")/../support/x-session.sh"  # session_begin, x_server_start, x_wm_start
session_begin moment-studio
session_bus_start
home="$work/home"; media="$home/Videos"
mkdir -p "$media"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=6" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$media/harbour.mp4"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "smptebars=size=640x360:rate=25:duration=4" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$media/bridge.mp4"
before="$(cd "$media" && find . -type f -printf '%p %s %T@\n' | sort)"
export HOME="$home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0
"$furrow" index "$media" --index "$work/index" > /dev/null 2>&1 || true
# A display of our own, chosen by the server.
x_server_start 1280x900
x_wm_start
"$app" -defaultsSuite E2E -roots "[\"$media\"]" -onboarded YES -indexDir "$work/index" \
  -debugStudioLog YES -debugSettle YES -debugWindow window -debugNavSection studio > "$work/app.out" 2>&1 & session_track_app $!
log() { cat "$work/index/app.log" 2> /dev/null || true; }
win="$(x_window 'Tallow Studio' 60)" || { echo "the browsing window did not open" >&2; tail -20 "$work/app.out" >&2; exit 1; }
x_focus "$win" || exit 1
# Ctrl+O, then the path typed into the open dialog once it is shown and
# holds the focus (keys typed before it are lost); then the clip is staged.
stage() {
  local d at
  at="$(session_log_mark)"
  x_focus "$win" || exit 1
  xdotool key --window "$win" ctrl+o
  d="$(x_window '.*Moment Studio.*' 60)" || { echo "Ctrl+O opened no dialog" >&2; log | tail -20 >&2; exit 1; }
  x_focus "$d" || exit 1
  xdotool type --delay 20 "$1"
  xdotool key Return
  session_wait_log_after 60 "$at" "moment studio: $2 clips staged" || { echo "clip $2 was not staged" >&2; log | tail -20 >&2; exit 1; }
  staged_at="$at"
}
stage "$media/harbour.mp4" 1
stage "$media/bridge.mp4" 2
# The active clip's player has read its file: the staged line says so, or a
# line after it.
case "$(session_log_after "$staged_at" | grep 'moment studio: 2 clips staged' | tail -1)" in
  *"player ready") ;;
  *"player loading") session_wait_log_after 60 "$staged_at" 'moment studio: player ready' ||
    { echo "the player did not read the active clip" >&2; exit 1; } ;;
  *) echo "the active clip has no player" >&2; exit 1 ;;
esac
x_focus "$win" || exit 1
at="$(session_log_mark)"
xdotool mousemove --window "$win" 500 330 click 1   # the stage: play
session_wait_log_after 60 "$at" 'moment studio: player playing' || { echo "a click on the stage did not play" >&2; exit 1; }
at="$(session_log_mark)"
xdotool mousemove --window "$win" 500 330 click 1   # and pause
session_wait_log_after 60 "$at" 'moment studio: player paused' || { echo "a second click did not pause" >&2; exit 1; }
xdotool key --window "$win" Right Right i
x_settle || exit 1
if [ -n "$out" ]; then
  mkdir -p "$out"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1280x900 -i "$DISPLAY" -frames:v 1 \
    "$out/moment-studio-e2e.png" < /dev/null || true
fi
status=0
log | grep -q "moment studio: 1 clips staged, active 0" || { echo "the first clip was not staged" >&2; status=1; }
log | grep -q "moment studio: 2 clips staged, active 0" || { echo "the second clip was not staged" >&2; status=1; }
after="$(cd "$media" && find . -type f -printf '%p %s %T@\n' | sort)"
[ "$before" = "$after" ] || { echo "the fixture folder changed" >&2; status=1; }
[ $status -eq 0 ] && echo "moment studio end-to-end: passed" || { log | tail -20 >&2; }
exit $status
