#!/usr/bin/env bash
# Photographs the development run's panel scenario, light and dark: the
# panel after "-debugQuery red" with the kite selected, and the preview
# window it opens with "-debugQuickLook YES":
# scripts/screens.d/panel-search.sh OUTDIR writes panel-search-<light|dark>.png
# and panel-search-<light|dark>-quicklook.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: panel-search.sh OUTDIR}"
mkdir -p "$out"
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="$here/build/debug/helper/furrow"
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then work="$TMPDIR/tallowmere-panel-search"; rm -rf "$work"; mkdir -p "$work"
else work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-panel-search.XXXXXX")"; fi
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/runtime" && chmod 700 "$work/runtime"
printf 'The red barn stands by the river.\n' > "$work/docs/red-barn.txt"
printf 'A red kite circled over the field.\n' > "$work/docs/red-kite.txt"
printf 'Red sky at night: notes from the harbour.\n' > "$work/docs/harbour-notes.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

for mode in light dark; do
  rm -rf "$work/index-$mode" && cp -r "$work/index" "$work/index-$mode"
  target="$out/panel-search-$mode.png"
  rm -f "$target" "$out/panel-search-$mode-quicklook.png"
  env -i PATH="$PATH" HOME="$work/home-$mode" USER="${USER:-user}" LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$work/config-$mode" XDG_DATA_HOME="$work/data-$mode" XDG_CACHE_HOME="$work/cache-$mode" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- \
    timeout 120 "$app" -defaultsSuite PanelSearchShots -roots "$work/docs" -onboarded YES -indexDir "$work/index-$mode" \
      -appearanceMode "$mode" -debugQuery red -debugSelect kite -debugQuickLook YES -debugSnapshot "$target" -debugQuit YES \
    > "$work/app-$mode.out" 2>&1 || true
  for picture in "$target" "$out/panel-search-$mode-quicklook.png"; do
    if [ -s "$picture" ]; then echo "  $(basename "$picture")"
    else echo "  $(basename "$picture") was not written; log:" >&2; tail -20 "$work/index-$mode/app.log" >&2 || true; fi
  done
done
