#!/usr/bin/env bash
# The column browser with two folders open after the root folder and a file
# in the inspector column, drawn offscreen in light and dark; written to the
# folder result-columns/.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
if [ -z "${TALLOWMERE_SCREENS_NO_BUILD:-}" ]; then "$here/scripts/build.sh" debug studio_tests > /dev/null; fi
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/studio/studio_tests"
mkdir -p "$out/result-columns"
TALLOWMERE_SHOTS="$out/result-columns" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='MillerView.Shots*' > /dev/null 2>&1
ls "$out/result-columns" | sed 's|^|  result-columns/|'
