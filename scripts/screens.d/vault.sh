#!/usr/bin/env bash
# Photographs the private collection page, light and dark: locked, locked
# after a failed unlock, empty, a list of three files and a search that
# matches nothing. scripts/screens.d/vault.sh OUTDIR writes
# OUTDIR/vault/vault-<state>-<light|dark>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: vault.sh OUTDIR}/vault"
mkdir -p "$out"
tests="$here/build/debug/tests/vault/vault_tests"
if [ ! -x "$tests" ]; then
  "$here/scripts/build.sh" debug vault_tests >/dev/null
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TALLOWMERE_SHOTS="$out" TALLOWMERE_REDUCE_MOTION=1 \
  "$tests" --gtest_filter='SecretVaultPageTest.Photographs' >/dev/null 2>&1
ls "$out" | grep '^vault-' | sed 's|^|  vault/|'
