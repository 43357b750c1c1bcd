#!/usr/bin/env bash
# Fails, naming each file, when a C or C++ file git tracks (or a file given)
# differs from what the committed .clang-format makes of it; changes nothing.
exec "$(dirname "$0")/format.sh" --check "$@"
