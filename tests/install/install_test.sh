#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: exactly the two plug-ins (stripped,
# with a debug link), their image folders and their debug files land in
# <prefix>/lib/vst, an installed plug-in renders the same samples as the
# one in the build folder, and scripts/uninstall.sh takes every install of the
# build away again, whatever its prefix, with the folders it made up to the
# prefix, while leaving the user's files and folders alone.
set -euo pipefail
build="$1" host="$2"
prefix="$(mktemp -d)"
# The build's lists of installs are set aside while the test installs and
# uninstalls, and put back after, so a real install made from this build is
# neither undone nor forgotten.
lists="$build/install-manifests"
saved="$(mktemp -d)"
if [ -e "$lists" ]; then mv "$lists" "$saved/lists"; fi
if [ -e "$build/install_manifest.txt" ]; then mv "$build/install_manifest.txt" "$saved/"; fi
restore() {
  rm -rf "$lists" "$build/install_manifest.txt"
  if [ -e "$saved/lists" ]; then mv "$saved/lists" "$lists"; fi
  if [ -e "$saved/install_manifest.txt" ]; then mv "$saved/install_manifest.txt" "$build/"; fi
  rm -rf "$prefix" "$saved"
}
trap restore EXIT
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
work="$prefix/work"
mkdir "$work"
for name in TMX-5:6 TMX-2:2; do
  channels="${name#*:}" name="${name%:*}"
  "$host" gen-signal "$work/in.wav" --channels "$channels" --seconds 1 >/dev/null
  "$host" "$vst/$name.so" render "$work/in.wav" "$work/installed.wav" --param 0=0.3 >/dev/null
  "$host" "$build/plugins/$name.so" render "$work/in.wav" "$work/built.wav" --param 0=0.3 \
    >/dev/null
  cmp -s "$work/installed.wav" "$work/built.wav" || fail "$name renders differently installed"
done
rm -r "$work"

# Uninstall undoes every install made from the build, whatever its prefix:
# the one above (made twice) and one each into four more prefixes. Every
# installed file goes, and every folder the installs made up to the prefix
# (the `lib` of the first, made by its first install, and of the third, a
# prefix the install made and which stays). A folder still holding something
# of the user's stays: the second's plug-in folder, the fourth's `lib`; so
# does a `lib` the install found (the fifth's, empty).
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
mkdir -p "$prefix/fourth/lib" "$prefix/fifth/lib"
touch "$prefix/fourth/lib/libother.so"
cmake --install "$build" --prefix "$prefix" >/dev/null
for other in second third fourth fifth; do
  cmake --install "$build" --prefix "$prefix/$other" >/dev/null
done
touch "$prefix/second/lib/vst/other.so"
out="$("$scripts/uninstall.sh" "$build")"
[ "$(grep -c '^uninstall: removed 12 files from ' <<<"$out")" = 5 ] || fail "uninstall said: $out"
left="$(cd "$prefix" && find . | LC_ALL=C sort | tr '\n' ' ')"
[ "$left" = ". ./fifth ./fifth/lib ./fourth ./fourth/lib ./fourth/lib/libother.so ./second ./second/lib ./second/lib/vst ./second/lib/vst/other.so ./third " ] ||
  fail "uninstall left: $left"
[ -z "$(ls -A "$build/install-manifests")" ] || fail "lists left: $(ls "$build/install-manifests")"
# Nothing is left to undo; a second run says so.
out="$("$scripts/uninstall.sh" "$build")" || fail "a second uninstall failed: $out"
[ "$out" = "uninstall: nothing installed from $build is left to remove" ] ||
  fail "a second uninstall said: $out"
echo "install: ok"
