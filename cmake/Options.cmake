# Build switches shared by every target.
#   ORBISK_SANITIZERS  e.g. "address,undefined" or "thread": instruments JUCE and our code alike
#   ORBISK_TESTS       build the GoogleTest executables
#   ORBISK_BENCH       build the Google Benchmark executable
#   ORBISK_FUZZ        build the libFuzzer targets (needs clang)
set(ORBISK_SANITIZERS "" CACHE STRING "Comma-separated -fsanitize list applied to everything")
option(ORBISK_TESTS "Build the tests" ON)
option(ORBISK_BENCH "Build the benchmarks" ON)
option(ORBISK_FUZZ "Build the fuzz targets (clang only)" OFF)

find_program(ORBISK_CCACHE ccache)
if(ORBISK_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${ORBISK_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ORBISK_CCACHE}")
endif()

if(ORBISK_SANITIZERS)
    add_compile_options(-fsanitize=${ORBISK_SANITIZERS} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${ORBISK_SANITIZERS})
    if(ORBISK_SANITIZERS MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

if(ORBISK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ORBISK_FUZZ needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Our own code: strict warnings, and no fused multiply-add so that the analysis
# arithmetic rounds the same way on every machine and in every code path.
set(ORBISK_WARNINGS -Wall -Wextra)
set(ORBISK_FP_FLAGS -ffp-contract=off)
