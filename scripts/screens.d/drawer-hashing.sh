#!/usr/bin/env bash
# The file information drawer's tags, provenance and file-system cards over
# its footer, drawn offscreen in light and dark: before "Calculate", while
# hashing, with the checksum shown, and in a narrow column with the compact
# footer; written to the folder drawer-hashing/ of the pictures as
# drawer-hashing-<state>-<light|dark>.png.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/files/files_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug files_tests >/dev/null
fi
mkdir -p "$out/drawer-hashing"
TALLOWMERE_SHOTS="$out/drawer-hashing" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='DrawerHashingShots.*' > /dev/null 2>&1
ls "$out/drawer-hashing" | sed 's|^|  drawer-hashing/|'
