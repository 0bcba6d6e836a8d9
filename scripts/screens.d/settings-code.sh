#!/usr/bin/env bash
# The settings page's Code pane: three code folders (one on a drive that is
# not connected) and the editor menu, light and dark.
set -euo pipefail
exec bash "$(dirname "$0")/settings-shortcuts.sh" "$1" code
