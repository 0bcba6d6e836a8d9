# Sourced by every end-to-end check that starts programs of its own (a bus,
# an X server, a window manager, the application): a private scratch folder
# with its own home, data, runtime folder and session bus, and one exit
# handler that ends all of it and removes the folder on any machine.
#   session_begin [NAME]        the scratch folder (`work`, under $TMPDIR) with
#                               HOME, the XDG folders and XDG_RUNTIME_DIR in it,
#                               and XDG_DATA_DIRS without the machine's own
#                               programs and bus services; the exit handler
#   session_bus_start           a private session bus (DBUS_SESSION_BUS_ADDRESS)
#                               that can start only the services in
#                               "$work/share/own/dbus-1/services"; with
#                               TALLOWMERE_TEST_DESKTOP_BUS set, the machine's
#                               own services too (the desktop portal among
#                               them); TALLOWMERE_BUS_CONFIG names a
#                               configuration with the same services for a
#                               program that starts a bus of its own
#   session_track PID...        ends PID with the rest at exit
#   session_track_app PID       the application: ended first, given time to save
#   session_stop_all            ends what session_end ends, leaving the folder
#                               (for checks that look at the disk afterwards)
#   session_end                 the exit handler: ends the application first
#                               (it saves its settings as it quits), then every
#                               other program the check started or the bus
#                               activated, unmounts what they mounted in the
#                               folder (the document portal's FUSE file system)
#                               and removes the folder; a folder it cannot
#                               remove fails the check, naming what is left
#   session_wait SECONDS CMD... runs CMD a tenth of a second apart until it
#                               succeeds, for at least SECONDS (whole seconds
#                               of the shell's clock, so one more at most)
#   session_exited PID          whether PID has ended (for session_wait)
#   session_wait_log SECONDS PATTERN [FILE]
#                               waits for a line matching PATTERN (grep -E)
#                               in FILE (the application's log unless given)
#   session_log_mark [FILE]     how many lines FILE (the application's log)
#                               holds now: a mark for the two below
#   session_log_after MARK [FILE]  the lines after line MARK
#   session_wait_log_after SECONDS MARK PATTERN [FILE]
#                               waits for a line matching PATTERN after line
#                               MARK, so a line an earlier step wrote does not
#                               count
#   session_stacks PID          prints the stack of every thread of PID (a
#                               program that hangs, e.g. one that does not
#                               quit), when gdb is installed and may attach
# With TALLOWMERE_E2E_KEEP set the folder stays (its path is printed).
# A check killed outright (a test runner's timeout) cannot run its handler:
# the next check to begin ends what it left running and removes its folder.
# The application a check tracks is waited for at the end: when it ended by
# a crash signal or a sanitizer's report (the leak checker reads the test
# programs' list of what it leaves out), the check fails.

session_support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

session_begin() {
  session_sweep_abandoned
  work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-${1:-check}.XXXXXX")"
  printf '%s %s\n' "$$" "$(session_start_time "$$")" > "$work/.session-owner"
  pids=()
  app_pids=()
  declare -gA session_ended=()
  crashed_apps=""
  session_bus_address=""
  # The application's leak report leaves out what the test programs' does.
  export LSAN_OPTIONS="suppressions=$session_support/leak-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  trap session_end EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_DATA_DIRS="$work/share/own:$work/share/local:$work/share/system"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" \
    "$work/share/own/dbus-1/services"
  chmod 700 "$XDG_RUNTIME_DIR"
  session_share_system_data
}

# The machine's shared data (MIME types, icons, sounds) stays visible, in
# its usual order; its installed programs and bus services do not, so
# neither a program that happens to match a query nor the desktop portal
# changes what a check sees. A check adds its own below "$work/share/own".
session_share_system_data() {
  local from to entry
  for from in /usr/local/share:local /usr/share:system; do
    to="$work/share/${from#*:}"; from="${from%%:*}"
    mkdir -p "$to"
    for entry in "$from"/*; do
      [ -e "$entry" ] || continue
      case "${entry##*/}" in applications | dbus-1 | flatpak) continue ;; esac
      ln -s "$entry" "$to/${entry##*/}"
    done
  done
}

