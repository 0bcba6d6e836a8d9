#!/usr/bin/env bash
# Opening a video at a moment in the desktop's real media player, end to end
# under Xvfb: mpv is the default for MP4 through a desktop entry with the
# command line Debian's own entry uses, and a "tallowmere://open" link with
# a time opens the video there, the way "Open at <time>" of a video result
# does. The player must show a window of the file, and its command line
# must carry the moment (--start=) and the file's path after "--". A moment
# under a second opens the file at its start, without --start=.
# Every wait has a deadline; everything started is ended by the session.
# Usage: open-player-check.sh TALLOWMERE MPV
set -euo pipefail
app="$1"; mpv="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin open-player
fail() { echo "FAIL: $*"; echo "--- app.out"; tail -20 "$work/app.out" 2> /dev/null || true; exit 1; }

mkdir -p "$work/Riverside Clips" "$XDG_DATA_HOME/applications"
video="$work/Riverside Clips/heron-dawn.mp4"
# Long enough that the player still shows it when the check looks.
ffmpeg -loglevel error -nostdin -f lavfi -i testsrc=size=160x120:rate=5 -t 90 -pix_fmt yuv420p "$video" \
  || fail "ffmpeg could not write the fixture video"
printf '[Desktop Entry]\nType=Application\nName=mpv Media Player\nExec=%s --player-operation-mode=pseudo-gui -- %%U\nMimeType=video/mp4;\n' \
  "$mpv" > "$XDG_DATA_HOME/applications/test-mpv.desktop"
printf '[Default Applications]\nvideo/mp4=test-mpv.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"

x_server_start 1600x1000
export QT_QPA_PLATFORM=xcb
x_wm_start

# The player's command line, one argument a line, without its own name.
player_arguments() { tr '\0' '\n' < "/proc/$(xdotool getwindowpid "$1")/cmdline" | tail -n +2; }

# A second copy hands each link to the running one and ends.
mkdir -p "$work/index"
x_session_app -roots "$work/Riverside Clips" -onboarded YES -indexDir "$work/index"
open_link() {
  timeout 120 "$app" "tallowmere://open?path=$video&time=$1" >> "$work/app.out" 2>&1 \
    || fail "the link at $1 s did not reach the running copy ($?)"
}

open_link 42.5
player="$(x_window "heron-dawn\.mp4 - mpv" 60)" || fail "the media player showed no window for heron-dawn.mp4"
echo "ok: the player's window: $(xdotool getwindowname "$player")"
arguments="$(player_arguments "$player" | tr '\n' ' ')"
[ "$arguments" = "--player-operation-mode=pseudo-gui --start=42.5 -- $video " ] \
  || fail "the player was not told the moment and the file: $arguments"
echo "ok: the player was started with: $arguments"
kill "$(xdotool getwindowpid "$player")"
x_window_gone "heron-dawn\.mp4 - mpv" 60 || fail "the first player did not end"

open_link 0.4
player="$(x_window "heron-dawn\.mp4 - mpv" 60)" || fail "the link at 0.4 s showed no player"
arguments="$(player_arguments "$player" | tr '\n' ' ')"
case "$arguments" in
  *--start=*) fail "a moment under a second was handed on: $arguments" ;;
  *heron-dawn.mp4*) echo "ok: a moment under a second opens the file at its start: $arguments" ;;
  *) fail "the player was not given the file: $arguments" ;;
esac
echo "PASS"
