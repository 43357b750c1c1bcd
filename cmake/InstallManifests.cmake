# Every `cmake --install` of this build also leaves a list of the files it put
# in place in <build>/install-manifests/, one file per destination (named
# after a digest of the list; another install to the same place rewrites it),
# and beside it (<digest>.folders) the folders above the plug-in folder that
# the install made, up to the prefix and never the prefix itself (a `lib` the
# prefix did not have). CMake's own install_manifest.txt holds the last install
# only, so this is what lets scripts/uninstall.sh undo every install made from
# this build, whatever its prefix, and leave no folder of its own behind.

# Before every folder's install rules: which folders of the plug-in folder's
# path do not exist yet, from the plug-in folder up to the prefix (or, for an
# absolute plug-in folder, up to the first that exists). A staged install
# (DESTDIR, for a package) notes none: the lists name files without DESTDIR.
function(tmx_install_note_new_folders)
  install(CODE "set(tmx_vst_install_dir \"${TMX_VST_INSTALL_DIR}\")")
  install(CODE [[
    set(tmx_new_folders "")
    if("$ENV{DESTDIR}" STREQUAL "")
      get_filename_component(tmx_install_top "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
      get_filename_component(tmx_folder "${tmx_vst_install_dir}" ABSOLUTE
                             BASE_DIR "${tmx_install_top}")
      while(NOT EXISTS "${tmx_folder}" AND NOT tmx_folder STREQUAL tmx_install_top)
        list(APPEND tmx_new_folders "${tmx_folder}")
        get_filename_component(tmx_folder "${tmx_folder}" DIRECTORY)
      endwhile()
    endif()
  ]])
endfunction()

# After every folder's install rules: the list of files, and the new folders
# noted before (with those an earlier install to the same place made).
function(tmx_install_write_manifest)
  install(CODE "set(tmx_manifest_dir \"${CMAKE_BINARY_DIR}/install-manifests\")")
  install(CODE [[
    if(CMAKE_INSTALL_MANIFEST_FILES)
      set(tmx_manifest_files ${CMAKE_INSTALL_MANIFEST_FILES})
      list(REMOVE_DUPLICATES tmx_manifest_files)
      list(SORT tmx_manifest_files)
      string(MD5 tmx_manifest_key "${tmx_manifest_files}")
      string(REPLACE ";" "\n" tmx_manifest_text "${tmx_manifest_files}")
      file(WRITE "${tmx_manifest_dir}/${tmx_manifest_key}.txt" "${tmx_manifest_text}\n")
      set(tmx_folders_file "${tmx_manifest_dir}/${tmx_manifest_key}.folders")
      if(EXISTS "${tmx_folders_file}")
        file(STRINGS "${tmx_folders_file}" tmx_made_before)
        list(APPEND tmx_new_folders ${tmx_made_before})
        list(REMOVE_DUPLICATES tmx_new_folders)
      endif()
      if(tmx_new_folders)
        string(REPLACE ";" "\n" tmx_folders_text "${tmx_new_folders}")
        file(WRITE "${tmx_folders_file}" "${tmx_folders_text}\n")
      endif()
    endif()
  ]])
endfunction()
