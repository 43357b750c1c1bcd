#!/usr/bin/env bash
# Builds everything, then prints the speed figures: the process path of each
# plug-in through the test host (the path a DAW takes) next to the stereo
# compressors a Linux user might pick instead, and the in-process benchmarks
# (compressor settings, editor redraws, transforms). Not part of CI.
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
common=(--seconds "$seconds" --block 512 --rate 48000 --runs 5)

# Median ns per frame of one plug-in.
ns_per_frame() {
  "$host" "$@" | awk '/^median:/ { print $2 }'
}

zam=/usr/lib/vst/ZamCompX2-vst.so
lsp=/usr/lib/vst/lsp-plugins/compressor-stereo.so

declare -A cost
cost[floor]=$(ns_per_frame build/test-plugins/PassThrough2.so bench "${common[@]}")
cost[tmx2]=$(ns_per_frame build/plugins/TMX-2.so bench "${common[@]}" --param 0=0.5)
cost[tmx2d]=$(ns_per_frame build/plugins/TMX-2.so bench "${common[@]}" --param 0=0.5 --double)
cost[tmx5]=$(ns_per_frame build/plugins/TMX-5.so bench "${common[@]}" --param 0=0.5)
cost[tmx5d]=$(ns_per_frame build/plugins/TMX-5.so bench "${common[@]}" --param 0=0.5 --double)
# Comparable settings: threshold about -20 dB, ratio 4:1, defaults otherwise.
cost[zam]=$(ns_per_frame "$zam" bench "${common[@]}")
cost[lsp]=$(ns_per_frame "$lsp" bench "${common[@]}")

awk -v floor="${cost[floor]}" -v tmx2="${cost[tmx2]}" -v tmx2d="${cost[tmx2d]}" \
    -v tmx5="${cost[tmx5]}" -v tmx5d="${cost[tmx5d]}" -v zam="${cost[zam]}" -v lsp="${cost[lsp]}" '
BEGIN {
  frame_ns = 1e9 / 48000
  printf "%-34s %10s %14s\n", "process path, 48 kHz, 512-frame blocks", "ns/frame", "x real time"
  printf "%-34s %10.2f %14.0f\n", "pass-through (runtime floor)", floor, frame_ns / floor
  printf "%-34s %10.2f %14.0f\n", "TMX-2 float", tmx2, frame_ns / tmx2
  printf "%-34s %10.2f %14.0f\n", "TMX-2 double", tmx2d, frame_ns / tmx2d
  printf "%-34s %10.2f %14.0f\n", "TMX-5 float (5.1)", tmx5, frame_ns / tmx5
  printf "%-34s %10.2f %14.0f\n", "TMX-5 double (5.1)", tmx5d, frame_ns / tmx5d
  printf "%-34s %10.2f %14.0f\n", "ZamCompX2 (stereo)", zam, frame_ns / zam
  printf "%-34s %10.2f %14.0f\n", "LSP Compressor Stereo", lsp, frame_ns / lsp
  cheaper = zam < lsp ? zam : lsp
  printf "\nTMX-2 / cheaper of the two: %.2f (target 0.5 or less)\n", tmx2 / cheaper
  printf "runtime floor / TMX-2:      %.2f (target under 0.25)\n", floor / tmx2
  printf "TMX-2 real-time factor:     %.0f (target 1000 or more)\n", frame_ns / tmx2
  printf "TMX-5 real-time factor:     %.0f (target 300 or more)\n", frame_ns / tmx5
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