# The start time of process $1 (with its id, it names the process for good).
session_start_time() { sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | awk '{ print $20 }'; }

# The folders of this user's checks whose shell is gone.
session_sweep_abandoned() {
  local folder owner started
  for folder in "${TMPDIR:-/tmp}"/tallowmere-*.??????; do
    [ -O "$folder" ] && [ -f "$folder/.session-owner" ] || continue
    read -r owner started < "$folder/.session-owner" || continue
    [ -n "$owner" ] && [ "$(session_start_time "$owner")" = "$started" ] && continue
    (
      work="$folder" pids=() app_pids=()
      session_stop_all
      session_unmount
      rm -rf "$folder" 2> /dev/null || echo "note: could not remove $folder, left by an ended check" >&2
    )
  done
}

session_track() { pids+=("$@"); }
session_track_app() { app_pids+=("$@"); }

# Writes to $1 a session bus configuration listening at $2 that can start
# only the services in "$work/share/own/dbus-1/services" (with
# TALLOWMERE_TEST_DESKTOP_BUS set, the machine's own services too).
session_bus_config() {
  local services="<servicedir>$work/share/own/dbus-1/services</servicedir>"
  [ -z "${TALLOWMERE_TEST_DESKTOP_BUS:-}" ] || services="$services<standard_session_servicedirs/>"
  cat > "$1" << EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>$2</listen>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

session_bus_start() {
  session_bus_config "$work/session-bus.conf" "unix:path=$XDG_RUNTIME_DIR/bus"
  # For a program that starts a bus of its own (dbus-run-session
  # --config-file): the same services, at an address of its own.
  session_bus_config "$work/private-bus.conf" "unix:tmpdir=$XDG_RUNTIME_DIR"
  export TALLOWMERE_BUS_CONFIG="$work/private-bus.conf"
  rm -f "$work/session-bus.address"
  dbus-daemon --config-file="$work/session-bus.conf" --nofork --nopidfile --print-address=3 \
    3> "$work/session-bus.address" > "$work/session-bus.out" 2>&1 &
  pids+=($!)
  session_wait 60 test -s "$work/session-bus.address" ||
    { echo "the session bus did not start:" >&2; cat "$work/session-bus.out" >&2; return 1; }
  session_bus_address="$(head -n 1 "$work/session-bus.address")"
  export DBUS_SESSION_BUS_ADDRESS="$session_bus_address"
  unset DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
}

# The check's own shell and the shells it runs in: never ended here.
session_own_shells() {
  local p=$BASHPID
  while [ -n "$p" ] && [ "$p" -gt 1 ]; do
    echo "$p"
    p="$(awk '{ print $4 }' "/proc/$p/stat" 2> /dev/null)" || break
  done
}

# Every process the check started: the children of the tracked ones, and
# whatever carries the scratch folder in its environment (a service the bus
# activated, a program that left its parent).
session_started() {
  local own p
  own=" $(session_own_shells | tr '\n' ' ') "
  {
    printf '%s\n' "${pids[@]}" "${app_pids[@]}"
    local frontier=("${pids[@]}" "${app_pids[@]}") next
    while [ "${#frontier[@]}" -gt 0 ]; do
      next=()
      for p in "${frontier[@]}"; do
        for c in $(cat /proc/"$p"/task/*/children 2> /dev/null); do echo "$c"; next+=("$c"); done
      done
      frontier=("${next[@]}")
    done
    grep -lzF "$work/" /proc/[0-9]*/environ 2> /dev/null | cut -d/ -f3
  } | sort -un | while read -r p; do
    [ -n "$p" ] && [ "${own/ $p /}" = "$own" ] && kill -0 "$p" 2> /dev/null && echo "$p"
  done
}

# Sends TERM to PIDs and waits for them (at most SECONDS); KILL to the rest.
session_stop() {
  local seconds="$1"; shift
  [ $# -gt 0 ] || return 0
  kill -TERM "$@" 2> /dev/null || true
  local deadline=$((SECONDS + seconds)) p alive
  while :; do
    alive=()
    for p in "$@"; do kill -0 "$p" 2> /dev/null && alive+=("$p"); done
    [ "${#alive[@]}" -gt 0 ] || break
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill -KILL "${alive[@]}" 2> /dev/null || true
      break
    fi
    sleep 0.1
  done
  local status
  for p in "$@"; do
    status=0; wait "$p" 2> /dev/null || status=$?
    session_ended["$p"]=$status
  done
}

# The tracked applications that ended by a sanitizer's report (its abort) or
# a crash signal, one "pid status" a line: a check whose steps all passed
# still fails when the application crashed or leaked as it quit.
session_app_crashes() {
  local p
  for p in "${!session_ended[@]}"; do
    case " ${app_pids[*]} " in *" $p "*) ;; *) continue ;; esac
    case "${session_ended[$p]}" in 132|134|135|136|139) echo "$p ${session_ended[$p]}" ;; esac
  done
}

