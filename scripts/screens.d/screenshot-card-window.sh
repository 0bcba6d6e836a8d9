#!/usr/bin/env bash
# Checks a real floating screenshot card under a window manager: its
# geometry (326x196 in the bottom-right corner of a 1440x900 screen), that it
# is kept above other windows and on every desktop, and that showing it took
# no focus. scripts/screens.d/screenshot-card-window.sh OUTDIR writes
# screenshot-card-window.txt (and, where ImageMagick is installed, a picture of the screen).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: screenshot-card-window.sh OUTDIR}"
mkdir -p "$out"
shots="$here/build/debug/gallery/tallowmere-screenshot-card-shots"
if [ ! -x "$shots" ]; then
  "$here/scripts/build.sh" debug tallowmere-screenshot-card-shots >/dev/null
fi
# Under screens.sh the same name on every run (the pictures show its paths).
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then scratch="$TMPDIR/screenshot-card-window"; rm -rf "$scratch"; mkdir -p "$scratch"
else scratch="$(mktemp -d "${TMPDIR:-/tmp}/screenshot-card-window.XXXXXX")"; fi
trap 'rm -rf "$scratch"' EXIT
cat > "$scratch/check.sh" <<'INNER'
set -euo pipefail
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
xdotool mousemove 700 450
focus_before="$(xdotool getwindowfocus)"
"$SHOTS" --hold 8 &
card=$!
for _ in $(seq 1 40); do
  window="$(xdotool search --name '^Screenshot$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.25
done
sleep 1
{
  echo "window: $window"
  xdotool getwindowgeometry "$window"
  xprop -id "$window" _NET_WM_STATE _NET_WM_DESKTOP
  echo "focus before: $focus_before after: $(xdotool getwindowfocus)"
} > "$OUT/screenshot-card-window.txt"
import -window root "$OUT/screenshot-card-window.png" 2>/dev/null || true
wait "$card"
kill "$wm" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 TALLOWMERE_SHOTS="$out" SHOTS="$shots" OUT="$out" \
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" bash "$scratch/check.sh"
cat "$out/screenshot-card-window.txt"
report="$out/screenshot-card-window.txt"
grep -q "Position: 1096,686" "$report" && grep -q "Geometry: 326x196" "$report" \
  && grep -q "_NET_WM_STATE_ABOVE" "$report" && grep -q "_NET_WM_DESKTOP(CARDINAL) = 4294967295" "$report" \
  && awk '/^focus before:/ { exit !($3 == $5) }' "$report" \
  || { echo "screenshot-card-window: the card window is not as it should be" >&2; exit 1; }
