#!/usr/bin/env bash
# The permission assistant (waiting for a grant, and granted) and the
# keyboard shortcut cheat sheet, drawn offscreen in light and dark; written
# to the folder assistant/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/onboarding/onboarding_tests"
mkdir -p "$out/assistant"
TALLOWMERE_SHOTS="$out/assistant" QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='PermissionAssistantShots.*' > /dev/null 2>&1
ls "$out/assistant" | sed 's|^|  assistant/|'
