#!/usr/bin/env bash
# Undoes every `cmake --install` made from a build, whatever prefix or folder
# each went to. Each install leaves the list of the files it placed in
# <build>/install-manifests/ (cmake/InstallManifests.cmake), and beside it the
# folders above the plug-in folder the install made, up to the prefix (a
# `lib` the prefix did not have). This removes every file on every list, then
# each folder that held them once it is empty (the image folders, .debug, and
# the plug-in folder itself if nothing else is in it), then each folder the
# install made once it is empty (never the prefix, which no install records),
# then the lists. Without lists (a build installed before they were kept) it
# reads CMake's own <build>/install_manifest.txt, which names the files of
# the last install only.
#   scripts/uninstall.sh [build-folder]     (default: build)
set -euo pipefail
build="${1:-build}"
lists=()
if [ -d "$build/install-manifests" ]; then
  for list in "$build"/install-manifests/*.txt; do
    [ -f "$list" ] && lists+=("$list")
  done
fi
# The last install's files are on one of the lists too.
if ((${#lists[@]} == 0)) && [ -f "$build/install_manifest.txt" ]; then
  lists+=("$build/install_manifest.txt")
fi
if ((${#lists[@]} == 0)); then
  if [ -d "$build/install-manifests" ]; then
    echo "uninstall: nothing installed from $build is left to remove"
    exit 0
  fi
  echo "uninstall: no install of $build is recorded (run cmake --install for that build first)" >&2
  exit 1
fi

folders=()
made_lists=()
for list in "${lists[@]}"; do
  count=0
  # (CMake's own manifest has no newline after its last line.)
  while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    rm -f -- "$file"
    folders+=("$(dirname -- "$file")")
    count=$((count + 1))
  done <"$list"
  # The plug-in folder is the shortest of the folders the list's files were in.
  where="$(while IFS= read -r file || [ -n "$file" ]; do [ -n "$file" ] && dirname -- "$file"; done <"$list" |
    awk '{ print length($0) "\t" $0 }' | sort -n | head -1 | cut -f2-)"
  echo "uninstall: removed $count files from ${where:-?}"
  made="${list%.txt}.folders"
  if [ -f "$made" ]; then
    while IFS= read -r folder; do
      [ -n "$folder" ] && folders+=("$folder")
    done <"$made"
    made_lists+=("$made")
  fi
done

# Deepest folders first, so an image folder goes before the folder holding it
# and the plug-in folder before a `lib` made for it; a folder holding
# anything stays.
printf '%s\n' "${folders[@]}" | sort -u | awk -F/ '{ print NF "\t" $0 }' | sort -rn | cut -f2- |
  while IFS= read -r folder; do
    rmdir -- "$folder" 2>/dev/null || true
  done
rm -f -- "${lists[@]}" "${made_lists[@]}" "$build/install_manifest.txt"
