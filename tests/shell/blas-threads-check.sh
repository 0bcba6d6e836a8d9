#!/usr/bin/env bash
# The application's BLAS thread pool, run by ctest (under dbus-run-session):
# a launch keeps no pool of its own, and one whose environment names a count
# gets exactly that many threads. Counted once the launch line is out, as
# the threads that carry the main thread's name (BLAS pool threads do; Qt's
# and GLib's name themselves), the fewest over a few looks. The BLAS library
# comes with the file readers' module, which a launch loads only when it
# first reads such a file: a launch that has not loaded it has no pool
# either way, which is what counts.
set -euo pipefail
app="$1"
# For session_wait alone: this check keeps its own scratch folder.
. "$(dirname "$0")/../support/session.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-blas-threads.XXXXXX")"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
       XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# Threads named like the main thread of a launch with OPENBLAS_NUM_THREADS=$1
# (empty: unset).
count() {
  local log="$work/launch-$1.log" pid fewest=-1 look n main task
  if [ -n "$1" ]; then
    OPENBLAS_NUM_THREADS="$1" "$app" -debugQuitAfter 120 > "$log" 2>&1 &
  else
    env -u OPENBLAS_NUM_THREADS "$app" -debugQuitAfter 120 > "$log" 2>&1 &
  fi
  pid=$!
  pids+=("$pid")
  session_wait 60 launched_or_ended || true
  grep -q "launch pid" "$log" || { echo "blas-threads check: no launch line" >&2; cat "$log" >&2; exit 1; }
  main="$(cat "/proc/$pid/comm")"
  grep -q libopenblas "/proc/$pid/maps" 2>/dev/null && echo loaded > "$work/blas-$1" || echo none > "$work/blas-$1"
  # Looks spread over a moment, not a wait for a state: a thread that
  # lives only a moment (no pool's) is missed by one of them.
  for look in 1 2 3 4 5; do
    n=0
    for task in /proc/"$pid"/task/*; do [ "$(cat "$task/comm" 2>/dev/null)" = "$main" ] && n=$((n + 1)); done
    if [ "$fewest" -lt 0 ] || [ "$n" -lt "$fewest" ]; then fewest=$n; fi
    sleep 0.06
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$fewest"
}

# The launch line is out, or the launch has ended without one (count's
# locals in view).
launched_or_ended() { grep -q "launch pid" "$log" || session_exited "$pid"; }

processors="$(nproc)"
if [ "$processors" -lt 2 ]; then echo "blas-threads check: one processor, nothing to tell apart"; exit 0; fi
asked=$(( processors < 4 ? processors : 4 ))
plain="$(count "")"
pooled="$(count "$asked")"
if [ "$(cat "$work/blas-")" = none ] && [ "$(cat "$work/blas-$asked")" = none ]; then
  [ "$pooled" -eq "$plain" ] || { echo "blas-threads check: $plain threads without the setting, $pooled with $asked, no BLAS library loaded" >&2; exit 1; }
  echo "blas-threads check: ok (no BLAS library loaded at launch; $plain threads either way)"
  exit 0
fi
if [ $((pooled - plain)) -ne $((asked - 1)) ]; then
  echo "blas-threads check: $plain threads without the setting, $pooled with $asked: a pool runs unasked" >&2
  exit 1
fi
echo "blas-threads check: ok ($plain threads, $pooled with $asked)"
