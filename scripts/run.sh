#!/usr/bin/env bash
# Installs dependencies, builds the optimised tree and runs the main job: a
# small demo folder generated under the build tree is indexed with furrow, the
# index status is printed, and the index answers two queries.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" release furrow
furrow="$here/build/release/helper/furrow"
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

"$furrow" index "$demo" --index "$index"
"$furrow" index-status --create "$index"

# Then answer two queries: one by words, one by a reworded phrase.
"$furrow" search --index "$index" "walnut bread"
"$furrow" search --index "$index" "repairs to the bridge"
