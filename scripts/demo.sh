#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both plug-ins and the test host (and
# nothing else), and runs a demo: a generated test signal through each
# compressor, with peak and RMS levels in and out. Package and compiler output
# goes to build/demo/demo.log; the terminal gets one line per step, then the
# results and where the files are.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=build/demo
log="$demo/demo.log"
mkdir -p "$demo"
: >"$log"
jobs="$(nproc)"
host=build/bin/vsthost

source scripts/logged-steps.sh

step "Installing packages (if missing)" scripts/install-deps.sh
# A compiler cache (in ~/.cache/ccache) makes a rebuild after a fresh clone cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
step "Configuring build/" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
step "Building TMX-5, TMX-2 and the test host" \
  cmake --build build -j"$jobs" --target tmx5_plugin tmx2_plugin vsthost
step "Generating a stereo and a 5.1 test signal" bash -c "
  $host gen-signal $demo/stereo.wav --channels 2 --seconds 4 &&
  $host gen-signal $demo/surround.wav --channels 6 --seconds 4"

step "TMX-2: threshold -20 dB, ratio 4:1" \
  "$host" build/plugins/TMX-2.so render "$demo/stereo.wav" "$demo/stereo-tmx2.wav" \
  --param 0=0.5
step "TMX-5: every threshold -20 dB, ratio 4:1" \
  "$host" build/plugins/TMX-5.so render "$demo/surround.wav" "$demo/surround-tmx5.wav" \
  --param 0=0.5 --param 1=0.5 --param 2=0.5 --param 3=0.5

# The log lines of the step whose title starts with the argument.
section() { awk -v s="==== $1" 'index($0, s) == 1 { on = 1; next } /^==== / { on = 0 } on' "$log"; }
echo
echo "TMX-2 (stereo), threshold -20 dB, ratio 4:1, levels in and out:"
section "TMX-2:" | grep -E '^(in|out) ' | sed 's/^/  /'
echo
echo "TMX-5 (5.1: L R C LFE Ls Rs), every threshold -20 dB, ratio 4:1:"
section "TMX-5:" | grep -E '^(in|out) ' | sed 's/^/  /'
echo
echo "Plug-ins:    build/plugins/TMX-5.so, build/plugins/TMX-2.so (images in tmx5_gfx/, tmx2_gfx/)"
echo "Test host:   $host (see tools/host/README.md)"
echo "Audio:       $demo/stereo.wav -> stereo-tmx2.wav, surround.wav -> surround-tmx5.wav"
echo "Build log:   $log"
