#!/usr/bin/env bash
# The watch of the root window's properties on a real X server (run under
# xvfb-run): two watches in one program each hear their own property only,
# with the value it was set to, and hear it removed; a property nobody
# watches reaches neither.
# Usage: root-property-check.sh ROOT_PROPERTY_PROBE
set -euo pipefail
probe="$1"
. "$(dirname "$0")/../support/session.sh"
session_begin root-property
# A private session bus, so none is started for the user's.
session_bus_start
export QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*"; echo "--- probe"; cat "$work/probe.out" "$work/probe.err"; exit 1; }

"$probe" _TALLOWMERE_PROBE_A _TALLOWMERE_PROBE_B > "$work/probe.out" 2> "$work/probe.err" &
probe_pid=$!
session_track "$probe_pid"
session_wait 60 grep -qx watching "$work/probe.out" || fail "the probe did not start watching"

set_root() { xprop -root -f "$1" 8s -set "$1" "$2"; }
heard() { grep -qx -- "$1" "$work/probe.out"; }

set_root _TALLOWMERE_PROBE_OTHER ignored
set_root _TALLOWMERE_PROBE_A harbour
session_wait 60 heard _TALLOWMERE_PROBE_A=harbour || fail "the first watch did not hear its property set"
set_root _TALLOWMERE_PROBE_B lantern
session_wait 60 heard _TALLOWMERE_PROBE_B=lantern || fail "the second watch did not hear its property set"
xprop -root -remove _TALLOWMERE_PROBE_A
session_wait 60 heard _TALLOWMERE_PROBE_A= || fail "the first watch did not hear its property removed"
# The last change ends the probe: everything before it has been heard.
set_root _TALLOWMERE_PROBE_B quit
wait "$probe_pid" || fail "the probe ended with $?"

expected="$(printf '%s\n' _TALLOWMERE_PROBE_A=harbour _TALLOWMERE_PROBE_B=lantern _TALLOWMERE_PROBE_A= _TALLOWMERE_PROBE_B=quit)"
[ "$(sed -n '2,$p' "$work/probe.out")" = "$expected" ] || fail "the watches heard something else"
echo "root property watch: ok"
