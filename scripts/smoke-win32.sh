#!/usr/bin/env bash
# One slow run of the 32-bit DLLs, by hand (not part of the test command):
# the 32-bit test host under 32-bit Wine, itself run by qemu's i386 emulation
# (this machine's kernel runs no 32-bit code). For each plug-in: a render of
# the Windows stage's test signal, once with floats and once with doubles,
# compared sample for sample with the Linux build, and a chunk saved
# (compared with the Linux build's) and restored. Needs scripts/test-windows.sh
# to have run (its signals and Linux outputs); installs wine32:i386 and
# qemu-user-static (about 8 minutes the first time) and registers qemu for
# 32-bit programs while it runs. About 5 minutes. Wine's own services crash
# under the emulator and say so ("qemu: uncaught target signal 11"); what
# counts is each line of results and the exit code.
#   scripts/smoke-win32.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=build-win64/windows-test
[ -f "$work/in2.wav" ] || { echo "run scripts/test-windows.sh first" >&2; exit 1; }

if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed" ||
  [ ! -x /usr/bin/qemu-i386-static ]; then
  dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq qemu-user-static wine32:i386
fi
binfmt=/proc/sys/fs/binfmt_misc
[ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
registered=""
if [ ! -f "$binfmt/qemu-i386" ]; then
  # The kernel decodes the \x escapes itself.
  echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    >"$binfmt/register"
  registered=yes
fi
cleanup() {
  /usr/lib/wine/wineserver32 -k 2>/dev/null || true
  if [ -n "$registered" ] && [ -f "$binfmt/qemu-i386" ]; then echo -1 >"$binfmt/qemu-i386"; fi
}
trap cleanup EXIT

scripts/build-windows.sh >/dev/null
cmake --build build-win32 -j"${TMX_JOBS:-$(nproc)}" --target vsthost >/dev/null

export WINEPREFIX="$PWD/build-win32/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d" QEMU_RESERVED_VA=0x81000000
export WINELOADER=/usr/lib/wine/wine WINESERVER=/usr/lib/wine/wineserver32
unset DISPLAY
host=(timeout 900 /usr/lib/wine/wine build-win32/bin/vsthost.exe)
timeout 900 /usr/lib/wine/wine wineboot </dev/null >/dev/null 2>&1 || true
params=(--param 0=0.4 --param 3=0.6 --param 5=0.3)
for plugin in TMX-5 TMX-2; do
  dll="build-win32/plugins/$plugin.dll"
  input="$work/in6.wav"
  [ "$plugin" = TMX-2 ] && input="$work/in2.wav"
  "${host[@]}" "$dll" render "$input" "$work/$plugin-w32.wav" "${params[@]}" </dev/null >/dev/null
  figure="$(scripts/compare_wav.py "$work/$plugin-w32.wav" "$work/$plugin-linux.wav")"
  echo "$plugin 32-bit render (float) against Linux: $figure"
  build/bin/vsthost "build/plugins/$plugin.so" render "$input" "$work/$plugin-linux-double.wav" \
    "${params[@]}" --double >/dev/null
  "${host[@]}" "$dll" render "$input" "$work/$plugin-w32-double.wav" "${params[@]}" --double \
    </dev/null >/dev/null
  figure="$(scripts/compare_wav.py "$work/$plugin-w32-double.wav" "$work/$plugin-linux-double.wav")"
  echo "$plugin 32-bit render (double) against Linux: $figure"
  "${host[@]}" "$dll" chunk save "$work/$plugin-w32.chunk" "${params[@]}" </dev/null >/dev/null
  cmp "$work/$plugin-w32.chunk" "$work/$plugin-linux.chunk"
  "${host[@]}" "$dll" chunk load "$work/$plugin-linux.chunk" </dev/null | tr -d '\r' |
    grep -q 'param 0: .* value 0.400000'
  echo "$plugin 32-bit chunk: identical to Linux, restored"
done
