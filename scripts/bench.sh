#!/usr/bin/env bash
# Builds everything, then prints the speed figures: the process path of each
# plug-in through the test host (the path a DAW takes) next to the stereo
# compressors a Linux user might pick instead, all four compressing at matched
# settings (printed, with the level reduction each gives the bench signal),
# each target's ratio and whether it was met, with the detector code path the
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
# One processor for every run, so that the plug-ins are compared on the same
# core: BENCH_CPU, else the last one this run may use (the last of its
# affinity set, so `taskset -c 6,7 scripts/bench.sh` measures on 7); without
# taskset, unpinned. The parameter-write bench runs a writer thread beside
# the processing thread: sharing one processor, each would wait out the
# other's time slice (a worst case of milliseconds that is the scheduler's,
# not the plug-in's), so it gets a second processor, the highest other one
# this run may use (pin_pair; the one alone when there is no other).
pin=()
pin_pair=()
if command -v taskset >/dev/null; then
  allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  last=${allowed##*,}
  cpu=${BENCH_CPU:-${last##*-}}
  pin=(taskset -c "$cpu")
  other=""
  for range in ${allowed//,/ }; do
    for ((c = ${range%-*}; c <= ${range#*-}; ++c)); do
      [ "$c" = "$cpu" ] || other=$c
    done
  done
  pin_pair=(taskset -c "$cpu${other:+,$other}")
fi

zam=/usr/lib/vst/ZamCompX2-vst.so
lsp=/usr/lib/vst/lsp-plugins/compressor-stereo.so

# The four compressors at matched settings, all compressing: every threshold
# -20 dB, ratio 4:1, attack 1 ms and release 500 ms (our defaults, which both
# peers can set), hard knee; the rest at each plug-in's defaults. Host values
# 0..1, per plug-in: index=value, then index:unit of each setting shown.
tmx2_set="0=0.5 1=0.01 2=0.0963855 3=0.157895 4=0"
tmx2_show="0:dB 1:ms 2:ms 3::1 4:dB"
tmx5_set="0=0.5 1=0.5 2=0.5 3=0.5 4=0.01 5=0.0963855 6=0.157895 7=0"
tmx5_show="0:dB 1:dB 2:dB 3:dB 4:ms 5:ms 6::1 7:dB"
zam_set="4=0.75 0=0.009009 1=1 3=0.157895 2=0"
zam_show="4:dB 0:ms 1:ms 3::1 2:dB"
lsp_set="17=0.666667 18=0.54786 20=0.8701 21=0.30103 22=1"
lsp_show="17:dB 18:ms 20:ms 21::1 22:dB"
params() { for setting in $1; do printf -- '--param %s ' "$setting"; done; }

# name, then environment and command line of each measurement.
runs=(
  "floor|                  |build/test-plugins/PassThrough2.so bench"
  "tmx2|                   |build/plugins/TMX-2.so bench $(params "$tmx2_set")"
  "tmx2ms|                 |build/plugins/TMX-2.so bench $(params "$tmx2_set") --param 7=1"
  "tmx2d|                  |build/plugins/TMX-2.so bench $(params "$tmx2_set") --double"
  "tmx5|                   |build/plugins/TMX-5.so bench $(params "$tmx5_set")"
  "tmx5d|                  |build/plugins/TMX-5.so bench $(params "$tmx5_set") --double"
  "tmx5sse2|TMX_SIMD_PATH=sse2|build/plugins/TMX-5.so bench $(params "$tmx5_set")"
  "tmx5avx2|TMX_SIMD_PATH=avx2|build/plugins/TMX-5.so bench $(params "$tmx5_set")"
  "zam|                    |$zam bench $(params "$zam_set")"
  "lsp|                    |$lsp bench $(params "$lsp_set")"
)

# What each plug-in makes of its settings (its own display of each), and how
# far it brings the benchmark's signal down: the same test signal (level steps
# from -40 to -1.5 dBFS) rendered through it, input RMS minus output RMS,
# averaged over the output channels.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
matched() {
  local label=$1 plugin=$2 set=$3 show=$4 inputs=$5
  local shown="" entry index unit
  local info
  # shellcheck disable=SC2046
  info=$("${pin[@]}" "$host" "$plugin" info $(params "$set"))
  for entry in $show; do
    index=${entry%%:*} unit=${entry#*:}
    shown+=$(awk -v index_="$index" -v unit="$unit" '
      $1 == "param" && $2 == index_ ":" {
        match($0, /long "[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
        match($0, /display "[^"]*"/); shown = substr($0, RSTART + 9, RLENGTH - 10)
        sep = unit ~ /^:/ ? "" : " "
        printf "%s %s%s%s, ", name, shown, sep, unit
      }' <<<"$info")
  done
  local signal="$scratch/in$inputs.wav"
  [ -f "$signal" ] ||
    "${pin[@]}" "$host" gen-signal "$signal" --channels "$inputs" --seconds "$seconds" --rate 48000 >/dev/null
  local reduction
  # shellcheck disable=SC2046
  reduction=$("${pin[@]}" "$host" "$plugin" render "$signal" "$scratch/out.wav" $(params "$set") | awk '
    $1 == "in" { rms_in[$2] = $7 }
    $1 == "out" { rms_out[$2] = $7 }
    END {
      for (c in rms_out) if (c in rms_in) { sum += rms_in[c] - rms_out[c]; n++ }
      printf "%.1f", n ? sum / n : 0
    }')
  printf '%-24s %s\n%-24s output RMS %s dB below the input\n' "$label" "${shown%, }" "" "$reduction"
}
echo "matched settings (each plug-in's display), and the level reduction on the bench signal:"
matched "TMX-2 (Stereo; M/S too)" build/plugins/TMX-2.so "$tmx2_set" "$tmx2_show" 2
matched "TMX-5" build/plugins/TMX-5.so "$tmx5_set" "$tmx5_show" 6
matched "ZamCompX2" "$zam" "$zam_set" "$zam_show" 3
matched "LSP Compressor Stereo" "$lsp" "$lsp_set" "$lsp_show" 2
echo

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

"${pin[@]}" build/bench/effects/detector_path
echo "(pinned: ${pin[*]:-no}; lowest of $rounds interleaved rounds of $seconds s)"
awk -v floor="${cost[floor]}" -v tmx2="${cost[tmx2]}" -v tmx2ms="${cost[tmx2ms]}" \
    -v tmx2d="${cost[tmx2d]}" -v tmx5="${cost[tmx5]}" -v tmx5d="${cost[tmx5d]}" \
    -v tmx5sse2="${cost[tmx5sse2]}" -v tmx5avx2="${cost[tmx5avx2]}" \
    -v zam="${cost[zam]}" -v lsp="${cost[lsp]}" '
function verdict(met) { return met ? "met" : "NOT met" }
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
  printf "\nTMX-2 Stereo / cheaper of the two: %.2f (target 0.45 or less): %s\n", tmx2 / cheaper,
    verdict(tmx2 / cheaper <= 0.45)
  printf "TMX-2 M/S / cheaper of the two:    %.2f (target 0.45 or less): %s\n", tmx2ms / cheaper,
    verdict(tmx2ms / cheaper <= 0.45)
  printf "TMX-5 / ZamCompX2:                 %.2f (target 0.9 or less): %s\n", tmx5 / zam,
    verdict(tmx5 / zam <= 0.9)
  printf "runtime floor / TMX-2:             %.2f (target under 0.15): %s\n", floor / tmx2,
    verdict(floor / tmx2 < 0.15)
  printf "TMX-5 real-time factor:            %.0f (about 450 or more): %s\n", frame_ns / tmx5,
    verdict(frame_ns / tmx5 >= 450)
}'
echo
for bench in build/bench/effects/* build/bench/editors/* build/bench/gui/*; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  on=("${pin[@]}")
  note=""
  if [[ "$bench" == *_parameter_write_bench ]]; then
    on=("${pin_pair[@]}")
    if ((${#pin[@]})) && [ -z "$other" ]; then
      note="; one processor only: the worst case inside process is the two threads waiting for each other"
    fi
  fi
  echo "== $(basename "$bench") (pinned: ${on[*]:-no}$note)"
  "${on[@]}" "$bench" --benchmark_min_time=0.2 2>/dev/null | grep -vE '^(-|Running|Run on|CPU Caches|  L[123]|Load Average|\*\*\*)' || true
done
if [ -x build/bench/dsp/dsp_bench ]; then
  echo "== dsp_bench (pinned: ${pin[*]:-no})"
  "${pin[@]}" build/bench/dsp/dsp_bench
fi
