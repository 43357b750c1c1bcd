#!/usr/bin/env bash
# Builds TMX-5 and TMX-2 as Windows DLLs, 64-bit into build-win64/plugins/ and
# 32-bit into build-win32/plugins/, each with its _gfx folders, with Debian's
# mingw-w64 (installed first when missing, with what the Windows tests need).
# Further arguments are extra targets of the 64-bit build (the Windows test
# stage adds the test host and the test suites).
#   scripts/build-windows.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows

jobs="${TMX_JOBS:-$(nproc)}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

for arch in x86_64 i686; do
  dir=build-win64
  [ "$arch" = i686 ] && dir=build-win32
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" "${launcher[@]}" >/dev/null
  targets=(tmx5_plugin tmx2_plugin)
  [ "$arch" = x86_64 ] && targets+=("$@")
  cmake --build "$dir" -j"$jobs" --target "${targets[@]}"
done
echo "Windows plug-ins:"
ls -d build-win64/plugins/* build-win32/plugins/*
