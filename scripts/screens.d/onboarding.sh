#!/usr/bin/env bash
# The first-run window drawn offscreen over the real assembly, in light and
# dark: the welcome, folders, model and ready steps, and the model step in
# each download phase (needed, downloading, verifying, failed, ready), and
# the ready step once the hot key was pressed;
# written to the folder onboarding/ of the pictures.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: onboarding.sh OUTDIR}"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/onboarding/onboarding_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug onboarding_tests > /dev/null
fi
mkdir -p "$out/onboarding"
TALLOWMERE_SHOTS="$out/onboarding" QT_QPA_PLATFORM=offscreen timeout 300 "$tests" \
  --gtest_filter='OnboardingViewShots.*' > /dev/null 2>&1
ls "$out/onboarding" | sed 's|^|  onboarding/|'
