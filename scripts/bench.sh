#!/usr/bin/env bash
# Builds everything, then prints the speed figures: the process path of each
# plug-in through the test host (the path a DAW takes) next to the stereo
# compressors a Linux user might pick instead, with the detector code path the
# processor chose (TMX_SIMD_PATH=sse2|avx2 caps it), and the in-process
# benchmarks (compressor settings, UpdateParameters, silent and subnormal
# tails, editor redraws, transforms). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' lsp-plugins-vst 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq lsp-plugins-vst zam-plugins
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

host=build/bin/vsthost
seconds=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-5}
common=(--seconds "$seconds" --block 512 --rate 48000 --runs 3)
# One processor for every run (the last one unless BENCH_CPU says), so that
# the plug-ins are compared on the same core; without taskset, unpinned.
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}")
fi

zam=/usr/lib/vst/ZamCompX2-vst.so
lsp=/usr/lib/vst/lsp-plugins/compressor-stereo.so

# name, then environment and command line of each measurement. Comparable
# settings: threshold about -20 dB, ratio 4:1, defaults otherwise.
runs=(
  "floor|                  |build/test-plugins/PassThrough2.so bench"
  "tmx2|                   |build/plugins/TMX-2.so bench --param 0=0.5"
  "tmx2ms|                 |build/plugins/TMX-2.so bench --param 0=0.5 --param 7=1"
  "tmx2d|                  |build/plugins/TMX-2.so bench --param 0=0.5 --double"
  "tmx5|                   |build/plugins/TMX-5.so bench --param 0=0.5"
  "tmx5d|                  |build/plugins/TMX-5.so bench --param 0=0.5 --double"
  "tmx5sse2|TMX_SIMD_PATH=sse2|build/plugins/TMX-5.so bench --param 0=0.5"
  "tmx5avx2|TMX_SIMD_PATH=avx2|build/plugins/TMX-5.so bench --param 0=0.5"
  "zam|                    |$zam bench"
  "lsp|                    |$lsp bench"
)

# Rounds of one run of each, interleaved, so that a busy spell of the machine
# falls on all of them alike; each figure is the lowest of its rounds (each
# round's figure is the median of its runs): on a shared machine the figure
# least disturbed by other work.
declare -A samples
for ((round = 0; round < rounds; ++round)); do
  # Each round starts one measurement later, so that none always follows
  # the same neighbour.
  for ((i = 0; i < ${#runs[@]}; ++i)); do
    run=${runs[(i + round) % ${#runs[@]}]}
    IFS='|' read -r name environment command <<<"$run"
    # shellcheck disable=SC2086
    ns=$(env $environment "${pin[@]}" "$host" $command "${common[@]}" | awk '/^median:/ { print $2 }')
    samples[$name]+="$ns "
  done
done
declare -A cost
for run in "${runs[@]}"; do
  name=${run%%|*}
  cost[$name]=$(tr ' ' '\n' <<<"${samples[$name]}" | grep . | sort -g | head -1)
done

build/bench/effects/detector_path
echo "(pinned: ${pin[*]:-no}; lowest of $rounds interleaved rounds)"
awk -v floor="${cost[floor]}" -v tmx2="${cost[tmx2]}" -v tmx2ms="${cost[tmx2ms]}" \
    -v tmx2d="${cost[tmx2d]}" -v tmx5="${cost[tmx5]}" -v tmx5d="${cost[tmx5d]}" \
    -v tmx5sse2="${cost[tmx5sse2]}" -v tmx5avx2="${cost[tmx5avx2]}" \
    -v zam="${cost[zam]}" -v lsp="${cost[lsp]}" '
BEGIN {
  frame_ns = 1e9 / 48000
  printf "%-40s %10s %14s\n", "process path, 48 kHz, 512-frame blocks", "ns/frame", "x real time"
  printf "%-40s %10.2f %14.0f\n", "pass-through (runtime floor)", floor, frame_ns / floor
  printf "%-40s %10.2f %14.0f\n", "TMX-2 float, Stereo", tmx2, frame_ns / tmx2
  printf "%-40s %10.2f %14.0f\n", "TMX-2 float, M/S", tmx2ms, frame_ns / tmx2ms
  printf "%-40s %10.2f %14.0f\n", "TMX-2 double", tmx2d, frame_ns / tmx2d
  printf "%-40s %10.2f %14.0f\n", "TMX-5 float (5.1)", tmx5, frame_ns / tmx5
  printf "%-40s %10.2f %14.0f\n", "TMX-5 double (5.1)", tmx5d, frame_ns / tmx5d
  printf "%-40s %10.2f %14.0f\n", "TMX-5 float, SSE2 path forced", tmx5sse2, frame_ns / tmx5sse2
  printf "%-40s %10.2f %14.0f\n", "TMX-5 float, AVX2 path at most", tmx5avx2, frame_ns / tmx5avx2
  printf "%-40s %10.2f %14.0f\n", "ZamCompX2 (stereo)", zam, frame_ns / zam
  printf "%-40s %10.2f %14.0f\n", "LSP Compressor Stereo", lsp, frame_ns / lsp
  cheaper = zam < lsp ? zam : lsp
  printf "\nTMX-2 Stereo / cheaper of the two: %.2f (target 0.45 or less)\n", tmx2 / cheaper
  printf "TMX-2 M/S / cheaper of the two:    %.2f (target 0.45 or less)\n", tmx2ms / cheaper
  printf "TMX-5 / ZamCompX2:                 %.2f (target 0.9 or less)\n", tmx5 / zam
  printf "runtime floor / TMX-2:             %.2f (target under 0.15)\n", floor / tmx2
  printf "TMX-5 real-time factor:            %.0f (about 450 or more)\n", frame_ns / tmx5
}'
echo
for bench in build/bench/effects/* build/bench/editors/* build/bench/gui/*; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2 2>/dev/null | grep -vE '^(-|Running|Run on|CPU Caches|  L[123]|Load Average|\*\*\*)' || true
done
if [ -x build/bench/dsp/dsp_bench ]; then
  echo "== dsp_bench"
  build/bench/dsp/dsp_bench
fi
