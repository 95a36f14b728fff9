# One GoogleTest executable per subsystem area, named after what it tests:
# every .cpp in tests/<group>/ goes into <group>_tests. Each group runs with its
# own temporary home folder, so no test ever touches the real user's documents.
if(NOT ORBISK_TESTS)
    return()
endif()

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB ORBISK_TEST_COMMON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
add_library(orbisk_test_main STATIC ${ORBISK_TEST_COMMON})
orbisk_link_core(orbisk_test_main)
target_include_directories(orbisk_test_main PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(orbisk_test_main PUBLIC GTest::gtest)
target_compile_options(orbisk_test_main PRIVATE ${ORBISK_WARNINGS} ${ORBISK_FP_FLAGS})

set(ORBISK_TEST_HOME_ROOT ${CMAKE_BINARY_DIR}/test-home)

function(orbisk_add_test_group name)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name}_tests ${srcs})
    orbisk_link_core(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE orbisk_test_main)
    target_compile_options(${name}_tests PRIVATE ${ORBISK_WARNINGS} ${ORBISK_FP_FLAGS})
    set(home ${ORBISK_TEST_HOME_ROOT}/${name})
    file(MAKE_DIRECTORY ${home})
    gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        TEST_PREFIX "${name}."
        TEST_LIST ${name}_TESTS
        PROPERTIES
            LABELS ${name}
            TIMEOUT 300)
    # gtest_discover_tests passes only the first entry of a list-valued
    # ENVIRONMENT on, so the environment is set on the discovered tests by a
    # script that ctest runs after it has listed them. Every test gets a home
    # folder of its own, so tests that run in parallel never see each other's
    # presets or log files.
    set(env_script ${CMAKE_BINARY_DIR}/${name}_tests_environment.cmake)
    file(WRITE ${env_script}
        "foreach(test IN LISTS ${name}_TESTS)\n"
        "    string(MAKE_C_IDENTIFIER \"\${test}\" id)\n"
        "    set(test_home \"${home}/\${id}\")\n"
        "    file(MAKE_DIRECTORY \"\${test_home}\")\n"
        "    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT\n"
        "        \"HOME=\${test_home};ORBISK_TEST_HOME=\${test_home};ORBISK_SOURCE_DIR=${CMAKE_SOURCE_DIR}\")\n"
        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()

foreach(group engine presets resources view editor)
    orbisk_add_test_group(${group})
endforeach()

# processBlock under the RealtimeSanitizer: it aborts on any allocation or lock
# taken between __rtsan_realtime_enter() and __rtsan_realtime_exit().
find_file(ORBISK_RTSAN_RUNTIME libclang_rt.rtsan-x86_64.a
    PATHS /usr/lib/llvm-19/lib/clang/19/lib/linux NO_DEFAULT_PATH)
file(GLOB rt_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/realtime/*.cpp)
if(rt_srcs AND NOT ORBISK_SANITIZERS)
    if(NOT ORBISK_RTSAN_RUNTIME)
        message(FATAL_ERROR "RealtimeSanitizer runtime not found: install libclang-rt-19-dev")
    endif()
    add_executable(realtime_tests ${rt_srcs})
    orbisk_link_core(realtime_tests)
    target_link_libraries(realtime_tests PRIVATE orbisk_test_main
        -Wl,--whole-archive ${ORBISK_RTSAN_RUNTIME} -Wl,--no-whole-archive
        pthread dl rt)
    target_compile_options(realtime_tests PRIVATE ${ORBISK_WARNINGS})
    file(MAKE_DIRECTORY ${ORBISK_TEST_HOME_ROOT}/realtime)
    add_test(NAME realtime.processBlock COMMAND realtime_tests)
    set_tests_properties(realtime.processBlock PROPERTIES
        ENVIRONMENT "HOME=${ORBISK_TEST_HOME_ROOT}/realtime;ORBISK_TEST_HOME=${ORBISK_TEST_HOME_ROOT}/realtime"
        LABELS realtime TIMEOUT 300)
endif()

# Scripted end-to-end checks of the built application (need a display).
file(GLOB ORBISK_E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
foreach(script ${ORBISK_E2E_SCRIPTS})
    get_filename_component(stem ${script} NAME_WE)
    add_test(NAME e2e.${stem}
        COMMAND bash ${script} $<TARGET_FILE:Orbisk_Standalone> ${CMAKE_BINARY_DIR}/e2e/${stem})
    set_tests_properties(e2e.${stem} PROPERTIES LABELS e2e TIMEOUT 600 RUN_SERIAL TRUE)
endforeach()
