#!/usr/bin/env bash
# The Shortcuts pane of the settings page: the hot-key picker with a custom
# combination in force and the reference list of keys, drawn offscreen in light and dark by the
# settings tests; written to the folder settings/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/settings/settings_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug settings_tests >/dev/null
fi
mkdir -p "$out/settings"
TALLOWMERE_SHOTS="$out/settings" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='PreferencePaneShots.Shortcuts' > /dev/null 2>&1
ls "$out/settings" | grep '^settings-shortcuts' | sed 's|^|  settings/|'
