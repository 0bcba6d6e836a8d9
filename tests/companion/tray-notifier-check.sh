#!/usr/bin/env bash
# The tray item when the desktop's StatusNotifier host comes after the start
# (a panel that starts late at login, on Wayland as on X11), in the real
# application under Xvfb with openbox and no tray: a stand-in watcher started
# afterwards is told of the item, and told again when it has ended and
# started anew; the host's Activate opens the popup and ContextMenu the menu;
# the exported menu lists the items, and its "Open Tallow" opens the
# browsing window. Then with the watcher gone and an XEmbed tray (trayer)
# there, the icon docks in it; a watcher that comes afterwards takes the item
# and the XEmbed tray is left empty, so the desktop never shows two.
# Usage: tray-notifier-check.sh TALLOWMERE FAKE_WATCHER
set -euo pipefail
app="$1"; watcher="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/x-session.sh"
x_session_begin
log="$work/index/app.log"
fail() { echo "FAIL: $*"; echo "--- app.log"; tail -40 "$log" 2> /dev/null; exit 1; }

export LANG=C.UTF-8
mkdir -p "$HOME" "$work/docs" "$work/index"
printf 'Harbour ledger for the spring crossing.\n' > "$work/docs/harbour-ledger.txt"

x_server_start 1280x800 "${TALLOWMERE_TEST_DISPLAY:-}"
export QT_QPA_PLATFORM=xcb
x_wm_start
"$app" -roots "$work/docs" -onboarded YES -indexDir "$work/index" --at-login > "$work/app.out" 2>&1 & session_track_app $!
apppid=$!
session_wait_log 90 'tray: the desktop shows no system tray' "$log" || fail "the start on a desktop without a tray was not reported"
session_wait_log 90 'hotkey' "$log" || fail "the application never reported its hot key"
echo "ok: started without a tray, the application says so"

told() { grep -q "^registered $2\$" "$1"; }
"$watcher" > "$work/watcher-1.out" 2>&1 & first=$!; session_track $first
session_wait 60 told "$work/watcher-1.out" 'org\.kde\.StatusNotifierItem-[0-9]*-[0-9]*' ||
  fail "the watcher that came later was never told of the item"
service="$(sed -n 's/^registered //p' "$work/watcher-1.out" | head -1)"
echo "ok: a watcher started afterwards is told of $service"

kill -TERM "$first"; wait "$first" 2> /dev/null || true
"$watcher" > "$work/watcher-2.out" 2>&1 & second=$!; session_track $second
session_wait 60 told "$work/watcher-2.out" "$service" || fail "the watcher started again was not told of the item"
echo "ok: the watcher started again is told again"

item() { gdbus call --session --dest "$service" --object-path /StatusNotifierItem --method "org.kde.StatusNotifierItem.$1" "${@:2}"; }
menu() { gdbus call --session --dest "$service" --object-path /MenuBar --method "com.canonical.dbusmenu.$1" "${@:2}"; }

# The popup is a window 350 pixels wide.
popup_shown() { xwininfo -root -tree | grep -E '"?[^"]*"?.* 350x[0-9]+\+' | grep -qv ' 350x1+'; }
popup_closed() { ! popup_shown; }
item Activate 1200 10 > /dev/null || fail "the item refused Activate"
session_wait 60 popup_shown || fail "Activate did not open the popup"
x_wait_focus ' 350x[0-9]+\+' || fail "the popup never took the keyboard"
xdotool key Escape
session_wait 60 popup_closed || fail "Escape left the popup open"
echo "ok: Activate opens the popup"

shown_windows() { { xdotool search --onlyvisible --pid "$apppid" 2> /dev/null || true; } | wc -l; }
before="$(shown_windows)"
more_windows() { [ "$(shown_windows)" -gt "$before" ]; }
item ContextMenu 1200 10 > /dev/null || fail "the item refused ContextMenu"
session_wait 60 more_windows || fail "ContextMenu did not open the menu"
xdotool key Escape
fewer_windows() { [ "$(shown_windows)" -le "$before" ]; }
session_wait 60 fewer_windows || fail "Escape left the menu open"
echo "ok: ContextMenu opens the menu"

menu AboutToShow 0 > /dev/null || fail "the menu refused AboutToShow"
layout="$(menu GetLayout 0 "int32 -1" "[]" 2>&1)" || fail "the menu refused GetLayout: $layout"
for title in 'Open Tallow Bar…' 'Open Tallow' 'Settings…' 'Quit Tallow'; do
  grep -qF "'label': <'$title'>" <<< "$layout" || fail "the exported menu has no \"$title\": $layout"
done
open_id="$(grep -oE "\(([0-9]+), \{'label': <'Open Tallow'>" <<< "$layout" | grep -oE '[0-9]+' | head -1)"
echo "ok: the exported menu lists the items"
window_shown() { xdotool search --onlyvisible --name '^Tallow Studio$' > /dev/null 2>&1; }
window_shown && fail "the browsing window was open before the menu asked for it"
menu Event "$open_id" clicked '<"">' 0 > /dev/null || fail "the menu refused the click"
session_wait 60 window_shown || fail "\"Open Tallow\" in the exported menu did not open the browsing window"
echo "ok: a click in the exported menu runs the item"

# The tray's panel is wider than an icon only while one is docked.
docked() {
  local widest
  widest="$(for w in $(xdotool search --class trayer 2> /dev/null); do
              xdotool getwindowgeometry --shell "$w" | sed -n 's/^WIDTH=//p'
            done | sort -n | tail -1)"
  [ "${widest:-0}" -ge 20 ]
}
undocked() { xdotool search --onlyvisible --class trayer > /dev/null 2>&1 && ! docked; }
kill -TERM "$second"; wait "$second" 2> /dev/null || true
mark="$(session_log_mark "$log")"
trayer --edge top --align right --widthtype request --heighttype pixel --height 28 --SetDockType true > /dev/null 2>&1 &
session_track $!
session_wait_log_after 60 "$mark" 'tray: the tray item moved to the desktop.s system tray \(XEmbed\)' "$log" ||
  fail "with no watcher, the XEmbed tray that came was not taken"
session_wait 60 docked || fail "the XEmbed tray shows no icon"
echo "ok: with no watcher the icon docks in the XEmbed tray"
"$watcher" > "$work/watcher-3.out" 2>&1 & session_track $!
session_wait 60 told "$work/watcher-3.out" 'org\.kde\.StatusNotifierItem-[0-9]*-[0-9]*' ||
  fail "the watcher that came to the XEmbed desktop was never told of the item"
session_wait 60 undocked || fail "the XEmbed tray kept its icon beside the StatusNotifier item"
echo "ok: a watcher that comes takes the item, and the XEmbed tray is left empty"
echo "PASS"
