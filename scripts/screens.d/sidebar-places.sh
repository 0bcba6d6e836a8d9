#!/usr/bin/env bash
# The sidebar's locations section (unreadable folders, a drop hovering) and
# tags section (All Tags open) drawn offscreen, light and dark; written to
# the folder sidebar/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/sidebar/sidebar_tests"
mkdir -p "$out/sidebar"
TALLOWMERE_SHOTS="$out/sidebar" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='SidebarLocationsShots.*:SidebarTagsShots.*' > /dev/null 2>&1
ls "$out/sidebar" | grep -E '^sidebar-(locations|tags)-' | sed 's|^|  sidebar/|'
# The whole window with a chosen folder that is gone and one whose drive is
# not plugged in, so the locations section shows its problem rows in place.
common=(-roots "[\"$demo/Documents\",\"$demo/Pictures\",\"$demo/Old Projects\",\"/media/${USER:-user}/Backup/Footage\"]" -onboarded YES)
shoot studio-window-places -debugWindow window "${common[@]}"
