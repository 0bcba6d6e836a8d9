#!/usr/bin/env bash
# End-to-end check of the contact sheet export as a user does it: the real
# application on a folder indexed by furrow, under Xvfb and openbox, driven by
# xdotool: search for "harbour" in the browsing window, press Ctrl+Shift+E,
# type the file's path into the save dialog, and check the PDF on disk
# (its page count and size through pdfinfo). Prints "ok" and exits 0 on success.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tests/support/x-session.sh"  # session_begin, x_server_start, x_wm_start
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow"
session_begin e2e
session_bus_start
demo="$work/home"
mkdir -p "$demo/Documents"
for n in 1 2 3 4 5 6 7; do printf 'Harbour survey note %s: the quay, the pier and the lighthouse.\n' "$n" > "$demo/Documents/harbour-$n.txt"; done
"$furrow" index "$demo/Documents" --index "$work/index" > "$work/index.out" 2>&1 || { echo "furrow index failed" >&2; tail -5 "$work/index.out" >&2; exit 1; }
target="$work/out/Harbour Sheet.pdf"
mkdir -p "$work/out"
(
  export HOME="$demo" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
  pids=()
  trap session_stop_all EXIT
  # The first free display unless one is named: checks may run side by side.
  x_server_start 1280x900 "${TALLOWMERE_E2E_DISPLAY:-}"
  x_wm_start
  "$app" -defaultsSuite E2E -roots "$demo/Documents" -onboarded YES -indexDir "$work/index" \
    -debugStudioLog YES -debugSettle YES > "$work/app.out" 2>&1 & session_track_app $!
  win="$(x_window 'Tallow Studio' 60)" || { echo "no browsing window" >&2; exit 1; }
  x_focus "$win"
  xdotool key --window "$win" ctrl+f
  x_settle
  at="$(session_log_mark)"
  xdotool type --delay 40 harbour
  x_settle
  xdotool key Return
  # The export takes the rows the window shows: wait until the search for
  # the whole word (the lines count its characters) has answered and drawn them.
  session_wait_log_after 90 "$at" 'window: \[query: 7 chars\]: [1-9][0-9]* results' ||
    { echo "the search found nothing" >&2; tail -20 "$work/app.out" >&2; exit 1; }
  session_wait_log_after 60 "$at" 'window: \[query: 7 chars\]: final rows drawn' || true
  x_settle
  xdotool key ctrl+shift+e
  dialog="$(x_window '.*Export Contact Sheet.*' 90)" || { echo "no save dialog" >&2; tail -20 "$work/app.out" >&2; exit 1; }
  x_focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$target"
  xdotool key Return
  session_wait 60 test -s "$target" || true
)
[ -s "$target" ] || { echo "the contact sheet was not written" >&2; exit 1; }
pages="$(pdfinfo "$target" | awk '/^Pages:/ {print $2}')"
size="$(pdfinfo "$target" | awk '/^Page size:/ {print $3 "x" $5}')"
[ "$pages" = 2 ] && [ "$size" = "612x792" ] || { echo "unexpected sheet: $pages pages, $size" >&2; exit 1; }
ls "$work/out" | grep -q '^\.' && { echo "a temporary file was left behind" >&2; exit 1; }
echo ok
