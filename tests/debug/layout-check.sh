#!/usr/bin/env bash
# The layout check over every page of the browsing window, end to end under
# Xvfb: over a small index the real furrow built, "-debugLayoutCheck all"
# walks the pages at 880x579, 1140x740 and 1440x900, first light, then
# switched live to dark; a second run starts dark. The walk mostly waits for
# each page to come to rest, so it goes in three processes side by side: the
# light-then-dark walk in two shares of the pages ("-debugLayoutCheckPart"),
# and the dark start. Each finding the application logs ("layout: <page>
# <size> <theme>: ...") fails the check unless a line of the allow-list
# (fixed text, "#" starts a note) names it.
# Usage: layout-check.sh TALLOWMERE FURROW ALLOW_LIST
set -euo pipefail
app="$1"; furrow="$2"; allowed="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin layout-check
walks=(light-1 light-2 dark)
fail() {
  echo "FAIL: $*"
  for name in "${walks[@]}"; do echo "--- $name: app.log"; tail -40 "$work/$name/index/app.log" 2> /dev/null || true; done
  exit 1
}

# A home with a little of everything the pages list: documents, code, old
# downloads and screenshots for the cleaner, duplicates for the finder; and
# a chosen folder that is gone, for the badges and the recovery hub.
demo="$HOME"
mkdir -p "$demo/Documents/Letters" "$demo/Downloads" "$demo/Pictures/Screenshots" "$demo/Projects/harbour-app"
printf 'Minutes of the harbour committee: the bridge repairs start in spring.\n' > "$demo/Documents/harbour.txt"
printf 'Walnut bread: flour, rye, walnuts, honey, salt and water.\n' > "$demo/Documents/recipe.txt"
printf 'Dear Ann, thank you for the lovely weekend.\n' > "$demo/Documents/Letters/ann.txt"
cp "$demo/Documents/recipe.txt" "$demo/Downloads/recipe (1).txt"
printf 'int main() { return 0; }\n' > "$demo/Projects/harbour-app/main.cpp"
for n in 1 2 3 4 5 6; do printf 'meeting notes %s\n' "$n" > "$demo/Downloads/meeting-notes-quarterly-review-$n.txt"; done
printf '%%PDF-1.4\n' > "$demo/Downloads/invoice-2026-03.pdf"
# Four seconds of a mono recording, for the Cut Clip sheet.
mkdir -p "$demo/Music"
{ printf 'RIFF\x24\xfa\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data\x00\xfa\x00\x00'
  head -c 64000 /dev/zero; } > "$demo/Music/harbour-interview.wav"
find "$demo/Downloads" -type f -exec touch -d "120 days ago" {} +
# A screenshot for the drawer's preview and a clip for the moment studio.
mkdir -p "$demo/Videos"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=size=640x400" -frames:v 1 \
  "$demo/Pictures/Screenshots/Screenshot 2026-03-02 at 10.41.23.png"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=4" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$demo/Videos/harbour.mp4"
"$furrow" index "$demo" --index "$work/index" > /dev/null

# Each process has an X server, a bus, settings and a copy of the index (its
# log goes there) of its own, so the walks share nothing but the files. The
# largest size fills the screen, as a maximised window does, so a popover
# opened near its edge must keep inside the screen.
started=$SECONDS
walk_pids=()
walk() {  # walk NAME ARGS...: starts one process of the walk
  local name="$1"; shift
  local own="$work/$name"
  mkdir -p "$own/config" "$own/data" "$own/cache" "$own/state" "$own/runtime"
  chmod 700 "$own/runtime"
  cp -a "$work/index" "$own/index"
  x_server_start 1440x900
  (
    export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$own/config" XDG_DATA_HOME="$own/data" XDG_CACHE_HOME="$own/cache" \
      XDG_STATE_HOME="$own/state" XDG_RUNTIME_DIR="$own/runtime"
    exec dbus-run-session --config-file="$TALLOWMERE_BUS_CONFIG" -- timeout 1200 "$app" -defaultsSuite LayoutCheck \
      -roots "[\"$demo\",\"$demo/Old Projects\"]" -onboarded YES -indexDir "$own/index" \
      -debugLayoutCheck all -debugWindowIndexed YES -debugQuit YES "$@"
  ) > "$work/$name.out" 2>&1 &
  walk_pids+=($!)
  session_track_app $!
}
walk light-1 -appearanceMode light -debugLayoutCheckThemes light,dark-live -debugLayoutCheckPart 1/2
walk light-2 -appearanceMode light -debugLayoutCheckThemes light,dark-live -debugLayoutCheckPart 2/2
walk dark -appearanceMode dark
for i in "${!walks[@]}"; do
  status=0
  wait "${walk_pids[$i]}" || status=$?
  [ "$status" -ne 124 ] || fail "the ${walks[$i]} run did not end by itself"
  # A run that walked to its end may still crash or leak as it quits.
  [ "$status" -eq 0 ] || { tail -30 "$work/${walks[$i]}.out"; fail "the ${walks[$i]} run ended with status $status"; }
done
echo "layout check: the runs took $((SECONDS - started)) s"
for name in "${walks[@]}"; do
  grep -q 'layout check: .* findings at .* stops in ' "$work/$name/index/app.log" 2> /dev/null ||
    fail "the $name run did not walk to its end"
  echo "$name: $(grep -o 'layout check: .* findings at .* stops in .*' "$work/$name/index/app.log")"
done

# Findings no line of the allow-list names.
sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' "$allowed" > "$work/allowed"
for name in "${walks[@]}"; do grep -o 'layout: .*' "$work/$name/index/app.log" || true; done > "$work/findings"
if [ -s "$work/allowed" ]; then grep -vFf "$work/allowed" "$work/findings" > "$work/new" || true
else cp "$work/findings" "$work/new"; fi
echo "layout check: $(wc -l < "$work/findings") findings, $(( $(wc -l < "$work/findings") - $(wc -l < "$work/new") )) of them allowed"
if [ -s "$work/new" ]; then
  echo "FAIL: layout findings:"; cat "$work/new"; exit 1
fi
echo "PASS"
