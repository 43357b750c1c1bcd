#!/usr/bin/env bash
# Removes what `cmake --install` put in place, wherever its prefix was: every
# file listed in the build's install manifest, then each folder that held them
# once it is empty (the image folders, .debug, and the plug-in folder itself if
# nothing else is in it).
#   scripts/uninstall.sh [build-folder]     (default: build)
set -euo pipefail
build="${1:-build}"
manifest="$build/install_manifest.txt"
if [ ! -f "$manifest" ]; then
  echo "uninstall: no $manifest (run cmake --install for that build first)" >&2
  exit 1
fi

folders=()
# (The manifest's last line has no newline.)
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  rm -f -- "$file"
  folders+=("$(dirname -- "$file")")
done <"$manifest"

# Deepest folders first, so an image folder goes before the folder holding it.
if ((${#folders[@]})); then
  printf '%s\n' "${folders[@]}" | sort -u | awk -F/ '{ print NF "\t" $0 }' | sort -rn | cut -f2- |
    while IFS= read -r folder; do
      rmdir -- "$folder" 2>/dev/null || true
    done
fi
echo "uninstall: removed the files listed in $manifest"
