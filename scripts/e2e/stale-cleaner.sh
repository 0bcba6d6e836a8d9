#!/usr/bin/env bash
# End-to-end check of the stale downloads cleaner as a user works it: the
# real application over a temporary HOME whose Downloads folder holds old
# files, indexed by furrow, under Xvfb and openbox, driven by xdotool. It
# opens Forgotten Downloads (started with tallowmere://cleanup), browses all the files
# (the fixture is too fresh for the smart scan: its files arrived just now
# and last changed half an hour ago),
# sends the focused download to the review sheet and confirms, checks the file
# is in the Trash, undoes with Ctrl+Z and checks it is back with no Trash
# entry left, then keeps one (K) and checks it stays on disk and is listed as
# kept. Prints "ok" and exits 0 on success.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tests/support/x-session.sh"  # session_begin, x_server_start, x_wm_start
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow"
session_begin e2e
session_bus_start
demo="$work/home"
downloads="$demo/Downloads"
mkdir -p "$downloads/photos-2023"
printf '!<arch>\ndebian-binary\n' > "$downloads/harbour-editor_2.1_amd64.deb"
printf 'PK\003\004 photos' > "$downloads/photos-2023.zip"
printf 'beach' > "$downloads/photos-2023/beach.jpg"
printf '%%PDF-1.4 quarterly report\n' > "$downloads/report.pdf"
printf '%%PDF-1.4 quarterly report\n' > "$downloads/report (1).pdf"
printf 'Notes about the harbour survey.\n' > "$downloads/notes.txt"
find "$downloads" -exec touch -d '30 minutes ago' {} +
before="$(cd "$downloads" && find . -type f | sort)"
"$furrow" index "$downloads" --index "$work/index" > "$work/index.out" 2>&1 || { echo "furrow index failed" >&2; tail -5 "$work/index.out" >&2; exit 1; }
log="$work/app.out"
# Waits (90 s at most) for a line matching PATTERN (grep -E) after line
# MARK of the log (0 unless given: any line).
wait_log() {  # PATTERN [MARK]
  session_wait_log_after 90 "${2:-0}" "$1" "$log" && return 0
  echo "no log line: $1" >&2; tail -20 "$log" >&2; return 1
}
(
  export HOME="$demo" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
  pids=()
  trap session_stop_all EXIT
  # The first free display unless one is named: checks may run side by side.
  x_server_start 1280x900 "${TALLOWMERE_E2E_DISPLAY:-}"
  x_wm_start
  "$app" -defaultsSuite E2E -roots "$downloads" -onboarded YES -indexDir "$work/index" \
    -debugStudioLog YES -debugSettle YES "tallowmere://cleanup?tab=downloads" > "$log" 2>&1 & session_track_app $!
  win="$(x_window 'Tallow Studio' 60)" || { echo "no browsing window" >&2; tail -20 "$log" >&2; exit 1; }
  wait_log 'cleaner: 0 downloads listed of [1-9]'
  x_focus "$win"
  # The clean state's button: Browse All n Files.
  at="$(session_log_mark "$log")"
  xdotool key --window "$win" Return
  wait_log 'cleaner: [1-9][0-9]* downloads listed of' "$at"
  x_settle
  xdotool key --window "$win" Delete
  wait_log 'cleaner: review '
  reviewed="$(grep -o 'cleaner: review .*' "$log" | tail -1 | sed 's/^cleaner: review //')"
  sheet="$(x_window '.*Review Files Before Moving to Trash.*' 90)" || { echo "no review sheet" >&2; exit 1; }
  x_focus "$sheet"
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  # The confirm button sits at the right end of the footer.
  xdotool mousemove --window "$sheet" $((WIDTH - 80)) $((HEIGHT - 28)) click 1
  wait_log 'cleaner: Moved 1 file to Trash'
  [ ! -e "$downloads/$reviewed" ] || { echo "$reviewed is still in Downloads" >&2; exit 1; }
  [ -e "$work/data/Trash/files/$reviewed" ] || { echo "$reviewed is not in the Trash" >&2; ls -R "$work/data" >&2; exit 1; }
  echo "$reviewed" > "$work/trashed"
  at="$(session_log_mark "$log")"
  xdotool key --window "$win" ctrl+z
  wait_log 'cleaner: Restored 1 file' "$at"
  [ -e "$downloads/$reviewed" ] || { echo "$reviewed did not come back" >&2; exit 1; }
  [ -z "$(ls -A "$work/data/Trash/info" 2> /dev/null)" ] || { echo "a Trash entry was left behind" >&2; exit 1; }
  wait_log 'cleaner: [1-9][0-9]* downloads listed of' "$at"
  x_settle
  xdotool key --window "$win" k
  wait_log 'cleaner: Kept "'
  # The list is written on a queue of its own; give it a moment before the app goes.
  kept="$(grep -o 'cleaner: Kept "[^"]*"' "$log" | tail -1 | sed 's/^cleaner: Kept "//; s/"$//')"
  kept_stored() { store="$(find "$work" -name ignored_downloads.json 2> /dev/null | head -1)"; [ -n "$store" ] && grep -q -- "$kept" "$store"; }
  session_wait 60 kept_stored || true
)
kept="$(grep -o 'cleaner: Kept "[^"]*"' "$work/app.out" | tail -1 | sed 's/^cleaner: Kept "//; s/"$//')"
[ -n "$kept" ] || { echo "nothing was kept" >&2; exit 1; }
[ -e "$downloads/$kept" ] || { echo "the kept file $kept left the disk" >&2; exit 1; }
store="$(find "$work" -name ignored_downloads.json 2> /dev/null | head -1)"
[ -n "$store" ] && grep -q -- "$kept" "$store" || { echo "the kept file is not in the ignore list" >&2; exit 1; }
after="$(cd "$downloads" && find . -type f | sort)"
[ "$before" = "$after" ] || { echo "the Downloads folder changed:" >&2; diff <(echo "$before") <(echo "$after") >&2; exit 1; }
echo ok
