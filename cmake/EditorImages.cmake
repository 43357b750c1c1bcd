# tmx_editor_images(target header resources)
#
# An effect's editor images come from one list: the image names its policy
# gives in `header` (kImageNames, each "<gfx folder>\\<file>"; image i is
# entry i, the order the editor's image numbers follow). This reads that
# list and sets two properties of the effect library `target`:
#   TMX_IMAGE_FILES  the files of the `resources` folder in the list's order,
#                    what a plug-in or test embeds as images 0, 1, ...
#   TMX_GFX_DIR      the folder the names give, beside the plug-in
function(tmx_editor_images target header resources)
  get_filename_component(header "${header}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(READ "${header}" text)
  string(REGEX MATCH "kImageNames\\[\\] = {[^}]*}" list "${text}")
  string(REGEX MATCHALL "\"[A-Za-z0-9_]+\\\\\\\\[A-Za-z0-9_.]+\"" names "${list}")
  if(NOT names)
    message(FATAL_ERROR "${header}: no kImageNames list of \"folder\\\\file\" names")
  endif()
  set(files "")
  set(gfx "")
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^\"([^\\\\]+)\\\\\\\\(.+)\"$" "\\1;\\2" parts "${name}")
    list(GET parts 0 folder)
    list(GET parts 1 file)
    if(gfx AND NOT gfx STREQUAL folder)
      message(FATAL_ERROR "${header}: image names in two folders, ${gfx} and ${folder}")
    endif()
    set(gfx "${folder}")
    list(APPEND files "${resources}/${file}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  set_target_properties(${target} PROPERTIES TMX_IMAGE_FILES "${files}" TMX_GFX_DIR "${gfx}")
endfunction()
