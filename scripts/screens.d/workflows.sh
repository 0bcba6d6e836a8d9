#!/usr/bin/env bash
# The workflow kit of the cleanup screens (each state, the capsule controls,
# the inspector drawer) and the duplicate cleaner's states (also the
# comparison sheet, the contact sheet and a two-up stage with previews),
# drawn offscreen in light and dark; written to the folder workflows/ of the
# pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/workflows/workflows_tests"
mkdir -p "$out/workflows"
TALLOWMERE_SHOTS="$out/workflows" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='*Shots.*' > /dev/null 2>&1
ls "$out/workflows" | sed 's|^|  workflows/|'
