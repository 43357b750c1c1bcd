# What a Windows (mingw-w64) build adds: a DLL that loads on a plain Windows
# machine, the same floating-point results as the Linux build, plug-ins with
# their images and a version record as resources, stripped, with their debug
# information beside them, the zip a user installs from, and GoogleTest built
# from source for the tests.

# The C++, GCC and thread runtimes linked in, so that a DLL imports only
# system libraries.
add_link_options(-static -static-libgcc -static-libstdc++)

# The C runtime's malloc gives 8-byte alignment on 32-bit Windows, less than
# the 16 that GCC otherwise assumes for new: every type that needs more (SSE
# members) goes through aligned new.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)

# The Windows stack is aligned to 16 bytes only and GCC cannot realign it for
# 32- and 64-byte vectors (GCC 12 spills them with unaligned moves, but nothing
# binds a later one to): the assembler writes every aligned vector move as an
# unaligned one, as fast on aligned data. The Windows test stage finds no
# aligned wide move in the DLLs.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wa,-muse-unaligned-vector-move>)

# No path of the build machine in the DLLs or their debug information: sources
# are named from the project's folder, generated files from the build folder.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>
                    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i.86$")
  # SSE2 instead of the x87 unit, whose extended precision would round doubles
  # differently from the 64-bit build; and no 16-byte aligned stack assumed on
  # entry, since 32-bit hosts call with 4-byte alignment only.
  add_compile_options(-msse2 -mfpmath=sse -mincoming-stack-boundary=2)
endif()

# tmx_source_value(var file member): the string literal's text or the number
# that the line `member = value;` of a C++ source assigns, so that what a DLL
# says of itself outside its code comes from where its code says it.
function(tmx_source_value var file member)
  file(STRINGS ${file} lines REGEX "^ *${member} = [^;]*;")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: expected one assignment to ${member}, found ${count}")
  endif()
  string(REGEX MATCH "^ *${member} = (\"([^\"]*)\"|([0-9]+))" match "${lines}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  set(${var} "${CMAKE_MATCH_2}${CMAKE_MATCH_3}" PARENT_SCOPE)
endfunction()

# The vendor and version every plug-in reports (TMX_VENDOR, TMX_VERSION).
set(TMX_EFFECT_BASE ${PROJECT_SOURCE_DIR}/effects/common/glue/compressor_effect.h)
tmx_source_value(TMX_VENDOR ${TMX_EFFECT_BASE} vendorString)
tmx_source_value(TMX_VERSION ${TMX_EFFECT_BASE} vendorVersion)

# tmx_windows_plugin(target RESOURCES png...): NAME.dll exporting exactly the
# entry points of binding/exports.def, with each image a resource of type
# "DATA" numbered from 0 in the order given, and a version record naming the
# product (the productString of the folder's *_effect.cpp), vendor and
# version. After each link the DLL is stripped; its debug information goes to
# .debug/NAME.dll.debug beside it, which the DLL's debug link names (gdb finds
# it there).
function(tmx_windows_plugin target)
  cmake_parse_arguments(W "" "" "RESOURCES" ${ARGN})
  set_target_properties(${target} PROPERTIES SUFFIX ".dll")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/binding/exports.def)
  target_link_libraries(${target} PRIVATE gdiplus)

  set(rc "")
  set(number 0)
  foreach(file IN LISTS W_RESOURCES)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND rc "${number} DATA \"${file}\"\n")
    math(EXPR number "${number} + 1")
  endforeach()

  file(GLOB effect ${CMAKE_CURRENT_SOURCE_DIR}/*_effect.cpp)
  tmx_source_value(product "${effect}" productString)
  get_target_property(name ${target} OUTPUT_NAME)
  # The version has one number; the record's four-part field holds it whole
  # in its last part.
  string(APPEND rc "
1 VERSIONINFO
FILEVERSION 0,0,0,${TMX_VERSION}
PRODUCTVERSION 0,0,0,${TMX_VERSION}
FILEOS 0x40004
FILETYPE 0x2
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904B0\"
    BEGIN
      VALUE \"CompanyName\", \"${TMX_VENDOR}\"
      VALUE \"FileDescription\", \"${product} (VST 2.4 effect)\"
      VALUE \"FileVersion\", \"${TMX_VERSION}\"
      VALUE \"InternalName\", \"${name}\"
      VALUE \"OriginalFilename\", \"${name}.dll\"
      VALUE \"ProductName\", \"${product}\"
      VALUE \"ProductVersion\", \"${TMX_VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
")
  set(rcFile ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  file(WRITE ${rcFile}.in "${rc}")
  configure_file(${rcFile}.in ${rcFile} COPYONLY)
  target_sources(${target} PRIVATE ${rcFile})
  set_source_files_properties(${rcFile} PROPERTIES OBJECT_DEPENDS "${W_RESOURCES}")

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory .debug
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${name}.dll .debug/${name}.dll.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=.debug/${name}.dll.debug ${name}.dll
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

# tmx_windows_package(target...): the target windows_package makes
# <build>/TMX-plugins-VERSION-win64.zip (win32 for a 32-bit build) holding the
# given plug-ins' DLLs and README.txt (cmake/WindowsPackageReadme.txt.in) that
# tells where they go.
function(tmx_windows_package)
  set(bits 32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(bits 64)
  endif()
  set(zip ${CMAKE_BINARY_DIR}/TMX-plugins-${TMX_VERSION}-win${bits}.zip)
  set(content ${CMAKE_BINARY_DIR}/package)
  # What README.txt says of the build's kind.
  set(TMX_BITS ${bits})
  if(bits EQUAL 64)
    set(TMX_OTHER_BITS 32)
    set(X86 "")
    set(FOLDER_NOTE "")
  else()
    set(TMX_OTHER_BITS 64)
    set(X86 " (x86)")
    set(FOLDER_NOTE " (on 32-bit Windows without \" (x86)\")")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/WindowsPackageReadme.txt.in ${content}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  set(files README.txt)
  set(dlls "")
  foreach(target ${ARGN})
    get_target_property(name ${target} OUTPUT_NAME)
    list(APPEND files ${name}.dll)
    list(APPEND dlls $<TARGET_FILE:${target}>)
  endforeach()
  # A fixed time stamp: the same build gives the same zip.
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E copy ${dlls} ${content}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=2000-01-01 00:00:00 UTC" ${files}
    WORKING_DIRECTORY ${content}
    DEPENDS ${ARGN} ${dlls} ${content}/README.txt
    VERBATIM)
  add_custom_target(windows_package DEPENDS ${zip})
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
