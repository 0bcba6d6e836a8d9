#!/usr/bin/env bash
# `cmake --install` of the built tree into a scratch prefix other than the
# configured one: every installed text file that names a path names it under
# that prefix (the session bus's activation file starts the installed
# program), the desktop entry passes desktop-file-validate, and the icons are
# in the hicolor theme where Icon=tallowmere finds them; the installed verbs
# load the installed fields module; eight installs at once into eight
# prefixes each get an activation file of their own.
set -euo pipefail
build="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tallowmere-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() { echo "install check: $*" >&2; exit 1; }
side=()

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" 2>&1 || { cat "$scratch/install.log" >&2; fail "the install failed"; }

service="$prefix/share/dbus-1/services/com.tallowmere.Tallowmere.service"
[ -f "$service" ] || fail "no D-Bus activation file at $service"
exec_line="$(grep '^Exec=' "$service")"
[ "$exec_line" = "Exec=$prefix/bin/tallowmere" ] || fail "the activation file says $exec_line, not Exec=$prefix/bin/tallowmere"
[ -x "$prefix/bin/tallowmere" ] || fail "the activation file names $prefix/bin/tallowmere, which is not installed"

# No installed text names the configured prefix or a build folder.
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
while IFS= read -r -d '' file; do
  grep -Iq . "$file" || continue
  if [ "$configured" != "$prefix" ] && grep -q -- "$configured/" "$file"; then fail "$file names $configured"; fi
  if grep -q -- "$build/" "$file"; then fail "$file names the build folder"; fi
done < <(find "$prefix/share" -type f -print0)

entry="$prefix/share/applications/tallowmere.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
else
  echo "install check: desktop-file-validate is not installed (scripts/install-deps.sh); the entry is not validated" >&2
fi
icon="$(sed -n 's/^Icon=//p' "$entry" | head -n1)"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable $icon icon in the hicolor theme"
for size in 16 32 48 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}x${size} $icon icon in the hicolor theme"
done
# The verbs find their fields module in the prefix: a picture read by the
# installed program loads the installed module.
module="$prefix/lib/tallowmere/libtallowmere-fields.so"
[ -f "$module" ] || fail "no fields module at $module"
{ printf 'P6\n400 300\n255\n'; head -c 360000 /dev/zero | tr '\0' '\200'; } > "$scratch/grey.ppm"
mkdir "$scratch/home"
HOME="$scratch/home" LD_DEBUG=libs LD_DEBUG_OUTPUT="$scratch/loaded" \
  "$prefix/libexec/tallowmere/furrow" extract "$scratch/grey.ppm" > "$scratch/extract.json" 2> "$scratch/extract.err" ||
  { cat "$scratch/extract.err" >&2; fail "the installed furrow extract failed"; }
grep -qF "$module" "$scratch"/loaded.* || fail "the installed furrow did not load $module"
# The application finds its media module in the prefix too.
[ -f "$prefix/lib/tallowmere/libtallowmere-media.so" ] || fail "no media module at $prefix/lib/tallowmere/libtallowmere-media.so"

# Installs into other prefixes at once (a packager's parallel builds): each
# activation file names its own prefix's program. The application's folder
# alone, which writes that file, so the eight are small.
for n in 1 2 3 4 5 6 7 8; do
  cmake -D CMAKE_INSTALL_PREFIX="$scratch/side-$n" -P "$build/TallowmereApp/cmake_install.cmake" \
    > "$scratch/side-$n.log" 2>&1 &
  side+=($!)
done
for n in 1 2 3 4 5 6 7 8; do
  wait "${side[$((n - 1))]}" || { cat "$scratch/side-$n.log" >&2; fail "install $n of eight at once failed"; }
done
for n in 1 2 3 4 5 6 7 8; do
  exec_line="$(grep '^Exec=' "$scratch/side-$n/share/dbus-1/services/com.tallowmere.Tallowmere.service" 2> /dev/null || true)"
  [ "$exec_line" = "Exec=$scratch/side-$n/bin/tallowmere" ] ||
    fail "install $n of eight at once has the activation file ${exec_line:-(none)}, not Exec=$scratch/side-$n/bin/tallowmere"
done
echo "install check: passed ($prefix)"
