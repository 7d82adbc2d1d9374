# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT

# The texts in other languages: Qt Linguist's catalogues (.ts, in translations/) made into
# .qm files by lrelease and compiled into the program or plugin that reads them, under
# :/PREFIX/. A catalogue inside its binary is always the one its texts were written for,
# whichever folder a host loads the plugin from.
find_package(Qt${QT_VERSION_MAJOR}LinguistTools REQUIRED)

# zb_add_catalogues(TARGET PREFIX catalogue.ts...)
function(zb_add_catalogues target prefix)
    if(QT_VERSION_MAJOR STREQUAL "6")
        qt6_add_translation(qm_files ${ARGN})
    else()
        qt5_add_translation(qm_files ${ARGN})
    endif()
    set(entries "")
    foreach(qm IN LISTS qm_files)
        get_filename_component(name ${qm} NAME)
        string(APPEND entries "        <file alias=\"${name}\">${qm}</file>\n")
    endforeach()
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_catalogues.qrc)
    file(WRITE ${qrc}.in "<!DOCTYPE RCC><RCC version=\"1.0\">\n    <qresource prefix=\"/${prefix}\">\n${entries}    </qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    if(QT_VERSION_MAJOR STREQUAL "6")
        qt6_add_resources(resources ${qrc})
    else()
        qt5_add_resources(resources ${qrc})
    endif()
    target_sources(${target} PRIVATE ${resources})
endfunction()
