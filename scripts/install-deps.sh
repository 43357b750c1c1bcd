#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; with
# `windows`, those of the Windows build and its tests under Wine instead.
#   scripts/install-deps.sh [windows]
set -euo pipefail

if [ "${1:-}" = windows ]; then
  packages=(
    cmake ccache g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
    libgtest-dev wine64 xvfb fonts-liberation fonts-dejavu-core python3 gdb
  )
else
  packages=(
    build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libx11-dev libxtst-dev libfontconfig-dev fonts-liberation
    libsndfile1-dev libfftw3-dev
    xvfb x11-utils zam-plugins sox ccache
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
