# tmx_embed_resources(TARGET <target> FILES <file>...)
#
# Builds the files into <target> as byte arrays and registers them with the
# editor kit's resource registry (gui/resources.h) while the library
# loads: resource number i is the i-th file given, its name the file's name.
# The arrays are generated at build time, so only the source files are
# committed. <target> must link tmx_gui.
set(TMX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesWrite.cmake)

function(tmx_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET" "FILES" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_FILES)
    message(FATAL_ERROR "tmx_embed_resources: TARGET and FILES are required")
  endif()
  set(files "")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${file}")
  endforeach()
  # A list cannot cross the command line as is: ';' separates arguments.
  string(REPLACE ";" "|" joined "${files}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_resources.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${output}" "-DFILES=${joined}" -P "${TMX_EMBED_SCRIPT}"
    DEPENDS ${files} "${TMX_EMBED_SCRIPT}"
    COMMENT "Embedding resources of ${ARG_TARGET}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${output}")
endfunction()
