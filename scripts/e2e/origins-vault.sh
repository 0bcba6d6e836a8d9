#!/usr/bin/env bash
# End-to-end check of the origins screen and the private collection as a user
# meets them: the real application on a downloads folder indexed by furrow
# (six files that came from example.org), under Xvfb and openbox, driven by
# xdotool. It opens Origins, clicks the example.org card, moves the selected
# file into the private collection through the Item menu and its question,
# opens the private collection (locked), tries Unlock with a wrong password
# and checks the refusal, opens the source again (five files), then unlocks
# with the right password and restores the file from its inspector. The
# login password is checked against a password file of this check's own
# (-debugLoginPasswordFile, honoured only by development builds), as the
# account running it may have no password to type. On disk: while locked,
# the moved file had left the downloads folder for the collection folder
# (mode 0700, named in its registry, content unchanged) and the other five
# stayed; after the restore it is back, byte for byte, and the collection
# holds no file. Prints "ok" and exits 0 on success.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
furrow="${TALLOWMERE_BUILD:-$here/build/debug}/helper/furrow"
. "$here/tests/support/session.sh"  # session_begin, session_bus_start
session_begin e2e
session_bus_start
demo="$work/home"
downloads="$demo/Downloads"
mkdir -p "$downloads"
for n in 1 2 3 4 5 6; do
  printf 'Quarterly report %s from the example site.\n' "$n" > "$downloads/report-$n.txt"
  # A line end that a text conversion would change, so "byte for byte" means it.
  printf 'Signed.\r\n' >> "$downloads/report-$n.txt"
  setfattr -n user.xdg.origin.url -v "https://example.org/files/report-$n.txt" "$downloads/report-$n.txt"
done
mkdir -p "$work/originals" && cp -p "$downloads"/report-*.txt "$work/originals/"
# The password the stand-in accepts: a private file only this check knows.
head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/login-password"
chmod 600 "$work/login-password"
"$furrow" index "$downloads" --index "$work/index" > "$work/index.out" 2>&1 || { echo "furrow index failed" >&2; tail -5 "$work/index.out" >&2; exit 1; }
export HOME="$demo" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/runtime" XDG_DOWNLOAD_DIR="$downloads" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
  TALLOWMERE_APP_PATH="$app" TALLOWMERE_WORK="$work" TALLOWMERE_DOWNLOADS="$downloads" \
  TALLOWMERE_X_SESSION="$here/tests/support/x-session.sh"

# The driver runs inside one session bus, so a second copy started with a
# tallowmere:// address finds the first.
cat > "$work/drive.sh" << 'DRIVE'
set -euo pipefail
app="$TALLOWMERE_APP_PATH"; work="$TALLOWMERE_WORK"; downloads="$TALLOWMERE_DOWNLOADS"
log="$work/app.out"
pids=()
trap session_stop_all EXIT
fail() { echo "$1" >&2; tail -25 "$log" >&2 || true; exit 1; }
# The last line of the log after line $since that matches, waited for up to
# three times $2 tenths of a second (a loaded machine under the sanitizers is
# slow); `mark` moves $since to the log's end.
since=0
mark() { since="$(session_log_mark "$log")"; }
await() {
  local pattern="$1" tries="${2:-300}"
  session_wait "$(( (tries * 3 + 9) / 10 ))" session_log_after_has "$since" "$pattern" "$log" || return 1
  session_log_after "$since" "$log" | grep -a -E "$pattern" | tail -1
}
# "name@x,y" in a logged line -> "x y".
place() { printf '%s\n' "$2" | grep -o -E "$1@-?[0-9]+,-?[0-9]+" | head -1 | sed -E 's/.*@(-?[0-9]+),(-?[0-9]+)/\1 \2/'; }
click() { xdotool mousemove --sync "$1" "$2"; x_settle; xdotool click 1; }
route() { timeout 120 "$app" "$1" >> "$work/route.out" 2>&1 || true; }

# The first free display unless one is named: checks may run side by side.
. "$TALLOWMERE_X_SESSION"
x_server_start 1280x900 "${TALLOWMERE_E2E_DISPLAY:-}"
x_wm_start
"$app" -roots "$downloads" -onboarded YES -indexDir "$work/index" -debugStudioLog YES \
  -debugLoginPasswordFile "$work/login-password" -debugSettle YES > "$log" 2>&1 & session_track_app $!
win="$(x_window 'Tallow Studio' 90)" || fail "no browsing window"
x_focus "$win" || fail "the browsing window did not take the focus"

# Origins: the scan finds the six files of example.org; its card opens them.
route "tallowmere://origins"
line="$(await 'debug: origins: page=overview .*example\.org@' 400)" || fail "no example.org card on the origins overview"
read -r x y <<< "$(place 'example\.org' "$line")"
click "$x" "$y"
await 'debug: origins: page=drill source=example\.org rows=6 ' 300 > /dev/null || fail "the example.org source did not open with its six files"
# The user picks a file with a key (the row the page selects by itself is
# no pick, and the Item menu moves only what the user picked); Space shows
# it in the preview window, named after the file.
x_settle
menubar="$(await 'debug: menu bar: .*Item@' 300)" || fail "no menu bar places"
mark
xdotool key Right
await 'debug: studio selection: report-[0-9]\.txt' 200 > /dev/null || fail "Right picked no file"
x_settle
xdotool key space
look="$(x_window 'report-[0-9]\.txt' 90)" || fail "Space showed no preview window"
xdotool key --window "$look" Escape 2> /dev/null || true
look_gone() { ! xdotool search --onlyvisible --name '^report-[0-9]\.txt$' > /dev/null 2>&1; }
session_wait 60 look_gone || fail "Escape did not close the preview window"
x_focus "$win" || fail "the browsing window did not take the focus back"

