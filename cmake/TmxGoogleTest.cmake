# tmx_discover_tests(target [options...]): gtest_discover_tests with a longer
# discovery time. Test executables list their tests at build time, and a busy
# machine or a sanitizer build can take longer than the default few seconds.
include(GoogleTest)

function(tmx_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 ${ARGN})
endfunction()
