#!/usr/bin/env bash
# A first launch of the program end to end, run by ctest (under
# dbus-run-session): with a fresh home and no settings it opens the window
# with the add-folders sheet over it; the debug hooks tick Documents and press
# Add; the folder is stored, the first run is over, and the helper starts
# indexing. A second launch opens no sheet.
set -euo pipefail
app="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-first-launch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
       XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME/Documents/Letters" "$HOME/Pictures" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'Dear Ann, thank you for the lovely weekend.\n' > "$HOME/Documents/Letters/ann.txt"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fail() { echo "first-launch check: $*" >&2; echo "--- $2" >&2; cat "$2" >&2 || true; exit 1; }

timeout 150 "$app" -debugOnboarding auto -onboardingLocations "$HOME/Documents:$HOME/Pictures" -debugChoices "click:Documents" -debugAdd YES -debugQuitAfter 45 \
  > "$work/first.log" 2>&1 || true
grep -q "first launch: opening the add-folders sheet" "$work/first.log" || fail "no sheet was opened" "$work/first.log"
grep -q "first launch: add-folders sheet shown with [0-9]* folders to choose from, window shown" "$work/first.log" \
  || fail "the sheet or the window is not on screen" "$work/first.log"
grep -q "debug: added; folders \[\".*Documents\"\] · onboarded yes" "$work/first.log" \
  || fail "adding did not store the folder and end the first run" "$work/first.log"
grep -q "indexer: started" "$work/first.log" || fail "the helper did not start indexing" "$work/first.log"

timeout 60 "$app" -debugQuitAfter 2 > "$work/second.log" 2>&1 || true
grep -q "launch pid" "$work/second.log" || fail "the second launch did not start" "$work/second.log"
if grep -q "first launch:" "$work/second.log"; then fail "the second launch opened the first-run sheet again" "$work/second.log"; fi
echo "first-launch check: ok"
