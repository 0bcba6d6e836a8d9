#!/usr/bin/env bash
# The view keys the View menu prints (Ctrl+Shift+1…4), pressed in the
# browsing window under Xvfb with openbox: each one brings up its view,
# whose layout the window logs once it is drawn.
# Usage: view-keys-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"; shots=""
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/studio-session.sh"
studio_session_begin
printf 'Ledger of the allotment budget.\n' > "$docs/ledger-budget.txt"
studio_session_start ledger
studio_session_window ledger-budget.txt
for pair in 3:columns 1:grid 4:gallery 2:list; do
  digit="${pair%%:*}"; view="${pair#*:}"
  before="$(log | grep -c "debug: studio $view: " || true)"
  xdotool key "ctrl+shift+$digit"
  drawn() { [ "$(log | grep -c "debug: studio $view: " || true)" -gt "$before" ]; }
  session_wait 60 drawn || fail "Ctrl+Shift+$digit did not bring up the $view view"
  echo "ok: Ctrl+Shift+$digit shows the $view view"
done
echo "PASS"
