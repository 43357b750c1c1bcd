#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both plug-ins and the test host, and
# runs a demo: a generated test signal through each compressor, with peak and
# RMS levels in and out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

host=build/bin/vsthost
demo=build/demo
mkdir -p "$demo"
"$host" gen-signal "$demo/stereo.wav" --channels 2 --seconds 4
"$host" gen-signal "$demo/surround.wav" --channels 6 --seconds 4

echo "== TMX-2: stereo, threshold -20 dB (parameter 0 = 0.5), ratio 4:1"
"$host" build/plugins/TMX-2.so info --param 0=0.5 | head -n 16
"$host" build/plugins/TMX-2.so render "$demo/stereo.wav" "$demo/stereo-tmx2.wav" --param 0=0.5
echo
echo "== TMX-5: 5.1 surround, every threshold -20 dB"
"$host" build/plugins/TMX-5.so render "$demo/surround.wav" "$demo/surround-tmx5.wav" \
  --param 0=0.5 --param 1=0.5 --param 2=0.5 --param 3=0.5
echo
echo "Rendered files are in $demo/"
