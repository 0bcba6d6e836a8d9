#!/usr/bin/env bash
# Drags two files from the source program's window first onto another window
# of the same program, which must be offered nothing, then into the
# receiver's, which must get both as file URIs. Starts its own X server
# (on a display nobody else has, as every check of ours does) and openbox. Each
# step waits for what the programs report (a loaded machine under the
# sanitizers is slow), with generous deadlines.
set -euo pipefail
source_program="$1"; receiver_program="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"  # session_begin and its exit handler
x_session_begin drag

mkdir -p "$work/files"
printf 'one' > "$work/files/first file.txt"
printf 'two' > "$work/files/second.txt"

x_session_display 1024x768
"$receiver_program" > "$work/received" 2>"$work/receiver.log" & receiver=$!; pids+=($receiver)
"$source_program" "$work/files/first file.txt" "$work/files/second.txt" > "$work/source.log" 2>&1 & pids+=($!)

fail() {
  echo "$1"
  echo "source:"; cat "$work/source.log"
  echo "receiver:"; cat "$work/received" "$work/receiver.log"
  x_session_describe ${source_window:-} ${receiver_window:-} ${inside_window:-}
  echo "openbox:"; tail -5 "$work/openbox.out" 2> /dev/null || true
  exit 1
}
lines() { grep -c "^$1\$" "$2" || true; }
viewable() { xwininfo -id "$1" 2> /dev/null | grep -q 'IsViewable'; }

source_window="$(xdotool search --sync --name '^drag source$' | head -1)"
receiver_window="$(xdotool search --sync --name '^drop receiver$' | head -1)"
inside_window="$(xdotool search --sync --name '^inside target$' | head -1)"
for window in "$source_window" "$receiver_window" "$inside_window"; do
  session_wait 60 viewable "$window" || fail "a window never came on screen"
done
centre() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
read -r sx sy < <(centre "$source_window")
read -r rx ry < <(centre "$receiver_window")
read -r ix iy < <(centre "$inside_window")

# Press in the source and nudge the pointer until the drag has begun; move in
# small steps to the target and stay over it, stirring, until `offered`
# (a count of report lines) has grown by two, so the target has answered the
# drag at least once; release and wait until the drag has ended.
# drag_to X Y PATTERN FILE
drag_to() {
  local x="$1" y="$2" pattern="$3" file="$4"
  local started ended offered i stir=0
  started="$(lines 'drag started' "$work/source.log")"
  ended="$(lines 'drag ended' "$work/source.log")"
  xdotool mousemove "$sx" "$sy"
  xdotool mousedown 1
  session_wait 60 drag_begun || fail "the drag never began"
  offered="$(lines "$pattern" "$file")"
  # The way over, in steps a pointer takes: the pace is the input itself.
  for i in $(seq 1 20); do
    xdotool mousemove "$((sx + (x - sx) * i / 20))" "$((sy + (y - sy) * i / 20))"
    sleep 0.05
  done
  session_wait 60 target_answered || fail "the target never saw the drag"
  xdotool mouseup 1
  session_wait 60 drag_ended || fail "the drag never ended"
}
# The three states drag_to waits for (its locals in view); until the first
# two come the pointer stirs, beside the source and over the target.
drag_begun() {
  [ "$(lines 'drag started' "$work/source.log")" -gt "$started" ] && return 0
  stir=$((stir + 1))
  xdotool mousemove "$((sx + 16 + stir % 2))" "$((sy + 16))"
  return 1
}
target_answered() {
  [ "$(lines "$pattern" "$file")" -ge "$((offered + 2))" ] && return 0
  stir=$((stir + 1))
  xdotool mousemove "$((x + 2 + stir % 2))" "$((y + 2))"
  return 1
}
drag_ended() { [ "$(lines 'drag ended' "$work/source.log")" -gt "$ended" ]; }

drag_to "$ix" "$iy" 'inside offered' "$work/source.log"
if grep -q '^inside drop$' "$work/source.log"; then
  fail "a drop inside the application was offered something"
fi

drag_to "$rx" "$ry" 'over' "$work/receiver.log"
session_wait 60 grep -q '^dropped$' "$work/received" || true
expected="$(printf 'file://%s/files/first%%20file.txt\nfile://%s/files/second.txt\ndropped' "$work" "$work")"
if [ "$(cat "$work/received")" != "$expected" ]; then
  echo "expected:"; echo "$expected"
  fail "the receiver got something else"
fi
echo "dropped as file URIs"
