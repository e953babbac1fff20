# SPDX-License-Identifier: GPL-3.0-or-later
# One static library per source folder. Every .cpp in the folder belongs to it, so adding a file needs
# no edit here; the link lines passed in keep the layering one-way.
function(talvir_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
    endif()
endfunction()

# One test executable per tests/<folder>: every *_test.cpp there, linked with the given libraries. SERVER:
# some of its tests use the run's PostgreSQL server, so they need the fixture that starts one when
# scripts/test has not (tests/server).
function(talvir_tests name)
    cmake_parse_arguments(ARG "QT;SERVER" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} talvir_test_support GTest::gtest GTest::gmock)
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE talvir_test_qtmain Qt6::Test)
        # The screen is fixed, 1920 × 1080, whatever the machine: the offscreen platform reads it from a file.
        set(props ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/ui/screens/1920x1080.json")
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
        set(props "")
    endif()
    if(ARG_SERVER)
        list(APPEND props FIXTURES_REQUIRED talvir_server)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