# The mount points below the scratch folder, deepest first.
session_mounts() {
  awk -v top="$work/" '{ gsub(/\\040/, " ", $5); if (index($5, top) == 1) print $5 }' /proc/self/mountinfo |
    sort -r
}

session_unmount() {
  local point
  while read -r point; do
    fusermount3 -u -z "$point" 2> /dev/null || fusermount -u -z "$point" 2> /dev/null ||
      umount -l "$point" 2> /dev/null || echo "note: could not unmount $point" >&2
  done < <(session_mounts)
}

session_stop_all() {
  # The application first, with time to save; then the rest (twice: a
  # service may be activated while the application quits). An application
  # that has already ended is still waited for, for its exit status.
  session_stop 20 "${app_pids[@]}"
  session_stop 10 $(session_started)
  session_stop 5 $(session_started)
  crashed_apps+="$(session_app_crashes)"
  app_pids=()
  pids=()
}

session_end() {
  local status=$? left
  trap - EXIT INT TERM
  [ -n "${work:-}" ] && [ -d "$work" ] || exit "$status"
  session_stop_all
  session_unmount
  if [ -n "$crashed_apps" ] && [ "$status" -eq 0 ]; then
    echo "FAIL: the application ended by a crash or a sanitizer report (pid and status: $(echo $crashed_apps))" >&2
    [ -f "$work/app.out" ] && tail -40 "$work/app.out" >&2
    status=1
  fi
  if [ -n "${TALLOWMERE_E2E_KEEP:-}" ]; then
    rm -f "$work/.session-owner"
    echo "kept: $work" >&2
    exit "$status"
  fi
  if ! rm -rf "$work" 2> "$work.rm-errors"; then
    left="$(head -5 "$work.rm-errors")"
    echo "FAIL: the scratch folder $work could not be removed:" >&2
    echo "$left" >&2
    session_mounts | sed 's/^/  still mounted: /' >&2
    rm -f "$work.rm-errors"
    exit 1
  fi
  rm -f "$work.rm-errors"
  exit "$status"
}

session_wait() {
  # SECONDS counts whole seconds: one more keeps the wait from falling short.
  local deadline=$((SECONDS + $1 + 1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

session_exited() { ! kill -0 "$1" 2> /dev/null; }

session_log_has() { grep -qE -- "$1" "$2" 2> /dev/null; }

session_stacks() {
  command -v gdb > /dev/null || { echo "(no gdb to show the stacks of $1)"; return 0; }
  echo "--- stacks of $1"
  timeout 120 gdb -q -batch -p "$1" -ex 'set pagination off' -ex 'thread apply all bt 25' 2>&1 \
    | grep -E '^(Thread|#)' || echo "(gdb could not attach to $1)"
}
session_wait_log() { session_wait "$1" session_log_has "$2" "${3:-$work/index/app.log}"; }
session_log_mark() { local lines; lines="$(wc -l < "${1:-$work/index/app.log}" 2> /dev/null)" || lines=0; echo "${lines:-0}"; }
session_log_after() { tail -n +"$(($1 + 1))" "${2:-$work/index/app.log}" 2> /dev/null || true; }
session_log_after_has() { session_log_after "$1" "${3:-}" | grep -qaE -- "$2"; }
session_wait_log_after() { session_wait "$1" session_log_after_has "$2" "$3" "${4:-$work/index/app.log}"; }
