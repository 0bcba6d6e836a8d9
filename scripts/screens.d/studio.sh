#!/usr/bin/env bash
# The browsing window ("Tallow Studio") over an index that furrow built from
# the demo documents: as it opens, searching, in the list view, on the
# settings page, and on its folders tab.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
furrow="${TALLOWMERE_FURROW:-$here/build/debug/helper/furrow}"
env HOME="$demo" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$furrow" index "$demo/Documents" --index "$work/index" > /dev/null 2>&1
common=(-roots "[\"$demo/Documents\"]" -onboarded YES -indexDir "$work/index")
shoot studio-window -debugWindow window "${common[@]}"
shoot studio-window-search -debugWindow window -debugQuery harbour "${common[@]}"
shoot studio-window-list -debugWindow window -debugQuery receipt -debugViewMode list "${common[@]}"
shoot studio-window-settings -debugWindow window -debugNavSection settings "${common[@]}"
shoot studio-window-folders -debugWindow settings:folders "${common[@]}"
