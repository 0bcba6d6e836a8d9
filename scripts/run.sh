#!/usr/bin/env bash
# Installs dependencies, builds the optimised tree and runs the main job.
# With a display (DISPLAY or WAYLAND_DISPLAY), it starts the application on
# it with a small generated demo folder as its chosen folder, through launch
# arguments and a defaults suite of its own ("Demo"), so the user's own
# settings, lock and index are untouched. Without a display it says so and
# runs the command-line demo: the demo folder is indexed with furrow, the
# index status is printed, and the index answers two queries.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" release furrow tallowmere
furrow="$here/build/release/helper/furrow"
app="$here/build/release/TallowmereApp/tallowmere"
"$furrow" version

demo="$here/build/release/demo-folder"
index="$here/build/release/main-job-index"
rm -rf "$demo" "$index"
mkdir -p "$demo/notes" "$demo/pictures"
printf 'Minutes of the harbour committee: the bridge repairs start in spring.\n' > "$demo/notes/harbour.txt"
printf 'Walnut bread: flour, rye, walnuts, honey, salt and water.\n' > "$demo/notes/recipe.txt"
printf '<html><body><h1>Travel plan</h1><p>Train to the mountains, then the lake.</p></body></html>\n' \
  > "$demo/notes/travel.html"
if command -v ffmpeg > /dev/null; then
  ffmpeg -y -loglevel error -f lavfi -i "testsrc=size=640x480:duration=1" -frames:v 1 "$demo/pictures/pattern.png"
  ffmpeg -y -loglevel error -f lavfi -i "color=c=teal:size=800x600:duration=1" -frames:v 1 "$demo/pictures/teal.jpg"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: starting the application on the display with the demo folder (defaults suite \"Demo\")"
  exec "$app" -defaultsSuite Demo -roots "$demo" -onboarded YES -indexDir "$index" -onboardingLocations "$demo/notes:$demo/pictures"
fi

echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); running the command-line demo instead"
"$furrow" index "$demo" --index "$index"
"$furrow" index-status --create "$index"

# Then answer two queries: one by words, one by a reworded phrase.
"$furrow" search --index "$index" "walnut bread"
"$furrow" search --index "$index" "repairs to the bridge"
