#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds the DLLs, their zips,
# the test host and the suites that need no window system, then
# - checks every DLL statically: machine type, exactly the three entry points,
#   imports from system DLLs only, aligned allocation, the images as "DATA"
#   resources, a version record saying what the plug-in reports, no aligned
#   32- or 64-byte vector move (MinGW's stack is 16-byte aligned), stripped
#   with a debug link that gdb follows, no path of this machine in it;
# - unpacks each zip into an empty folder: README.txt and the DLLs checked
#   here;
# - runs under Wine (64-bit, no display) the test suites, and the Windows test
#   host on the 64-bit DLLs as unpacked: info and a chunk as the Linux build's,
#   the chunk restored (and TMX-2's refused by TMX-5), a render on each code
#   path the processor has (the probe confirming the path) compared sample for
#   sample with the Linux build's, each editor rendered offscreen through GDI+
#   (its images from the DLL alone) compared with the cairo render, and each
#   DLL loaded by its bare name in its folder;
# - opens TMX-2's editor in a real window on a private Xvfb, drags the
#   threshold fader with synthesized mouse messages and reads the parameter
#   back; then clicks it with synthesized input (short clicks, a double click,
#   keys after them) and lets it paint with no idle call.
# The 32-bit DLLs are only checked statically: this machine runs 32-bit
# Windows code only emulated. Expects the Linux build in build/ (the first
# stage of scripts/test.sh); builds what it needs of it otherwise.
#   scripts/test-windows.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
export TMX_JOBS="$jobs"
scripts/install-deps.sh # for the Linux build compared against; build-windows.sh adds the rest

suites=(runtime/runtime_tests runtime/memory_transforms_tests dsp/dsp_tests effects/effects_core_tests effects/tmx5_tests
  effects/tmx2_tests vst/adapter_tests vst/editor_tests gui/tmx_gui_tests)
