#!/usr/bin/env bash
# The browsing window's sidebar as a user meets it, in the real application
# under Xvfb with openbox, driven by xdotool over an index the helper built
# from a fixture folder: a click on "Documents" shows the folder's text
# files; the Workflows header's menu hides that section; a click on the Tags
# header folds it; the Locations header's menu moves it up. Checked on disk
# afterwards: the stored settings hold the hidden section, the fold and the
# new order, and a second launch lays the sidebar out from them.
# Usage: sidebar-walk-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -30 "$log" 2> /dev/null | cut -c1-400; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME" "$work/fx/notes"
printf 'Minutes of the allotment committee: the compost bins move to plot nine.\n' > "$work/fx/notes/minutes.txt"
printf 'Packing list for the lighthouse weekend: lantern, wool socks, tide table.\n' > "$work/fx/notes/packing.txt"
"$furrow" index "$work/fx/notes" --index "$work/index" > /dev/null 2>&1 || fail "the helper could not index the fixture folder"

x_session_display 1400x900

launch() {
  "$app" -onboarded YES -roots "$work/fx/notes" -indexDir "$work/index" -debugWindow studio -debugStudioLog YES \
    -debugSettle YES > "$work/app.out" 2>&1 & session_track_app $!
  app_pid=$!
}
# The latest place of a sidebar control, from the log: "x y".
place() {
  grep "debug: sidebar: " "$log" 2> /dev/null | tail -1 | tr '|' '\n' | sed 's/^.*debug: sidebar: //; s/^ *//' \
    | grep "^$1@" | head -1 | sed 's/^.*@//; s/,/ /' || true
}
placed() { [ -n "$(place "$1")" ]; }
unplaced() { [ -z "$(place "$1")" ]; }
wait_place() { session_wait 80 placed "$1"; }
sidebar_line() { grep "debug: sidebar: " "$log" 2> /dev/null | tail -1 || true; }
win=""
click() { # name [button]
  local at; at="$(place "$1")"; [ -n "$at" ] || fail "the sidebar shows no \"$1\" ($(sidebar_line | cut -c1-300))"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $at click "${2:-1}"
}

launch
win="$(x_window 'Tallow Studio' 20)" || fail "the browsing window did not open"
wait_place Documents || fail "the sidebar did not show its library rows"
echo "ok: the browsing window shows the sidebar"

before="$(grep -c "debug: studio rows:" "$log" || true)"
click Documents
shown=""
rows_shown() {
  shown="$(grep "debug: studio rows:" "$log" | tail -n +"$((before + 1))" | grep "packing.txt" | tail -1 || true)"
  [ -n "$shown" ]
}
session_wait 60 rows_shown || fail "a click on Documents did not show the folder's text files"
grep -q "minutes.txt" <<< "$shown" || fail "Documents left out a text file: $shown"
echo "ok: a click on Documents shows the folder's text files"

# The header menus, their items picked by name.
menu_pick() { # header item
  click "$1" 3
  wait_place "menu:$2" || fail "the $1 header's menu shows no \"$2\" ($(sidebar_line | cut -c1-400))"
  click "menu:$2"
}
menu_pick Workflows "Hide Workflows from Sidebar"
session_wait 40 unplaced "Smart Organizer" || fail "hiding Workflows from its header's menu left its rows shown"
echo "ok: the Workflows header's menu hides the section"

click Tags
x_settle || fail "the application does not answer"
menu_pick Locations "Move Section Up"
shown_order() { sidebar_line | sed 's/^.*debug: sidebar: //' | tr '|' '\n' | sed 's/^ *//' | grep -oE "^(Library|Locations|Tags)@" | tr -d '@' | tr '\n' ' '; }
order=""
order_is() { order="$(shown_order)"; [ "$order" = "$1" ]; }
session_wait 40 order_is "Library Locations Tags " || true
[ "$order" = "Library Locations Tags " ] || fail "moving Locations up did not put it above the hidden Workflows: $order"
echo "ok: the Locations header's menu moves the section up"

kill "$app_pid" 2> /dev/null || true
session_wait 10 session_exited "$app_pid" || true

# On disk: the hidden section, the fold and the order.
stored="$(grep -rl "studioSidebarSectionOrder" "$XDG_CONFIG_HOME" 2> /dev/null | head -1 || true)"
[ -n "$stored" ] || fail "no settings file holds the section order"
grep -q '"studioSidebarSectionOrder": *"library,collections,locations,workflows,tags"' "$stored" \
  || fail "the stored section order is not the moved one: $(grep -o '"studioSidebarSectionOrder": *"[^"]*"' "$stored")"
grep -rq '"sidebarTagsExpanded": *false' "$XDG_CONFIG_HOME" || fail "the Tags fold was not stored"
grep -rq '"showSidebarWorkflows": *false' "$XDG_CONFIG_HOME" || fail "hiding Workflows was not stored"
echo "ok: the settings on disk hold the hidden section, the fold and the order"

before="$(wc -l < "$log")"
launch
win="$(x_window 'Tallow Studio' 20)" || fail "the browsing window did not open a second time"
session_wait_log_after 80 "$before" "debug: sidebar: " || true
line="$(tail -n +"$((before + 1))" "$log" | grep "debug: sidebar: " | tail -1 || true)"
[ -n "$line" ] || fail "the second launch showed no sidebar"
grep -q "Smart Organizer@" <<< "$line" && fail "the second launch shows the hidden Workflows section"
grep -q "Locations@" <<< "$line" || fail "the second launch lost the Locations section"
echo "ok: a second launch lays the sidebar out from the stored settings"
echo "PASS"
