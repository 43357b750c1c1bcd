# tmx_discover_tests(target [options...]): gtest_discover_tests with a longer
# discovery time. Test executables list their tests at build time, and a busy
# machine or a sanitizer build can take longer than the default few seconds.
include(GoogleTest)

# A cross build registers each executable as one test instead: each process
# under the emulator (Wine) costs far more than a test does.
function(tmx_discover_tests target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 ${ARGN})
  endif()
endfunction()
