# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# The README shows the console example in full: it must be the example's files as they are.
#
#   cmake -DSOURCE_DIR=DIR -P readme.cmake
file(READ ${SOURCE_DIR}/README.md readme)
foreach(file examples/console/main.cpp examples/console/CMakeLists.txt)
    file(READ ${SOURCE_DIR}/${file} text)
    string(FIND "${readme}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md does not show ${file} as it is")
    endif()
endforeach()
