#!/usr/bin/env bash
# Installs dependencies, builds the sanitizer build and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" debug
cd "$here/build/debug"
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 takes a thread's
# dynamic TLS block that happens to sit 16 bytes into a page for an old glibc
# layout and reads a size from before it; the leak checker then crashes at
# exit ("Tracer caught signal 11") after a passing test, now and then.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure -j "${TALLOWMERE_JOBS:-$(nproc)}" --timeout 600 "$@"
