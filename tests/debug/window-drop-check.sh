#!/usr/bin/env bash
# Drops from another program on the browsing window of the real application,
# under Xvfb with openbox, the pointer driven by xdotool: a separate program
# (the drag source of tests/paneldrag) drags a file out of its window onto
# the browsing window. A folder dropped there is added to the indexed
# folders (its toast), dropped again it is already indexed, and a file the
# window cannot search by is refused after the drop with its log line.
# Every wait has a deadline; everything started is ended by the session.
# Usage: window-drop-check.sh TALLOWMERE FURROW DRAG_SOURCE
set -euo pipefail
app="$1"; furrow="$2"; source_program="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin window-drop
log="$work/index/app.log"
fail() {
  echo "FAIL: $*"
  echo "--- app.log"; tail -30 "$log" 2> /dev/null || true
  echo "--- source"; tail -10 "$work/source.log" 2> /dev/null || true
  exit 1
}

mkdir -p "$work/docs" "$work/Field Notes" "$work/index"
printf 'Minutes of the harbour committee.\n' > "$work/docs/harbour.txt"
printf 'Counts of sedges by plot.\n' > "$work/Field Notes/sedges.txt"
printf 'not a searchable kind\n' > "$work/Field Notes/ledger.qqz"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_session_display
x_session_app -defaultsSuite WindowDropCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
  -debugStudioLog YES -debugWindow window
window="$(x_window 'Tallow Studio' 120)" || fail "the browsing window is not shown"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Right of the window's middle: clear of the source's window at the top left.
wx=$((X + WIDTH * 3 / 4)); wy=$((Y + HEIGHT / 2))

lines() { grep -c "^$1\$" "$work/source.log" || true; }
stir=0
drag_begun() {
  [ "$(lines 'drag started')" -gt 0 ] && return 0
  stir=$((stir + 1)); xdotool mousemove "$((sx + 16 + stir % 2))" "$((sy + 16))"; return 1
}
window_answered() {
  [ "$(lines 'drag accepted')" -gt 0 ] && return 0
  stir=$((stir + 1)); xdotool mousemove "$((wx + 2 + stir % 2))" "$((wy + 2))"; return 1
}
drag_ended() { [ "$(lines 'drag ended')" -gt 0 ]; }

# Drags $1 out of a fresh drag source onto the browsing window and drops it.
drop_on_window() {
  local source
  : > "$work/source.log"
  "$source_program" "$1" > "$work/source.log" 2>&1 & source=$!; pids+=($source)
  local shown
  shown="$(xdotool search --sync --name '^drag source$' | head -1)"
  xdotool windowraise "$shown"
  x_settle || fail "the application does not answer"
  eval "$(xdotool getwindowgeometry --shell "$shown")"
  sx=$((X + WIDTH / 2)); sy=$((Y + HEIGHT / 2))
  xdotool mousemove "$sx" "$sy" mousedown 1
  session_wait 60 drag_begun || fail "the drag of $1 never began"
  for i in $(seq 1 20); do xdotool mousemove "$((sx + (wx - sx) * i / 20))" "$((sy + (wy - sy) * i / 20))"; done
  session_wait 60 window_answered || fail "the browsing window did not take the drag of $1"
  xdotool mouseup 1
  session_wait 60 drag_ended || fail "the drag of $1 never ended"
  kill "$source"; wait "$source" 2> /dev/null || true
  x_window_gone 'drag source' 60 || fail "the drag source did not end"
}

mark="$(session_log_mark)"
drop_on_window "$work/Field Notes"
wait_toast "$mark" "Added 'Field Notes' — indexing started" || fail "a dropped folder was not added"
echo "ok: a dropped folder is added to the indexed folders"

mark="$(session_log_mark)"
drop_on_window "$work/Field Notes"
wait_toast "$mark" "'Field Notes' is already indexed" || fail "a folder dropped again was not known as indexed"
echo "ok: the same folder dropped again is already indexed"

mark="$(session_log_mark)"
drop_on_window "$work/Field Notes/ledger.qqz"
session_wait_log_after 60 "$mark" "drop ignored unsupported file extension: qqz" \
  || fail "a dropped file of an unsearchable kind left no log line"
echo "ok: a dropped file of an unsearchable kind is refused with its log line"
echo "PASS"
