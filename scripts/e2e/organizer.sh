#!/usr/bin/env bash
# End-to-end check of the smart organizer as a user does it: the real
# application on a Downloads folder indexed by furrow, under Xvfb and
# openbox, driven by xdotool. The organizer page is opened through the
# "tallowmere://organizer" route given at launch, with the folder
# named by the development key, the Organize button is clicked and the
# question answered with Return; the files must then sit in their kind
# folders on disk. Ctrl+Z then undoes the run: every file must be back and
# the folders the run made gone. Prints "ok" and exits 0 on success.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tests/support/x-session.sh"  # session_begin, x_server_start, x_wm_start
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow"
session_begin e2e
session_bus_start
demo="$HOME"
mess="$demo/Downloads"
mkdir -p "$mess/Projects"
files=(notes.txt todo.md budget.csv report.pdf song.mp3 archive.zip photo.png)
for f in "${files[@]}"; do printf 'Organizer end-to-end fixture %s\n' "$f" > "$mess/$f"; done
printf 'kept\n' > "$mess/Projects/inside.txt"
"$furrow" index "$mess" --index "$work/index" > "$work/index.out" 2>&1 || { echo "furrow index failed" >&2; tail -5 "$work/index.out" >&2; exit 1; }
# With TALLOWMERE_E2E_KEEP set the work folder stays, with pictures of the steps.
shot() { [ -z "${TALLOWMERE_E2E_KEEP:-}" ] || ffmpeg -loglevel error -y -f x11grab -video_size 1280x900 -i "$DISPLAY" -frames:v 1 "$work/$1.png" || true; }
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
# The first free display unless one is named: checks may run side by side.
x_server_start 1280x900 "${TALLOWMERE_E2E_DISPLAY:-}"
x_wm_start
"$app" -defaultsSuite E2E -roots "$mess" -onboarded YES -indexDir "$work/index" \
  -debugStudioLog YES -debugSettle YES -debugOrganizerFolder "$mess" "tallowmere://organizer" > "$work/app.out" 2>&1 &
session_track_app $!
win="$(x_window 'Tallow Studio' 60)" || { echo "no browsing window" >&2; exit 1; }
x_focus "$win" || exit 1
geometry="$(xdotool getwindowgeometry --shell "$win")" || { echo "no geometry for $win on $DISPLAY" >&2; exit 1; }
eval "$geometry"
# The Organize button sits at the trailing end of the action bar; the
# review is ready once a click there opens the question (the application
# has made its window by the time the click is handled), so a click handled
# without one is made again.
question_made() { xdotool search --name 'Move .* files into' > /dev/null 2>&1; }
dialog=""
for _ in $(seq 90); do
  xdotool mousemove --window "$win" "$((WIDTH - 80))" "$((HEIGHT - 26))" click 1
  x_settle || exit 1
  question_made && { dialog="$(x_window '.*Move .* files into.*' 60)"; break; }
done
shot review
[ -n "$dialog" ] || { echo "no confirmation" >&2; tail -20 "$work/app.out" >&2; exit 1; }
x_focus "$dialog" || exit 1
mark="$(session_log_mark)"
xdotool key Return
session_wait_log_after 60 "$mark" 'organizer: run ended: ' ||
  { echo "Return did not end a run" >&2; tail -20 "$work/index/app.log" >&2; exit 1; }
x_settle || exit 1
shot done
cp -r "$mess" "$work/after-run"
x_focus "$win" || exit 1
mark="$(session_log_mark)"
xdotool key --window "$win" ctrl+z
# The undo logs its end once every file is back and the run's folders are gone.
session_wait_log_after 60 "$mark" 'organizer: undo ended: ' ||
  { echo "Ctrl+Z did not end an undo" >&2; tail -20 "$work/index/app.log" >&2; exit 1; }
x_settle || exit 1
shot undone
session_stop_all
# After the run: no loose file, each in a folder, the existing folder untouched.
after="$work/after-run"
[ -d "$after" ] || { echo "the run did not finish" >&2; tail -20 "$work/app.out" >&2; exit 1; }
[ "$(find "$after" -maxdepth 1 -type f | wc -l)" = 0 ] || { echo "files were left loose after the run" >&2; ls -R "$after" >&2; exit 1; }
[ "$(find "$after" -mindepth 2 -type f | wc -l)" = 8 ] || { echo "files went missing in the run" >&2; ls -R "$after" >&2; exit 1; }
[ -f "$after/Projects/inside.txt" ] || { echo "the existing folder was disturbed" >&2; exit 1; }
# After the undo: every file back, the made folders gone.
for f in "${files[@]}"; do [ -f "$mess/$f" ] || { echo "$f did not come back" >&2; ls -R "$mess" >&2; exit 1; }; done
[ "$(find "$mess" -mindepth 1 -maxdepth 1 -type d | wc -l)" = 1 ] || { echo "folders were left after the undo" >&2; ls -R "$mess" >&2; exit 1; }
echo ok
