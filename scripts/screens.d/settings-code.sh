#!/usr/bin/env bash
# The Code pane of the settings page: three code folders (one on a drive
# that is not connected) and the editor menu, drawn offscreen in light and dark by the
# settings tests; written to the folder settings/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/settings/settings_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug settings_tests >/dev/null
fi
mkdir -p "$out/settings"
TALLOWMERE_SHOTS="$out/settings" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='PreferencePaneShots.Code' > /dev/null 2>&1
ls "$out/settings" | grep '^settings-code' | sed 's|^|  settings/|'
