# Every `cmake --install` of this build also leaves a list of the files it put
# in place in <build>/install-manifests/, one file per destination (named
# after a digest of the list; another install to the same place rewrites it).
# CMake's own install_manifest.txt holds the last install only, so this is
# what lets scripts/uninstall.sh undo every install made from this build,
# whatever its prefix. Included after every folder's install rules, so it runs
# last and the list is complete.
install(CODE "set(tmx_manifest_dir \"${CMAKE_BINARY_DIR}/install-manifests\")")
install(CODE [[
  if(CMAKE_INSTALL_MANIFEST_FILES)
    set(tmx_manifest_files ${CMAKE_INSTALL_MANIFEST_FILES})
    list(REMOVE_DUPLICATES tmx_manifest_files)
    list(SORT tmx_manifest_files)
    string(MD5 tmx_manifest_key "${tmx_manifest_files}")
    string(REPLACE ";" "\n" tmx_manifest_text "${tmx_manifest_files}")
    file(WRITE "${tmx_manifest_dir}/${tmx_manifest_key}.txt" "${tmx_manifest_text}\n")
  endif()
]])
