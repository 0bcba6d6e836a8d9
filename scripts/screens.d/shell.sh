#!/usr/bin/env bash
# The shell's own windows and sheets: the add-folders sheet and its folder
# chooser, the code-folders sheet, the recovery hub (regular and compact),
# the crash prompt and the updates alert.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
locations="$demo/Documents:$demo/Pictures:$demo/Music:$demo/Downloads"

shoot add-folders-sheet-initial -debugWindow settings:add -onboardingLocations "$locations"
shoot add-folders-sheet-chosen -debugWindow settings:add -onboardingLocations "$locations" -debugChoices "click:Music"
shoot folder-chooser-expanded -debugWindow settings:add -onboardingLocations "$locations" \
  -debugChoices "open:Documents;click:Documents/Receipts"
shoot code-folders-sheet-initial -debugWindow settings:addcode -codeLocations "$demo/Projects/harbour-app:$demo/Projects/notes-site" \
  -onboarded YES

# Chosen folders that are gone, a file, and one that can't be read.
mkdir -p "$demo/Locked" && chmod 000 "$demo/Locked"
printf 'not a folder\n' > "$demo/notes.txt"
roots="[\"$demo/Locked\", \"$demo/notes.txt\", \"$demo/Archive\", \"/mnt/tallowmere-demo-drive/Photos\"]"
shoot recovery-hub-regular -debugWindow hub -roots "$roots" -onboarded YES
shoot recovery-hub-compact -debugWindow hub:compact -roots "$roots" -onboarded YES
chmod 700 "$demo/Locked"

# Past the first run, whose window would otherwise come first.
shoot crash-prompt-report -debugWindow crash -onboarded YES
shoot updates-alert-unavailable -debugWindow updates -onboarded YES

# The browsing window over two chosen folders.
shoot main-window -debugWindow window -roots "[\"$demo/Documents\", \"$demo/Pictures\"]" -onboarded YES

# A first launch as a new user meets it: the first-run window on its
# welcome step (the whole screen).
shoot first-launch -debugWindow onboarding:welcome -debugSnapshotScreen YES -onboardingLocations "$locations"
