#!/usr/bin/env bash
# The preview column's media faces, light and dark, over clips that ffmpeg
# makes on the spot: a recording playing and a paused video card in the
# search panel and the browsing window's drawer, a video's still with its
# play button, and the preview window turned to page 7; written to the
# folder media/ of the pictures as media-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: media.sh OUTDIR}"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/previews/previews_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug previews_tests >/dev/null
fi
mkdir -p "$out/media"
TALLOWMERE_SHOTS="$out/media" TALLOWMERE_REDUCE_MOTION=1 ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$tests" \
  --gtest_filter='MediaShots.*' > /dev/null 2>&1
ls "$out/media" | sed 's|^|  media/|'
