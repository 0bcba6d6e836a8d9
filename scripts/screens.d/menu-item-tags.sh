#!/usr/bin/env bash
# The Item menu opened from the bar with its "Finder Tags" submenu for a
# tagged picture, drawn in light and dark by the same test as the View menu's
# pictures; written to the folder menus/ of the pictures.
set -euo pipefail
exec bash "$(dirname "$0")/menu-view-sort.sh" "$1" menu-item-tags
