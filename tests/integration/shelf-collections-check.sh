#!/usr/bin/env bash
# The bus requests, the staging shelf and the collections drawer in the real
# application, under Xvfb with openbox, driven by xdotool, on an index the
# helper builds from a fixture folder: `find` from a second copy lists the
# matching files, an empty text is refused, two files handed over with
# `--stage` reach the shelf, a collection made in the drawer (its button
# clicked, the name typed) is saved, and after Ctrl+Q the saved file is still
# whole and every fixture file is unchanged.
# Usage: shelf-collections-check.sh TALLOWMERE FURROW
# With SHOTS=DIR set, photographs of the screen at the drawer's steps (and at
# a failure) are left in DIR.
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
shot() { [ -n "${SHOTS:-}" ] && ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 "$SHOTS/$1.png" || true; }
fail() { echo "FAIL: $*"; shot failure; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
mkdir -p "$HOME" "$work/docs" "$work/index" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'Invoice 2231 for the harbour crane hire.\n' > "$work/docs/crane-invoice.txt"
printf 'Second invoice: sail loft repairs, due in May.\n' > "$work/docs/sail-loft-invoice.txt"
printf 'Walnut bread, two loaves.\n' > "$work/docs/walnut-bread.txt"
printf 'Notes on the tide tables for the crossing.\n' > "$work/docs/tide-notes.txt"
before="$(cd "$work" && find docs -type f -print0 | sort -z | xargs -0 sha256sum)"

x_session_display 1280x800
# The standard settings (in the private XDG folders above): only a copy on
# them holds the single-instance lock and publishes its requests on the bus.
"$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugSettle YES -debugStudioLog YES --at-login > "$work/app.out" 2>&1 & session_track_app $!
apppid=$!

found() { "$furrow" search --index "$work/index" --limit 5 "$1" 2> /dev/null | grep -q "$2"; }
session_wait 60 found walnut walnut-bread.txt || fail "the index never held the fixture folder"
echo "ok: the helper indexed the fixture folder"

# 2. A second copy asks the running one over the session bus.
# Exit 69 is "not ready yet" (the bus name not yet taken, the search engine
# still loading): asked again until another answer comes.
find_answered() {
  status=0
  timeout 60 "$app" find invoice --limit 3 > "$work/find.out" 2> "$work/find.err" || status=$?
  [ "$status" != 69 ]
}
session_wait 30 find_answered || true
[ "$status" = 0 ] || fail "find exited $status: $(cat "$work/find.err")"
# Only two fixture files hold the word; the running copy reports the count.
listed="$(sort "$work/find.out")"
expected="$(printf '%s\n%s' "$work/docs/crane-invoice.txt" "$work/docs/sail-loft-invoice.txt")"
[ "$listed" = "$expected" ] || fail "find did not print exactly the two invoices: [$(cat "$work/find.out")]"
grep -q 'Found 2 files matching "invoice"' "$work/find.err" || fail "find reported: $(cat "$work/find.err")"
echo "ok: find from a second copy prints both invoices and nothing else"

status=0
timeout 120 "$app" --search-text " " > "$work/text.out" 2> "$work/text.err" || status=$?
[ "$status" = 1 ] || fail "an empty text exited $status, not 1: $(cat "$work/text.err")"
grep -q "No text selected" "$work/text.err" || fail "an empty text said: $(cat "$work/text.err")"
echo "ok: an empty text is refused with \"No text selected\""

# 3. Two files staged from a second copy; the shelf's floating panel shows.
status=0
timeout 120 "$app" --stage "$work/docs/crane-invoice.txt" "$work/docs/tide-notes.txt" > "$work/stage.out" 2> "$work/stage.err" || status=$?
[ "$status" = 0 ] || fail "--stage exited $status: $(cat "$work/stage.err")"
# The Services entry answers with nothing on success; the shelf is checked
# in the window below.
[ ! -s "$work/stage.out" ] && [ ! -s "$work/stage.err" ] || fail "--stage printed: $(cat "$work/stage.out" "$work/stage.err")"
echo "ok: two files staged from a second copy"

# 4. A plain second copy hands over: the browsing window opens.
timeout 120 "$app" > "$work/second.out" 2>&1 || fail "the second copy failed: $(cat "$work/second.out")"
win="$(x_window 'Tallow Studio' 90)" || fail "a second copy did not open the browsing window"
grep -q 'another copy asked for the window' "$work/index/app.log" || fail "the running copy did not log the hand-over"
echo "ok: a second copy opens the browsing window"
x_focus "$win" || fail "the browsing window did not take the focus"

# The shelf holds exactly the two staged files: its bar's "Copy All" (the
# second button left of the blue "Drag All") puts them on the clipboard, which
# then names both, in the order staged, and nothing else.
clipboard() {
  python3 -c '
import tkinter
root = tkinter.Tk()
root.withdraw()
try:
    print(root.clipboard_get(type="UTF8_STRING"))
except tkinter.TclError:
    pass
root.destroy()
'
}
# Prints "left right y" of the default (accent blue) button between columns
# LEFT..RIGHT and rows TOP..BOTTOM of the screen: the ends of the longest
# unbroken run of blue in its middle row, and that row.
blue_button() {
  ffmpeg -loglevel error -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 -f rawvideo -pix_fmt rgb24 - \
    | python3 -c '
import sys
left, right, top, bottom = map(int, sys.argv[1:5])
data = sys.stdin.buffer.read()
def blue(x, y):
    r, g, b = data[(y * 1280 + x) * 3:(y * 1280 + x) * 3 + 3]
    return b > 200 and r < 60 and 80 < g < 160
def longest_run(y):
    best, start = (0, 0), None
    for x in range(max(left, 0), min(right, 1280) + 1):
        if x < min(right, 1280) and blue(x, y):
            if start is None: start = x
        elif start is not None:
            best = max(best, (x - start, start))
            start = None
    return best
rows = [(y, run) for y in range(max(top, 0), min(bottom, 800)) for run in [longest_run(y)] if run[0] > 50]
if rows:
    y, (length, start) = rows[len(rows) // 2]
    print(start, start + length - 1, (rows[0][0] + rows[-1][0]) // 2)
' "$@"
}
eval "$(xdotool getwindowgeometry --shell "$win")"
# The bar is looked for once the window has logged it in its last place with
# both files and what that posted has run (its picture drawn).
staging_bar() { drag="$(blue_button "$X" $((X + WIDTH)) $((Y + HEIGHT - 130)) $((Y + HEIGHT)))"; [ -n "$drag" ]; }
session_wait 60 session_log_has 'debug: studio shelf: 2 staged; bar@' "$work/index/app.log" ||
  fail "the window did not show the staging bar ($(grep 'debug: studio shelf: ' "$work/index/app.log" | tail -1))"
x_settle || fail "the application does not answer"
drag=""
session_wait 20 staging_bar || fail "the window shows no staging bar"
read -r dragleft _ dragy <<< "$drag"
xdotool mousemove $((dragleft - 134)) "$dragy" click 1
copied=""
clipboard_filled() { copied="$(clipboard 2> /dev/null | tr -d '\r' | sed '/^$/d')"; [ -n "$copied" ]; }
session_wait 20 clipboard_filled || true
expected="$(printf 'file://%s\nfile://%s' "$work/docs/crane-invoice.txt" "$work/docs/tide-notes.txt")"
[ "$copied" = "$expected" ] || fail "the shelf did not hold exactly the two staged files; copied: [$copied]"
echo "ok: the shelf holds the two staged files (Copy All copies exactly them)"

# 4. Ctrl+B opens the collections drawer on its empty state; its "Create
# First Collection" button, the widest run of accent blue in the drawer's
# column, opens the inline row, which takes the focus.
# The drawer slides in: the button is looked for once the window has logged
# that its panes are at rest with the drawer open, and the picture of that
# is drawn.
mark="$(session_log_mark)"
xdotool key --clearmodifiers ctrl+b
session_wait_log_after 60 "$mark" 'debug: studio panes at rest: .*drawer open' ||
  fail "Ctrl+B did not open the drawer ($(session_log_after "$mark" | grep 'panes at rest' | tail -1))"
x_settle || fail "the application does not answer"
create_button() {
  button="$(blue_button $((X + WIDTH - 200)) $((X + WIDTH)) $((Y + 120)) $((Y + HEIGHT - 60)))"
  [ -n "$button" ] && { read -r left right y <<< "$button"; button="$(((left + right) / 2)) $y"; }
  [ -n "$button" ]
}
button=""
session_wait 20 create_button || fail "Ctrl+B did not show the drawer's \"Create First Collection\" button"
shot drawer
echo "ok: Ctrl+B opens the collections drawer on its empty state"
xdotool mousemove $button click 1
x_settle || fail "the application does not answer"
shot create-row
xdotool type --delay 40 Trip
xdotool key Return
saved=""
saved_with_trip() { saved="$(find "$work" -name collections.json -print -quit 2> /dev/null)"; [ -n "$saved" ] && grep -q '"Trip"' "$saved"; }
session_wait 40 saved_with_trip || true
[ -n "$saved" ] || fail "no collections file was saved"
grep -q '"Trip"' "$saved" || fail "the collections file does not hold \"Trip\": $(cat "$saved")"
shot created
echo "ok: a collection named \"Trip\" made in the drawer is saved (${saved#"$work"/})"

# 5. Ctrl+Q quits in order: the process ends by itself, the collections file
# is still whole and every fixture file is unchanged.
x_focus "$win" || fail "the window did not take the focus"
xdotool key --clearmodifiers ctrl+q
session_wait 60 eval '! kill -0 "$apppid" 2> /dev/null' || { session_stacks "$apppid"; fail "Ctrl+Q did not end the application"; }
status=0; wait "$apppid" || status=$?
[ "$status" = 0 ] || fail "the application exited $status after Ctrl+Q"
grep -q 'launch: quit in order' "$work/index/app.log" || fail "the application did not log its orderly quit"
grep -q 'collections: ' "$work/index/app.log" && fail "the collections store logged a problem: $(grep 'collections: ' "$work/index/app.log")"
echo "ok: Ctrl+Q quits the application in order"
[ -f "$saved" ] || fail "the collections file is gone after quitting"
python3 -m json.tool "$saved" > /dev/null || fail "the collections file is not valid JSON after quitting: $(cat "$saved")"
python3 -c 'import json, sys; sys.exit(0 if [c["name"] for c in json.load(open(sys.argv[1]))] == ["Trip"] else 1)' "$saved" 2> /dev/null \
  || fail "the collections file does not hold exactly \"Trip\": $(cat "$saved")"
echo "ok: the collections file is still there, valid JSON holding \"Trip\""

after="$(cd "$work" && find docs -type f -print0 | sort -z | xargs -0 sha256sum)"
[ "$before" = "$after" ] || fail "fixture files changed: $(diff <(echo "$before") <(echo "$after"))"
echo "ok: every fixture file is still there, unchanged"
echo "PASS"
