#!/usr/bin/env bash
# Opening results at their place in the real application, under Xvfb with
# openbox, driven by xdotool, on an index the real furrow built from a
# fixture folder. The outside applications are stand-in programs on PATH,
# declared by desktop entries and made the defaults in mimeapps.list as a
# user would; each writes the arguments it was started with to a file.
# - Typing a word found only on page 3 of a PDF and pressing Return starts
#   the document viewer at page 3 with a passage of that page to find.
# - Typing "code: " and a word found on line 37 of a C file and pressing Return starts the
#   text editor at line 37 (no code editor is chosen in the settings).
# - Ctrl+P pins a result to the floating reference panel, which stays above
#   the other windows while another program is in front.
# - A "tallowmere://open?path=…&time=75.5" link starts the media player at
#   75.5 s; a moment under a second opens the file at its start.
# - A double click on the PDF's card in the browsing window opens it at page
#   3 as well.
# Every command ends its options with "--" before the file. Afterwards the
# fixture files are unchanged and the opens are among the recently opened,
# the linked video with its size, date and a video's place.
# Usage: playback-open-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
# KEEP_LOG=FILE keeps a copy of the application log.
[ -n "${KEEP_LOG:-}" ] && trap 'cp "$work/index/app.log" "$KEEP_LOG" 2> /dev/null; x_session_end' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- launched"; for f in "$work"/launched/*; do [ -f "$f" ] && { echo "$f:"; cat "$f"; }; done
  echo "--- app.log"; grep -E 'open|search \(' "$work/index/app.log" 2> /dev/null | tail -30
  exit 1
}

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
mkdir -p "$HOME" "$work/docs" "$work/code" "$work/media" "$work/index" "$work/bin" "$work/launched" "$XDG_RUNTIME_DIR" \
  "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# A PDF of three pages; "quillwort" is on page 3 only.
make_pdf() {
  local out="$1"; shift
  local offsets=() n=3 kids="" i=0
  for _ in "$@"; do kids="$kids $((4 + 2 * i)) 0 R"; i=$((i + 1)); done
  printf '%%PDF-1.4\n' > "$out"
  add() { offsets+=("$(stat -c %s "$out")"); printf '%s\n' "$1" >> "$out"; }
  add "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj"
  add "2 0 obj << /Type /Pages /Kids [$kids ] /Count $# >> endobj"
  add "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj"
  for text in "$@"; do
    local stream="BT /F1 18 Tf 72 700 Td ($text) Tj ET"
    add "$((n + 1)) 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents $((n + 2)) 0 R >> endobj"
    add "$((n + 2)) 0 obj << /Length ${#stream} >> stream
$stream
endstream endobj"
    n=$((n + 2))
  done
  local xref; xref="$(stat -c %s "$out")"
  { printf 'xref\n0 %d\n0000000000 65535 f \n' $((n + 1))
    for o in "${offsets[@]}"; do printf '%010d 00000 n \n' "$o"; done
    printf 'trailer << /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' $((n + 1)) "$xref"; } >> "$out"
}
make_pdf "$work/docs/field-survey.pdf" "Field survey of the northern marsh" "Counts of sedges and rushes by plot" \
  "The quillwort beds lie below the old weir"
{ for i in $(seq 36); do printf '/* line %d of the tally */\n' "$i"; done
  printf 'int bittersweet_tally(int n) { return n * 2; }\n'
  for i in $(seq 38 50); do printf '/* line %d */\n' "$i"; done; } > "$work/code/tally.c"
ffmpeg -loglevel error -f lavfi -i testsrc=size=160x120:rate=10 -t 2 -pix_fmt yuv420p "$work/media/heron-dawn.mp4" \
  || fail "ffmpeg could not write the fixture video"
before="$(cd "$work" && find docs code media -type f -print0 | sort -z | xargs -0 sha256sum)"

# Stand-in players: each records its arguments (without its own name), one
# per line, and ends.
for program in mpv evince gedit; do
  printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done > "%s/launched/%s.args"\n' "$work" "$program" \
    > "$work/bin/$program"
  chmod +x "$work/bin/$program"
done
entry() {
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nMimeType=%s\n' "$2" "$3" "$4" \
    > "$XDG_DATA_HOME/applications/$1"
}
entry check-mpv.desktop 'Check Player' 'mpv --player-operation-mode=pseudo-gui -- %U' 'video/mp4;'
entry check-evince.desktop 'Check Viewer' 'evince %U' 'application/pdf;'
entry check-gedit.desktop 'Check Editor' 'gedit %U' 'text/x-csrc;text/plain;'
printf '[Default Applications]\nvideo/mp4=check-mpv.desktop\napplication/pdf=check-evince.desktop\ntext/x-csrc=check-gedit.desktop\ntext/plain=check-gedit.desktop\n' \
  > "$XDG_CONFIG_HOME/mimeapps.list"
export PATH="$work/bin:$PATH"

