#!/usr/bin/env bash
# The file information drawer over a photograph with camera data (a JPEG
# with Exif written by the test, and a recorded download address): identity,
# tags, media, camera, origin and file-system cards with the footer, drawn
# offscreen in light and dark and written to the folder drawer/ of the
# pictures as drawer-photo-<light|dark>.png.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/files/files_tests"
mkdir -p "$out/drawer"
TALLOWMERE_SHOTS="$out/drawer" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='FileInfoDrawerShots.*' > /dev/null 2>&1
ls "$out/drawer" | grep -E '^drawer-photo-' | sed 's|^|  drawer/|'
