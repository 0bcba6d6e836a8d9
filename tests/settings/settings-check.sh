#!/usr/bin/env bash
# The settings page end to end, under Xvfb with openbox, driven by xdotool
# as a user would: the real furrow indexes a small folder, the "Tallow
# Studio" window lists it, the application menu's "Settings…" opens the
# settings page, Ctrl+F and typing search the settings, Return reveals the
# first result on its tab (the row is highlighted), Esc clears the search
# and a second Esc leaves the page; then a "tallowmere://settings?tab=storage"
# link opens it on that tab. Then the panes, checked on disk: "Open at login"
# found by search writes and removes the autostart entry, and the skipped
# types typed into Indexed Folders reach the stored settings. What the page
# shows comes from its log
# (-debugStudioLog): "debug: settings page: <tab>", "debug: settings search:
# "<query>" <n> results", "debug: settings highlight: <id>", "debug: settings
# row: <id>@x,y" (the revealed row's control, window coordinates).
# Usage: settings-check.sh TALLOWMERE FURROW [SHOTS_DIR]
set -euo pipefail
app="$1"; furrow="$2"; shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/studio-session.sh"
studio_session_begin
printf 'Minutes of the harbour committee: the bridge repairs start in spring.\n' > "$docs/harbour-minutes.txt"
printf 'Harbour dues for the summer moorings.\n' > "$docs/harbour-dues.txt"
studio_session_start harbour
wait_place 'menu bar' Tallow || fail "the window shows no menu bar ($(log | grep 'debug: menu bar' | tail -1))"
studio_session_window harbour-minutes.txt
echo "ok: the window lists the folder under its menu bar"

# Waits for a log line matching $1 (grep -E) newer than line number $2.
wait_log() { session_wait_log_after 60 "$2" "$1"; }
mark() { session_log_mark; }

# 1. Tallow > Settings… opens the page on the General tab.
at="$(mark)"
read -r x y <<< "$(place 'menu bar' Tallow)"
xdotool mousemove "$x" "$y" click 1
wait_log 'debug: menu Tallow: ' "$at" || fail "the Tallow menu did not open"
read -r x y <<< "$(log | grep 'debug: menu Tallow: ' | tail -1 | sed 's/.*debug: menu Tallow: //' | tr ';' '\n' \
  | sed 's/^ *//' | grep -F 'Settings…@' | head -1 | sed 's/.*@//' | tr ',' ' ')"
[ -n "${x:-}" ] || fail "the Tallow menu has no Settings… item"
shot 1-app-menu
xdotool mousemove "$x" "$y"; x_settle; xdotool click 1
wait_log 'debug: settings page: general' "$at" || fail "Settings… did not open the settings page on General"
x_settle
shot 2-settings
echo "ok: Tallow > Settings… opened the settings page"

# 2. Ctrl+F and a query: the results list.
at="$(mark)"
xdotool key --clearmodifiers ctrl+f
x_settle
xdotool type --delay 60 ocr
wait_log 'debug: settings search: "ocr" [1-9][0-9]* results' "$at" \
  || fail "typing after Ctrl+F found no settings ($(log | grep 'debug: settings search' | tail -1))"
x_settle
shot 3-search
echo "ok: Ctrl+F and \"ocr\" list matching settings"

# 3. Return reveals the first result: its tab shows and its row is highlighted.
at="$(mark)"
xdotool key Return
wait_log 'debug: settings highlight: [A-Za-z]+' "$at" || fail "Return highlighted no row"
entry="$(session_log_after "$at" | grep 'debug: settings highlight: ' | head -1 | sed 's/.*highlight: //')"
x_settle
shot 4-revealed
echo "ok: Return revealed \"$entry\" ($(log | grep 'debug: settings page: ' | tail -1 | sed 's/.*page: //'))"
# The highlight goes again after 1.6 s.
wait_log 'debug: settings highlight: none' "$at" || fail "the highlight of $entry never cleared"

# 4. Esc clears the query, a second Esc leaves the page.
at="$(mark)"
xdotool key Escape
wait_log 'debug: settings search: "" 0 results' "$at" || fail "Esc did not clear the search"
session_log_after "$at" | grep -q 'debug: settings page: closed' && fail "the first Esc left the page"
echo "ok: the first Esc cleared the search"
xdotool key Escape
wait_log 'debug: settings page: closed' "$at" || fail "the second Esc did not leave the page"
x_settle
shot 5-left
echo "ok: the second Esc left the settings page"

# 5. A link opens the page on a tab.
at="$(mark)"
timeout 120 "$app" "tallowmere://settings?tab=storage" >> "$work/app.out" 2>&1 || fail "the link did not reach the running copy"
wait_log 'debug: settings page: storage' "$at" || fail "the link did not open the Storage tab"
x_settle
shot 6-link
echo "ok: tallowmere://settings?tab=storage opened the Storage tab"

# Searches for $1 and reveals the first result ($2, its entry id); prints the
# place of the row's control in the window.
reveal() {
  local at
  at="$(mark)"
  xdotool key --clearmodifiers ctrl+f
  x_settle
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 60 "$1"
  wait_log "debug: settings search: \"$1\" [1-9][0-9]* results" "$at" || fail "\"$1\" found no settings"
  xdotool key Return
  wait_log "debug: settings highlight: $2" "$at" || fail "\"$1\" did not reveal $2"
  wait_log "debug: settings row: $2@" "$at" || fail "the row of $2 gave no place"
  session_log_after "$at" | grep "debug: settings row: $2@" | tail -1 | sed 's/.*@//' | tr ',' ' '
}

# 6. "Open at login" writes the autostart entry, and takes it away again.
autostart="$XDG_CONFIG_HOME/autostart/tallowmere.desktop"
[ ! -e "$autostart" ] || fail "an autostart entry exists before the switch"
read -r x y <<< "$(reveal login launchAtLogin)"
xdotool mousemove --window "$win" "$x" "$y" click 1
session_wait 20 test -e "$autostart" || fail "switching Open at login on wrote no $autostart"
grep -q '^Exec=' "$autostart" || fail "the autostart entry names no program"
shot 7-login-on
echo "ok: Open at login wrote the autostart entry"
x_settle
xdotool mousemove --window "$win" "$x" "$y" click 1
login_entry_off() { [ ! -e "$autostart" ] || grep -q '^Hidden=true' "$autostart"; }
session_wait 20 login_entry_off || fail "switching Open at login off left the entry on"
echo "ok: switching it off took the entry away"

# 7. Skipped file types typed into Indexed Folders are stored.
read -r x y <<< "$(reveal 'skip file types' skipTypes)"
xdotool mousemove --window "$win" "$x" "$y" click 1
x_settle
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "bak, tmp"
xdotool key Return
stored=""
types_stored() {
  # A poll that finds the settings without the typed types yet is no failure:
  # grep's "no match" must not end the script under pipefail.
  stored="$(grep -rl --exclude='*.tmp-*' '"excludedTypes"' "$XDG_CONFIG_HOME" 2> /dev/null | xargs -r grep -l '"bak"' | head -1 || true)"
  [ -n "$stored" ]
}
session_wait 20 types_stored || fail "the typed types never reached the stored settings"
grep -q '"tmp"' "$stored" || fail "only part of the typed types was stored ($stored)"
shot 8-skip-types
echo "ok: skipped types stored in $(basename "$stored")"
echo "PASS"
