#!/usr/bin/env bash
# The settings page and its building blocks, light and dark: the tabs with
# the attention and shield badges (settings-tabs), the "ocr" results with
# the second highlighted (settings-search), the revealed entry's tab
# (settings-revealed), every block with one row tinted (settings-blocks),
# all drawn offscreen by the settings tests; then the running application
# opened on the privacy tab (settings-app). Written to OUTDIR/settings/.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/settings/settings_tests"
mkdir -p "$out/settings"
TALLOWMERE_SHOTS="$out/settings" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='SettingsShotsTest.*' > /dev/null 2>&1
ls "$out/settings" | grep -E '^settings-' | sed 's|^|  settings/|'
out="$out/settings"
# Opened once the demo folder is indexed, so the sidebar shows no crawl.
shoot settings-app -roots "$demo/Documents" -onboarded YES -debugWindowIndexed YES -debugWindow settings:privacy
