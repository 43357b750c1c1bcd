#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: exactly the two plug-ins (stripped,
# with a debug link), their image folders and their debug files land in
# <prefix>/lib/vst, an installed plug-in renders the same samples as the
# one in the build folder, and scripts/uninstall.sh takes all of it away again
# while leaving a file of the user's in the plug-in folder alone.
set -euo pipefail
build="$1" host="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
vst="$prefix/lib/vst"

expected="$(printf '%s\n' .debug/TMX-2.so.debug .debug/TMX-5.so.debug TMX-2.so TMX-5.so \
  tmx2_gfx/bg.png tmx2_gfx/lr.png tmx2_gfx/ms.png tmx2_gfx/sliderknob.png \
  tmx5_gfx/bg.png tmx5_gfx/sliderknob.png tmx5_gfx/sur1.png tmx5_gfx/sur2.png)"
actual="$(cd "$prefix" && find . -type f | sed 's#^\./lib/vst/##' | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$actual"

for name in TMX-5 TMX-2; do
  so="$vst/$name.so"
  [ -x "$so" ] || fail "$name.so is not executable"
  # Each listing is read whole before grep looks at it: grep -q leaving early
  # would kill readelf with SIGPIPE and fail the pipeline under pipefail.
  sections="$(readelf -S "$so")"
  debug_link="$(readelf --string-dump=.gnu_debuglink "$so")"
  debug_sections="$(readelf -S "$vst/.debug/$name.so.debug")"
  grep -q '\.debug_info' <<<"$sections" && fail "$name.so carries debug information"
  grep -q "$name.so.debug" <<<"$debug_link" ||
    fail "$name.so has no debug link to $name.so.debug"
  grep -q '\.debug_info' <<<"$debug_sections" ||
    fail "$name.so.debug holds no debug information"
done

# Same output, sample for sample, from the installed and the built library.
for name in TMX-5:6 TMX-2:2; do
  channels="${name#*:}" name="${name%:*}"
  "$host" gen-signal "$prefix/in.wav" --channels "$channels" --seconds 1 >/dev/null
  "$host" "$vst/$name.so" render "$prefix/in.wav" "$prefix/installed.wav" --param 0=0.3 >/dev/null
  "$host" "$build/plugins/$name.so" render "$prefix/in.wav" "$prefix/built.wav" --param 0=0.3 \
    >/dev/null
  cmp -s "$prefix/installed.wav" "$prefix/built.wav" || fail "$name renders differently installed"
done
# Uninstall: every installed file and the folders made for them go; a folder
# still holding something of the user's stays.
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
cmake --install "$build" --prefix "$prefix/second" >/dev/null
touch "$prefix/second/lib/vst/other.so"
"$scripts/uninstall.sh" "$build" >/dev/null
left="$(cd "$prefix/second" && find . | LC_ALL=C sort | tr '\n' ' ')"
[ "$left" = ". ./lib ./lib/vst ./lib/vst/other.so " ] || fail "uninstall left: $left"
rm "$prefix/second/lib/vst/other.so"
"$scripts/uninstall.sh" "$build" >/dev/null
[ ! -e "$prefix/second/lib/vst" ] || fail "uninstall left the empty plug-in folder"
echo "install: ok"
