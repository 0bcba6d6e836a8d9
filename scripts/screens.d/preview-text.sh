#!/usr/bin/env bash
# Photographs the text side of the preview column, light and dark, into
# OUTDIR/preview-text/:
#  - drawer-text-<state>-<look>.png: the browsing window's right drawer drawn
#    offscreen for a passage (left to right and right to left), code lines,
#    a file gone since indexing and a picture with its palette;
#  - panel-text-<state>-<look>.png and window-text-<look>.png: the running
#    application under Xvfb with openbox over an index furrow built from a
#    generated folder, driven by xdotool: the panel's list with the preview
#    column of a long passage, of a right-to-left passage and of a file
#    deleted after indexing; the browsing window with a result selected and
#    its preview in the right drawer.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tests/support/x-session.sh"
out="$(realpath -m "${1:?usage: preview-text.sh OUTDIR}")/preview-text"
mkdir -p "$out"
build="${TALLOWMERE_BUILD:-$here/build/debug}"
app="${TALLOWMERE_APP:-$build/TallowmereApp/tallowmere}"
furrow="${TALLOWMERE_FURROW:-$build/helper/furrow}"
tests="$build/tests/studiowindow/studiowindow_tests"

TALLOWMERE_SHOTS="$out" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='DrawerPreviewText.*' > /dev/null 2>&1 \
  || echo "  the drawer pictures' test failed" >&2

# Under screens.sh the same name on every run (the pictures show its paths).

if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then work="$TMPDIR/tallowmere-preview-text"; rm -rf "$work"; mkdir -p "$work"

else work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-preview-text.XXXXXX")"; fi
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  rm -rf "$work" 2> /dev/null || { sleep 1; rm -rf "$work"; } || true
}
trap cleanup EXIT

mkdir -p "$work/docs" "$work/runtime" && chmod 700 "$work/runtime"
{
  printf 'Harbour committee, minutes of the spring meeting.\n\n'
  for n in 1 2 3; do
    printf 'The tide tables for the new season were checked against last year'"'"'s gauge readings, and the '
    printf 'dredging contractor reported on the outer basin. Item %s was carried over to the next meeting. ' "$n"
  done
  printf 'The committee agreed that the lighthouse on the north mole needs new lenses before the regatta, '
  printf 'and that the lighthouse keeper'"'"'s cottage be let again. '
  for n in 4 5 6 7 8; do
    printf 'Mrs. Ellery asked whether the slipway could stay open in the evenings; item %s stays open. ' "$n"
  done
  printf '\n'
} > "$work/docs/harbour-minutes.txt"
printf 'פרוטוקול ועדת הנמל: המגדלור (lighthouse) בקצה המזח יתוקן לפני העונה, והרציף ייסגר בערבים.\n' > "$work/docs/vaada.txt"
printf 'Budget for the lighthouse repairs, second draft.\n' > "$work/docs/lighthouse-budget.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null 2>&1
rm "$work/docs/lighthouse-budget.txt"   # gone since indexing

grab() {  # grab FILE: the whole screen
  ffmpeg -y -loglevel error -f x11grab -video_size 1440x900 -i "$DISPLAY" -frames:v 1 "$1" && echo "  preview-text/$(basename "$1")"
}

for look in light dark; do
  x_server_start 1440x900
  x_wm_start
  home="$work/home-$look"
  rm -rf "$work/index-$look" && cp -r "$work/index" "$work/index-$look"
  mkdir -p "$home"
  env HOME="$home" XDG_CONFIG_HOME="$work/config-$look" XDG_DATA_HOME="$work/data-$look" \
      XDG_CACHE_HOME="$work/cache-$look" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
      TALLOWMERE_SHOTS="$out" \
    dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- "$app" -defaultsSuite PreviewTextShots -roots "$work/docs" -onboarded YES \
      -indexDir "$work/index-$look" -appearanceMode "$look" -debugPreviewLog YES > "$work/app-$look.out" 2>&1 & pids+=($!)
  for _ in $(seq 150); do grep -q 'hotkey' "$work/index-$look/app.log" 2> /dev/null && break; sleep 0.2; done
  sleep 2

  # The panel: the list with its preview column.
  xdotool key ctrl+shift+space; sleep 1.5
  xdotool type --delay 60 lighthouse; sleep 3
  xdotool key ctrl+shift+2; sleep 1
  # The rows come best first; name each picture after the selected file.
  for step in 1 2; do
    sleep 2.5
    selected="$(grep -o 'preview passage of [^:]*' "$work/index-$look/app.log" | tail -1 | sed 's/preview passage of //; s/ (excerpt)//; s/[^A-Za-z0-9]/-/g')"
    grab "$out/panel-text-${selected:-$step}-$look.png"
    xdotool key Down
  done
  xdotool key Escape; sleep 1

  # The browsing window on the same search: the minutes' card clicked, the
  # right drawer opened on its preview.
  window="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1 || true)"
  if [ -n "$window" ]; then
    xdotool windowactivate --sync "$window" > /dev/null 2>&1 || true
    xdotool mousemove --window "$window" 500 27 click 1; xdotool key ctrl+a; xdotool type --delay 40 lighthouse; xdotool key Return
    sleep 3
    xdotool mousemove --window "$window" 424 234 click 1; sleep 1
    xdotool mousemove --window "$window" 1007 27 click 1; sleep 3
    grab "$out/window-text-$look.png"
  fi
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  pids=()
done
ls "$out" | grep -v '^panel-text\|^window-text' | sed 's|^|  preview-text/|'
