# cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# Fails when a source file includes a header of a layer it may not reach:
#   platform           only itself
#   gui                only itself (the editor kit)
#   vst                the platform layer and the editor kit, never the runtime or the binding
#   runtime/dsp        only itself (the transforms)
#   runtime            the platform layer, itself and the flat API headers of vst/
#   binding            as the runtime, and itself
#   effects/common/dsp    only itself, platform/simd_target.h and
#                         platform/resident_memory.h (the gain table's
#                         memory): the compressor's numbers know no runtime
#   effects/common/tables itself and the core's controls: plain data
#   effects/common/editor as the runtime, and the tables
#   effects/common/glue   as the runtime, and the compressor's numbers, the
#                         tables and the editor
#   effects            as the runtime; a plug-in's entry source also the entry point
set(flat_api
  vst/bitmaps.h vst/drawing.h vst/host_services.h vst/vest_api.h vst/vest_callbacks.h
  vst/vest_editor_api.h vst/vst2_abi.h)

set(failures "")

# Checks each file's includes; `allowed` holds regular expressions an include
# of ours must match. A header named without a folder is one beside the file.
function(check_files name files allowed)
  list(APPEND allowed "^[a-z0-9_]+\\.h$")
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      set(ok FALSE)
      foreach(pattern IN LISTS allowed)
        if(header MATCHES "${pattern}")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND failures "${file} (${name}) includes ${header}")
      endif()
    endforeach()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Checks every file of the folders (not their subfolders) but the plug-ins'
# entry sources, which are checked on their own.
function(check_layer name folders allowed)
  set(files "")
  foreach(folder IN LISTS folders)
    file(GLOB found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "^effects/.*_plugin\\.cpp$")
  check_files(${name} "${files}" "${allowed}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(flat_patterns "")
foreach(header IN LISTS flat_api)
  string(REPLACE "." "\\." pattern "^${header}$")
  list(APPEND flat_patterns ${pattern})
endforeach()

check_layer(platform "platform" "^platform/")
check_layer(gui "gui" "^gui/")
check_layer(vst "vst" "^platform/;^vst/[a-z0-9_]+\\.h$;^gui/")
check_layer(transforms "runtime/dsp" "^runtime/dsp/")
check_layer(runtime "runtime" "^platform/;^runtime/;${flat_patterns}")
check_layer(binding "binding" "^platform/;^runtime/;^binding/;${flat_patterns}")
check_layer(dsp "effects/common/dsp"
  "^effects/common/dsp/;^platform/simd_target\\.h$;^platform/resident_memory\\.h$")
check_layer(tables "effects/common/tables" "^effects/common/tables/;^effects/common/dsp/compressor_controls\\.h$")
check_layer(editor "effects/common/editor"
  "^platform/;^runtime/;^effects/common/tables/;^effects/common/editor/;${flat_patterns}")
check_layer(glue "effects/common/glue"
  "^platform/;^runtime/;^effects/common/(dsp|tables|editor|glue)/;${flat_patterns}")
check_layer(effects "effects/surround;effects/stereo" "^platform/;^runtime/;^effects/;${flat_patterns}")
file(GLOB entry_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/effects/*/*_plugin.cpp)
check_files(plugin-entry "${entry_sources}" "^platform/;^runtime/;^effects/;^binding/entry_point\\.h$;${flat_patterns}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "Every include follows the layers")
