# What a Windows (mingw-w64) build adds: a DLL that loads on a plain Windows
# machine, the same floating-point results as the Linux build, plug-ins with
# their images as resources, and GoogleTest built from source for the tests.

# The C++, GCC and thread runtimes linked in, so that a DLL imports only
# system libraries.
add_link_options(-static -static-libgcc -static-libstdc++)

# The C runtime's malloc gives 8-byte alignment on 32-bit Windows, less than
# the 16 that GCC otherwise assumes for new: every type that needs more (SSE
# members) goes through aligned new.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i.86$")
  # SSE2 instead of the x87 unit, whose extended precision would round doubles
  # differently from the 64-bit build; and no 16-byte aligned stack assumed on
  # entry, since 32-bit hosts call with 4-byte alignment only.
  add_compile_options(-msse2 -mfpmath=sse -mincoming-stack-boundary=2)
endif()

# tmx_windows_plugin(target RESOURCES png...): NAME.dll exporting exactly the
# entry points of binding/exports.def, with each image a resource of type "DATA"
# numbered from 0 in the order given.
function(tmx_windows_plugin target)
  cmake_parse_arguments(W "" "" "RESOURCES" ${ARGN})
  set_target_properties(${target} PROPERTIES SUFFIX ".dll")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/binding/exports.def)
  target_link_libraries(${target} PRIVATE gdiplus)
  if(W_RESOURCES)
    set(rc "")
    set(number 0)
    foreach(file IN LISTS W_RESOURCES)
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      string(APPEND rc "${number} DATA \"${file}\"\n")
      math(EXPR number "${number} + 1")
    endforeach()
    set(rcFile ${CMAKE_CURRENT_BINARY_DIR}/${target}_images.rc)
    file(WRITE ${rcFile}.in "${rc}")
    configure_file(${rcFile}.in ${rcFile} COPYONLY)
    target_sources(${target} PRIVATE ${rcFile})
    set_source_files_properties(${rcFile} PROPERTIES OBJECT_DEPENDS "${W_RESOURCES}")
  endif()
endfunction()

# GoogleTest from Debian's source package, built for the target (it makes the
# GTest:: targets itself); a config file in the build tree lets the tests'
# find_package(GTest) accept them.
function(tmx_windows_googletest)
  set(source /usr/src/googletest/googletest)
  if(NOT EXISTS ${source}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${source} (install libgtest-dev)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own sources are not held to our warning flags.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
  set(dir ${CMAKE_BINARY_DIR}/googletest-config)
  file(WRITE ${dir}/GTestConfig.cmake "# The targets exist already (tmx_windows_googletest).\n")
  set(GTest_DIR ${dir} CACHE PATH "" FORCE)
endfunction()
