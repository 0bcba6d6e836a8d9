#!/usr/bin/env bash
# The tray item in the real application, under Xvfb with openbox and an
# XEmbed tray (trayer), driven by xdotool, on an index the helper builds from
# a fixture folder: a left click opens the popup with the companion panel
# and Escape closes it; the right-click menu's "Open Tallow" opens the
# browsing window; files handed over with `--drop` from a second copy are
# staged, a dropped folder is added and indexed, the home folder is refused;
# afterwards every fixture file is still there, unchanged.
# Usage: companion-check.sh TALLOWMERE FURROW
set -euo pipefail
app="$1"; furrow="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null; exit 1; }

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
mkdir -p "$HOME/Downloads" "$work/docs" "$work/drops" "$work/orchard" "$work/index" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'Harbour ledger for the spring crossing.\n' > "$work/docs/harbour-ledger.txt"
printf 'Walnut bread, two loaves.\n' > "$work/docs/walnut-bread.txt"
printf 'Invoice for the boat repairs.\n' > "$HOME/Downloads/boat-invoice.txt"
printf 'First draft of the letter.\n' > "$work/drops/draft-a.txt"
printf 'Second draft of the letter.\n' > "$work/drops/draft-b.txt"
printf 'Quincemarrow jam keeps through the winter.\n' > "$work/orchard/preserves.txt"
before="$(cd "$work" && find docs drops orchard home/Downloads -type f -print0 | sort -z | xargs -0 sha256sum)"

x_server_start 1280x800 "${TALLOWMERE_TEST_DISPLAY:-}"
export QT_QPA_PLATFORM=xcb
x_wm_start
trayer --edge top --align right --widthtype request --heighttype pixel --height 28 --SetDockType true > /dev/null 2>&1 & pids+=($!)
# The tray is there to dock into once its window is shown.
tray_shown() { xdotool search --onlyvisible --class trayer > /dev/null 2>&1; }
session_wait 60 tray_shown || fail "the tray did not start"
# The standard settings (in the private XDG folders above): only a copy on
# them holds the single-instance lock that a second copy hands its drop to.
"$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" -debugSettle YES --at-login > "$work/app.out" 2>&1 & session_track_app $!
apppid=$!

found() { "$furrow" search --index "$work/index" --limit 5 "$1" 2> /dev/null | grep -q "$2"; }
session_wait 60 found harbour harbour-ledger.txt || fail "the index never held the fixture folder"
echo "ok: the helper indexed the fixture folder"

# The tray's panel is its widest window once the icon is docked (`tray`:
# that window's geometry).
tray=""
tray_docked() {
  tray="$(for w in $(xdotool search --class trayer 2> /dev/null); do
            xdotool getwindowgeometry --shell "$w" | tr '\n' ' '; echo
          done | sort -t= -k5 -n | tail -1)"
  case "$tray" in *WIDTH=2[0-9]*|*WIDTH=[3-9][0-9]*) return 0 ;; esac
  return 1
}
session_wait 60 tray_docked || fail "no icon docked in the tray ($tray)"
eval "$tray"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
x_settle || fail "the application does not answer"

# Once started, the tray item loads the panel's fonts on the pool.
session_wait_log 60 'tray: companion fonts loaded' || fail "the panel's fonts were never loaded after start-up"
echo "ok: the panel's fonts are loaded after start-up"

# The popup is an override-redirect window 350 pixels wide.
popup_shown() { xwininfo -root -tree | grep -E '"?[^"]*"?.* 350x[0-9]+\+' | grep -qv ' 350x1+'; }
popup_closed() { ! popup_shown; }
xdotool mousemove "$cx" "$cy" click 1
session_wait 60 popup_shown || fail "a left click on the icon did not open the popup"
echo "ok: a left click opens the popup"
x_wait_focus ' 350x[0-9]+\+' || fail "the popup never took the keyboard"
xdotool key Escape
session_wait 60 popup_closed || fail "Escape left the popup open"
echo "ok: Escape closes it"

window_shown() { xdotool search --onlyvisible --name '^Tallow Studio$' > /dev/null 2>&1; }
window_shown && fail "the browsing window was open before the menu asked for it"
shown_windows() { xdotool search --onlyvisible --pid "$apppid" 2> /dev/null | wc -l; }
menu_before="$(shown_windows)"
xdotool mousemove "$cx" "$cy" click 3
# The menu is up once the application shows one window more.
menu_shown() { [ "$(shown_windows)" -gt "$menu_before" ]; }
session_wait 60 menu_shown || fail "a right click on the icon showed no menu"
x_settle || fail "the application does not answer"
# The status line heads the menu (not selectable): the first Down lands on
# "Open Tallow Bar…", the second on "Open Tallow".
xdotool key Down Down Return
session_wait 60 window_shown || fail "\"Open Tallow\" in the right-click menu did not open the browsing window"
echo "ok: the right-click menu opens the browsing window"

timeout 90 "$app" --drop "$work/drops/draft-a.txt" "$work/drops/draft-b.txt" > "$work/second.out" 2>&1 \
  || fail "the second copy failed: $(cat "$work/second.out")"
session_wait_log 60 'drop: 2 items' || fail "the running copy never took the two dropped files"
echo "ok: two files dropped from a second copy reach the running one"

timeout 90 "$app" --drop "$work/orchard" > "$work/second.out" 2>&1 || fail "the second copy failed: $(cat "$work/second.out")"
session_wait 60 found quincemarrow preserves.txt || fail "the dropped folder was not indexed"
grep -rqs "$work/orchard" "$XDG_CONFIG_HOME" || fail "the dropped folder is not among the saved folders"
echo "ok: a dropped folder is added, saved and indexed"

timeout 90 "$app" --drop "$HOME" > "$work/second.out" 2>&1 || fail "the second copy failed: $(cat "$work/second.out")"
second_single_drop() { [ "$(grep -c 'drop: 1 items' "$work/index/app.log")" -ge 2 ]; }
session_wait 60 second_single_drop || fail "the running copy never took the home folder's drop"
# The drop's handling, which began with its line, has ended (the settle
# comes after it on the application's event loop).
x_settle || fail "the application does not answer"
grep -q "Added 'home'" "$work/index/app.log" && fail "the home folder was added"
grep 'folders: \[' "$work/index/app.log" | tail -1 | grep -q "\"$HOME\"" && fail "the home folder was added"
echo "ok: the home folder is refused"

after="$(cd "$work" && find docs drops orchard home/Downloads -type f -print0 | sort -z | xargs -0 sha256sum)"
[ "$before" = "$after" ] || fail "fixture files changed: $(diff <(echo "$before") <(echo "$after"))"
echo "ok: every fixture file is still there, unchanged"
echo "PASS"
