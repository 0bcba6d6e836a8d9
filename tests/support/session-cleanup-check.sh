#!/usr/bin/env bash
# The end-to-end checks' exit handler (session.sh) on the worst case a
# desktop machine offers: a session bus that may start the machine's own
# services, the document portal's FUSE file system mounted in the private
# runtime folder (when the portal is installed), a program that left its
# parent and one the check tracks. After the check ends, with success or
# not, its status must be kept, nothing it started may run and its folder
# must be gone; a check killed outright is cleaned up by the next one.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
record="$(mktemp "${TMPDIR:-/tmp}/tallowmere-cleanup-record.XXXXXX")"
trap 'rm -f "$record"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# For session_wait alone: each check below begins its own session.
. "$here/session.sh"

# One check: its status is $1 ("wait": it waits to be killed); it writes its
# folder and what it saw to $record.
run_check() {
  TALLOWMERE_TEST_DESKTOP_BUS=1 bash -c '
    set -euo pipefail
    . "$1/session.sh"
    session_begin cleanup
    echo "work $work" > "$2"
    session_bus_start
    if gdbus call --session --dest org.freedesktop.portal.Documents --object-path /org/freedesktop/portal/documents \
         --method org.freedesktop.portal.Documents.GetMountPoint > /dev/null 2>&1 &&
       session_wait 30 grep -qF " $XDG_RUNTIME_DIR/doc " /proc/self/mountinfo; then
      echo "mounted" >> "$2"
    fi
    setsid -f sleep 600
    sleep 600 & session_track $!
    echo "started $$" >> "$2"
    [ "$3" != wait ] || wait
    exit "$3"' check "$here" "$record" "$1"
}

# Nothing of the check in folder $1 is left: no folder, no mount, no program.
gone() {
  [ ! -e "$1" ] || fail "$1 is still there: $(ls -A "$1" | tr '\n' ' ')"
  ! grep -qF "$1/" /proc/self/mountinfo || fail "something is still mounted in $1"
  local left
  left="$(grep -lzF "$1/" /proc/[0-9]*/environ 2> /dev/null | cut -d/ -f3 | paste -sd, || true)"
  [ -z "$left" ] || fail "programs of the check still run: $(ps -o pid=,args= -p "$left" | tr '\n' ';' || true)"
}

for expected in 0 3; do
  status=0
  run_check "$expected" || status=$?
  work="$(sed -n 's/^work //p' "$record")"
  [ -n "$work" ] || fail "the check did not start"
  [ "$status" = "$expected" ] || fail "the check ended with $status, not its own $expected"
  gone "$work"
  if grep -q mounted "$record"; then echo "ok: status $expected kept, the portal's mount and every program ended, the folder removed"
  else echo "ok: status $expected kept, every program ended, the folder removed (no document portal here)"; fi
done

# The application a check tracks: one that quits in order at the end keeps
# the check's status; one that ends by a sanitizer's abort as it quits, or by
# a crash signal while the check still ran, fails a check whose steps all
# passed. The leak checker is given the test programs' list.
run_app_check() {
  bash -c '
    set -euo pipefail
    . "$1/session.sh"
    session_begin cleanup-app
    supp="${LSAN_OPTIONS#suppressions=}"; supp="${supp%%:*}"
    grep -q "^leak:libpulse.so" "$supp" || { echo "no leak list in LSAN_OPTIONS: $LSAN_OPTIONS"; exit 4; }
    case "$2" in
      quits) bash -c "trap \"exit 0\" TERM; touch \"$work/ready\"; while :; do sleep 0.1; done" & ;;
      aborts) bash -c "trap \"trap - ABRT; kill -ABRT \\\$\\\$\" TERM; touch \"$work/ready\"; while :; do sleep 0.1; done" & ;;
      crashed) bash -c "touch \"$work/ready\"; kill -SEGV \$\$" & ;;
    esac
    session_track_app $!
    # Its signal handler is set before it says it is ready.
    session_wait 30 test -f "$work/ready"
    [ "$2" != crashed ] || session_wait 30 session_exited $!
    exit 0' check "$here" "$1"
}
for case in "quits 0" "aborts 1" "crashed 1"; do
  read -r kind expected <<< "$case"
  status=0
  run_app_check "$kind" > "$record.out" 2>&1 || status=$?
  [ "$status" = "$expected" ] || fail "an application that $kind: the check ended with $status, not $expected ($(cat "$record.out"))"
  [ "$expected" = 0 ] || grep -q "FAIL: the application ended by a crash" "$record.out" || fail "an application that $kind: no reason given"
  echo "ok: an application that $kind ends the check with $expected"
done
rm -f "$record.out"

# Killed outright, as a test runner's timeout does: its handler never runs,
# so the next check's beginning ends what it left and removes its folder.
: > "$record"
{ run_check wait; } 2> /dev/null & killed=$!
session_wait 30 grep -q started "$record" || fail "the check to be killed did not start"
abandoned="$(sed -n 's/^work //p' "$record")"
kill -KILL "$(sed -n 's/^started //p' "$record")"; wait "$killed" 2> /dev/null || true
[ -d "$abandoned" ] || fail "the killed check's folder vanished by itself"
run_check 0 || fail "the check after a killed one failed"
gone "$abandoned"
gone "$(sed -n 's/^work //p' "$record")"
echo "ok: what a killed check left is ended and removed by the next one"
echo PASS
