#!/usr/bin/env bash
# A first launch of the program end to end, run by ctest (under
# dbus-run-session): with a fresh home and no settings it opens the first-run
# window; the debug hooks walk its four steps (unticking Pictures on the
# folders step), photograph each, and the last step stores Documents, ends the
# first run, opens the library and starts indexing; the walk then waits for
# the first index (a minute at most) and searches. A second launch opens no
# first run.
set -euo pipefail
app="$1"
. "$(dirname "$0")/../support/session.sh"
session_begin first-launch
session_bus_start
mkdir -p "$HOME/Documents/Letters" "$HOME/Pictures"
printf 'Dear Ann, thank you for the lovely weekend.\n' > "$HOME/Documents/Letters/ann.txt"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fail() { echo "first-launch check: $*" >&2; echo "--- $2" >&2; cat "$2" >&2 || true; exit 1; }

shots="$work/shots"
timeout 180 "$app" -debugOnboarding auto -onboardingLocations "$HOME/Documents:$HOME/Pictures" -debugChoices "click:Pictures" \
  -debugSnapshot "$shots/run.png" -debugIndexDeadline 60 -debugQuit YES -debugQuitAfter 150 > "$work/first.log" 2>&1 || true
grep -q "first launch: opening the first-run window" "$work/first.log" || fail "no first-run window was opened" "$work/first.log"
grep -q "first launch: onboarding open at [0-9.]* s" "$work/first.log" || fail "the walk did not start" "$work/first.log"
for step in 1-welcome 2-folders 3-model 4-ready; do
  grep -q "snapshot: $step → $shots/run-$step.png" "$work/first.log" || fail "no snapshot of $step" "$work/first.log"
  [ -s "$shots/run-$step.png" ] || fail "the $step picture is missing" "$work/first.log"
  grep -q "first launch: step $step done at" "$work/first.log" || fail "step $step did not finish" "$work/first.log"
done
grep -q "choices: .*\".*Documents\"" "$work/first.log" || fail "the folder choice was not logged" "$work/first.log"
grep -q "first launch: done" "$work/first.log" || fail "the last step did not end the first run" "$work/first.log"
grep -q "window: browse library" "$work/first.log" || fail "the library did not open" "$work/first.log"
grep -q "indexer: started" "$work/first.log" || fail "the helper did not start indexing" "$work/first.log"
grep -Eq "first launch: (model ready and first index done|gave up waiting)" "$work/first.log" \
  || fail "the first-index wait did not end" "$work/first.log"
grep -q "first launch: searched \"zebra\"" "$work/first.log" || fail "the walk did not search after indexing" "$work/first.log"

timeout 60 "$app" -debugQuitAfter 2 > "$work/second.log" 2>&1 || true
grep -q "launch pid" "$work/second.log" || fail "the second launch did not start" "$work/second.log"
if grep -q "first launch:" "$work/second.log"; then fail "the second launch opened the first run again" "$work/second.log"; fi
echo "first-launch check: ok"
