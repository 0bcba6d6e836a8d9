#!/usr/bin/env bash
# Installs dependencies, builds the sanitizer build and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" debug
cd "$here/build/debug"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure -j "${TALLOWMERE_JOBS:-$(nproc)}" --timeout 600 "$@"