"$furrow" index "$work/docs" --index "$work/index" > /dev/null
"$furrow" index "$work/code" --index "$work/index" --code > /dev/null
"$furrow" search --index "$work/index" --limit 5 quillwort 2> /dev/null | grep -q field-survey.pdf \
  || fail "furrow did not index the PDF's pages"

x_session_display
# The standard settings (in the private XDG folders above): a second copy
# hands its link to this one.
x_session_app -roots "$work/docs" -codeRoots "$work/code" -onboarded YES -indexDir "$work/index" \
  -debugStudioLog YES -debugViewMode grid
x_settle || fail "the application does not answer"

# With SHOTS=DIR the screen is photographed at the main steps.
shot() { [ -n "${SHOTS:-}" ] && ffmpeg -loglevel error -y -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 "$SHOTS/$1.png" || true; }
panel_visible() { xdotool search --onlyvisible --name '^Tallow Bar$' > /dev/null 2>&1; }
launched() { [ -s "$work/launched/$1.args" ]; }
wait_launched() { session_wait 60 launched "$1"; }
# The arguments a stand-in got, on one line.
args_of() { tr '\n' ' ' < "$work/launched/$1.args" | sed 's/ $//'; }
# What the panel did last: shown, hiding (fading out) or hidden.
panel_state() { grep -oE 'panel: (shown|hiding|hidden)' "$work/index/app.log" 2> /dev/null | tail -1 | sed 's/panel: //'; }
panel_state_is() { [ "$(panel_state)" = "$1" ]; }
# Types a query into the panel and opens the top row with Return (unless
# the second argument is "Return-less") once a search for it has found
# something.
open_top() {
  local word="$1" lines found="" at
  for _ in $(seq 8); do
    # The last opening's input handled, its panel has faded out or stays.
    x_settle || fail "the application does not answer"
    [ "$(panel_state)" != hiding ] || session_wait 60 panel_state_is hidden || fail "the panel never finished hiding"
    if ! { panel_state_is shown && panel_visible; }; then
      # The hot key goes to whoever holds the keyboard: pressed again (a
      # few times) when the panel never says it is shown.
      for _ in $(seq 4); do
        at="$(session_log_mark)"
        xdotool key ctrl+shift+space
        session_wait_log_after 30 "$at" 'panel: shown' && break
      done
      session_log_after "${at:-0}" | grep -q 'panel: shown' || fail "the hot key did not show the panel"
      x_settle || fail "the application does not answer"
    fi
    xdotool key ctrl+a BackSpace
    x_settle || fail "the application does not answer"
    lines="$(session_log_mark)"
    xdotool type --delay 40 "$word"
    # The final answer for the whole word (the lines count the query's
    # characters) has found something; the application reads the fixture
    # again as it starts (a newer extractor), so a word missing for a moment
    # is typed again.
    session_wait_log_after 24 "$lines" "search \(${#word}\): (meaning|words only|exact literal) [1-9][0-9]* hits" &&
      { found=1; break; }
  done
  [ -n "$found" ] || fail "typing \"$word\" never found its file"
  x_settle || fail "the application does not answer"
  [ "${2:-}" = Return-less ] || xdotool key Return
}

open_top quillwort
wait_launched evince || fail "Return on the PDF's page started no document viewer"
pdf_args="$(args_of evince)"
case "$pdf_args" in
  "--page-index=3 --find="*" -- $work/docs/field-survey.pdf") ;;
  *) fail "the document viewer was not told page 3 and a passage to find: $pdf_args" ;;
esac
grep -qi 'quillwort' "$work/launched/evince.args" || fail "the passage to find is not from page 3: $pdf_args"
echo "ok: the PDF opens at page 3, finding a passage of it ($pdf_args)"

# Ctrl+P pins the PDF's row to the floating reference panel: it shows on top
# of the other windows, the search panel steps aside, and the reference panel
# stays up while the user works in another program.
floating_visible() { x_window_shown 'Floating Reference'; }
open_top quillwort Return-less
shot pdf-row-selected
xdotool key ctrl+p
floating="$(x_window 'Floating Reference' 40)" || fail "Ctrl+P showed no floating reference panel"
xprop -id "$floating" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the floating reference panel is not kept above"
x_window_gone 'Tallow Bar' 20 || fail "the search panel stayed up after pinning"
at="$(session_log_mark)"
xmessage -name other -title other 'another window' & pids+=($!)
other="$(x_window other 90)" || fail "the other program's window did not show"
timeout 60 xdotool windowactivate --sync "$other" 2> /dev/null || xdotool windowfocus "$other"
session_wait 60 x_focused "$other" || fail "the other program's window did not take the focus"
# The application has heard that it lost the focus, and acted on it.
session_wait_log_after 60 "$at" 'debug: application inactive' || fail "the application never heard it lost the focus"
x_settle || fail "the application does not answer"
[ -n "$(floating_visible)" ] || fail "the floating reference panel hid while another program was in front"
shot floating-over-other
echo "ok: Ctrl+P pins the PDF to the floating reference panel, which stays above another program's window"

