#!/usr/bin/env bash
# The first run end to end as a new user meets it, under Xvfb with openbox,
# driven by xdotool: a fresh home opens the "Welcome to Tallow" window; Enter
# goes forward, Escape goes back; on the folders step one of the two
# suggested folders is switched off with the keyboard; the ready step's
# "Start Searching" applies the choice, closes the window and opens the
# library. Checked on disk afterwards: the settings hold exactly the kept
# folder and the first run is over, the index furrow built holds the kept
# folder's file and none of the other's, and a second launch shows no
# first run.
# Usage: first-run-walk-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$log" 2> /dev/null; echo "--- app.out"; tail -20 "$work/app.out"; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME" "$work/fx/notes" "$work/fx/photos"
printf 'Minutes of the allotment committee: the compost bins move to plot nine.\n' > "$work/fx/notes/minutes.txt"
printf 'Packing list for the lighthouse weekend: lantern, wool socks, tide table.\n' > "$work/fx/notes/packing.txt"
printf 'Captions for the harbour photographs, written by the ferry pier.\n' > "$work/fx/photos/captions.txt"

x_session_display 1400x900

"$app" -onboardingLocations "$work/fx/notes:$work/fx/photos" -indexDir "$work/index" -debugSettle YES > "$work/app.out" 2>&1 & session_track_app $!
app_pid="${app_pids[-1]}"
win="$(x_window 'Welcome to Tallow' 20)" || fail "a first launch did not show the first-run window"
grep -q "first launch: opening the first-run window" "$log" || fail "the log does not say the first run opened"
echo "ok: a first launch shows the first-run window"

focus() { x_focus "$win" || fail "the first-run window did not take the focus"; }
step_is() { grep "first launch: step " "$log" | tail -1 | grep -q "→ $1"; }
wait_step() { session_wait 40 step_is "$1"; }
focus
xdotool key Return
wait_step folders || fail "Enter on the welcome step did not go to the folders step ($(grep 'first launch: step' "$log" | tail -1))"
xdotool key Escape
wait_step welcome || fail "Escape on the folders step did not go back"
xdotool key Return
wait_step folders || fail "Enter did not go forward again"
echo "ok: Enter goes forward and Escape goes back"

# Switch off the photos folder (the second row) with a click on its check
# box, at its place in the window's fixed 740 x 500 layout.
# A click that lands while the step is still coming in toggles nothing and
# is given again; a click that toggles says so in the log at once.
x_settle || fail "the application does not answer"
for try in 1 2 3 4; do
  xdotool mousemove --window "$win" 304 202 click 1
  x_settle || fail "the application does not answer"
  session_wait_log 10 "first launch: folders .*photos.* off" && break
done
session_log_has "first launch: folders .*photos.* off" "$log" || fail "clicking the second row's check box did not switch off the photos folder ($(grep 'first launch: folders' "$log" | tail -1))"
echo "ok: a click on a folder row switches it off"

focus
xdotool key Return
wait_step model || fail "Enter on the folders step did not go to the model step"
xdotool key Return
wait_step ready || fail "Enter on the model step did not go to the ready step"
xdotool key Return
x_window_gone 'Welcome to Tallow' 60 || fail "Start Searching did not close the first-run window"
x_window 'Tallow Studio' 60 > /dev/null || fail "the browsing window did not open after the first run"
grep -q "first launch: done" "$log" || fail "the first run did not end"
echo "ok: Start Searching closes the first-run window and opens the library"

# On disk: the settings hold the kept folder alone, and the index the helper
# built from it finds its file and not the switched-off folder's.
settings="$(grep -rl '"onboarded"' "$XDG_CONFIG_HOME" 2> /dev/null | head -1)"
[ -n "$settings" ] || fail "no settings file holds the first run's end"
grep -q '"onboarded": *true' "$settings" || fail "the settings do not mark the first run as done ($settings)"
grep -q "fx/notes" "$settings" || fail "the settings do not hold the notes folder"
grep -q "fx/photos" "$settings" && fail "the settings hold the folder that was switched off"
found=""
kept_file_found() {
  found="$("$furrow" search "lighthouse weekend" --index "$work/index" 2> /dev/null || true)"
  grep -q "packing.txt" <<< "$found"
}
session_wait 60 kept_file_found || fail "the index does not hold the kept folder's file: $found"
"$furrow" search "harbour photographs" --index "$work/index" 2> /dev/null | grep -q "captions.txt" \
  && fail "the index holds a file of the folder that was switched off"
echo "ok: the settings and the index hold the kept folder only"

kill "$app_pid" 2> /dev/null || true
session_wait 10 session_exited "$app_pid" || true
before="$(wc -l < "$log")"
timeout 60 "$app" -indexDir "$work/index" -debugQuitAfter 3 > "$work/second.out" 2>&1 || true
session_log_after_has "$before" "launch pid" "$log" || fail "the second launch did not start"
session_log_after_has "$before" "first launch:" "$log" && fail "a second launch opened the first run again"
echo "ok: a second launch shows no first run"
echo "PASS"
