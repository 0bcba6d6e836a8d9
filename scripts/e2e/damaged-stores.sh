#!/usr/bin/env bash
# Launches of the real application over damaged stores: it starts once in a
# fresh home to write its stores, then, for every JSON store it wrote, starts
# again with that store replaced by a 100,000-deep nested object, and again
# with the store turned into a symbolic link to a file elsewhere. Every
# launch must reach its hot key, quit in order on SIGTERM with status 0 and
# leave no crash report; the link's target must be left as it was. Waits go
# on the application's log lines.
# The tag registry is written first by `furrow tag-add`, so it is among them.
# Usage: damaged-stores.sh [TALLOWMERE [FURROW]]   (the release build unless given)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${1:-${TALLOWMERE_APP:-$here/build/release/TallowmereApp/tallowmere}}"
furrow="${2:-$(dirname "$app")/../helper/furrow}"
. "$here/tests/support/x-session.sh"
x_session_begin damaged-stores
fail() {
  echo "FAIL: $*"
  echo "--- app.out"; tail -30 "$work/app.out" 2> /dev/null || true
  exit 1
}
mkdir -p "$work/docs" "$work/index" "$work/elsewhere"
printf 'Harbour ledger for the spring crossing.\n' > "$work/docs/harbour-ledger.txt"
reports="$XDG_STATE_HOME/Tallowmere/DiagnosticReports"
x_session_display 1280x800

launch() {  # launch LABEL: one start, a settle and a SIGTERM quit
  local mark status
  mark="$(session_log_mark)"
  "$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugSettle YES \
    >> "$work/app.out" 2>&1 & apppid=$!
  app_pids=("$apppid")
  session_wait 120 session_log_after_has "$mark" 'hotkey' || fail "$1: the application did not start"
  x_settle || fail "$1: the application does not answer"
  kill -TERM "$apppid"
  session_wait 90 session_exited "$apppid" || fail "$1: SIGTERM did not end it"
  status=0; wait "$apppid" || status=$?
  app_pids=()
  [ "$status" -eq 0 ] || fail "$1: the application ended with status $status"
  session_log_after_has "$mark" 'launch: quit in order' || fail "$1: no orderly quit in the log"
  [ -z "$(ls -A "$reports" 2> /dev/null)" ] || fail "$1: a crash report was written: $(ls "$reports")"
}

"$furrow" tag-add "$work/docs/harbour-ledger.txt" Harbour --color 3 > /dev/null || fail "furrow tag-add failed"
launch "first launch"
mapfile -t stores < <(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -name '*.json' -type f -size +0 2> /dev/null |
                       grep -v '/models/' | sort -u)
[ "${#stores[@]}" -gt 0 ] || fail "the first launch wrote no JSON store"
python3 -c 'import sys; sys.stdout.write("{\"a\":" * 100000 + "1" + "}" * 100000)' > "$work/deep.json"
printf '{"someone": "else"}' > "$work/elsewhere/target.json"
for store in "${stores[@]}"; do
  cp -p "$store" "$work/kept.json"
  cp "$work/deep.json" "$store"
  launch "deep ${store#"$work/"}"
  rm -f "$store"
  ln -s "$work/elsewhere/target.json" "$store"
  launch "linked ${store#"$work/"}"
  [ "$(cat "$work/elsewhere/target.json")" = '{"someone": "else"}' ] || fail "the target of the linked ${store#"$work/"} changed"
  [ -L "$store" ] && fail "the linked ${store#"$work/"} is still the store after a launch"
  rm -f "$store"
  cp -p "$work/kept.json" "$store"
  echo "ok: ${store#"$work/"}"
done
echo "PASS: ${#stores[@]} stores, each deep and linked"
