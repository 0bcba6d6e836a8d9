#!/usr/bin/env bash
# The import of the desktop's recently used files into an empty list of
# recently opened files, in the real application under Xvfb with openbox:
# the session's own home folder (below the scratch folder, wherever that
# lies) holds a folder of files that its recently-used.xbel lists as used
# lately, with a hidden file, a file that is gone and one used long ago.
# "Recent" in the browsing window's sidebar, turned to "Recently Opened",
# shows the usable files, newest first, and none of the others.
# Every wait has a deadline; everything started is ended by the session.
# Usage: recent-import-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin recent-import
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -30 "$log" 2> /dev/null | cut -c1-400; exit 1; }

mkdir -p "$work/docs" "$HOME/Recent Work/.drafts"
printf 'Minutes of the harbour committee.\n' > "$work/docs/harbour.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null
for name in tide-table.txt ferry-notes.txt .drafts/secret.txt old-letter.txt; do
  printf 'kept\n' > "$HOME/Recent Work/$name"
done
stamp() { date -u -d "$1" +%Y-%m-%dT%H:%M:%SZ; }
bookmark() { printf '  <bookmark href="file://%s" added="%s" modified="%s" visited="%s"/>\n' \
  "$(printf '%s' "$1" | sed 's/ /%20/g')" "$(stamp "$2")" "$(stamp "$2")" "$(stamp "$2")"; }
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<xbel version="1.0">\n'
  bookmark "$HOME/Recent Work/tide-table.txt" "3 days ago"
  bookmark "$HOME/Recent Work/.drafts/secret.txt" "1 hour ago"
  bookmark "$HOME/Recent Work/gone.txt" "2 hours ago"
  bookmark "$HOME/Recent Work/old-letter.txt" "60 days ago"
  bookmark "$HOME/Recent Work/ferry-notes.txt" "1 day ago"
  printf '</xbel>\n'
} > "$XDG_DATA_HOME/recently-used.xbel"

x_session_display 1400x900
x_session_app -defaultsSuite RecentImportCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
  -debugStudioLog YES -debugWindow window
win="$(x_window 'Tallow Studio' 120)" || fail "the browsing window is not shown"
recent_at() { grep "debug: sidebar: " "$log" 2> /dev/null | tail -1 | tr '|' '\n' | grep -o ' *Recent@[0-9]*,[0-9]*' \
  | head -1 | sed 's/.*@//; s/,/ /'; }
placed() { [ -n "$(recent_at)" ]; }
session_wait 80 placed || fail "the sidebar shows no Recent"
x_focus "$win" || fail "the browsing window did not take the focus"
mark="$(session_log_mark)"
# shellcheck disable=SC2046
xdotool mousemove --window "$win" $(recent_at) click 1
# Recent opens on the files recently added; its picker turns to the opened ones.
opened_at() { session_log_after "$mark" | grep "debug: studio timeline: Recently Opened@" | tail -1 \
  | sed 's/.*@//; s/,/ /'; }
picker_shown() { [ -n "$(opened_at)" ]; }
session_wait 60 picker_shown || fail "Recent shows no Recently Opened"
shown=""
imported() {
  shown="$(session_log_after "$mark" | grep "debug: studio rows: " | grep "ferry-notes.txt" | tail -1 || true)"
  [ -n "$shown" ]
}
# The picker is placed again while the page finishes its layout (a loaded
# machine logs a first place mid-way): a click that found nothing there is
# given again at the newest place.
for attempt in 1 2 3 4 5; do
  x_settle || fail "the application does not answer"
  # shellcheck disable=SC2046
  xdotool mousemove $(opened_at) click 1
  session_wait 12 imported && break
done
imported || fail "Recent did not show the files the desktop lists as used lately"
rows="${shown#*debug: studio rows: }"
echo "ok: Recent shows: $rows"
[ "$rows" = "ferry-notes.txt, tide-table.txt" ] \
  || fail "Recent should show ferry-notes.txt, then tide-table.txt, and nothing else: $rows"
echo "PASS"
