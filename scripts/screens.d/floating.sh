#!/usr/bin/env bash
# Photographs the floating reference panel (a pinned document, picture,
# PDF page and code, a paused video, the cloaked video and picture, a
# playing sound and a panel minimised to its pill), light and dark:
# scripts/screens.d/floating.sh OUTDIR writes floating-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: floating.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-floating-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-floating-shots >/dev/null
fi
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then clip="$TMPDIR/floating-shots"; rm -rf "$clip"; mkdir -p "$clip"
else clip="$(mktemp -d "${TMPDIR:-/tmp}/floating-shots.XXXXXX")"; fi
trap 'rm -rf "$clip"' EXIT
# A two-minute test clip, so the video can start at its 1:23 match.
if command -v ffmpeg > /dev/null && ffmpeg -loglevel error -f lavfi -i "testsrc2=size=640x360:rate=5:duration=120" \
     -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$clip/clip.mp4"; then
  export FLOATING_SHOTS_VIDEO="$clip/clip.mp4"
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer ASAN_OPTIONS=detect_leaks=0 TALLOWMERE_SHOTS="$out" "$shots" "$out"
