#!/usr/bin/env bash
# The settings page's Screenshots pane, light and dark: watching on with the
# card and cleanup rows shown (settings-screenshots), and watching off with
# every other row dimmed and the cleanup folded (settings-screenshots-off).
set -euo pipefail
exec bash "$(dirname "$0")/settings-shortcuts.sh" "$1" screenshots
