#!/usr/bin/env bash
# The code results list (with its weaker fold open), the code placeholder in
# both forms, the kind chips (All, Code and Video selected) and the
# timeline's range menu with its menu open, drawn offscreen over a scripted
# model in light and dark; written to the folder results-code/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/results/results_tests"
mkdir -p "$out/results-code"
TALLOWMERE_SHOTS="$out/results-code" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='CodeResultsShots.*' \
  > /dev/null 2>&1 || true
# The same pieces in the running window: a code query with code search off,
# a code query with code folders chosen (its Code chip selected; the results
# themselves are pictured above, over a scripted model), and a search with
# the kind chips.
furrow="${TALLOWMERE_FURROW:-$here/build/debug/helper/furrow}"
env HOME="$demo" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$furrow" index "$demo/Documents" --index "$work/index" > /dev/null 2>&1
mkdir -p "$work/results-code"
common=(-roots "[\"$demo/Documents\"]" -onboarded YES -indexDir "$work/index")
shoot results-code/window-code-off -debugWindow window -debugQuery "code: retry a request" "${common[@]}"
shoot results-code/window-code-chip -debugWindow window -debugQuery "code: main" \
  -codeRoots "[\"$demo/Projects\"]" "${common[@]}"
shoot results-code/window-chips -debugWindow window -debugQuery harbour "${common[@]}"
ls "$out/results-code" | sed 's|^|  results-code/|'
