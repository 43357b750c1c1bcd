#!/usr/bin/env bash
# Applies the committed .clang-format to every C and C++ file git tracks (or
# to the files given). With --check it changes nothing and fails, naming each
# file, when a file differs from what .clang-format makes of it
# (scripts/check-format.sh); the check runs on every processor. Tables laid
# out by hand sit between "// clang-format off" and "// clang-format on" and
# keep their layout.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
fi
[ "${#files[@]}" -eq 0 ] && exit 0

if [ "$check" -eq 0 ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
# One clang-format per file, as many at a time as there are processors. The
# check prints nothing more until it ends, so it says first what it does.
files_word=files
[ "${#files[@]}" -eq 1 ] && files_word=file
echo "checking ${#files[@]} $files_word against .clang-format on $(nproc) processors"
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 4 -P "$(nproc)" sh -c '
        for file; do
            clang-format --style=file "$file" | cmp -s - "$file" || echo "$file"
        done' sh | LC_ALL=C sort)
if [ "${#differing[@]}" -gt 0 ]; then
    printf 'not formatted: %s\n' "${differing[@]}"
    count="${#differing[@]} files differ"
    [ "${#differing[@]}" -eq 1 ] && count="1 file differs"
    echo "$count from .clang-format; scripts/format.sh formats them" >&2
    exit 1
fi
echo "every file is formatted"
