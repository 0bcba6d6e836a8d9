#!/usr/bin/env bash
# Runs the shell's start-up benchmarks from the release tree, each under a
# private session bus (the copies' instance name and intents go there, never
# to the desktop's bus) and pinned to one core, so that the application's
# helpers and threads share it as they would on a busy machine:
#   scripts/bench-shell.sh                 bench_ShellStart and bench_FirstWindow
#   scripts/bench-shell.sh FirstWindow     one of them
# TALLOWMERE_BENCH_CORE picks the core (3 unless set). Build them first:
#   scripts/build.sh release bench_ShellStart bench_FirstWindow
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
core="${TALLOWMERE_BENCH_CORE:-3}"
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(ShellStart FirstWindow)
for bench in "${benches[@]}"; do
  program="$here/build/release/bench/bench_$bench"
  [ -x "$program" ] || { echo "no $program: scripts/build.sh release bench_$bench" >&2; exit 2; }
  taskset -c "$core" dbus-run-session -- "$program"
done
