#!/usr/bin/env bash
# Drags two files from the source program's window first onto another window
# of the same program, which must be offered nothing, then into the
# receiver's, which must get both as file URIs. Runs inside xvfb-run.
set -euo pipefail
source_program="$1"; receiver_program="$2"
work="$(mktemp -d)"
pids=()
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"  # its x_session_end cleans up
trap x_session_end EXIT

mkdir -p "$work/files"
printf 'one' > "$work/files/first file.txt"
printf 'two' > "$work/files/second.txt"

openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5
"$receiver_program" > "$work/received" 2>"$work/receiver.log" & receiver=$!; pids+=($receiver)
"$source_program" "$work/files/first file.txt" "$work/files/second.txt" > "$work/source.log" 2>&1 & pids+=($!)

source_window="$(xdotool search --sync --name '^drag source$' | head -1)"
receiver_window="$(xdotool search --sync --name '^drop receiver$' | head -1)"
inside_window="$(xdotool search --sync --name '^inside target$' | head -1)"
sleep 0.5
centre() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
read -r sx sy < <(centre "$source_window")
read -r rx ry < <(centre "$receiver_window")
read -r ix iy < <(centre "$inside_window")

# Press in the source, move in small steps (so the drag starts and the
# target sees the pointer enter), release over the target.
drag_to() {
  xdotool mousemove "$sx" "$sy"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  for i in $(seq 1 20); do
    xdotool mousemove "$((sx + ($1 - sx) * i / 20))" "$((sy + ($2 - sy) * i / 20))"
    sleep 0.05
  done
  sleep 0.3
  xdotool mousemove "$(($1 + 2))" "$(($2 + 2))"; sleep 0.3
  xdotool mouseup 1
}

drag_to "$ix" "$iy"
sleep 1
if grep -q '^inside drop$' "$work/source.log"; then
  echo "a drop inside the application was offered something:"; cat "$work/source.log"
  exit 1
fi

drag_to "$rx" "$ry"
for _ in $(seq 1 100); do
  grep -q '^dropped$' "$work/received" && break
  sleep 0.1
done
expected="$(printf 'file://%s/files/first%%20file.txt\nfile://%s/files/second.txt\ndropped' "$work" "$work")"
if [ "$(cat "$work/received")" != "$expected" ]; then
  echo "the receiver got:"; cat "$work/received"
  echo "expected:"; echo "$expected"
  echo "source:"; cat "$work/source.log"
  exit 1
fi
echo "dropped as file URIs"