# The selected file into the private collection: Item > Move to Private
# Collection…, then "Move to Collection" in the question.
read -r x y <<< "$(place 'Item' "$menubar")"
click "$x" "$y"
line="$(await 'debug: menu Item: .*Move to Private Collection' 200)" || fail "the Item menu did not open"
read -r x y <<< "$(place 'Move to Private Collection…' "$line")"
click "$x" "$y"
line="$(await 'debug: vault question: Move to Collection@' 200)" || fail "no question before the move"
read -r x y <<< "$(place 'Move to Collection' "$line")"
click "$x" "$y"
downloads_hold() { [ "$(ls "$downloads" | wc -l)" = "$1" ]; }
session_wait 90 downloads_hold 5 || fail "the file did not leave the downloads folder"

# The private collection opens locked; Unlock asks for the login password,
# and a wrong one is refused with the reason under the button.
mark
route "tallowmere://vault"
await 'debug: vault: locked items=0 busy=0 error=- ' 300 > /dev/null || fail "the private collection did not open locked"
xdotool key Return
prompt="$(x_window 'Unlock Private Collection' 90)" || fail "Unlock asked for no password"
x_focus "$prompt" || fail "the password prompt did not take the focus"
xdotool type --delay 20 "not-the-password"
xdotool key Return
await 'debug: vault: locked items=0 busy=0 error=[^-]' 200 > /dev/null || fail "a wrong password was not refused"

# Back to the source: the moved file has left it.
mark
route "tallowmere://origins?source=example.org"
await 'debug: origins: page=drill source=example\.org rows=5 ' 300 > /dev/null || fail "the moved file is still listed under its origin"
# While locked the file is only in the collection.
moved="$(cd "$downloads" && for n in 1 2 3 4 5 6; do [ -e "report-$n.txt" ] || echo "report-$n.txt"; done)"
[ "$(printf '%s\n' "$moved" | grep -c .)" = 1 ] || fail "expected exactly one file moved, got: $moved"
printf '%s\n' "$moved" > "$work/moved"
vault="$(find "$XDG_DATA_HOME" -type d -name SecretVault | head -1)"
[ -n "$vault" ] || fail "no private collection folder"
[ "$(stat -c %a "$vault")" = 700 ] || fail "the collection folder is not private"
grep -q "\"fileName\":\"$moved\"" "$vault/vault_registry.json" || fail "$moved is not in the collection's registry"
stored="$(find "$vault" -maxdepth 1 -type f ! -name vault_registry.json)"
[ "$(printf '%s\n' "$stored" | grep -c .)" = 1 ] || fail "expected one stored file, got: $stored"
cmp -s "$stored" "$work/originals/$moved" || fail "$moved changed on its way in"

# Unlock with the right password: the collection lists the file; its
# inspector's restore button puts it back where it came from.
mark
route "tallowmere://vault"
line="$(await 'debug: vault: locked items=0 busy=0 error=- .* button: [^@]*@' 300)" || fail "the private collection did not open locked again"
read -r x y <<< "$(place 'button: [^@]*' "$line")"
click "$x" "$y"
prompt="$(x_window 'Unlock Private Collection' 90)" || fail "Unlock asked for no password the second time"
x_focus "$prompt" || fail "the password prompt did not take the focus"
xdotool type --delay 20 "$(cat "$work/login-password")"
xdotool key Return
line="$(await "debug: vault: unlocked items=1 busy=0 error=- rows: $moved@" 300)" || fail "the right password did not open the collection"
read -r x y <<< "$(place "$moved" "$line")"
click "$x" "$y"
line="$(await "debug: vault: unlocked items=1 busy=0 .* button: Restore to Downloads@" 200)" || fail "no restore button for $moved"
read -r x y <<< "$(place 'button: Restore to Downloads' "$line")"
click "$x" "$y"
await 'debug: vault: unlocked items=0 busy=0 ' 300 > /dev/null || fail "the file did not leave the collection"
session_wait 90 test -e "$downloads/$moved" || fail "$moved did not come back to the downloads folder"
DRIVE
bash "$work/drive.sh"

# After the restore: all six are back, each byte for byte as it was, and the
# collection holds nothing but its registry.
moved="$(cat "$work/moved")"
for n in 1 2 3 4 5 6; do
  cmp -s "$downloads/report-$n.txt" "$work/originals/report-$n.txt" || { echo "report-$n.txt is not as it was" >&2; exit 1; }
done
vault="$(find "$work/data" -type d -name SecretVault | head -1)"
[ -z "$(find "$vault" -maxdepth 1 -type f ! -name vault_registry.json)" ] || { echo "the collection still holds a file" >&2; exit 1; }
grep -q "\"fileName\":\"$moved\"" "$vault/vault_registry.json" && { echo "$moved is still in the collection's registry" >&2; exit 1; }
echo ok