# Where Wine's GDI+ differs from Windows' own, the kit's tests that check the
# renderer rather than our code: Wine smooths no edges and no plain text, rounds
# text advances to whole pixels and leaves the outermost pixels of a filled
# ellipse out.
wine_gdiplus_gaps=DrawContext.OnlyAntiAliasModeBlendsEdges:Text.PlainTextHasNoGreyPixels
wine_gdiplus_gaps+=:Fonts.StringWidthGrowsWithTextAndSize
wine_gdiplus_gaps+=:DrawContext.EllipseFillsItsCentreAndLeavesCornersAlone
# The recorded output checksums are of a programme made with the C library's
# sin, which differs in its last bits between glibc and msvcrt; the DLLs' output
# is held to the Linux build's below, sample for sample, on the same input file.
linux_libm_checksums=Tmx5Output.MatchesTheRecordedChecksumsOnEveryPath
linux_libm_checksums+=:Tmx2Output.MatchesTheRecordedChecksumsOnEveryPath
scripts/build-windows.sh vsthost detector_path "${suites[@]##*/}"
if [ ! -x build/bin/vsthost ] || [ ! -f build/plugins/TMX-5.so ] || [ ! -f build/plugins/TMX-2.so ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target vsthost tmx5_plugin tmx2_plugin
fi
linux_host=(build/bin/vsthost)

# Counted for the test command's summary: every test of the suites and every
# check of this script; the last line is `N passed, M failed`.
checks=0
passed() { checks=$((checks + ${1:-1})); }
fail() {
  echo "test-windows: FAILED: $*" >&2
  echo "$checks passed, 1 failed"
  exit 1
}
# A line for the console as well, when the test command gives it one (fd 3).
show() {
  echo "$*"
  if { true >&3; } 2>/dev/null; then echo "     $*" >&3; fi
}
work=build-win64/windows-test
rm -rf "$work"
mkdir -p "$work"

echo "-- static checks of the DLLs"
for dll in build-win64/plugins/TMX-5.dll build-win64/plugins/TMX-2.dll \
  build-win32/plugins/TMX-5.dll build-win32/plugins/TMX-2.dll; do
  case "$dll" in
    build-win64/*) tool=x86_64-w64-mingw32 format=pei-x86-64 magic="PE32+" ;;
    *) tool=i686-w64-mingw32 format=pei-i386 magic="(PE32)" ;;
  esac
  info="$("$tool-objdump" -p "$dll")"
  grep -q "file format $format" <<<"$info" || fail "$dll is not $format"
  grep -qF "$magic" <<<"$info" || fail "$dll is not $magic"
  exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$info" |
    sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')"
  [ "$exports" = "MAIN VSTPluginMain main " ] || fail "$dll exports: $exports"
  imports="$(sed -n 's/^\s*DLL Name: //p' <<<"$info" | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')"
  for import in $imports; do
    case "$import" in
      kernel32.dll | user32.dll | gdi32.dll | gdiplus.dll | ole32.dll | shlwapi.dll | msvcrt.dll) ;;
      *) fail "$dll imports $import" ;;
    esac
  done
  # An object whose type asks for more than 8-byte alignment must come from
  # aligned allocation (the C runtime's malloc aligns to 8 bytes only on 32-bit
  # Windows): every C++ unit of the build is compiled to use it. (The DLLs'
  # effects hold their detector state on 64-byte lines, so both import it.)
  flags="$(cat "$(dirname "$(dirname "$dll")")"/effects/*/CMakeFiles/*/flags.make)"
  grep -q -- '-faligned-new=8' <<<"$flags" || fail "$dll: built without aligned allocation"
  grep -q '_aligned_malloc' <<<"$info" || fail "$dll: effect not made by aligned allocation"
  # Every image of the plug-in lies in the resource section, under the type DATA.
  "$tool-objcopy" -O binary --only-section=.rsrc "$dll" "$work/rsrc.bin"
  gfx=resources/tmx5
  [[ "$dll" == *TMX-2.dll ]] && gfx=resources/tmx2
  python3 - "$work/rsrc.bin" "$gfx" <<'EOF' || fail "$dll: images not in its DATA resources"
import pathlib, sys
section = pathlib.Path(sys.argv[1]).read_bytes()
assert "DATA".encode("utf-16-le") in section
for png in sorted(pathlib.Path(sys.argv[2]).glob("*.png")):
    assert png.read_bytes() in section, png
EOF
  [ -d "$(dirname "$dll")/$(basename "$gfx")_gfx" ] || fail "no _gfx folder beside $dll"

  # The version record says what the plug-in tells a host.
  linux_info="$("${linux_host[@]}" "build/plugins/$(basename "$dll" .dll).so" info)"
  record="$("$tool-windres" -i "$dll" -O rc | grep '^ *VALUE ')"
  for pair in "CompanyName:vendor:" "ProductName:product:" "ProductVersion:vendor ver:"; do
    reported="$(sed -n "s/^${pair#*:} *//p" <<<"$linux_info")"
    grep -qF "VALUE \"${pair%%:*}\", \"$reported\"" <<<"$record" ||
      fail "$dll: version record's ${pair%%:*} is not \"$reported\""
  done

  # Every aligned vector move is assembled as an unaligned one, so none can
  # meet a stack aligned to 16 bytes only; the 64-bit TMX-5 carries its
  # AVX-512 frame.
  flags+="$(cat "$(dirname "$(dirname "$dll")")"/runtime/dsp/CMakeFiles/*/flags.make)"
  grep -q -- '-Wa,-muse-unaligned-vector-move' <<<"$flags" || fail "$dll: built with aligned moves"
  code="$work/code.txt"
  "$tool-objdump" -d --no-show-raw-insn "$dll" >"$code"
  aligned="$(grep -E '\svmov(ap[sd]|dqa|dqa32|dqa64|nt[a-z]*)\s.*%[yz]mm' "$code" || true)"
  [ -z "$aligned" ] || fail "$dll: aligned wide moves: $(head -n 3 <<<"$aligned")"
  ymm="$(grep -c '%ymm' "$code" || true)"
  zmm="$(grep -c '%zmm' "$code" || true)"
  if [[ "$dll" == build-win64/*/TMX-5.dll ]] && ((zmm == 0)); then
    fail "$dll: no AVX-512 frame"
  fi

  # Stripped, with the debug information in .debug/ beside it, found by gdb
  # through the debug link; no path of this machine left in the DLL.
  sections="$("$tool-objdump" -h "$dll")"
  ! grep -q ' \.debug_' <<<"$sections" || fail "$dll: not stripped"
  grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "$dll: no debug link"
  line="$(gdb -batch -nx -ex "info line VSTPluginMain" "$dll" 2>&1 | tail -n 1)"
  [[ "$line" == Line\ *plugin.cpp* ]] || fail "$dll: gdb found no debug information: $line"
  strings -a "$dll" >"$work/strings.txt"
  ! grep -qF "$PWD" "$work/strings.txt" || fail "$dll: names $PWD"
  size="$(($(stat -c %s "$dll") / 1024)) KiB, debug information $(($(stat -c %s \
    "$(dirname "$dll")/.debug/$(basename "$dll").debug") / 1024)) KiB"
  echo "$dll: $format, exports $exports, imports $imports, aligned allocation, images as DATA" \
    "resources, version record, no aligned wide move ($ymm ymm, $zmm zmm), $size, debug link, no local path"
  passed 5
done

echo "-- the zips, each unpacked into an empty folder"
version="$("${linux_host[@]}" build/plugins/TMX-5.so info | sed -n 's/^vendor ver: *//p')"
for bits in 64 32; do
  zip="build-win$bits/TMX-plugins-$version-win$bits.zip"
  [ -f "$zip" ] || fail "no $zip"
  rm -rf "$work/win$bits"
  python3 -m zipfile -e "$zip" "$work/win$bits"
  listing="$(cd "$work/win$bits" && find . -type f | sort | tr '\n' ' ')"
  [ "$listing" = "./README.txt ./TMX-2.dll ./TMX-5.dll " ] || fail "$zip holds $listing"
  # The DLLs checked above (the 32-bit ones only so); the 64-bit ones are
  # loaded from this folder below.
  for plugin in TMX-5 TMX-2; do
    cmp "$work/win$bits/$plugin.dll" "build-win$bits/plugins/$plugin.dll" ||
      fail "$zip: $plugin.dll is not the one checked"
  done
  grep -q "for $bits-bit Windows hosts" "$work/win$bits/README.txt" || fail "$zip: README.txt"
  echo "$zip: README.txt, TMX-5.dll, TMX-2.dll"
  passed
done

echo "-- Wine (64-bit, headless)"
export WINEPREFIX="$PWD/build-win64/wine-prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
wine=(/usr/lib/wine/wine64)
saved_display="${DISPLAY-}"
unset DISPLAY
mkdir -p "$WINEPREFIX"
# Wine keeps its server's socket and lock in a folder of their own, which
# outlives the server: Debian's Wine makes it with mkdtemp in $TMPDIR (or /tmp)
# and writes its name into the prefix (the file "wineserver"); upstream Wine
# uses /tmp/.wine-UID/server-DEV-INODE, the device and inode of the prefix.
# Either names this stage's folder alone, so another Wine session's stays.
remove_wine_server_folder() {
  local named="$WINEPREFIX/wineserver" name
  if [ -f "$named" ]; then
    name="$(cat "$named")"
    # Only a name of mkdtemp's pattern: never a path that reaches elsewhere.
    [[ "$name" =~ ^wine-[A-Za-z0-9]{6}$ ]] && rm -rf -- "${TMPDIR:-/tmp}/$name"
    rm -f -- "$named"
  fi
  local upstream
  upstream="/tmp/.wine-$(id -u)"
  rm -rf -- "$upstream/server-$(stat -c '%d %i' "$WINEPREFIX" | awk '{ printf "%x-%x", $1, $2 }')"
  rmdir -- "$upstream" 2>/dev/null || true
}
xvfb_pid=""
# The stage's wineserver stopped and its folder removed however the stage ends.
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  remove_wine_server_folder
}
trap cleanup EXIT
# A command that stops the stage under `set -e` says which it was.
trap 'echo "test-windows: FAILED: line $LINENO: $BASH_COMMAND (exit code $?)" >&2' ERR
"$WINESERVER" -p
# Started once here, so that no Wine service holds on to a pipe of ours later.
"${wine[@]}" wineboot </dev/null >/dev/null 2>&1
# The editors' faces, which Wine finds only by their fontconfig names.
cat >"$work/fonts.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
"Verdana"="DejaVu Sans"
EOF
"${wine[@]}" regedit "$work/fonts.reg" </dev/null >/dev/null 2>&1

for suite in "${suites[@]}"; do
  filter=(--gtest_filter="-$linux_libm_checksums")
  [ "$suite" = gui/tmx_gui_tests ] && filter=(--gtest_filter="-$wine_gdiplus_gaps")
  output="$("${wine[@]}" "build-win64/tests/$suite.exe" --gtest_brief=1 "${filter[@]}" </dev/null)" ||
    { echo "$output"; fail "$suite under Wine"; }
  echo "$output"
  count="$(tr -d '\r' <<<"$output" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p')"
  passed "${count:-0}"
done

host=(timeout 120 "${wine[@]}" build-win64/bin/vsthost.exe)
# The detectors' code paths this processor offers: each TMX_SIMD_PATH cap
# (none: the widest) with the path the probe must name under it.
cpu=" $(grep -m 1 '^flags' /proc/cpuinfo) "
widest=SSE2
[[ "$cpu" == *" avx2 "* ]] && widest=AVX2
[[ "$cpu" == *" avx512f "* && "$cpu" == *" avx512dq "* && "$cpu" == *" avx512vl "* ]] &&
  widest=AVX-512
caps=("sse2:SSE2")
[ "$widest" != SSE2 ] && caps+=("avx2:AVX2")
caps+=(":$widest")
for cap in "${caps[@]}"; do
  probe="$(TMX_SIMD_PATH="${cap%%:*}" "${wine[@]}" build-win64/bench/effects/detector_path.exe \
    </dev/null | tr -d '\r')"
  [ "$probe" = "detector code path: ${cap#*:}" ] ||
    fail "TMX_SIMD_PATH=${cap%%:*}: $probe, not ${cap#*:}"
  passed
done
windows_host="$PWD/build-win64/bin/vsthost.exe"
build/bin/vsthost gen-signal "$work/in6.wav" --channels 6 --seconds 4 >/dev/null
build/bin/vsthost gen-signal "$work/in2.wav" --channels 2 --seconds 4 >/dev/null
for plugin in TMX-5 TMX-2; do
  dll="$work/win64/$plugin.dll"
  so="build/plugins/$plugin.so"
  input="$work/in6.wav"
  [ "$plugin" = TMX-2 ] && input="$work/in2.wav"
  params=(--param 0=0.4 --param 3=0.6 --param 5=0.3)

  "${host[@]}" "$dll" info </dev/null >"$work/$plugin-info-win.txt"
  "${linux_host[@]}" "$so" info >"$work/$plugin-info-linux.txt"
  diff <(sed 1d "$work/$plugin-info-win.txt" | tr -d '\r') <(sed 1d "$work/$plugin-info-linux.txt") ||
    fail "$plugin: info differs from the Linux build"
  passed

  "${host[@]}" "$dll" chunk save "$work/$plugin-win.chunk" "${params[@]}" </dev/null >/dev/null
  "${linux_host[@]}" "$so" chunk save "$work/$plugin-linux.chunk" "${params[@]}" >/dev/null
  cmp "$work/$plugin-win.chunk" "$work/$plugin-linux.chunk" ||
    fail "$plugin: chunk differs from the Linux build's"
  passed
  "${host[@]}" "$dll" chunk load "$work/$plugin-linux.chunk" </dev/null | tr -d '\r' |
    grep -q 'param 0: .* value 0.400000' || fail "$plugin: chunk not restored"
  passed

  "${linux_host[@]}" "$so" render "$input" "$work/$plugin-linux.wav" "${params[@]}" >/dev/null
  for cap in "${caps[@]}"; do
    TMX_SIMD_PATH="${cap%%:*}" "${host[@]}" "$dll" render "$input" "$work/$plugin-win.wav" \
      "${params[@]}" </dev/null >/dev/null
    figure="$(scripts/compare_wav.py "$work/$plugin-win.wav" "$work/$plugin-linux.wav")" ||
      fail "$plugin: render on ${cap#*:} differs from the Linux build's: $figure"
    show "$plugin render on ${cap#*:}, Windows against Linux: $figure"
    passed
  done

  # Alone in its folder, without a _gfx folder: the images come from the
  # DLL's resources.
  "${host[@]}" "$dll" editor "$work/$plugin-gdiplus.png" --redraws 3 </dev/null >/dev/null
  "${linux_host[@]}" "$so" editor "$work/$plugin-cairo.png" --redraws 3 >/dev/null
  # Same layout; only drawn text and the knobs' soft edges (alpha rounding)
  # differ (measured: under 2% of the pixels at all, under 0.6% by more than 16
  # of 255, mean difference 0.3).
  figure="$(scripts/compare_png.py "$work/$plugin-gdiplus.png" "$work/$plugin-cairo.png" \
    --tolerance 16 --max-share 0.01 --max-mean 0.5)" || fail "$plugin: GDI+ editor differs: $figure"
  show "$plugin editor, GDI+ against cairo: $figure"
  passed

  # Named without a folder, in that folder: the DLL there is the one loaded.
  info="$(cd "$work/win64" && timeout 120 "${wine[@]}" "$windows_host" "$plugin.dll" info \
    </dev/null | tr -d '\r')" || fail "$plugin: not loaded by its bare name"
  grep -q "^plugin: *$plugin.dll$" <<<"$info" || fail "$plugin: bare name: $info"
  passed
done

# A chunk of the other plug-in is refused: exit code 1.
status=0
"${host[@]}" build-win64/plugins/TMX-5.dll chunk load "$work/TMX-2-linux.chunk" </dev/null \
  >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "TMX-5 answered TMX-2's chunk with exit code $status, not 1"
passed

echo "-- Wine (64-bit) with a private Xvfb: TMX-2's editor in a real window"
exec {xvfb_fd}<> <(:)
Xvfb -displayfd "$xvfb_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$xvfb_fd" number || fail "Xvfb did not start"
# A Wine session started without a display keeps a desktop without windows:
# a new one starts with the display.
"$WINESERVER" -k
"$WINESERVER" -w
export DISPLAY=":$number"
"$WINESERVER" -p
# Hover over the threshold knob, press, drag left to -10 dB, release; then
# click the M/S box. The command ends when the script has run (60 s bound).
drag="move 305,48; wait 5; press 305,48; wait 3; move 280,48 left; wait 2; move 262,48 left;"
drag+=" wait 3; release 262,48; wait 3; move 127,287; wait 5; press 127,287; wait 3;"
drag+=" release 127,287; wait 3"
"${host[@]}" build-win64/plugins/TMX-2.dll window --seconds 60 --mouse "$drag" </dev/null |
  tr -d '\r' >"$work/window.txt"
grep -q 'param 0: .*display "-10.00"' "$work/window.txt" || fail "the drag did not reach -10 dB"
grep -q 'param 7: .*display "M/S"' "$work/window.txt" || fail "the click did not switch to M/S"
show "real window: threshold dragged to -10.00 dB, channel processing switched to M/S"
passed

# TMX-2's editor in a real window under synthesized input (SendInput, so the
# system makes double clicks, capture and focus): clicks whose press and
# release arrive between two idle calls, both clicks of a double click, fast
# drags released between two redraws, the host's keys after a click, and a
# paint with no idle call at all.
editor_input_checks() {
  cmake --build build-win64 -j"$jobs" --target tmx2_win32_window_tests \
    >"$work/window-tests-build.log" 2>&1 || { cat "$work/window-tests-build.log"; fail "window tests build"; }
  local output count
  output="$(timeout 120 "${wine[@]}" build-win64/tests/editors/tmx2_win32_window_tests.exe \
    --gtest_brief=1 </dev/null)" || { echo "$output"; fail "TMX-2's editor under synthesized input"; }
  echo "$output"
  count="$(tr -d '\r' <<<"$output" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p')"
  [ "${count:-0}" -eq 3 ] || fail "the window tests did not all run (skipped?)"
  show "real window: short clicks and double clicks count, fast drags end where released, keys stay with the host, paints without idle"
  passed "$count"
}
editor_input_checks
export DISPLAY="$saved_display"
echo "$checks passed, 0 failed"
