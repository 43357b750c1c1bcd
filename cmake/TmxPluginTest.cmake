# tmx_add_plugin_test(NAME name SOURCES file... PLUGIN target [LIBRARIES lib...])
#
# Builds a GoogleTest executable linked to tmx_host and tmx_host_audio, with
# TMX_PLUGIN_PATH="<path of the plug-in .so>" defined, built after the plug-in,
# and registers its tests with ctest (one process per test). Each plug-in gets
# its own executable so process-wide state in one library never meets another.
include(TmxGoogleTest)

function(tmx_add_plugin_test)
  cmake_parse_arguments(ARG "" "NAME;PLUGIN" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SOURCES OR NOT ARG_PLUGIN)
    message(FATAL_ERROR "tmx_add_plugin_test needs NAME, SOURCES and PLUGIN")
  endif()
  # Imported targets are per directory: find GTest where the test is declared.
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE tmx_host_audio GTest::gtest_main ${ARG_LIBRARIES})
  target_compile_definitions(${ARG_NAME} PRIVATE TMX_PLUGIN_PATH="$<TARGET_FILE:${ARG_PLUGIN}>")
  add_dependencies(${ARG_NAME} ${ARG_PLUGIN})
  tmx_discover_tests(${ARG_NAME})
endfunction()
