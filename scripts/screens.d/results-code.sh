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
  > /dev/null 2>&1
ls "$out/results-code" | sed 's|^|  results-code/|'
