#!/usr/bin/env bash
# The feature guide page of the browsing window drawn offscreen on each demo
# tab (video, audio, PDF, code), light and dark; written to the folder
# guide/ of the pictures as guide-<tab>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: guide.sh OUTDIR}"
tests="${TALLOWMERE_BUILD:-$here/build/debug}/tests/onboarding/onboarding_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug onboarding_tests > /dev/null
fi
mkdir -p "$out/guide"
TALLOWMERE_SHOTS="$out/guide" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='FeatureGuideShots.*' > /dev/null 2>&1
ls "$out/guide" | sed 's|^|  guide/|'
