# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Checks a manual page: groff renders it (UTF-8) without a warning, and it names every
# command and every option that the program's --help and its commands' list, in the
# page's language.
#
#   cmake -DPAGE=FILE -DPROGRAM=FILE [-DLOCALE=de_DE.UTF-8] -P manpage.cmake
foreach(variable PAGE PROGRAM)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "manpage.cmake: -D${variable}=... is missing")
    endif()
endforeach()

if(NOT DEFINED LOCALE)
    set(LOCALE C.UTF-8)
endif()
execute_process(COMMAND groff -Kutf8 -man -ww -z ${PAGE} RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff renders ${PAGE} with warnings (${status}):\n${warnings}")
endif()

# The program's help, then each command's.
set(help "")
foreach(asked "" info search check watch)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${LOCALE} ${PROGRAM} ${asked} --help RESULT_VARIABLE status
        OUTPUT_VARIABLE text ERROR_VARIABLE said)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "LC_ALL=${LOCALE} ${PROGRAM} ${asked} --help failed (${status}); it said:\n${said}")
    endif()
    string(APPEND help "${text}")
endforeach()
file(READ ${PAGE} page)
string(REGEX MATCHALL "--[a-z][-a-z]*" options "${help}")
list(REMOVE_DUPLICATES options)
set(missing "")
foreach(option IN LISTS options)
    string(REPLACE "-" "\\-" spelled "${option}")
    string(FIND "${page}" "${spelled}" found)
    if(found EQUAL -1)
        list(APPEND missing ${option})
    endif()
endforeach()
foreach(command info search check watch)
    if(NOT page MATCHES "\n\\.B ${command}\n")
        list(APPEND missing "command ${command}")
    endif()
endforeach()
foreach(status 0 1 2 3 4 130 143)
    if(NOT page MATCHES "\n\\.B ${status}\n")
        list(APPEND missing "exit status ${status}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${PAGE} does not tell of: ${missing}")
endif()
list(LENGTH options count)
message(STATUS "${PAGE}: renders cleanly and tells of the ${count} options of --help")
