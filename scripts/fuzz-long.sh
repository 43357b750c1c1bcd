#!/usr/bin/env bash
# A longer fuzzing run than the test command's: every target (or those named)
# for SECONDS each (default 600), side by side, from a random seed, starting
# from its committed corpus. New inputs and any crash go to fuzz-work/<target>/
# (crashes as fuzz-work/<target>-crash-*). To keep what was found, fix the
# fault, copy the crash into fuzz/corpus/<target>/ with a telling name, and
# fold new coverage in with:
#   build-fuzz/fuzz/<target>_fuzz -merge=1 fuzz/corpus/<target> fuzz-work/<target>
# Usage: scripts/fuzz-long.sh [SECONDS] [TARGET...]   (targets: tmx5_chunk, format_string, ...)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true

if [ ! -d build-fuzz ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTMX_FUZZ=ON
fi
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for bin in build-fuzz/fuzz/*_fuzz; do targets+=("$(basename "$bin" _fuzz)"); done
fi

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
status=0
for target in "${targets[@]}"; do
  mkdir -p "fuzz-work/$target"
  build-fuzz/fuzz/"${target}"_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="fuzz-work/$target-" \
    "fuzz-work/$target" "fuzz/corpus/$target" >"fuzz-work/$target.log" 2>&1 &
done
for job in $(jobs -p); do wait "$job" || status=1; done
for target in "${targets[@]}"; do
  echo "$target: $(grep -E '^stat::number_of_executed_units' "fuzz-work/$target.log" || echo crashed)"
done
ls fuzz-work/*-crash-* fuzz-work/*-timeout-* fuzz-work/*-oom-* 2>/dev/null || true
exit $status
