#!/usr/bin/env bash
# Fails, naming each file, when a C or C++ file git tracks (or a file given)
# differs from what the committed .clang-format makes of it. Changes nothing;
# scripts/format.sh applies the format.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
fi
differing=0
for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
        echo "not formatted: $file"
        differing=$((differing + 1))
    fi
done
if [ "$differing" -gt 0 ]; then
    echo "$differing file(s) differ from .clang-format; scripts/format.sh formats them" >&2
    exit 1
fi
echo "every file is formatted"
