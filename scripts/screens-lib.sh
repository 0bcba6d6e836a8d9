# Shared by the fragments of scripts/screens.sh (sourced, not run).
#   shoot NAME [ARGUMENTS...]   runs the application with -debugWindow etc.
#                               and writes NAME-light.png and NAME-dark.png
# The application runs under xvfb-run and dbus-run-session with a private
# HOME and XDG folders, its own defaults suite ("Screens"), and the demo
# folder made by make_demo in $demo. Each run is limited by `timeout`.
# Fragments that drive the application on a display of their own use the
# end-to-end checks' helpers (tests/support/x-session.sh, needs `work` and
# `pids`): x_server_start WxH takes the first free display and exports it as
# DISPLAY (also in `display`), x_wm_start starts openbox and waits until it
# manages the screen.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/tests/support/x-session.sh"
app="${TALLOWMERE_APP:-$here/build/debug/TallowmereApp/tallowmere}"
out="$1"
# Under screens.sh the folder has the same name on every run (pictures show
# the demo folder's paths); on its own, a fresh one.
if [ -n "${TALLOWMERE_SCREENS_SCRATCH:-}" ]; then work="$TMPDIR/shots"; rm -rf "$work"; mkdir -p "$work"
else work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-screens.XXXXXX")"; fi
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
demo="$work/home"

make_demo() {
  mkdir -p "$demo/Documents/Drafts" "$demo/Documents/Letters" "$demo/Documents/Receipts" "$demo/Pictures/Holiday" \
           "$demo/Music" "$demo/Downloads" "$demo/Desktop" "$demo/Projects/harbour-app/.git" "$demo/Projects/notes-site/.git"
  printf 'Minutes of the harbour committee: the bridge repairs start in spring.\n' > "$demo/Documents/Drafts/harbour.txt"
  printf 'Walnut bread: flour, rye, walnuts, honey, salt and water.\n' > "$demo/Documents/recipe.txt"
  printf 'Dear Ann, thank you for the lovely weekend.\n' > "$demo/Documents/Letters/ann.txt"
  printf 'Receipt 1042: two tickets, 38.00\n' > "$demo/Documents/Receipts/1042.txt"
  printf 'int main() { return 0; }\n' > "$demo/Projects/harbour-app/main.cpp"
  printf '# Notes\n' > "$demo/Projects/notes-site/README.md"
  if command -v ffmpeg > /dev/null; then
    ffmpeg -y -loglevel error -f lavfi -i "testsrc=size=320x240:duration=1" -frames:v 1 "$demo/Pictures/Holiday/pattern.png" || true
  fi
  # Dated the start of today, so the pictures that show the files' dates
  # match between runs of one day.
  find "$demo" -exec touch -h -d "$(date +%F) 00:00" {} +
}

shoot() {
  local name="$1"; shift
  local mode
  for mode in light dark; do
    local target="$out/$name-$mode.png"
    rm -f "$target"
    env -i PATH="$PATH" HOME="$demo" USER="${USER:-user}" LANG=C.UTF-8 \
      XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
      XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
      xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session ${TALLOWMERE_BUS_CONFIG:+--config-file="$TALLOWMERE_BUS_CONFIG"} -- \
      timeout 60 "$app" -defaultsSuite Screens -appearanceMode "$mode" -debugSnapshot "$target" -debugQuit YES "$@" \
      > "$work/$name-$mode.log" 2>&1 || true
    if [ -s "$target" ]; then echo "  $name-$mode.png"
    else echo "  $name-$mode.png was not written; log:" >&2; tail -20 "$work/$name-$mode.log" >&2; fi
  done
}

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
make_demo
