# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# The README shows the heart of the console example: each of its lines must stand in the
# example as it is, so that what a host's developer reads is what builds.
#
#   cmake -DSOURCE_DIR=DIR -P readme.cmake
file(READ ${SOURCE_DIR}/README.md readme)
file(READ ${SOURCE_DIR}/examples/console/main.cpp example)
string(FIND "${readme}" "```cpp\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "README.md shows no C++ of the console example")
endif()
math(EXPR start "${start} + 7")
string(SUBSTRING "${readme}" ${start} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} excerpt)
# A CMake list is parted by ";", which C++ is full of: kept apart until a line is looked at.
string(REPLACE ";" "<semicolon>" excerpt "${excerpt}")
string(REPLACE "\n" ";" lines "${excerpt}")
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        continue()
    endif()
    string(REPLACE "<semicolon>" ";" line "${line}")
    string(FIND "${example}" "${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md shows a line that examples/console/main.cpp does not have: ${line}")
    endif()
endforeach()
foreach(file examples/console/main.cpp examples/console/CMakeLists.txt examples/desktop/README.md)
    string(FIND "${readme}" "(${file})" linked)
    if(linked EQUAL -1)
        message(FATAL_ERROR "README.md does not link ${file}")
    endif()
endforeach()
