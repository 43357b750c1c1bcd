# tmx_add_plugin(target OUTPUT_NAME name SOURCES file... [LIBRARIES lib...]
#                [GFX_DIR folder RESOURCES image...])
#
# A VST plug-in library: the entry-point source of one effect linked with the
# binding (and so with every layer below it), named NAME.so in the plug-in
# folder, exporting only its entry points. RESOURCES are embedded as numbered
# images 0, 1, ... and also copied into the folder GFX_DIR beside the library,
# where the image loader looks when an embedded image cannot be used.
include(EmbedResources)

set(TMX_EXPORTS_MAP ${PROJECT_SOURCE_DIR}/vst/binding/exports.map)

function(tmx_add_plugin target)
  cmake_parse_arguments(P "" "OUTPUT_NAME;GFX_DIR" "SOURCES;LIBRARIES;RESOURCES" ${ARGN})
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBRARIES} tmx_binding)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${P_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${TMX_PLUGIN_DIR})
  if(WIN32)
    tmx_windows_plugin(${target} RESOURCES ${P_RESOURCES})
  else()
    target_link_options(${target} PRIVATE -Wl,--no-undefined
      -Wl,--version-script=${TMX_EXPORTS_MAP})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TMX_EXPORTS_MAP})
    if(P_RESOURCES)
      tmx_embed_resources(TARGET ${target} FILES ${P_RESOURCES})
    endif()
  endif()
  if(P_RESOURCES)
    set(gfx ${TMX_PLUGIN_DIR}/${P_GFX_DIR})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gfx}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${P_RESOURCES} ${gfx}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      VERBATIM)
  endif()
endfunction()
