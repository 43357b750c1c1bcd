#!/usr/bin/env bash
# The fuzz stage of the test command: for every libFuzzer target built in the
# given build folder (scripts/test.sh makes build-fuzz), replay its committed
# corpus fuzz/corpus/<target>/, then run a fixed number of new inputs from a
# fixed seed (deterministic; 5 to 15 s each on one core, the targets side by
# side). Any crash, hang (-timeout), leak or sanitizer report fails the stage;
# the input that caused it is left in $build/fuzz-ci/. Ends with the line
# `N passed, M failed` over the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
jobs="${2:-$(nproc)}"
out="$build/fuzz-ci"
rm -rf "$out"
mkdir -p "$out"

# Inputs per target: each plug-in instance costs a table build, TMX-5's
# (39000 entries) about twice TMX-2's.
runs_for() {
  case "$1" in
  tmx5_*) echo 1500 ;;
  tmx2_*) echo 3000 ;;
  *) echo 8000 ;;
  esac
}

run_one() {
  local target="$1" runs="$2" out="$3" build="$4"
  local bin="$build/fuzz/${target}_fuzz" corpus="fuzz/corpus/$target" log="$out/$target.log"
  local common=(-timeout=5 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
                -artifact_prefix="$out/$target-")
  local start=$SECONDS
  mkdir -p "$out/$target"
  if ! "$bin" "${common[@]}" -runs=0 "$corpus" >"$log" 2>&1 ||
     ! "$bin" "${common[@]}" -seed=1 -runs="$runs" "$out/$target" "$corpus" >>"$log" 2>&1; then
    echo "FAILED $target (log: $log)"
    tail -n 40 "$log"
    return 1
  fi
  echo "ok     $target: corpus of $(ls "$corpus" | wc -l) replayed, $runs inputs, $((SECONDS - start)) s"
}
export -f run_one

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
status=0
for bin in "$build"/fuzz/*_fuzz; do
  target="$(basename "$bin" _fuzz)"
  echo "$target $(runs_for "$target")"
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" "'"$out"'" "'"$build"'"' |
  tee "$out/results.txt" || status=$?
# One check per target, in the form the test command counts.
echo "$(grep -c '^ok ' "$out/results.txt") passed, $(grep -c '^FAILED ' "$out/results.txt") failed"
exit "$status"
