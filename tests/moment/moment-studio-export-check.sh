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
  -debugStudioLog YES -debugWindow window -debugNavSection studio > "$work/app.out" 2>&1 & session_track_app $!
log() { cat "$work/index/app.log" 2> /dev/null || true; }
# Photographs the screen as "$out/$1.png" when OUTDIR was given.
shot() {
  [ -n "$out" ] || return 0
    ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1280x900 -i "$DISPLAY" -frames:v 1 \
    "$out/$1.png" < /dev/null || true
}
fail() { shot failure; echo "FAIL: $*" >&2; log | tail -20 >&2; tail -20 "$work/app.out" >&2; exit 1; }
win=""
for _ in $(seq 300); do win="$(xdotool search --onlyvisible --name '^Tallow Studio$' 2> /dev/null | head -1 || true)"; [ -n "$win" ] && break; sleep 0.2; done
[ -n "$win" ] || fail "the browsing window did not open"
sleep 1.5
keys() { xdotool windowactivate --sync "$win" 2> /dev/null || true; xdotool key --window "$win" "$@"; }
# The open dialog's window, once it is shown.
dialog() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 || true; }
stage() {
  local d=""
  keys ctrl+o
  for _ in $(seq 240); do d="$(dialog 'Moment Studio')"; [ -n "$d" ] && break; sleep 0.25; done
  [ -n "$d" ] || fail "Ctrl+O opened no dialog"
  sleep 0.5
  xdotool type --delay 20 "$1"
  xdotool key Return
}
stage "$media/harbour.mp4"
for _ in $(seq 240); do log | grep -q "moment studio: 1 clips staged" && break; sleep 0.25; done
log | grep -q "moment studio: 1 clips staged" || fail "the first clip was not staged"
sleep 2   # the player loads the clip

# The length in seconds of a media file (ffprobe), to one decimal.
length() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1" | awk '{printf "%.1f", $1}'; }

# 0. One clip, Ctrl+Shift+S: the save panel opens once its proposed name is
#    found; a typed file name there gets the clip.
keys ctrl+shift+s
d=""
for _ in $(seq 240); do d="$(dialog 'Save As')"; [ -n "$d" ] && break; sleep 0.25; done
[ -n "$d" ] || fail "Ctrl+Shift+S with one clip opened no save panel"
sleep 0.5
shot moment-studio-export-e2e-save-panel
xdotool key ctrl+a
xdotool type --delay 20 "$picked/Single take.mp4"
xdotool key Return
# The finished file takes its name in one rename.
for _ in $(seq 240); do [ -s "$picked/Single take.mp4" ] && break; sleep 0.25; done
[ -s "$picked/Single take.mp4" ] || fail "Save As wrote no \"Single take.mp4\" into $picked ($(ls "$picked" | tr '\n' ' '))"
sleep 1
awk -v a="$(length "$picked/Single take.mp4")" 'BEGIN { exit !(a >= 2.8 && a <= 3.2) }' \
  || fail "Single take.mp4 lasts $(length "$picked/Single take.mp4") s, not 3"
echo "ok: Save As with one clip wrote the file named in the save panel"
sleep 5   # the export toast goes

stage "$media/bridge.mp4"
for _ in $(seq 240); do log | grep -q "moment studio: 2 clips staged" && break; sleep 0.25; done
log | grep -q "moment studio: 2 clips staged" || fail "the clips were not staged"
sleep 2   # the player loads the first clip
# Waits until $1 holds $2 files named *_clip_*.
wait_clips() { for _ in $(seq 240); do [ "$(find "$1" -maxdepth 1 -name '*_clip_*' | wc -l)" -ge "$2" ] && return 0; sleep 0.25; done; return 1; }
check_clips() {
  local folder="$1" h b
  h="$(find "$folder" -maxdepth 1 -name 'harbour_clip_*.mp4' | head -1)"
  b="$(find "$folder" -maxdepth 1 -name 'bridge_clip_*.mp4' | head -1)"
  [ -n "$h" ] && [ -n "$b" ] || fail "$folder holds $(ls "$folder" | tr '\n' ' ')"
  awk -v a="$(length "$h")" 'BEGIN { exit !(a >= 2.8 && a <= 3.2) }' || fail "$h lasts $(length "$h") s, not 3"
  awk -v a="$(length "$b")" 'BEGIN { exit !(a >= 1.8 && a <= 2.2) }' || fail "$b lasts $(length "$b") s, not 2"
}

# 1. Ctrl+E: one file per clip into the export folder.
keys ctrl+e
wait_clips "$videos" 2 || fail "Ctrl+E exported nothing into $videos"
sleep 1
check_clips "$videos"
echo "ok: Ctrl+E wrote two clips into the export folder"

# 2. Ctrl+Shift+S: the folder panel, then the same two clips there.
sleep 5   # the export toast goes
keys ctrl+shift+s
sleep 1.5
shot moment-studio-export-e2e-panel
xdotool type --delay 20 "$picked"
xdotool key Return
wait_clips "$picked" 2 || fail "Save As wrote nothing into the chosen folder"
sleep 1
check_clips "$picked"
[ "$(find "$videos" -maxdepth 1 -name '*_clip_*' | wc -l)" -eq 2 ] || fail "the export folder changed"
echo "ok: Save As wrote two clips into the chosen folder"

# 3. Ctrl+Alt+G: the GIF of the active clip on the clipboard.
sleep 1
keys ctrl+alt+g
gif=""
for _ in $(seq 120); do
  if command -v xclip > /dev/null && xclip -selection clipboard -t TARGETS -o 2> /dev/null | grep -q 'image/gif'; then gif=yes; break; fi
  sleep 0.25
done
if command -v xclip > /dev/null; then
  [ -n "$gif" ] || fail "the clipboard holds no image/gif"
  echo "ok: Ctrl+Alt+G put an animated GIF on the clipboard"
fi
shot moment-studio-export-e2e
after="$(cd "$media" && find . -type f -printf '%p %s %T@\n' | sort)"
[ "$before" = "$after" ] || fail "the source folder changed"
echo "moment studio export end-to-end: passed"
