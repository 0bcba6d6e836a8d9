#!/usr/bin/env bash
# The diagnostic launch arguments on the program itself, run by ctest under
# xvfb-run and dbus-run-session with a scratch home: the status-icon sheet is
# a 504 x 72 PNG and the status menu's header a PNG of its own, hot keys are
# tried on the X server, the update check says what it can't do, the status
# menu is described before, during and after a pause made through it, the
# login item is turned on and off and left as it was, and folder-chooser
# commands act on the add-folders sheet.
set -euo pipefail
app="$1"
. "$(dirname "$0")/../support/session.sh"
session_begin diagnostics
session_bus_start
export QT_QPA_PLATFORM=xcb
mkdir -p "$HOME/Documents/Receipts" "$HOME/Pictures"
fail() { echo "diagnostics check: $1" >&2; echo "--- $2" >&2; cat "$2" >&2 || true; exit 1; }
expect() { grep -qF -- "$2" "$1" || fail "missing line: $2" "$1"; }

# Pictures, hot keys, the update check and the status menu, then quit.
timeout 60 "$app" -defaultsSuite ci -onboarded YES -debugIcon "$work/shots/icons.png" -debugMenuView "$work/shots/menu.png" \
  -debugHotkeyCheck "cmd+opt+k,banana" -debugUpdateCheck YES -debugMenu YES -debugQuitAfter 4 \
  > "$work/checks.log" 2>&1 || true
expect "$work/checks.log" "icon: $work/shots/icons.png"
[ -s "$work/shots/icons.png" ] || fail "no icon sheet was written" "$work/checks.log"
size="$(od -An -tu1 -j16 -N8 "$work/shots/icons.png" | tr -s ' ' | sed 's/^ //')"
[ "$size" = "0 0 1 248 0 0 0 72" ] || fail "the icon sheet is not 504 x 72 ($size)" "$work/checks.log"
expect "$work/checks.log" "hotkey check: Ctrl+Alt+K: free"
expect "$work/checks.log" "hotkey check: banana: not a usable combination"
expect "$work/checks.log" "debug: checking for updates in the background"
expect "$work/checks.log" "debug: update check unavailable: "
expect "$work/checks.log" "snapshot: menu header → $work/shots/menu.png"
[ -s "$work/shots/menu.png" ] || fail "no menu header was written" "$work/checks.log"
expect "$work/checks.log" "menu: ["
expect "$work/checks.log" "] | — | Open Tallow Bar… | Open Tallow | — | Settings… | Quit Tallow | Pause Indexing"
expect "$work/checks.log" "menu after Pause: ["
expect "$work/checks.log" "| Settings… | Quit Tallow | Resume Indexing"
expect "$work/checks.log" "menu after Resume: ["
expect "$work/checks.log" "debug: menu ["

# The login item: on, then off after 2 s, and no entry left behind.
timeout 60 "$app" -defaultsSuite ci -onboarded YES -debugLoginItem YES -debugQuit YES > "$work/login.log" 2>&1 || true
expect "$work/login.log" "login item: not registered at first · app at "
expect "$work/login.log" "login item: turned on → ok, now enabled"
expect "$work/login.log" "login item: turned off → ok, now not registered"
[ ! -e "$XDG_CONFIG_HOME/autostart/tallowmere.desktop" ] || fail "the autostart entry was left behind" "$work/login.log"

# Folder-chooser commands on the add-folders sheet.
timeout 90 "$app" -defaultsSuite ci -onboarded YES -debugWindow settings:add -onboardingLocations "$HOME/Documents:$HOME/Pictures" \
  -debugChoices "open:Documents;click:Pictures;click:Documents/Receipts;Open:Pictures" -debugQuit YES \
  > "$work/choices.log" 2>&1 || true
expect "$work/choices.log" "choices: open:Documents → folders "
# (Paths under the home the session names, this scratch one, are shortened to "~".)
expect "$work/choices.log" "choices: click:Pictures → folders [\"~/Pictures\"] · skipping [] · rows [Documents off"
expect "$work/choices.log" "choices: click:Documents/Receipts → folders [\"~/Pictures\", \"~/Documents/Receipts\"] · skipping [] · rows [Documents mixed"
expect "$work/choices.log" "choices: don't know \"Open\""
echo "diagnostics check: ok"
