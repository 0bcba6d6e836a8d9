#!/usr/bin/env bash
# The browsing model's stand-in view in the stand-in window: the home feed of
# an index that furrow built from the demo documents.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
furrow="${TALLOWMERE_FURROW:-$here/build/debug/helper/furrow}"
env HOME="$demo" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$furrow" index "$demo/Documents" --index "$work/index" > /dev/null 2>&1
shoot studio-standin-feed -debugWindow window -roots "[\"$demo/Documents\"]" -onboarded YES -indexDir "$work/index"
