#!/usr/bin/env bash
# Sets up a fresh Debian machine, checks every C/C++ file against
# .clang-format, builds everything (a warning fails the build) and runs every
# test: once as shipped, then the Windows DLLs (checked, and tested under
# Wine), once more built with AddressSanitizer and UndefinedBehaviorSanitizer;
# then the three-thread stress tests run built with ThreadSanitizer, and the
# libFuzzer targets (built with clang) replay their corpora and run a fixed
# number of inputs each. Each stage's output goes to build-logs/; the console
# gets progress, each stage's result and time, and a summary that ends in the
# line `N passed, M failed`. Compilers run through ccache (~/.cache/ccache).
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/stage-runner.sh

jobs="$(nproc)"
configure() {
  cmake -S . -B "$@" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
}
export CCACHE_BASEDIR="$PWD"

# ctest with its verdict as a `N passed, M failed` line.
counted_ctest() {
  local dir="$1" timeout="$2" output
  output="$(mktemp)"
  ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" -j"$jobs" | tee "$output"
  local status=${PIPESTATUS[0]}
  local summary
  summary="$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$output" | tail -n 1)"
  rm -f "$output"
  if [[ "$summary" =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    echo "$((BASH_REMATCH[2] - BASH_REMATCH[1])) passed, ${BASH_REMATCH[1]} failed"
  fi
  return "$status"
}

# The shipped build: a compiler warning fails it.
build_shipped() {
  configure build -DTMX_WERROR=ON && cmake --build build -j"$jobs"
}

tests_shipped() {
  counted_ctest build 300
}

# Everything ctest runs (no benchmarks), at -O1 with the sanitizers.
tests_sanitized() {
  configure build-sanitize -DTMX_SANITIZE=ON -DTMX_BENCH=OFF &&
    cmake --build build-sanitize -j"$jobs" || return 1
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
  counted_ctest build-sanitize 600
}

# Only the two stress executables. Without address randomisation:
# ThreadSanitizer cannot map its shadow memory under some kernels' layouts.
# Any report fails the run (exit code 66).
stress_tsan() {
  configure build-tsan -DTMX_TSAN=ON -DTMX_BENCH=OFF &&
    cmake --build build-tsan -j"$jobs" --target tmx5_stress_tests tmx2_stress_tests || return 1
  local plugin passed=0 failed=0
  for plugin in tmx5 tmx2; do
    if STRESS_SECONDS=5 TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
      setarch "$(uname -m)" -R build-tsan/tests/stress/${plugin}_stress_tests; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
  done
  echo "$passed passed, $failed failed"
  ((failed == 0))
}

fuzz() {
  CC=clang CXX=clang++ configure build-fuzz -DTMX_FUZZ=ON -DTMX_BENCH=OFF &&
    cmake --build build-fuzz -j"$jobs" --target fuzzers &&
    scripts/fuzz-ci.sh build-fuzz "$jobs"
}

run_stage "Packages" scripts/install-deps.sh
run_stage "Format (.clang-format)" scripts/check-format.sh
run_stage "Build" build_shipped
run_stage "Tests" tests_shipped
run_stage "Windows (DLLs checked, tests under Wine)" scripts/test-windows.sh "$jobs"
run_stage "Tests under AddressSanitizer and UBSan" tests_sanitized
run_stage "Stress tests under ThreadSanitizer" stress_tsan
run_stage "Fuzzing (corpus replay, fixed seed)" fuzz
finish_stages
