# karbules_test(NAME SOURCES... LIBRARIES...): one test program, run by ctest
# through run-isolated.sh with a private HOME and, for windows, offscreen.
# A Windows program runs through the toolchain's emulator instead, wine in
# the build folder's own prefix, which the wine fixture makes once a run.
function(karbules_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
        # One user profile in the run's prefix holds every program's
        # AppData (its known folders come from the prefix, not from HOME),
        # so the programs take their turns.
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_profile)
    else()
        add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh
                                      $<TARGET_FILE:${name}>)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if(CMAKE_CROSSCOMPILING)
        # Every file call goes through wine's server.
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 5")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# karbules_qt_tests(TESTS NAME... LIBRARIES...): one Qt Test program per
# NAME, built from NAME.cpp in the calling folder; tests/common holds the
# helpers they share.
function(karbules_qt_tests)
    cmake_parse_arguments(ARG "" "" "TESTS;LIBRARIES" ${ARGN})
    foreach(name ${ARG_TESTS})
        karbules_test(${name} SOURCES ${name}.cpp
                      LIBRARIES ${ARG_LIBRARIES} karbules_platform_testing Qt6::Test)
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
    endforeach()
endfunction()
