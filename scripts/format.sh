#!/usr/bin/env bash
# Applies the committed .clang-format to every C and C++ file git tracks
# (or to the files given). Tables laid out by hand sit between
# "// clang-format off" and "// clang-format on" and keep their layout.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
fi
[ "${#files[@]}" -eq 0 ] && exit 0
clang-format -i --style=file "${files[@]}"
