#!/usr/bin/env bash
# The origins scan from the command line: five files in a downloads folder
# that came from example.org (user.xdg.origin.url) and two without a
# where-from make one web cluster of five; the dump lists the five with their
# addresses; a missing folder beside it makes the scan incomplete with one
# message and keeps what it found. Prints "ok" on success.
set -euo pipefail
tool="${1:?usage: origins-scan-check.sh TOOL}"
work="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-origins-scan.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Downloads"
for n in 1 2 3 4 5; do
  printf 'report %s\n' "$n" > "$work/Downloads/report-$n.txt"
  setfattr -n user.xdg.origin.url -v "https://example.org/files/report-$n.txt" "$work/Downloads/report-$n.txt"
done
printf 'a\n' > "$work/Downloads/notes-1.txt"
printf 'b\n' > "$work/Downloads/notes-2.txt"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DOWNLOAD_DIR="$work/Downloads" QT_QPA_PLATFORM=offscreen

out="$("$tool" --roots "$work/Downloads" --dump)"
# Here-strings, not pipes: grep -q quits at its match, and under pipefail
# printf's next line into the closed pipe would fail the check.
grep -q -P '^web\texample\.org\t[^\t]+\t5 files$' <<< "$out" || { echo "no web cluster of five:" >&2; printf '%s\n' "$out" >&2; exit 1; }
for n in 1 2 3 4 5; do
  grep -q -F "  $work/Downloads/report-$n.txt	https://example.org/files/report-$n.txt" <<< "$out" \
    || { echo "report-$n.txt is not listed with its address" >&2; printf '%s\n' "$out" >&2; exit 1; }
done

set +e
"$tool" --roots "$work/Downloads:$work/Unplugged" > "$work/partial.out" 2> "$work/partial.err"
status=$?
set -e
[ "$status" = 1 ] || { echo "a missing folder did not make the scan incomplete (status $status)" >&2; exit 1; }
[ "$(grep -c . "$work/partial.err")" = 1 ] || { echo "expected one message:" >&2; cat "$work/partial.err" >&2; exit 1; }
grep -q -P '^web\texample\.org\t[^\t]+\t5 files$' "$work/partial.out" || { echo "the partial scan lost the cluster" >&2; exit 1; }
echo ok
