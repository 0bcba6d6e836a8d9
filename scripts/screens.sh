#!/usr/bin/env bash
# Photographs the application's windows: `scripts/screens.sh OUTDIR` builds
# the debug tree and runs every fragment scripts/screens.d/*.sh with OUTDIR.
# Each fragment starts the application once per window state under xvfb-run
# and dbus-run-session, with a private HOME and a small generated demo
# folder, driven by launch arguments (-debugWindow, -debugSnapshot, ...), and
# writes <window>-<state>-<light|dark>.png. Fragments use screens-lib.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 1 ]; then echo "usage: scripts/screens.sh OUTDIR" >&2; exit 2; fi
out="$(realpath -m "$1")"
mkdir -p "$out"
if [ -z "${TALLOWMERE_SCREENS_NO_BUILD:-}" ]; then
  # The result programs draw the result area and its menus; settings_tests
  # draws the settings panes.
  "$here/scripts/build.sh" debug tallowmere furrow studiowindow_tests onboarding_tests canvas_tests sidebar_tests results_tests resultmenus_tests settings_tests
fi
status=0
for fragment in "$here"/scripts/screens.d/*.sh; do
  [ -e "$fragment" ] || continue
  echo "screens: $(basename "$fragment")"
  bash "$fragment" "$out" || { echo "screens: $(basename "$fragment") failed" >&2; status=1; }
done
ls -1 "$out"/*.png 2>/dev/null | sed "s|^$out/|  |" || true
exit $status
