#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test: once
# as shipped, once more built with AddressSanitizer and UndefinedBehaviorSanitizer;
# then the three-thread stress tests run built with ThreadSanitizer, and the
# libFuzzer targets (built with clang) replay their corpora and run a fixed
# number of inputs each. Each stage prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs="$(nproc)"

stage() { echo "==== $1"; stage_start=$SECONDS; }
stage_end() { echo "==== $1: $((SECONDS - stage_start)) s"; }

stage "tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --timeout 300 -j"$jobs"
# Figures only: silence after a loud passage against noise, per plug-in.
build/bench/effects/tmx5_denormal_bench
build/bench/effects/tmx2_denormal_bench
stage_end "tests"
stage "Windows"; scripts/test-windows.sh "$jobs"; stage_end "Windows"

stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTMX_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j"$jobs"
stage_end "tests under AddressSanitizer and UndefinedBehaviorSanitizer"

stage "stress tests under ThreadSanitizer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTMX_TSAN=ON
cmake --build build-tsan -j"$jobs" --target tmx5_stress_tests tmx2_stress_tests
# Without address randomisation: ThreadSanitizer cannot map its shadow memory
# under some kernels' layouts. Any report fails the run (exit code 66).
for plugin in tmx5 tmx2; do
  STRESS_SECONDS=5 TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    setarch "$(uname -m)" -R build-tsan/tests/stress/${plugin}_stress_tests
done
stage_end "stress tests under ThreadSanitizer"

stage "fuzzing (corpus replay, then fixed inputs from a fixed seed)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTMX_FUZZ=ON
cmake --build build-fuzz -j"$jobs" --target fuzzers
scripts/fuzz-ci.sh build-fuzz "$jobs"
stage_end "fuzzing (corpus replay, then fixed inputs from a fixed seed)"
