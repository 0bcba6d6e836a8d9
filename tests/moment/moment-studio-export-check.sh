#!/usr/bin/env bash
# End-to-end check of the moment studio's export side under Xvfb and openbox,
# driven by xdotool on a real index that furrow built from a fixture folder:
# the studio opens on its own section, Ctrl+O stages a clip, Ctrl+Shift+S
# opens the save panel and the clip goes to the file named there, Ctrl+O
# stages a second clip, Ctrl+E exports them one file each into the export
# folder (the user's Videos folder), Ctrl+Shift+S asks for a folder ("Export
# Here") and exports them there, Ctrl+Alt+G makes an animated GIF of the
# active clip and puts it on the clipboard. Checked on disk with ffprobe: the
# single clip's file and two clips of the sources' lengths in each folder,
# the sources unchanged, nothing replaced; and the clipboard holds image/gif
# (when xclip is there to ask).
# Usage: moment-studio-export-check.sh TALLOWMERE FURROW [OUTDIR]; with OUTDIR
# it also photographs the folder panel and the end. Exit status 0 when every
# check holds.
set -euo pipefail
app="${1:?usage: moment-studio-export-check.sh TALLOWMERE FURROW [OUTDIR]}"
furrow="${2:?usage: moment-studio-export-check.sh TALLOWMERE FURROW [OUTDIR]}"
out="${3:-}"
. "$(dirname "$0")/../support/x-session.sh"  # session_begin, x_server_start, x_wm_start
session_begin moment-export
session_bus_start
home="$work/home"; media="$home/Footage"; videos="$home/Videos"; picked="$work/Picked exports"
mkdir -p "$media" "$videos" "$picked"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=3" \
  -f lavfi -i "sine=frequency=440:duration=3" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest \
  "$media/harbour.mp4"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "smptebars=size=640x360:rate=25:duration=2" \
  -f lavfi -i "sine=frequency=330:duration=2" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest \
  "$media/bridge.mp4"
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
# Photographs the screen as "$out/$1.png" when OUTDIR was given.
shot() {
  [ -n "$out" ] || return 0
    ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1280x900 -i "$DISPLAY" -frames:v 1 \
    "$out/$1.png" < /dev/null || true
}
fail() { shot failure; echo "FAIL: $*" >&2; log | tail -20 >&2; tail -20 "$work/app.out" >&2; exit 1; }
win="$(x_window 'Tallow Studio' 75)" || fail "the browsing window did not open"
x_focus "$win" || fail "the browsing window did not take the focus"
keys() { x_focus "$win" > /dev/null 2>&1 || true; xdotool key --window "$win" "$@"; }
# The panel a key opened over the window: the active window once it is
# another, focused and settled.
other_active() { local w; w="$(xdotool getactivewindow 2> /dev/null)" && [ -n "$w" ] && [ "$w" != "$win" ] && echo "$w"; }
panel() {
  local d
  session_wait 60 other_active > /dev/null || return 1
  d="$(other_active)" || return 1
  x_focus "$d" > /dev/null || return 1
  echo "$d"
}
# Waits for the log line $2 after the mark $1 (session_log_mark).
wait_line() { session_wait 60 session_log_after_has "$1" "$2"; }
# Stages file $1 as clip number $2 through Ctrl+O's dialog; then the active
# clip's player has read its file.
stage() {
  local at line
  at="$(session_log_mark)"
  keys ctrl+o
  panel > /dev/null || fail "Ctrl+O opened no dialog"
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_line "$at" "moment studio: $2 clips staged" || fail "clip $2 was not staged"
  line="$(session_log_after "$at" | grep "moment studio: $2 clips staged" | tail -1)"
  case "$line" in
    *"player ready") ;;
    *"player loading") wait_line "$at" "moment studio: player ready" || fail "the player did not read clip $2" ;;
    *) fail "the active clip has no player ($line)" ;;
  esac
}
# Waits until the export that began after the mark $1 has finished and a
# new one is taken.
export_done() { wait_line "$1" "moment studio: export finished" || fail "the export did not finish"; }
stage "$media/harbour.mp4" 1

