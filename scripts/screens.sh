#!/usr/bin/env bash
# Photographs the application's windows: `scripts/screens.sh OUTDIR` builds
# the debug tree and runs every fragment scripts/screens.d/*.sh with OUTDIR.
# Each fragment starts the application once per window state under xvfb-run
# and dbus-run-session, with a private HOME and a small generated demo
# folder, driven by launch arguments (-debugWindow, -debugSnapshot, ...), and
# writes <window>-<state>-<light|dark>.png. Fragments use screens-lib.sh.
# `scripts/screens.sh OUTDIR NAME...` runs only the fragments named (e.g.
# menu-file onboarding).
# Each fragment runs in a session of its own (tests/support/session.sh): its
# scratch folders, a private session bus that cannot start the machine's
# services (a bus a fragment starts itself gets the same services through
# TALLOWMERE_BUS_CONFIG), and whatever it left running ended and unmounted
# afterwards, so a desktop portal on the machine neither changes the
# pictures nor leaves a mount behind.
# Every fragment gets the same scratch folder (TMPDIR) on every run, since
# pictures show the paths of the files they draw; a second run of a fragment
# waits for the first to finish rather than share it (runs of different
# fragments go side by side).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then echo "usage: scripts/screens.sh OUTDIR [FRAGMENT...]" >&2; exit 2; fi
out="$(realpath -m "$1")"; shift
only=("$@")
mkdir -p "$out"
if [ -z "${TALLOWMERE_SCREENS_NO_BUILD:-}" ]; then
  # The result programs draw the result area and its menus; settings_tests
  # draws the settings panes; shell_tests the assembled browsing window at
  # its least size.
  "$here/scripts/build.sh" debug tallowmere furrow studiowindow_tests onboarding_tests canvas_tests sidebar_tests results_tests resultmenus_tests settings_tests shell_tests
fi
status=0
scratch="${TMPDIR:-/tmp}/tallowmere-screens-$(id -u)"
locks="$scratch.locks"
mkdir -p "$scratch" "$locks"
# Held shared by every run, so a run that takes it whole (an older copy of
# this script in another clone) still has the scratch folder to itself.
exec 8> "$scratch.lock"
flock -s 8
# Builds a fragment may start keep using this user's compiler cache.
export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir 2> /dev/null || echo "$HOME/.cache/ccache")}"
run_fragment() (
  . "$here/tests/support/session.sh"
  session_begin "screens-$(basename "$1" .sh)"
  export TMPDIR="$scratch/$(basename "$1" .sh)" TALLOWMERE_SCREENS_SCRATCH="$scratch"
  rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
  session_bus_start
  bash "$1" "$out"
)
for fragment in "$here"/scripts/screens.d/*.sh; do
  [ -e "$fragment" ] || continue
  name="$(basename "$fragment" .sh)"
  if [ "${#only[@]}" -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then continue; fi
  echo "screens: $name.sh"
  exec 9> "$locks/$name"
  flock 9
  run_fragment "$fragment" || { echo "screens: $name.sh failed" >&2; status=1; }
  chmod -R u+rwx "$scratch/$name" 2> /dev/null; rm -rf "$scratch/$name"
  exec 9>&-
done
rmdir "$scratch" 2> /dev/null || true
ls -1 "$out"/*.png 2>/dev/null | sed "s|^$out/|  |" || true
exit $status
