#!/usr/bin/env bash
# Prints where a build tree's compile and link time went, from its .ninja_log:
# the total, the cost per target (summed over its objects, plus its link) and
# the heaviest single steps. With trace files from -ftime-trace (clang) it also
# sums their headers' parse time. Last, the estimate of a cold run on two
# cores (scripts/two-core-estimate.py): the build's CPU-seconds and its wall
# time with two jobs, and with a test run's times (the tree's last
# Testing/Temporary/LastTest.log, else its CTestCostData.txt, or a log
# given) the tests' too.
#   scripts/build-cost.sh [BUILD_DIR] [COUNT] [TEST_TIMES]   (default build/debug, 25)
#   TALLOWMERE_ESTIMATE_JOBS=N   cores for the estimate (2)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$here/build/debug}"
dir="$(cd "$dir" && pwd)"
count="${2:-25}"
tests="${3:-}"
# The last run's own log first: the cost data also carries the COST values
# the test files set to order the run (the end-to-end checks first), which are
# no times.
if [ -z "$tests" ] && [ -f "$dir/Testing/Temporary/LastTest.log" ]; then
  tests="$dir/Testing/Temporary/LastTest.log"
elif [ -z "$tests" ] && [ -f "$dir/Testing/Temporary/CTestCostData.txt" ]; then
  tests="$dir/Testing/Temporary/CTestCostData.txt"
fi
log="$dir/.ninja_log"
[ -f "$log" ] || { echo "build-cost: no .ninja_log in $dir" >&2; exit 1; }

# A step rebuilt later appears again: keep its last line. A step with several
# outputs (moc's timestamp and its file, a precompiled header and its
# stand-in) has a line for each, some also under their absolute path: it is
# counted once, by its start, end and command. Times are wall milliseconds
# of one job each, so their sum is close to the CPU time the build needs at
# any job count.
awk -F'\t' -v dir="$dir/" -v count="$count" '
  /^#/ { next }
  { out = $4; sub("^" dir, "", out); line[out] = $1 "\t" $2 "\t" $5 }
  END {
    # The step is named by one of its outputs: a path in the tree before an
    # absolute one, then the first in name order.
    for (out in line) {
      key = line[out]
      if (key in first) {
        kept = first[key]
        if ((substr(kept, 1, 1) == "/") == (substr(out, 1, 1) == "/") ? kept <= out : substr(out, 1, 1) == "/")
          continue
      }
      first[key] = out
    }
    for (key in first) {
      split(key, f, "\t"); cost[first[key]] = f[2] - f[1]
    }
    total = 0; steps = 0
    for (out in cost) {
      ms = cost[out]; total += ms; steps++
      kind = "other"
      if (out ~ /\.o$/) kind = "compile"
      else if (out ~ /(\.so(\.[0-9.]+)?|\.a)$/ || out !~ /\//) kind = "link"
      else if (out ~ /\/(bin|[^\/]+)$/ && out !~ /\./) kind = "link"
      if (out ~ /_autogen\/(timestamp|mocs_compilation)/) kind = "autogen"
      bykind[kind] += ms
      # A target is named by its CMakeFiles/<target>.dir folder; programs and
      # libraries by their own file name.
      target = out
      if (match(out, /CMakeFiles\/[^\/]+\.dir\//)) {
        target = substr(out, RSTART + 11, RLENGTH - 16)
      } else if (match(out, /[^\/]+_autogen\//)) {
        target = substr(out, RSTART, RLENGTH - 9)
      } else {
        n = split(out, parts, "/"); target = parts[n]
        sub(/^lib/, "", target); sub(/\.(so|a)(\.[0-9.]+)?$/, "", target)
      }
      bytarget[target] += ms
    }
    printf "%d steps, %.0f job-seconds in all\n", steps, total / 1000
    for (k in bykind) printf "  %-8s %8.0f s\n", k, bykind[k] / 1000
    printf "\nheaviest targets (seconds, all steps)\n"
    for (t in bytarget) printf "%10.1f  %s\n", bytarget[t] / 1000, t | "sort -rn | head -n " count
    close("sort -rn | head -n " count)
    printf "\nheaviest steps (seconds)\n"
    for (out in cost) printf "%10.1f  %s\n", cost[out] / 1000, out | "sort -rn | head -n " count
    close("sort -rn | head -n " count)
  }' "$log"

# Clang'"'"'s -ftime-trace writes one JSON file beside each object.
traces=$(find "$dir" -name '*.json' -path '*CMakeFiles*' -newer "$log" -size +1k 2>/dev/null | head -n 1 || true)
if [ -n "$traces" ] && command -v python3 >/dev/null; then
  printf "\nheaders by parse time (seconds, summed over -ftime-trace files)\n"
  find "$dir" -name '*.json' -path '*CMakeFiles*' -print0 | python3 -c '
import json, sys, collections
total = collections.Counter()
for path in sys.stdin.read().split("\0"):
    if not path: continue
    try: events = json.load(open(path)).get("traceEvents", [])
    except Exception: continue
    for e in events:
        if e.get("name") == "Source":
            total[e["args"]["detail"]] += e.get("dur", 0)
for name, us in total.most_common(int(sys.argv[1])):
    print("%10.1f  %s" % (us / 1e6, name))' "$count"
fi

if command -v python3 > /dev/null; then
  printf "\n"
  python3 "$here/scripts/two-core-estimate.py" "$dir" --jobs "${TALLOWMERE_ESTIMATE_JOBS:-2}" ${tests:+--tests "$tests"}
fi
