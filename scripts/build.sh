#!/usr/bin/env bash
# Configures and builds one tree: `scripts/build.sh debug` (sanitizers, used by
# the tests) or `scripts/build.sh release` (optimised, used by the main job and
# benchmarks). Extra arguments go to the build tool (e.g. a target name).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-debug}"; shift || true
case "$kind" in
  debug)   type=Debug ;;
  release) type=Release ;;
  *) echo "usage: scripts/build.sh debug|release [targets...]" >&2; exit 2 ;;
esac
dir="$here/build/$kind"
# Let ccache share objects between clones in different folders.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
# Files compiled against a precompiled header are cached only when ccache may
# ignore the header's time stamps and the macros it defines.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
fi
jobs="${TALLOWMERE_JOBS:-$(nproc)}"
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
