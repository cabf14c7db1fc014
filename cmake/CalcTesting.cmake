# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# calc_add_test(<name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable registered with ctest; gui tests run on the offscreen platform.
function(calc_add_test name)
    cmake_parse_arguments(arg "" "LABEL" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test calc_options ${arg_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8" "TZ=UTC")
    if(CALC_SANITIZE)
        list(APPEND env
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABEL}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# Every tst_*.cpp in the calling folder becomes one in-process GUI test of the window's code,
# but for those named after EXCEPT, which the folder registers itself.
function(calc_add_gui_tests)
    cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source IN LISTS sources)
        get_filename_component(name ${source} NAME_WE)
        if(name IN_LIST arg_EXCEPT)
            continue()
        endif()
        calc_add_test(${name} LABEL gui SOURCES ${source} LIBS calc_app)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    endforeach()
endfunction()
