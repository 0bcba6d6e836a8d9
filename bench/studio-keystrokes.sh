#!/usr/bin/env bash
# Keystroke to drawn rows in the browsing window ("Tallow Studio"), measured
# by the window's own log: furrow indexes FILES small text notes (20,000
# unless given), the application runs under Xvfb with openbox, and xdotool
# types ROUNDS queries (20 unless given) into the window's search field, one
# key every 120 ms as a person types. After each query the window's line
# "window: [query: N chars]: final rows drawn T ms after the last keystroke"
# for the whole query gives T; the script prints every T, then p50 and p90,
# and the same for the word rows the window draws first ("word rows T ms").
# The final rows are held until 120 ms after the last keystroke (the window
# keeps the word rows while typing goes on), so T starts from that hold.
# Run it on the release tree; the index is built once per run.
# Usage: bench/studio-keystrokes.sh TALLOWMERE FURROW [FILES] [ROUNDS]
set -euo pipefail
app="$1"; furrow="$2"; files="${3:-20000}"; rounds="${4:-20}"; shots=""
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../tests/support/studio-session.sh"
studio_session_begin

# The notes: 120 words each out of a small vocabulary, so that every query
# word is in most of them (the window ranks and lays out thousands of hits),
# and one note with a word of its own that the window is first opened on.
python3 - "$docs" "$files" << 'EOF'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
words = ("harbour bridge letter garden invoice recipe river meeting budget journey mountain lantern orchard "
         "station concert winter ledger sketch village survey weather market museum harvest").split()
pick = random.Random(7)
for i in range(count):
    folder = os.path.join(root, "notes", str(i // 500))
    if i % 500 == 0:
        os.makedirs(folder, exist_ok=True)
    text = "".join(pick.choice(words) + ("\n" if w % 12 == 11 else " ") for w in range(120))
    with open(os.path.join(folder, "note-%d.txt" % i), "w") as note:
        note.write(text)
with open(os.path.join(root, "quillwort-survey.txt"), "w") as note:
    note.write("A survey of the quillwort beds by the harbour.\n")
EOF
started=$(date +%s)
studio_session_start quillwort list
echo "indexed $files notes and started the application in $(( $(date +%s) - started )) s"
studio_session_window quillwort-survey.txt

queries=(harbour "winter market" lantern "orchard survey" river budget "museum sketch" village concert weather
         "harvest ledger" mountain garden "station letter" journey invoice recipe meeting bridge "river orchard")
times=()
firsts=()
for (( round = 0; round < rounds; ++round )); do
  query="${queries[round % ${#queries[@]}]}"
  xdotool windowactivate --sync "$win" 2> /dev/null || true
  xdotool key slash
  xdotool key ctrl+a BackSpace
  mark="$(log | wc -l)"
  xdotool type --delay 120 "$query"
  pattern="window: \[query: ${#query} chars\]: final rows drawn ([0-9]+) ms after the last keystroke"
  drawn() { log | tail -n +"$((mark + 1))" | grep -qE "$pattern"; }
  session_wait 30 drawn || fail "no drawn rows logged for \"$query\" ($(log | tail -n +"$((mark + 1))" | grep 'window: ' | tail -2 | tr '\n' ' '))"
  ms="$(log | tail -n +"$((mark + 1))" | grep -E "$pattern" | head -1 | sed -E "s/.*$pattern.*/\\1/")"
  words="window: \[query: ${#query} chars\]: word rows ([0-9]+) ms after the last keystroke"
  first="$(log | tail -n +"$((mark + 1))" | grep -E "$words" | head -1 | sed -E "s/.*$words.*/\\1/")"
  times+=("$ms")
  [ -z "$first" ] || firsts+=("$first")
  echo "\"$query\": word rows ${first:-(none)} ms, final rows drawn $ms ms after the last keystroke"
done
percentiles() {
  sort -n | awk -v what="$1" '{ t[NR] = $1 } END {
    printf "keystroke to %s over %d queries: p50 %d ms, p90 %d ms\n", what, NR, t[int((NR + 1) / 2)], t[int(NR * 0.9 + 0.999)] }'
}
printf '%s\n' "${times[@]}" | percentiles "final rows drawn"
[ "${#firsts[@]}" -eq 0 ] || printf '%s\n' "${firsts[@]}" | percentiles "word rows"
