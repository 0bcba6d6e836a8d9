#!/usr/bin/env bash
# The Indexed Folders settings pane, light and dark: every folder readable
# with a drive offered (normal), a folder on a disconnected drive (missing)
# and a folder without read permission under its banner (unreadable); drawn
# offscreen by the settings tests and written to OUTDIR/settings-folders/.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/settings/settings_tests"
mkdir -p "$out/settings-folders"
TALLOWMERE_SHOTS="$out/settings-folders" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='FoldersPaneShots.*' > /dev/null 2>&1
ls "$out/settings-folders" | grep -E '^settings-folders-' | sed 's|^|  settings-folders/|'
