#!/usr/bin/env bash
# The media readers of the release build under valgrind's memcheck, which sees
# reads and writes inside FFmpeg, OpenCV and Tesseract (the sanitizer build
# cannot: those libraries are not instrumented). Builds the release
# furrow-verbs (only that program and the fields module it loads: the
# launcher and furrow-core run none of these verbs; ccache makes a rebuild
# cheap), then runs `furrow extract`, `furrow index`, `furrow filmstrip` and
# `furrow export-clip` on short videos of the sizes whose rows are not a
# multiple of the libraries' vector blocks: every odd width and height from 1
# to 33, and the 9:16 and 1:1 shapes export makes; among the videos indexed, a
# film with a spoken soundtrack (the speech tests' clip, as AAC at 44.1 kHz)
# whose sound the index decodes, resamples to 16 kHz and cuts into windows
# for the worker (which runs outside memcheck: the model's arithmetic is no
# library's). Any memcheck error fails the check.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed" >&2; exit 1; }

# `furrow` itself only hands the verb on by exec; the media verbs run in
# furrow-verbs, which memcheck runs directly.
TALLOWMERE_JOBS="${TALLOWMERE_JOBS:-4}" "$source_dir/scripts/build.sh" release furrow-verbs >/dev/null
furrow="$source_dir/build/release/helper/furrow-verbs"
[ -x "$furrow" ] || { echo "no release furrow-verbs at $furrow" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" FURROW_DETECTOR_MODEL=none QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$work/videos" "$work/out"

video() {  # video NAME WIDTH HEIGHT [SECONDS]
  local pixels=yuv420p
  if [ $(( $2 % 2 )) -ne 0 ] || [ $(( $3 % 2 )) -ne 0 ]; then pixels=yuv444p; fi
  ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=s=64x64:r=10:d=${4:-0.5},scale=$2:$3,setsar=1" \
    -c:v libx264 -preset ultrafast -pix_fmt "$pixels" "$work/videos/$1.mp4"
}
for width in $(seq 1 2 33); do video "odd-${width}x$(( 34 - width ))" "$width" $(( 34 - width )); done
video tall-202x360 202 360
video tall-300x360 300 360
video wide-360x300 360 300
video square-202x200 202 200
video thin-4000x3 4000 3
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=s=640x360:r=30:d=1" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/source-640x360.mp4"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "color=c=gray:s=64x64:r=5:d=5" \
  -i "$source_dir/tests/worker/data/spoken-clip.wav" -shortest -c:v libx264 -preset ultrafast -c:a aac -ar 44100 \
  "$work/videos/spoken.mp4"

failures=0
check() {  # check LABEL furrow-arguments...
  local label="$1"; shift
  # memcheck's own notes (a system call it does not know) are no errors; an
  # error makes it exit with 99.
  if ! valgrind --tool=memcheck --error-exitcode=99 --quiet --log-file="$work/$label.valgrind" \
      --suppressions="$here/release-media-valgrind.supp" \
      "$furrow" "$@" >"$work/$label.out" 2>"$work/$label.err"; then
    echo "memcheck: furrow $* failed" >&2
    cat "$work/$label.valgrind" "$work/$label.err" >&2
    failures=$((failures + 1))
  fi
}
check extract extract "$work/videos/tall-202x360.mp4" --frames-to "$work/out/frames"
check index index "$work/videos" --index "$work/index"
check filmstrip filmstrip "$work/videos/tall-202x360.mp4" --to "$work/out/strip" --count 3
check vertical export-clip "$work/source-640x360.mp4" --to "$work/out/vertical.mp4" --end 0.5 \
  --quality highQuality --framing vertical9x16
check square export-clip "$work/source-640x360.mp4" --to "$work/out/square.mp4" --end 0.5 \
  --quality highQuality --framing square1x1 --caption "Odd rows"
# The speech model is in the build tree when scripts/fetch-models.sh ran:
# then the spoken film's window was cut, and heard.
if [ -f "$source_dir/build/release/models/whisper-tiny/model.safetensors" ]; then
  grep -qF "done $work/videos/spoken.mp4 (1 frames, 1 sound windows" "$work/index.out" ||
    { echo "the index run did not hear $work/videos/spoken.mp4" >&2; failures=$((failures + 1)); }
fi
# The index read every video it was given.
for video in "$work"/videos/*.mp4; do
  grep -qF "done $video (" "$work/index.out" || { echo "the index run did not read $video" >&2; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "memcheck: no errors in furrow extract, index, filmstrip and export-clip over $(ls "$work/videos" | wc -l) videos"
