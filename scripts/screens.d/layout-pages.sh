#!/usr/bin/env bash
# The browsing window's pages as the layout check walks them: every page at
# 880x579, 1140x740 and 1440x900, light, switched live to dark, and started
# dark, over the demo folder; written to OUTDIR/layout-pages/ as
# <page>-<W>x<H>-<light|dark-live|dark>.png, with the check's findings of
# each run in findings-light.txt (light and live dark) and findings-dark.txt.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
mkdir -p "$out/layout-pages"
# The walk's states that need a clip and a screenshot ("drawer+playing",
# "momentStudio+clip", "drawer+screenshot") find them here.
mkdir -p "$demo/Videos" "$demo/Pictures/Screenshots"
[ -f "$demo/Videos/harbour.mp4" ] || ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=640x360:rate=25:duration=4" -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
  "$demo/Videos/harbour.mp4" < /dev/null
[ -f "$demo/Pictures/Screenshots/Screenshot 2026-03-02 at 10.41.23.png" ] || ffmpeg -hide_banner -loglevel error \
  -nostdin -y -f lavfi -i "testsrc2=size=640x400" -frames:v 1 \
  "$demo/Pictures/Screenshots/Screenshot 2026-03-02 at 10.41.23.png" < /dev/null
walk() {
  local name="$1"; shift
  env -i PATH="$PATH" HOME="$demo" USER="${USER:-user}" LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- \
    timeout 600 "$app" -defaultsSuite Screens -roots "[\"$demo/Documents\", \"$demo/Pictures\", \"$demo/Downloads\", \"$demo/Videos\"]" -onboarded YES \
    -debugLayoutCheck "${TALLOWMERE_LAYOUT_PAGES:-all}" -debugWindowIndexed YES -debugLayoutCheckPictures "$out/layout-pages" \
    -debugQuit YES "$@" > "$work/layout-$name.log" 2>&1 || true
  grep -o 'layout check: .*' "$work/layout-$name.log" | sed 's/^/  /' || echo "  the $name walk did not end; log:" >&2
  grep -o 'layout: .*' "$work/layout-$name.log" > "$out/layout-pages/findings-$name.txt" || true
}
walk light -appearanceMode light -debugLayoutCheckThemes light,dark-live
walk dark -appearanceMode dark
ls "$out/layout-pages" | sed 's|^|  layout-pages/|'
