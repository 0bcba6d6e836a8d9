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
  local started ended offered
  started="$(lines 'drag started' "$work/source.log")"
  ended="$(lines 'drag ended' "$work/source.log")"
  xdotool mousemove "$sx" "$sy"
  xdotool mousedown 1
  local deadline=$((SECONDS + 60)) i=0
  until [ "$(lines 'drag started' "$work/source.log")" -gt "$started" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the drag never began"
    i=$((i + 1))
    xdotool mousemove "$((sx + 16 + i % 2))" "$((sy + 16))"
    sleep 0.1
  done
  offered="$(lines "$pattern" "$file")"
  for i in $(seq 1 20); do
    xdotool mousemove "$((sx + (x - sx) * i / 20))" "$((sy + (y - sy) * i / 20))"
    sleep 0.05
  done
  deadline=$((SECONDS + 60)); i=0
  until [ "$(lines "$pattern" "$file")" -ge "$((offered + 2))" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the target never saw the drag"
    i=$((i + 1))
    xdotool mousemove "$((x + 2 + i % 2))" "$((y + 2))"
    sleep 0.1
  done
  xdotool mouseup 1
  deadline=$((SECONDS + 60))
  until [ "$(lines 'drag ended' "$work/source.log")" -gt "$ended" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the drag never ended"
    sleep 0.1
  done
}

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