# The length in seconds of a media file (ffprobe), to one decimal.
length() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1" | awk '{printf "%.1f", $1}'; }

# 0. One clip, Ctrl+Shift+S: the save panel opens once its proposed name is
#    found; a typed file name there gets the clip.
at="$(session_log_mark)"
keys ctrl+shift+s
d="$(x_window 'Save As' 60)" || fail "Ctrl+Shift+S with one clip opened no save panel"
x_focus "$d" || fail "the save panel did not take the focus"
shot moment-studio-export-e2e-save-panel
xdotool key ctrl+a
xdotool type --delay 20 "$picked/Single take.mp4"
xdotool key Return
# The finished file takes its name in one rename.
session_wait 60 test -s "$picked/Single take.mp4" || fail "Save As wrote no \"Single take.mp4\" into $picked ($(ls "$picked" | tr '\n' ' '))"
awk -v a="$(length "$picked/Single take.mp4")" 'BEGIN { exit !(a >= 2.8 && a <= 3.2) }' \
  || fail "Single take.mp4 lasts $(length "$picked/Single take.mp4") s, not 3"
echo "ok: Save As with one clip wrote the file named in the save panel"
export_done "$at"

stage "$media/bridge.mp4" 2
# Waits until $1 holds $2 files named *_clip_*.
holds_clips() { [ "$(find "$1" -maxdepth 1 -name '*_clip_*' | wc -l)" -ge "$2" ]; }
wait_clips() { session_wait 60 holds_clips "$1" "$2"; }
check_clips() {
  local folder="$1" h b
  h="$(find "$folder" -maxdepth 1 -name 'harbour_clip_*.mp4' | head -1)"
  b="$(find "$folder" -maxdepth 1 -name 'bridge_clip_*.mp4' | head -1)"
  [ -n "$h" ] && [ -n "$b" ] || fail "$folder holds $(ls "$folder" | tr '\n' ' ')"
  awk -v a="$(length "$h")" 'BEGIN { exit !(a >= 2.8 && a <= 3.2) }' || fail "$h lasts $(length "$h") s, not 3"
  awk -v a="$(length "$b")" 'BEGIN { exit !(a >= 1.8 && a <= 2.2) }' || fail "$b lasts $(length "$b") s, not 2"
}

# 1. Ctrl+E: one file per clip into the export folder.
at="$(session_log_mark)"
keys ctrl+e
wait_clips "$videos" 2 || fail "Ctrl+E exported nothing into $videos"
check_clips "$videos"
echo "ok: Ctrl+E wrote two clips into the export folder"

# 2. Ctrl+Shift+S: the folder panel, then the same two clips there.
export_done "$at"
at="$(session_log_mark)"
keys ctrl+shift+s
panel > /dev/null || fail "Ctrl+Shift+S with two clips opened no folder panel"
shot moment-studio-export-e2e-panel
xdotool type --delay 20 "$picked"
xdotool key Return
wait_clips "$picked" 2 || fail "Save As wrote nothing into the chosen folder"
check_clips "$picked"
[ "$(find "$videos" -maxdepth 1 -name '*_clip_*' | wc -l)" -eq 2 ] || fail "the export folder changed"
echo "ok: Save As wrote two clips into the chosen folder"

# 3. Ctrl+Alt+G: the GIF of the active clip on the clipboard.
export_done "$at"
keys ctrl+alt+g
clipboard_gif() { xclip -selection clipboard -t TARGETS -o 2> /dev/null | grep -q 'image/gif'; }
if command -v xclip > /dev/null; then
  session_wait 30 clipboard_gif || fail "the clipboard holds no image/gif"
  echo "ok: Ctrl+Alt+G put an animated GIF on the clipboard"
fi
shot moment-studio-export-e2e
after="$(cd "$media" && find . -type f -printf '%p %s %T@\n' | sort)"
[ "$before" = "$after" ] || fail "the source folder changed"
echo "moment studio export end-to-end: passed"
