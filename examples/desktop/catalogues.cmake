# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# desktop_add_catalogues(TARGET): the window's texts in other languages, made from Qt
# Linguist's catalogues beside this file (zettelbord-desktop_LANG.ts) into .qm files and
# compiled into TARGET as :/translations/zettelbord-desktop_LANG.qm. Another language:
# add its .ts to the list below.
set(DESKTOP_CATALOGUES ${CMAKE_CURRENT_LIST_DIR}/zettelbord-desktop_de.ts)
find_package(Qt${QT_VERSION_MAJOR} REQUIRED COMPONENTS LinguistTools)

function(desktop_add_catalogues target)
    if(QT_VERSION_MAJOR STREQUAL "6")
        qt6_add_translation(qm_files ${DESKTOP_CATALOGUES})
    else()
        qt5_add_translation(qm_files ${DESKTOP_CATALOGUES})
    endif()
    set(entries "")
    foreach(qm IN LISTS qm_files)
        get_filename_component(name ${qm} NAME)
        string(APPEND entries "<file alias=\"${name}\">${qm}</file>")
    endforeach()
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_catalogues.qrc)
    file(WRITE ${qrc} "<RCC><qresource prefix=\"/translations\">${entries}</qresource></RCC>\n")
    if(QT_VERSION_MAJOR STREQUAL "6")
        qt6_add_resources(sources ${qrc})
    else()
        qt5_add_resources(sources ${qrc})
    endif()
    target_sources(${target} PRIVATE ${sources})
endfunction()
