# Sourced by the end-to-end checks that drive the browsing window under Xvfb
# with openbox and xdotool. The caller sets `app`, `furrow` and `shots` (may
# be empty), calls studio_session_begin, writes its fixture files into
# "$docs", then studio_session_start QUERY [LAYOUT] and
# studio_session_window NAME; afterwards `log`, `place`, `wait_place`,
# `selected`, `studio_select`, `studio_preview`, `shot` and `fail` help it find and check what
# it drives (and x-session.sh's `wait_toast` when a file action has ended).
# Positions come from the window's own log (-debugStudioLog): lines
# "debug: <what>: name@x,y; ...".

. "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"

# A private work folder, display, data folders and bus; all ended and
# removed on exit.
studio_session_begin() {
  x_session_begin studio
  docs="$work/docs"
  mkdir -p "$docs"
}

fail() {
  shot failure
  echo "FAIL: $*"
  echo "--- app.log"; tail -40 "$work/index/app.log" 2> /dev/null
  echo "--- app.out"; tail -20 "$work/app.out"
  exit 1
}

# Photographs the screen as "$shots/$1.png" when a shots folder was given.
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1600x1000 -i "$display" -frames:v 1 \
    "$shots/$1.png" < /dev/null || true
}

log() { cat "$work/index/app.log" 2> /dev/null || true; }
# "x y" out of the newest line that starts with "debug: $1: ", for the item $2.
place() { log | grep "debug: $1: " | tail -1 | sed "s/.*debug: $1: //" | tr ';' '\n' | sed 's/^ *//' \
  | grep -F "$2@" | head -1 | sed 's/.*@//' | tr ',' ' '; }
# Waits (at most $3 quarter seconds, 240 unless given) until the window has
# logged where item $2 of $1 sits.
placed() { [ -n "$(place "$1" "$2")" ]; }
wait_place() { session_wait "$(( (${3:-240} + 3) / 4 ))" placed "$1" "$2"; }

# Indexes "$docs" with furrow, starts the display, openbox and the
# application in the result layout $2 (list unless given), searches for $1
# through the application's link and waits for the last answer.
studio_session_start() {
  session_view="${2:-list}"
  "$furrow" index "$docs" --index "$work/index" > /dev/null
  x_session_display
  x_session_app -roots "$docs" -onboarded YES -indexDir "$work/index" -debugStudioLog YES -debugViewMode "$session_view"
  timeout 120 "$app" "tallowmere://library?q=$1" >> "$work/app.out" 2>&1 || fail "the link did not reach the running copy ($?)"
  # The window answers again (its rows made anew, the selection reset) when
  # the application's first look over the folders has ended and its status
  # says how many files are indexed: wait for an answer after that.
  # A change of the index while the search is on screen (the first sync's
  # end among them) asks it again a moment later, which resets the rows and
  # the selection: the answer that counts comes after the last refresh the
  # window announced (one line per refresh; later changes only move it).
  session_wait 80 answered_after_indexing ||
    fail "the search for $1 did not answer after the first sync ($(log | grep -E 'window: |status: ' | tail -3 | tr '\n' ' '))"
}
answered_after_indexing() {
  log | awk '/ status: .* indexed/ { s = 1 } / window: the index changed; searching again/ { found = 0 }
    s && / window: .*final rows drawn/ { found = 1 } END { exit !found }'
}

# The name of the row the window selected last ("none" for no row).
selected() { log | grep 'debug: studio selection: ' | tail -1 | sed 's/.*debug: studio selection: //'; }
# Whether the window's preview pane is shown or hidden, as it last logged;
# hidden before any line, as every fresh window starts.
preview_pane() {
  local state
  state="$(log | grep 'debug: studio preview pane: ' | tail -1 | sed 's/.*pane: //')" || true
  echo "${state:-hidden}"
}

# Selects the item $1 of the results with a click. The item may move while
# the click is under way (the results answer again after a change of the
# index, a file back from the Trash): a click that selected another item is
# made again at its new place.
studio_select() {
  local name="$1" x y
  for _ in 1 2 3 4 5; do
    wait_place "studio $session_view" "$name" || fail "the $session_view view shows no item $name"
    read -r x y <<< "$(place "studio $session_view" "$name")"
    xdotool mousemove --window "$win" "$x" "$y" click 1
    # The click handled, and the selection it made with it.
    x_settle || fail "the application does not answer"
    [ "$(selected)" = "$name" ] && return 0
  done
  fail "a click on $name did not select it ($(log | grep 'debug: studio selection: ' | tail -1))"
}

# Selects the item $1 (studio_select) and shows it in the preview pane
# (Ctrl+Shift+P when the pane is hidden), then waits until the pane's More
# Actions button has come to rest.
studio_preview() {
  local name="$1"
  studio_select "$name"
  if [ "$(preview_pane)" != shown ]; then
    xdotool key ctrl+shift+p
    x_settle || fail "the application does not answer"
    [ "$(preview_pane)" = shown ] || fail "Ctrl+Shift+P did not show the preview pane"
  fi
  wait_place 'studio preview more' "$name" || fail "the drawer shows no preview bar for $name"
}

# The browsing window (`win`), activated, once its results show the item
# named $1.
studio_session_window() {
  wait_place "studio $session_view" "$1" ||
    fail "the $session_view view shows no item $1 ($(log | grep "debug: studio $session_view" | tail -1))"
  win="$(xdotool search --onlyvisible --name '^Tallow Studio$' | head -1)"
  [ -n "$win" ] || fail "the window is not shown"
  x_focus "$win" || fail "the window did not take the focus"
}
