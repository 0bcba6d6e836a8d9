#!/usr/bin/env bash
# The panel scenario of a development run end to end, under Xvfb: with a
# small index that the real furrow built, "-debugQuery red" searches in the
# panel, "-debugKeys down,cmd+c" moves to the second row and copies it (the
# copy lands on the run's own pasteboard, which the key line reports),
# "-debugOpen dry" only logs what would open, and "-debugCompose YES"
# composes Korean text in the panel's field, which must still show the
# marked syllable. The desktop's clipboard, owned by another program
# throughout, still holds that program's text afterwards. Every wait of the run has a deadline, and `timeout` ends
# it should the application hang anyway.
# Usage: panel-search-check.sh TALLOWMERE FURROW CLIPBOARD_TOOL
set -euo pipefail
app="$1"; furrow="$2"; clipboard="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
# Its own home, data folders and bus; the machine's installed programs are
# not among the data folders, so none of them matches the query.
x_session_begin panel-search
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$log" 2> /dev/null || true; exit 1; }

mkdir -p "$work/docs"
# The dry-run open names the application that claims plain text: the run
# brings its own, so the check does not depend on what the machine has.
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Test Editor\nExec=true %%f\nMimeType=text/plain;\n' \
  > "$XDG_DATA_HOME/applications/test-editor.desktop"
printf '[Default Applications]\ntext/plain=test-editor.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"
printf 'The red barn stands by the river.\n' > "$work/docs/red-barn.txt"
printf 'A red kite circled over the field.\n' > "$work/docs/red-kite.txt"
printf 'Walnut bread recipe.\n' > "$work/docs/bread.txt"
"$furrow" index "$work/docs" --index "$work/index" > /dev/null

x_server_start 1600x1000
export QT_QPA_PLATFORM=xcb
if command -v openbox > /dev/null; then x_wm_start; fi

"$clipboard" copy "the user's own copy" > "$work/clipboard.out" 2>&1 & pids+=($!)
session_wait_log 60 copied "$work/clipboard.out" || fail "the other program did not take the desktop's clipboard"

status=0
timeout 200 "$app" -defaultsSuite PanelSearchCheck -roots "$work/docs" -onboarded YES -indexDir "$work/index" \
  -debugQuery red -debugKeys down,cmd+c -debugOpen dry -debugCompose YES -debugQuit YES > "$work/app.out" 2>&1 \
  || status=$?
[ "$status" -ne 124 ] || fail "the run did not end by itself"
[ "$status" -eq 0 ] || { tail -30 "$work/app.out"; fail "the run ended with status $status"; }

grep -q "debug: no final results" "$log" && fail "the panel delivered no final results for \"red\""
grep -qE "keys: down → row 2 of [0-9]+ \(red-(barn|kite)\.txt\) · .* · panel open · " "$log" \
  || fail "Down did not move to the second row of an open panel"
echo "ok: $(grep -m1 -o 'keys: down → .*' "$log")"
grep -qE "keys: cmd\+c → row 2 of .* · pasteboard: red-(barn|kite)\.txt · keyboard: " "$log" \
  || fail "Ctrl+C did not copy the selected row to the run's pasteboard"
echo "ok: $(grep -m1 -o 'keys: cmd+c → .*' "$log")"
# >>> opener
grep -qE "open \(dry run\): red-(barn|kite)\.txt in Test Editor" "$log" || fail "the dry-run open was not logged"
echo "ok: $(grep -m1 -o 'open (dry run): .*' "$log")"
# <<< opener
grep -q 'debug: composed 사업자: the field says "사업자" (still marked: true); the composition was cut short before 0 of 6 keys' "$log" \
  || fail "the composition did not leave 사업 committed and 자 marked"
echo "ok: the field says 사업자 with 자 still marked"
grep -q "debug: quitting" "$log" || fail "the run did not quit at its end"
[ "$("$clipboard" print)" = "the user's own copy" ] || fail "the run's copy reached the desktop's clipboard"
echo "ok: the desktop's clipboard still holds the user's own copy"
echo "PASS"
