#!/usr/bin/env bash
# The settings page's Shortcuts pane (the hot-key picker with a custom
# combination in force, and the reference list of keys), drawn offscreen in
# light and dark by the settings tests; written to the folder settings/ of
# the pictures. The Code, Screenshots and Privacy fragments run this one with
# their pane's name as the second argument.
set -euo pipefail
pane="${2:-shortcuts}"
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/settings/settings_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug settings_tests >/dev/null
fi
mkdir -p "$out/settings"
if ! TALLOWMERE_SHOTS="$out/settings" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter="PreferencePaneShots.${pane^}" \
    > "$work/pane-$pane.log" 2>&1; then
  echo "  the $pane pane's pictures test failed:" >&2
  grep -E "Failure|FAILED|ERROR|runtime error|Expected|Which is|Value of" "$work/pane-$pane.log" | head -20 >&2 || true
  tail -5 "$work/pane-$pane.log" >&2
  exit 1
fi
ls "$out/settings" | grep "^settings-$pane-\(light\|dark\|off-\)" | sed 's|^|  settings/|'
