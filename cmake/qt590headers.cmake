# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Compiles every source of the plugin with -fsyntax-only against Qt 5.9.0's own headers,
# so that the floor the plugin claims holds for what the compiler sees: a missing include
# that a newer Qt brings in by chance, an API that 5.9 lacks. First it checks that the
# check can fail at all: a probe that uses API from Qt 5.10 must be refused.
#
#   cmake -DHEADERS=DIR_OR_TARBALL -DWORK=DIR -DSOURCE_DIR=DIR -DCXX=g++ -P qt590headers.cmake
#
# HEADERS is a folder holding include/QtCore, include/QtGui and include/QtNetwork, or a
# .tar.xz of such a folder (unpacked into WORK).
foreach(variable HEADERS WORK SOURCE_DIR CXX)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "qt590headers.cmake: -D${variable}=... is missing")
    endif()
endforeach()

if(HEADERS MATCHES "\\.tar\\.xz$")
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${WORK})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xJf ${HEADERS} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot unpack ${HEADERS}")
    endif()
    set(tree ${WORK})
else()
    set(tree ${HEADERS})
endif()
set(include ${tree}/include)
if(NOT EXISTS ${include}/QtCore/qconfig.h)
    message(FATAL_ERROR "${HEADERS} holds no include/QtCore/qconfig.h")
endif()
file(STRINGS ${include}/QtCore/qconfig.h version REGEX "QT_VERSION_STR")
if(NOT version MATCHES "\"5\\.9\\.0\"")
    message(FATAL_ERROR "${HEADERS} is not Qt 5.9.0's: ${version}")
endif()

set(flags -std=c++17 -fsyntax-only -fPIC -DQT_CORE_LIB -DQT_GUI_LIB -DQT_NETWORK_LIB
    -I${include} -I${include}/QtCore -I${include}/QtGui -I${include}/QtNetwork)
foreach(folder interface plugin net scrape translations textrules)
    list(APPEND flags -I${SOURCE_DIR}/${folder})
endforeach()

function(compile file result)
    execute_process(COMMAND ${CXX} ${flags} ${ARGN} ${file} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
    set(${result} ${status} PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

# QString::chopped() came with Qt 5.10.
file(WRITE ${WORK}/probe.cpp "#include <QString>\nQString probe(const QString &s) { return s.chopped(1); }\n")
compile(${WORK}/probe.cpp status)
if(status EQUAL 0)
    message(FATAL_ERROR "a probe using Qt 5.10's QString::chopped() compiles against ${HEADERS}: the check could not fail")
endif()

file(GLOB sources ${SOURCE_DIR}/plugin/*.cpp ${SOURCE_DIR}/net/*.cpp ${SOURCE_DIR}/scrape/*.cpp ${SOURCE_DIR}/translations/*.cpp
    ${SOURCE_DIR}/textrules/*.cpp)
file(GLOB headers ${SOURCE_DIR}/interface/*.h ${SOURCE_DIR}/plugin/*.h ${SOURCE_DIR}/net/*.h ${SOURCE_DIR}/scrape/*.h ${SOURCE_DIR}/translations/*.h
    ${SOURCE_DIR}/textrules/*.h)
set(failed "")
foreach(file IN LISTS sources)
    compile(${file} status)
    if(NOT status EQUAL 0)
        list(APPEND failed ${file})
        message(SEND_ERROR "${file} does not compile against Qt 5.9.0:\n${errors}")
    endif()
endforeach()
# Each header on its own, as a host or another file may include it first.
foreach(file IN LISTS headers)
    compile(${file} status -x c++-header)
    if(NOT status EQUAL 0)
        list(APPEND failed ${file})
        message(SEND_ERROR "${file} does not compile on its own against Qt 5.9.0:\n${errors}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "not on Qt 5.9.0: ${failed}")
endif()
list(LENGTH sources s)
list(LENGTH headers h)
message(STATUS "${s} sources and ${h} headers of the plugin compile against Qt 5.9.0")
