# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Tests that each part of the tree uses no Qt API newer than the Qt its find_package asks
# for, by Qt's own documentation of when each API came (scripts/qt-floor.py).
if(NOT QT_VERSION_MAJOR STREQUAL "5")
    message(FATAL_ERROR "ZB_CHECK_QT_FLOOR reads Qt 5's documentation: configure with QT_VERSION_MAJOR=5")
endif()
# Debian's python3-clang-14 lives in /usr/bin's Python, not in one that PATH may name first.
find_program(ZB_PYTHON3 python3 HINTS /usr/bin REQUIRED)
execute_process(COMMAND ${ZB_PYTHON3} -c "import clang.cindex"
    RESULT_VARIABLE no_libclang OUTPUT_QUIET ERROR_QUIET)
if(no_libclang)
    message(FATAL_ERROR "ZB_CHECK_QT_FLOOR: ${ZB_PYTHON3} cannot import clang.cindex (install python3-clang-14)")
endif()
set(ZB_QT_DOCS /usr/share/qt5/doc CACHE PATH "Qt 5's offline documentation, with its .index files")
if(NOT EXISTS ${ZB_QT_DOCS}/qtcore/qtcore.index)
    message(FATAL_ERROR "ZB_CHECK_QT_FLOOR: no ${ZB_QT_DOCS}/qtcore/qtcore.index (install qtbase5-doc-html)")
endif()

enable_testing()
function(zb_qt_floor name floor)
    add_test(NAME ${name}
        COMMAND ${ZB_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/qt-floor.py
            --floor ${floor} --build ${PROJECT_BINARY_DIR} --docs ${ZB_QT_DOCS} ${ARGN}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS qtfloor)
endfunction()
zb_qt_floor(qt_floor_plugin ${ZB_QT_PLUGIN_MINIMUM} interface plugin net scrape translations textrules)
if(ZB_BUILD_TESTS)
    zb_qt_floor(qt_floor_tools ${ZB_QT_TOOLS_MINIMUM} host testing tests bench fuzz)
endif()
