#!/usr/bin/env bash
# F11 in the browsing window, under Xvfb with openbox, driven by xdotool: it
# toggles full screen, as in every Linux program, whether the search field
# or the results hold the focus; the window manager's _NET_WM_STATE says so.
# Usage: full-screen-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"; shots=""
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/studio-session.sh"
studio_session_begin
printf 'Ledger of the allotment budget.\n' > "$docs/ledger-budget.txt"
studio_session_start ledger
studio_session_window ledger-budget.txt
full() { xprop -id "$win" _NET_WM_STATE 2> /dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
windowed() { ! full; }
full && fail "the window started in full screen"
# The search field holds the focus after a search.
xdotool key F11
session_wait 30 full || fail "F11 did not make the window full screen"
echo "ok: F11 makes the browsing window full screen"
xdotool key F11
session_wait 30 windowed || fail "a second F11 did not leave full screen"
echo "ok: F11 again leaves full screen"
echo "PASS"
