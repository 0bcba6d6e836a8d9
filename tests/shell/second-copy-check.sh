#!/usr/bin/env bash
# The single-instance hand-off end to end, run by ctest under
# dbus-run-session (and xvfb-run when there is one): the first copy starts;
# a second copy started with a URL exits quickly and the first acts on the
# URL; the lock descriptor is close-on-exec (so no child, the indexing
# helper included, can hold it); after SIGTERM the lock is free and the
# session marker is cleared.
set -euo pipefail
app="$1"
. "$(dirname "$0")/../support/session.sh"
session_begin second-copy
session_bus_start
first=""
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fail() { echo "second-copy check: $*" >&2; echo "--- first copy's output" >&2; cat "$work/first.log" >&2 || true; exit 1; }

"$app" -onboarded YES > "$work/first.log" 2>&1 &
first=$!
session_track_app "$first"
session_wait_log 60 "launch: opened by hand" "$work/first.log" || fail "the first copy did not start"
lock="$XDG_DATA_HOME/Tallowmere/.primary-instance.lock"
[ -f "$lock" ] || fail "no lock file at $lock"
[ "$(cat "$lock")" = "$first" ] || fail "the lock file names $(cat "$lock"), not $first"

# The lock's descriptor is close-on-exec (O_CLOEXEC = 02000000 in fdinfo).
found=""
for fd in /proc/"$first"/fd/*; do
  if [ "$(readlink "$fd")" = "$lock" ]; then
    found="${fd##*/}"
    flags="$(awk '/^flags:/ {print $2}' "/proc/$first/fdinfo/$found")"
    (( (8#$flags & 8#02000000) != 0 )) || fail "the lock descriptor is inheritable (flags $flags)"
  fi
done
[ -n "$found" ] || fail "the first copy holds no descriptor of the lock file"
for child in $(pgrep -P "$first" || true); do
  for fd in /proc/"$child"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" != "$lock" ] || fail "child $child holds the lock"
  done
done

started=$(date +%s%N)
timeout 60 "$app" "tallowmere://settings?tab=roots" > "$work/second.log" 2>&1 || fail "the second copy failed ($?)"
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
# Generous: a sanitizer build on a busy machine; bench_ShellStart measures the time.
[ $elapsed_ms -lt 50000 ] || fail "the second copy took $elapsed_ms ms"
! grep -q "launch pid" "$work/second.log" || fail "the second copy started up instead of handing over"
session_wait_log 60 "window: browse settings:folders" "$work/first.log" || fail "the first copy did not act on the URL"

kill -TERM "$first"
wait "$first" || fail "the first copy ended with status $?"
first=""
grep -q "launch: quit in order" "$work/first.log" || fail "SIGTERM did not run the shut-down sequence"
flock -n "$lock" true || fail "the lock is still held"
grep -Eq '"TallowmereCrashReporter.sessionActive": *false' "$XDG_CONFIG_HOME/Tallowmere/Tallowmere.json" \
  || fail "the session marker was not cleared"
echo "second-copy check: handed over in $elapsed_ms ms"