open_top "code: bittersweet_tally"
wait_launched gedit || fail "Return on the code line started no text editor"
code_args="$(args_of gedit)"
[ "$code_args" = "+37 -- $work/code/tally.c" ] || fail "the text editor was not told line 37: $code_args"
echo "ok: the code opens at its line ($code_args)"

video="$work/media/heron-dawn.mp4"
timeout 120 "$app" "tallowmere://open?path=$video&time=75.5" >> "$work/app.out" 2>&1 \
  || fail "the link did not reach the running copy ($?)"
wait_launched mpv || fail "the link started no media player"
video_args="$(args_of mpv)"
[ "$video_args" = "--player-operation-mode=pseudo-gui --start=75.5 -- $video" ] \
  || fail "the media player was not told the moment: $video_args"
echo "ok: a link opens the video at its moment ($video_args)"

# A moment under a second is the start: the desktop's launcher opens the
# file the ordinary way, without a start option.
rm -f "$work/launched/mpv.args"
timeout 120 "$app" "tallowmere://open?path=$video&time=0.4" >> "$work/app.out" 2>&1 \
  || fail "the second link did not reach the running copy ($?)"
wait_launched mpv || fail "the link at 0.4 s started no media player"
start_args="$(args_of mpv)"
case "$start_args" in *--start*) fail "a moment under a second was handed over: $start_args" ;; esac
case "$start_args" in *"$video"*) ;; *) fail "the player did not get the file: $start_args" ;; esac
echo "ok: a moment under a second opens at the start ($start_args)"

# The browsing window opens through the same rules: a "tallowmere://library"
# link searches it, and a double click on the PDF's card starts the viewer at
# page 3 again.
rm -f "$work/launched/evince.args"
timeout 120 "$app" "tallowmere://library?q=quillwort" >> "$work/app.out" 2>&1 \
  || fail "the library link did not reach the running copy ($?)"
card_at() { grep 'debug: studio grid: ' "$work/index/app.log" | tail -1 | sed 's/.*studio grid: //' | tr ';' '\n' \
  | sed 's/^ *//' | grep "^$1@" | head -1 | sed 's/.*@//' | tr ',' ' '; }
card_laid_out() { [ -n "$(card_at "$1")" ]; }
session_wait 80 card_laid_out field-survey.pdf || fail "the browsing window laid out no card for the PDF"
studio="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
[ -n "$studio" ] || fail "the browsing window is not shown"
x_focus "$studio" || fail "the browsing window did not take the focus"
# The pinned reference panel stays on top: move it off the card first.
xdotool windowmove --sync "$floating" 1150 660
x_settle || fail "the application does not answer"
shot studio-before-double-click
read -r cx cy <<< "$(card_at field-survey.pdf)"
xdotool mousemove --window "$studio" "$cx" "$cy" click --repeat 2 --delay 120 1
wait_launched evince || fail "a double click on the PDF's card started no document viewer"
studio_args="$(args_of evince)"
case "$studio_args" in
  "--page-index=3 --find="*" -- $work/docs/field-survey.pdf") ;;
  *) fail "the browsing window did not open the PDF at page 3: $studio_args" ;;
esac
echo "ok: the browsing window opens the PDF at page 3 too ($studio_args)"

after="$(cd "$work" && find docs code media -type f -print0 | sort -z | xargs -0 sha256sum)"
[ "$before" = "$after" ] || fail "a fixture file changed"
# The recently opened list is saved in the background after each open.
recorded() {
  local store; store="$(find "$work" -name recently_opened.json 2> /dev/null | head -1)"
  [ -n "$store" ] && grep -q field-survey.pdf "$store" && grep -q tally.c "$store" && grep -q heron-dawn.mp4 "$store"
}
session_wait 40 recorded || fail "the three opens are not among the recently opened files on disk"
# The video opened by its link is recorded as the file it is: its size, its
# date and a video's place, not an empty row.
store="$(find "$work" -name recently_opened.json 2> /dev/null | head -1)"
python3 - "$store" "$video" << 'CHECK' || fail "the linked video is recorded without its attributes: $(cat "$store")"
import json, sys
found = []
def walk(node):
    if isinstance(node, dict):
        if node.get("filePath") == sys.argv[2]: found.append(node)
        for value in node.values(): walk(value)
    elif isinstance(node, list):
        for value in node: walk(value)
walk(json.load(open(sys.argv[1])))
entry = found[0]
size = entry.get("cachedSize") or 0
modified = str(entry.get("cachedModified", ""))
assert size > 0, size
assert modified and not modified.startswith(("0", "1970")), modified
assert entry.get("segmentRaw") != "audio", entry.get("segmentRaw")
assert entry.get("kindRaw") == "video", entry.get("kindRaw")
CHECK
echo "ok: the fixture files are unchanged and the three opens are recorded on disk"
echo "PASS"
