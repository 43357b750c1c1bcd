#!/usr/bin/env bash
# Builds TMX-5 and TMX-2 as Windows DLLs with Debian's mingw-w64 (installed
# first when missing, with what the Windows tests need): 64-bit into
# build-win64/plugins/, 32-bit into build-win32/plugins/, each stripped with
# its debug information in .debug/ beside it, and the zips a user installs
# from, build-win64/TMX-plugins-VERSION-win64.zip and
# build-win32/TMX-plugins-VERSION-win32.zip. The terminal gets one line per
# step and where the files are; package and compiler output goes to
# build-win64/build-windows.log. Further arguments are extra targets of the
# 64-bit build (the Windows test stage adds the test host and the suites).
#   scripts/build-windows.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

log=build-win64/build-windows.log
mkdir -p build-win64
: >"$log"
jobs="${TMX_JOBS:-$(nproc)}"

source scripts/logged-steps.sh

step "Installing packages (if missing)" scripts/install-deps.sh windows
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
for bits in 64 32; do
  dir="build-win$bits"
  arch=x86_64
  [ "$bits" = 32 ] && arch=i686
  targets=(tmx5_plugin tmx2_plugin windows_package)
  what="the $bits-bit DLLs and zip"
  if [ "$bits" = 64 ] && (($#)); then
    targets+=("$@")
    what+=" and $# more targets"
  fi
  step "Configuring $dir/" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" "${launcher[@]}"
  step "Building $what" cmake --build "$dir" -j"$jobs" --target "${targets[@]}"
done

echo
echo "64-bit DLLs: build-win64/plugins/TMX-5.dll, TMX-2.dll (for 64-bit hosts)"
echo "32-bit DLLs: build-win32/plugins/TMX-5.dll, TMX-2.dll (for 32-bit hosts)"
echo "             debug information beside each in .debug/"
echo "Zips:        $(ls build-win64/TMX-plugins-*-win64.zip), $(ls build-win32/TMX-plugins-*-win32.zip)"
echo "Build log:   $log"
