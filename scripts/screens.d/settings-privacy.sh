#!/usr/bin/env bash
# The settings page's Privacy pane with the shield on and one option off,
# light and dark.
set -euo pipefail
exec bash "$(dirname "$0")/settings-shortcuts.sh" "$1" privacy
