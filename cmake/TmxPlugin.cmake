# tmx_add_plugin(target OUTPUT_NAME name SOURCES file... [LIBRARIES lib...]
#                [GFX_DIR folder RESOURCES image...] [OUTPUT_DIR folder] [INSTALL])
#
# A VST plug-in library: the entry-point source of one effect linked with the
# binding (and so with every layer below it), named NAME.so (NAME.dll on
# Windows) in OUTPUT_DIR
# (default: the plug-in folder), exporting only its entry points. RESOURCES
# are embedded as numbered images 0, 1, ... (on Windows as numbered "DATA"
# resources) and also copied into the folder
# GFX_DIR beside the library, where the image loader looks when an embedded
# image cannot be used. INSTALL: `cmake --install` puts a stripped copy and
# GFX_DIR into TMX_VST_INSTALL_DIR, the debug information into its .debug/
# folder (found there by the copy's debug link).
include(EmbedResources)

set(TMX_EXPORTS_MAP ${PROJECT_SOURCE_DIR}/binding/exports.map)

function(tmx_add_plugin target)
  cmake_parse_arguments(P "INSTALL" "OUTPUT_NAME;OUTPUT_DIR;GFX_DIR" "SOURCES;LIBRARIES;RESOURCES"
                        ${ARGN})
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR ${TMX_PLUGIN_DIR})
  endif()
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBRARIES} tmx_binding)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${P_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR})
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
    set(gfx ${P_OUTPUT_DIR}/${P_GFX_DIR})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gfx}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${P_RESOURCES} ${gfx}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      VERBATIM)
  endif()
  # The Windows DLLs are copied by hand (README); install is for Linux.
  if(P_INSTALL AND NOT WIN32)
    tmx_install_plugin(${target} ${P_OUTPUT_NAME}${CMAKE_SHARED_MODULE_SUFFIX} "${P_GFX_DIR}"
                       ${P_RESOURCES})
  endif()
endfunction()

# Where `cmake --install` puts the plug-ins: <prefix>/lib/vst by default, a
# folder hosts scan; an absolute path (say ~/.vst) is taken as it is.
set(TMX_VST_INSTALL_DIR lib/vst CACHE STRING "Install folder of the plug-ins")

# After each link: the debug information into NAME.so.debug and a stripped copy
# that links to it, both in <build>/install-staging/; these are what install.
function(tmx_install_plugin target name gfx_dir)
  set(staging ${CMAKE_BINARY_DIR}/install-staging)
  file(MAKE_DIRECTORY ${staging})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${name}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --add-gnu-debuglink=${name}.debug
            $<TARGET_FILE:${target}> ${name}
    WORKING_DIRECTORY ${staging}
    VERBATIM)
  install(PROGRAMS ${staging}/${name} DESTINATION ${TMX_VST_INSTALL_DIR})
  install(FILES ${staging}/${name}.debug DESTINATION ${TMX_VST_INSTALL_DIR}/.debug)
  if(gfx_dir)
    install(FILES ${ARGN} DESTINATION ${TMX_VST_INSTALL_DIR}/${gfx_dir})
  endif()
endfunction()
