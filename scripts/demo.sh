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

echo "== TMX-2: stereo, threshold -24 dB (parameter 0 = 0.4), ratio 4:1"
"$host" build/plugins/TMX-2.so info | head -n 12
"$host" build/plugins/TMX-2.so render "$demo/stereo.wav" "$demo/stereo-tmx2.wav" --param 0=0.4
echo
echo "== TMX-5: 5.1 surround, default settings"
"$host" build/plugins/TMX-5.so render "$demo/surround.wav" "$demo/surround-tmx5.wav"
echo
echo "Rendered files are in $demo/"
