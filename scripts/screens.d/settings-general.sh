#!/usr/bin/env bash
# The settings page's General pane built alone over empty stores, drawn
# offscreen in light and dark and written to the folder settings/ of the
# pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/settings/settings_tests"
mkdir -p "$out/settings"
TALLOWMERE_SHOTS="$out/settings" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='GeneralPanesShotsTest.General' > /dev/null 2>&1
ls "$out/settings" | grep -E '^settings-general[-.]' | sed 's|^|  settings/|'
