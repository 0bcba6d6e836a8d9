#!/usr/bin/env bash
# The application left to follow the desktop ("system" appearance) on a dark
# and on a light desktop: a stand-in settings portal on the private session
# bus answers the colour scheme, and the result context menu is photographed
# open over the window with the whole screen, so the picture shows whether
# menus match the window. Writes desktop-menu-<dark|light>.png.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
portal="$here/scripts/screens.d/settings-portal.py"
# Debian's D-Bus bindings are for the system's Python.
python=/usr/bin/python3; [ -x "$python" ] || python=python3

for scheme in dark light; do
  number=1; [ "$scheme" = light ] && number=2
  target="$out/desktop-menu-$scheme.png"
  rm -f "$target"
  ready="$work/portal-$scheme.ready"
  env -i PATH="$PATH" HOME="$demo" USER="${USER:-user}" LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- bash -c '
      "$7" "$1" "$2" "$3" & portal=$!
      for _ in $(seq 100); do [ -e "$3" ] && break; sleep 0.1; done
      timeout 60 "$4" -defaultsSuite Screens -appearanceMode system -onboarded YES \
        -roots "[\"$5/Documents\"]" -debugWindow menu -debugSnapshot "$6" -debugQuit YES
      status=$?; kill $portal 2>/dev/null; exit $status' \
      _ "$portal" "$number" "$ready" "$app" "$demo" "$target" "$python" > "$work/desktop-menu-$scheme.log" 2>&1 || true
  if [ -s "$target" ]; then echo "  desktop-menu-$scheme.png"
  else echo "  desktop-menu-$scheme.png was not written; log:" >&2; tail -20 "$work/desktop-menu-$scheme.log" >&2; fi
done
