#!/usr/bin/env bash
# Installs dependencies, builds the optimised tree and runs the main job.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" release furrow
furrow="$here/build/release/helper/furrow"
"$furrow" version
# A fresh index folder under the build tree: create it and show its status.
index="$here/build/release/main-job-index"
rm -rf "$index"
"$furrow" index-status --create "$index"
